/*
 * Finds the two corners of a mesh's axis-aligned box by scanning the vertices afresh on each call;
 * nothing is stored.
 */
#include "map/3d/Mesh.h"

#include <algorithm>

QVector3D Mesh::bounds_min() const {
    if (vertices.empty())
        return {};
    // Starting from a real vertex, not zero, keeps the origin out of the box.
    QVector3D low = vertices.front().position;
    for (const MeshVertex &v : vertices)
        low = QVector3D(std::min(low.x(), v.position.x()), std::min(low.y(), v.position.y()),
                        std::min(low.z(), v.position.z()));
    return low;
}

QVector3D Mesh::bounds_max() const {
    if (vertices.empty())
        return {};
    QVector3D high = vertices.front().position;
    for (const MeshVertex &v : vertices)
        high = QVector3D(std::max(high.x(), v.position.x()), std::max(high.y(), v.position.y()),
                         std::max(high.z(), v.position.z()));
    return high;
}
