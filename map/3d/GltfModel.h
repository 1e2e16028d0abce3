#pragma once

#include "map/3d/Mesh.h"
#include "map/3d/SceneNode.h"

#include <QByteArray>
#include <QMatrix4x4>
#include <QString>

#include <memory>
#include <vector>

// A glTF model read into our meshes: its node tree with transforms and the
// triangle meshes of each node. Of the materials inside the file only one
// thing is read, whether a surface is seen from both sides; pictures are
// not used (the map dresses every model with its own material).
//
// A node may name a cheaper stand-in for far away, as the MSFT_lod
// extension has it: the first node of its `ids` list, which stays out of
// the tree, gives its meshes as stand-ins for the node's own, one for one.
struct GltfModel {
    struct Node {
        QString name;
        QMatrix4x4 transform;
        std::vector<std::shared_ptr<const Mesh>> meshes;
        // Empty, or one per mesh.
        std::vector<std::shared_ptr<const Mesh>> stand_ins;
        std::vector<int> children;
    };
    std::vector<Node> nodes;
    std::vector<int> roots;
    // Some surface's material is double-sided: the model is not closed.
    bool double_sided = false;

    int mesh_count() const;
    // A new node tree holding the model, one mesh node per mesh (with its
    // stand-in, if any), without materials; each call makes new nodes over
    // the shared meshes.
    std::unique_ptr<SceneNode> instantiate(const QString &root_name) const;
};

struct GltfLoadResult {
    std::shared_ptr<const GltfModel> model;
    // Why the file was refused; empty on success.
    QString error;
};

// Reads a binary glTF (.glb) from memory. Anything malformed (a bad header,
// accessors outside their buffers, indices past the vertices) refuses the
// whole file with a message rather than reading past the data.
GltfLoadResult load_gltf_binary(const QByteArray &bytes);
