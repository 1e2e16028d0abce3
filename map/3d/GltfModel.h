#pragma once

#include "map/3d/Mesh.h"
#include "map/3d/SceneNode.h"

#include <QByteArray>
#include <QMatrix4x4>
#include <QString>

#include <memory>
#include <vector>

// A glTF model read into our meshes: its node tree with transforms and the
// triangle meshes of each node. Materials and pictures inside the file are
// not used (the map dresses every model with its own material).
struct GltfModel {
    struct Node {
        QString name;
        QMatrix4x4 transform;
        std::vector<std::shared_ptr<const Mesh>> meshes;
        std::vector<int> children;
    };
    std::vector<Node> nodes;
    std::vector<int> roots;

    int mesh_count() const;
    // A new node tree holding the model, one mesh node per mesh, without
    // materials; each call makes new nodes over the shared meshes.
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
