/*
 * Builds vertex and index lists for simple shapes centred on the origin, each returned as a new
 * mesh. Shapes are laid out as grids or fans of vertices with outward normals, and add_triangle
 * takes the winding from those normals, so a builder need only name the right corners. Round
 * shapes repeat their first column at the end of each row, at the same place but with the texture
 * coordinate at 1, so the picture does not run backwards across the seam. Tangents stay zero
 * throughout.
 */
#include "map/3d/Primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace primitives {
namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// Normals may come in at any length. The returned index is what the triangle helpers take.
quint32 add_vertex(Mesh &mesh, QVector3D position, QVector3D normal, QVector2D uv) {
    mesh.vertices.push_back({position, normal.normalized(), uv, {}});
    return quint32(mesh.vertices.size() - 1);
}

// Adds a triangle, turned so that its front faces along the vertices'
// normals whatever order the caller gave.
void add_triangle(Mesh &mesh, quint32 a, quint32 b, quint32 c) {
    const QVector3D pa = mesh.vertices[a].position;
    // This vector points to the side from which a, b, c run counter-clockwise. If it opposes the
    // normals, swapping two corners reverses the order; a triangle without area gives zero and
    // keeps its order.
    const QVector3D face =
        QVector3D::crossProduct(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    // Only the sign of the dot product matters, so the sum need not be averaged.
    const QVector3D normal = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    if (QVector3D::dotProduct(face, normal) < 0.0f)
        std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must go round the outline in order, either way, because the split runs from a to c.
void add_quad(Mesh &mesh, quint32 a, quint32 b, quint32 c, quint32 d) {
    add_triangle(mesh, a, b, c);
    add_triangle(mesh, a, c, d);
}

// A disc at height y closing a cylinder, facing up or down.
void add_cap(Mesh &mesh, float radius, float y, int segments, bool up) {
    const QVector3D normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    // The cap has its own vertices, even along the rim, because its flat normal differs from the
    // side's; sharing them would blur the edge in the lighting.
    const quint32 centre = add_vertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const quint32 first = quint32(mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = TAU * float(i) / float(segments);
        add_vertex(mesh, {radius * std::sin(a), y, radius * std::cos(a)}, normal,
                   {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i)
        add_triangle(mesh, centre, first + quint32(i), first + quint32(i) + 1);
}

} // namespace

std::shared_ptr<Mesh> box(QVector3D size) {
    auto mesh = std::make_shared<Mesh>();
    const QVector3D h = size / 2.0f;
    // Each face: its normal and two axes spanning it.
    const struct {
        QVector3D n, u, v;
    } faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // Each face gets four vertices of its own, 24 in all, so that every corner can carry three
    // different normals.
    for (const auto &f : faces) {
        // Vectors multiply component by component, so each axis picks up its own half size. For
        // size (2, 4, 6) the first face has centre (1, 0, 0), u (0, 0, -3) and v (0, 2, 0), and
        // its corner a is (1, -2, 3).
        const QVector3D centre = f.n * h;
        const QVector3D u = f.u * h;
        const QVector3D v = f.v * h;
        const quint32 a = add_vertex(*mesh, centre - u - v, f.n, {0, 1});
        const quint32 b = add_vertex(*mesh, centre + u - v, f.n, {1, 1});
        const quint32 c = add_vertex(*mesh, centre + u + v, f.n, {1, 0});
        const quint32 d = add_vertex(*mesh, centre - u + v, f.n, {0, 0});
        add_quad(*mesh, a, b, c, d);
    }
    return mesh;
}

std::shared_ptr<Mesh> cylinder(float top_radius, float bottom_radius, float height, int radial_segments,
                               int rings, Caps caps) {
    auto mesh = std::make_shared<Mesh>();
    // Fewer than three sides would enclose no space, so smaller counts are raised, not refused.
    const int segments = std::max(3, radial_segments);
    const int bands = std::max(1, rings);
    const float half = height / 2.0f;
    // The side's normal leans by the slope of the taper.
    const float slope = height > 0.0f ? (bottom_radius - top_radius) / height : 0.0f;
    const quint32 first = quint32(mesh->vertices.size());
    // Rows run from the top, where t is 0, to the bottom, where t is 1; the radius changes evenly
    // between them.
    for (int r = 0; r <= bands; ++r) {
        const float t = float(r) / float(bands);
        const float y = half - height * t;
        const float radius = top_radius + (bottom_radius - top_radius) * t;
        for (int i = 0; i <= segments; ++i) {
            const float a = TAU * float(i) / float(segments);
            // With top radius 0, bottom radius 1 and height 2 the slope is 0.5, so the normal at
            // angle zero is (0, 0.5, 1) before scaling: outward and partly up.
            const QVector3D normal(std::sin(a), slope, std::cos(a));
            add_vertex(*mesh, {radius * std::sin(a), y, radius * std::cos(a)}, normal,
                       {float(i) / float(segments), t});
        }
    }
    // A row holds one vertex more than there are segments. With 8 segments the row is 9, and the
    // first quad joins 0, 9, 10 and 1.
    const quint32 row = quint32(segments + 1);
    for (int r = 0; r < bands; ++r)
        for (int i = 0; i < segments; ++i) {
            const quint32 a = first + quint32(r) * row + quint32(i);
            add_quad(*mesh, a, a + row, a + row + 1, a + 1);
        }
    // An end of zero radius is a point, and its cap would be triangles without area.
    if (top_radius > 0.0f && caps == Caps::closed)
        add_cap(*mesh, top_radius, half, segments, true);
    if (bottom_radius > 0.0f && caps == Caps::closed)
        add_cap(*mesh, bottom_radius, -half, segments, false);
    return mesh;
}

// The tip is a cylinder end of CONE_TIP_RADIUS, so the cone gets its leaning normals from the
// taper.
std::shared_ptr<Mesh> cone(float base_radius, float height, int radial_segments) {
    return cylinder(CONE_TIP_RADIUS, base_radius, height, radial_segments);
}

std::shared_ptr<Mesh> sphere(float radius, float height, int radial_segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    const int segments = std::max(3, radial_segments);
    // Two bands are the least that leave a ring between the poles; with one, all vertices would
    // lie on the axis.
    const int bands = std::max(2, rings);
    const float half = height / 2.0f;
    for (int r = 0; r <= bands; ++r) {
        const float polar = std::numbers::pi_v<float> * float(r) / float(bands);
        const float ring_radius = radius * std::sin(polar);
        // Height is independent of radius, so the shape is a true sphere only when height is twice
        // the radius.
        const float y = half * std::cos(polar);
        for (int i = 0; i <= segments; ++i) {
            const float a = TAU * float(i) / float(segments);
            const QVector3D p(ring_radius * std::sin(a), y, ring_radius * std::cos(a));
            // The ellipsoid's normal: the point scaled by the inverse squares
            // of its half-axes.
            QVector3D normal(p.x() / (radius * radius), half > 0.0f ? p.y() / (half * half) : 0.0f,
                             p.z() / (radius * radius));
            // At zero height the top pole falls on the origin and the formula gives a null vector,
            // which has no direction to normalise.
            if (normal.isNull())
                normal = QVector3D(0.0f, r == 0 ? 1.0f : -1.0f, 0.0f);
            add_vertex(*mesh, p, normal, {float(i) / float(segments), float(r) / float(bands)});
        }
    }
    const quint32 row = quint32(segments + 1);
    for (int r = 0; r < bands; ++r)
        for (int i = 0; i < segments; ++i) {
            const quint32 a = quint32(r) * row + quint32(i);
            // A pole row is many vertices at one point, so the bands touching a pole need one
            // triangle per segment, not two. With 8 segments and 4 bands that makes 8 + 16 + 16 +
            // 8 = 48 triangles.
            if (r > 0)
                add_triangle(*mesh, a, a + row, a + 1);
            if (r < bands - 1)
                add_triangle(*mesh, a + 1, a + row, a + row + 1);
        }
    return mesh;
}

std::shared_ptr<Mesh> torus(float inner_radius, float outer_radius, int rings, int ring_segments) {
    auto mesh = std::make_shared<Mesh>();
    const int around = std::max(3, rings);
    const int tube = std::max(3, ring_segments);
    // The radii are measured from the axis to the near and far side of the tube: 1 and 3 give a
    // ring of radius 2 and a tube of radius 1. The absolute value below lets them come in either
    // order.
    const float centre_radius = (inner_radius + outer_radius) / 2.0f;
    const float tube_radius = std::abs(outer_radius - inner_radius) / 2.0f;
    for (int i = 0; i <= around; ++i) {
        const float a = TAU * float(i) / float(around);
        const QVector3D out(std::sin(a), 0.0f, std::cos(a));
        for (int j = 0; j <= tube; ++j) {
            const float b = TAU * float(j) / float(tube);
            // Angle b runs round the tube, starting at the outer rim and rising first; the normal
            // is thus also the direction from the tube's centre line to the vertex.
            const QVector3D normal = out * std::cos(b) + QVector3D(0.0f, std::sin(b), 0.0f);
            add_vertex(*mesh, out * centre_radius + normal * tube_radius, normal,
                       {float(i) / float(around), float(j) / float(tube)});
        }
    }
    const quint32 row = quint32(tube + 1);
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            const quint32 a = quint32(i) * row + quint32(j);
            add_quad(*mesh, a, a + row, a + row + 1, a + 1);
        }
    return mesh;
}

// Lies flat at height zero and faces up only; the texture's v grows with z.
std::shared_ptr<Mesh> plane(float width, float depth) {
    auto mesh = std::make_shared<Mesh>();
    const QVector3D up(0.0f, 1.0f, 0.0f);
    const float w = width / 2.0f;
    const float d = depth / 2.0f;
    const quint32 a = add_vertex(*mesh, {-w, 0.0f, -d}, up, {0, 0});
    const quint32 b = add_vertex(*mesh, {w, 0.0f, -d}, up, {1, 0});
    const quint32 c = add_vertex(*mesh, {w, 0.0f, d}, up, {1, 1});
    const quint32 e = add_vertex(*mesh, {-w, 0.0f, d}, up, {0, 1});
    add_quad(*mesh, a, b, c, e);
    return mesh;
}

// Leaves the index list empty: the vertices themselves, taken in pairs, are the segments. A point
// shared by two segments is stored twice, and an empty list gives an empty mesh.
std::shared_ptr<Mesh> line_segments(const std::vector<std::pair<QVector3D, QVector3D>> &segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->primitive = Mesh::Primitive::lines;
    mesh->vertices.reserve(segments.size() * 2);
    for (const auto &[from, to] : segments) {
        mesh->vertices.push_back({from, {}, {}, {}});
        mesh->vertices.push_back({to, {}, {}, {}});
    }
    return mesh;
}

} // namespace primitives
