#pragma once

#include "map/3d/SceneNode.h"

#include <QMatrix4x4>
#include <QPoint>
#include <QPointF>
#include <QVector3D>

#include <optional>

// Where a world point lands on the screen of a camera node. `behind` is set
// for points behind the camera (or on its plane); their screen point is then
// meaningless and callers hide what they would put there.
struct ScreenProjection {
    QPointF point;
    bool behind = false;
};

struct Ray3D {
    QVector3D origin;
    QVector3D direction; // unit length
};

namespace projection {

// The camera looks along its local -z axis; the view is the inverse of its
// world transform.
QMatrix4x4 view_matrix(const SceneNode &camera);
QMatrix4x4 projection_matrix(const CameraLens &lens);
ScreenProjection project_to_screen(const SceneNode &camera, const QVector3D &world);
// The ray from the camera through a screen point (logical pixels, origin at
// the top left).
Ray3D ray_from_screen(const SceneNode &camera, const QPointF &screen);
// Where a ray meets the ground plane y = 0; none for a ray parallel to it
// or meeting it only behind its origin.
std::optional<QVector3D> intersect_ground(const Ray3D &ray);

} // namespace projection

// The 3D map's space: 4 world units to a cell, cell (x, y) at (4x, 0, 4y).
namespace map_space {

inline constexpr double CELL_SIZE_3D = 4.0;
inline constexpr int WORLD_LIMIT = 100;

QVector3D cell_to_world_3d(QPoint cell);
// The nearest cell, halves away from the centre, clamped to the world; the
// division and rounding run in double so a point on a border always lands
// in the same cell.
QPoint world_3d_to_cell(double x, double z);

} // namespace map_space
