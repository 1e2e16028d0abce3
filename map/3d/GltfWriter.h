#pragma once

#include "map/3d/Mesh.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Writes triangle meshes as a binary glTF (.glb): one root node per mesh,
// with positions, normals, texture coordinates and 32-bit indices. The
// output depends only on the meshes, so a generated model is the same at
// every build.
struct GltfMeshEntry {
    QString name;
    const Mesh *mesh = nullptr;
};

QByteArray write_gltf_binary(const std::vector<GltfMeshEntry> &meshes);
