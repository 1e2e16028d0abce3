#pragma once

#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <QtGlobal>

#include <vector>

// One vertex of a triangle mesh. The tangent's w is the handedness of the
// bitangent; meshes without tangents leave them zero and the shader derives
// them from the surface.
struct MeshVertex {
    QVector3D position;
    QVector3D normal;
    QVector2D uv;
    QVector4D tangent;
};

// Geometry shared between any number of nodes: triangles (indexed) or
// separate line segments (every two vertices one segment, only positions
// used). Immutable once built; nodes hold it through a shared pointer.
struct Mesh {
    enum class Primitive { triangles, lines };

    Primitive primitive = Primitive::triangles;
    std::vector<MeshVertex> vertices;
    std::vector<quint32> indices;
    bool has_tangents = false;

    int triangle_count() const { return primitive == Primitive::triangles ? int(indices.size() / 3) : 0; }
    // The smallest box holding every vertex; both corners zero when empty.
    QVector3D bounds_min() const;
    QVector3D bounds_max() const;
};
