#pragma once

#include "map/3d/Mesh.h"

#include <QVector3D>

#include <memory>
#include <utility>
#include <vector>

// The primitive shapes the map's models and markers are made of. Each is
// centred on its origin, its height along y, with outward normals, texture
// coordinates and counter-clockwise front faces. Segment and ring counts are
// taken as given (at least 3 segments and 1 ring); callers cap them.
namespace primitives {

std::shared_ptr<Mesh> box(QVector3D size);
// Whether a cylinder is closed at its ends. An open one suits a shape whose
// ends are never seen (a trunk standing on the ground, its tip a point).
enum class Caps { closed, open };

// Radii at the top (+y) and bottom (-y), closed by caps where a radius is
// above zero (unless open).
std::shared_ptr<Mesh> cylinder(float top_radius, float bottom_radius, float height, int radial_segments,
                               int rings = 1, Caps caps = Caps::closed);
// A cylinder narrowing to a 0.02 tip: a tent, a roof, a spike.
std::shared_ptr<Mesh> cone(float base_radius, float height, int radial_segments);
// An ellipsoid: round of the radius across, `height` tall.
std::shared_ptr<Mesh> sphere(float radius, float height, int radial_segments, int rings);
// A ring lying flat (in the xz plane) between the two radii.
std::shared_ptr<Mesh> torus(float inner_radius, float outer_radius, int rings, int ring_segments);
// A flat square facing up.
std::shared_ptr<Mesh> plane(float width, float depth);
// Separate line segments, one per pair.
std::shared_ptr<Mesh> line_segments(const std::vector<std::pair<QVector3D, QVector3D>> &segments);

// The tip radius of every cone.
inline constexpr float CONE_TIP_RADIUS = 0.02f;

} // namespace primitives
