#pragma once

#include "map/3d/Mesh.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Writes triangle meshes as a binary glTF (.glb): one root node per mesh,
// with positions, normals, texture coordinates and 32-bit indices. A mesh
// seen from both sides gets a double-sided material (the others none, which
// glTF reads as single-sided); a stand-in for far away goes into a node of
// its own, outside the scene, that the mesh's node names through the
// MSFT_lod extension. The output depends only on the meshes, so a generated
// model is the same at every build.
struct GltfMeshEntry {
    QString name;
    const Mesh *mesh = nullptr;
    const Mesh *stand_in = nullptr;
    bool double_sided = false;
};

QByteArray write_gltf_binary(const std::vector<GltfMeshEntry> &meshes);
