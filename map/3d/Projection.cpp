/*
 * Carries points between the world, a camera's screen and the map's cells. Going out, a world
 * point passes through the inverse of the camera's transform, then the perspective, then from the
 * -1 to 1 range to pixels. Coming back, a screen point becomes a ray, whose hit on the ground
 * gives the x and z that the cell conversion takes.
 */
#include "map/3d/Projection.h"

#include <algorithm>
#include <cmath>

namespace projection {

QMatrix4x4 view_matrix(const SceneNode &camera) {
    return camera.world_transform().inverted();
}

QMatrix4x4 projection_matrix(const CameraLens &lens) {
    QMatrix4x4 m;
    // An empty height counts as 1, so the aspect ratio has no division by zero.
    const double height = lens.viewport.height() > 0.0 ? lens.viewport.height() : 1.0;
    m.perspective(lens.fov_deg, float(lens.viewport.width() / height), lens.near_plane, lens.far_plane);
    return m;
}

ScreenProjection project_to_screen(const SceneNode &camera, const QVector3D &world) {
    const QVector3D in_view = view_matrix(camera).map(world);
    // In view space the camera looks down -z: anything at z >= 0 is behind.
    if (in_view.z() >= 0.0f)
        return {{}, true};
    const QVector4D clip = projection_matrix(camera.lens) * QVector4D(in_view, 1.0f);
    const double ndc_x = double(clip.x()) / double(clip.w());
    const double ndc_y = double(clip.y()) / double(clip.w());
    const QSizeF size = camera.lens.viewport;
    return {{(ndc_x + 1.0) * 0.5 * size.width(), (1.0 - ndc_y) * 0.5 * size.height()}, false};
}

Ray3D ray_from_screen(const SceneNode &camera, const QPointF &screen) {
    const QSizeF size = camera.lens.viewport;
    const double width = size.width() > 0.0 ? size.width() : 1.0;
    const double height = size.height() > 0.0 ? size.height() : 1.0;
    const double ndc_x = screen.x() / width * 2.0 - 1.0;
    const double ndc_y = 1.0 - screen.y() / height * 2.0;
    // Half the field of view in radians: 50 degrees gives tan(25°), about 0.466, the view's half
    // height one unit ahead.
    const double tan_half = std::tan(double(camera.lens.fov_deg) * M_PI / 360.0);
    const QVector3D local(float(ndc_x * tan_half * width / height), float(ndc_y * tan_half), -1.0f);
    const QMatrix4x4 world = camera.world_transform();
    const QVector3D origin = world.map(QVector3D());
    const QVector3D direction = (world.map(local) - origin).normalized();
    return {origin, direction};
}

std::optional<QVector3D> intersect_ground(const Ray3D &ray) {
    const double dy = ray.direction.y();
    if (std::abs(dy) < 1e-9)
        return std::nullopt;
    const double t = -double(ray.origin.y()) / dy;
    if (t < 0.0)
        return std::nullopt;
    const double x = double(ray.origin.x()) + double(ray.direction.x()) * t;
    const double z = double(ray.origin.z()) + double(ray.direction.z()) * t;
    return QVector3D(float(x), 0.0f, float(z));
}

} // namespace projection

namespace map_space {

QVector3D cell_to_world_3d(QPoint cell) {
    return {float(cell.x() * CELL_SIZE_3D), 0.0f, float(cell.y() * CELL_SIZE_3D)};
}

QPoint world_3d_to_cell(double x, double z) {
    const auto axis = [](double value) {
        const double cell = std::round(value / CELL_SIZE_3D);
        // NaN would pass through the clamp, and turning it into an int is undefined.
        if (std::isnan(cell))
            return 0;
        // Clamped while still a double, since an out-of-range cast is undefined: 1000 / 4 = 250
        // becomes 100.
        return int(std::clamp(cell, double(-WORLD_LIMIT), double(WORLD_LIMIT)));
    };
    return {axis(x), axis(z)};
}

} // namespace map_space
