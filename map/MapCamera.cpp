/*
 * Moves the 2D map's view a step per frame and converts between grid cells and screen pixels. An
 * update first takes its goal from the followed movement, then lets a released drag slide on, then
 * closes part of the gap to the target position and zoom. The frame it returns tells the caller
 * whether the view or its marching dots moved and whether the camps changed.
 */
#include "map/MapCamera.h"

#include "map/MapRelations.h"
#include "map/MovementPaths.h"
#include "state/GameManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LIMIT = WorldTerrain::WORLD_LIMIT;

double length(QPointF vector) {
    return std::hypot(vector.x(), vector.y());
}

// A frame time the steps can use: a clock that stalls or runs backward
// moves nothing.
double usable_dt(double dt) {
    return std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
}

// Halves away from zero.
int round_half_away(double value) {
    if (!std::isfinite(value))
        return 0;
    // The bounds lie inside the range of a 32-bit int, which keeps the cast defined for huge
    // values.
    return int(std::clamp(std::round(value), -2.0e9, 2.0e9));
}

} // namespace

double MapCamera::view_diagonal() const {
    return std::hypot(view_size.width(), view_size.height());
}

// The camera's cell point sits at the centre of the view. In a view of 800 by 600 at 50 pixels a
// cell, with the camera at (10, 10), the point (12, 9) lands on (500, 250).
QPointF MapCamera::_grid_to_screen(QPointF cell_point) const {
    const double s = cell_pixels();
    return QPointF(view_size.width() / 2.0, view_size.height() / 2.0) + (cell_point - cam_pos) * s;
}

QPointF MapCamera::_screen_to_grid(QPointF pixel) const {
    const double s = cell_pixels();
    // Written as a negation so that NaN is caught along with zero and negative sizes.
    if (!(s > 0.0))
        return cam_pos;
    return cam_pos + (pixel - QPointF(view_size.width() / 2.0, view_size.height() / 2.0)) / s;
}

QPoint MapCamera::get_map_coords_from_click(QPointF pixel) const {
    const QPointF grid = _screen_to_grid(pixel);
    // Floor, not a plain cast, keeps cells even across the axes: -0.3 belongs to cell -1, where a
    // cast would give 0.
    const auto axis = [](double value) {
        return std::isfinite(value) ? int(std::clamp(std::floor(value), -LIMIT, LIMIT)) : 0;
    };
    return QPoint(axis(grid.x()), axis(grid.y()));
}

QPoint MapCamera::coords_cell(QPointF point) {
    return QPoint(round_half_away(point.x()), round_half_away(point.y()));
}

QString MapCamera::_format_coords_text(QPoint cell) {
    return QStringLiteral("X: %1   Y: %2").arg(cell.x()).arg(cell.y());
}

void MapCamera::start_following_movement(const QString &kind, const QString &movement_id, GameManager *game) {
    followed_movement_kind = kind;
    followed_movement_id = movement_id;
    if (!game || !game->state)
        return;
    const std::optional<QPointF> live =
        MovementPaths::_get_movement_live_position(&*game->state, game->game_now_msec(), kind, movement_id);
    if (live) {
        // Setting both the position and its target makes the view jump there without a glide. With
        // no live position the ids stay set, and the next update_camera looks again and stops
        // following if there is still none.
        cam_pos = *live;
        target_cam_pos = *live;
    }
}

void MapCamera::stop_following_movement() {
    followed_movement_kind.clear();
    followed_movement_id.clear();
}

double MapCamera::clamped_zoom(double value) {
    // std::clamp would let NaN through, so a value that is not finite falls back to the start
    // zoom.
    return std::isfinite(value) ? std::clamp(value, ZOOM_MIN, ZOOM_MAX) : START_ZOOM;
}

void MapCamera::clamp_zoom() {
    zoom = clamped_zoom(zoom);
    target_zoom = clamped_zoom(target_zoom);
}

CameraFrame MapCamera::update_camera(double dt, GameManager *game) {
    CameraFrame frame;
    const GameState *state = game && game->state ? &*game->state : nullptr;

    if (is_following()) {
        const std::optional<QPointF> live =
            state ? MovementPaths::_get_movement_live_position(state, game->game_now_msec(),
                                                               followed_movement_kind, followed_movement_id)
                  : std::nullopt;
        // Only the target is set, so the camera glides after the movement. When the movement is
        // gone the last target remains and the glide still finishes.
        if (live)
            target_cam_pos = *live;
        else
            stop_following_movement();
    }

    const std::uint64_t camps = MapRelations::_world_camp_fingerprint(game);
    if (camps != last_camp_fingerprint) {
        // Stored at once, so each change is reported in one frame only.
        last_camp_fingerprint = camps;
        frame.camps_changed = true;
    }

    // Marching dots move every frame.
    if (state && !state->village.armies.empty())
        frame.moved = true;
    if (_step_motion(dt))
        frame.moved = true;
    return frame;
}

bool MapCamera::_step_motion(double dt) {
    dt = usable_dt(dt);
    bool moved = false;

    if (!is_dragging && length(drag_velocity) > INERTIA_MIN_SPEED) {
        QPointF next = cam_pos + drag_velocity * dt;
        // Against an edge the camera keeps sliding along it.
        const double x = std::clamp(next.x(), -LIMIT, LIMIT);
        const double y = std::clamp(next.y(), -LIMIT, LIMIT);
        if (x != next.x())
            drag_velocity.setX(0.0);
        if (y != next.y())
            drag_velocity.setY(0.0);
        cam_pos = QPointF(x, y);
        // Without this the glide below would pull the camera back to the old target. It also
        // overrides a followed movement's position for as long as the slide lasts.
        target_cam_pos = cam_pos;
        // Exponential decay loses the same speed over a given time however it is cut into frames:
        // two steps of dt / 2 slow it as much as one of dt.
        drag_velocity *= std::exp(-INERTIA_FRICTION * dt);
        if (length(drag_velocity) <= INERTIA_MIN_SPEED)
            drag_velocity = QPointF(0.0, 0.0);
        moved = true;
    }

    if (!is_dragging && length(target_cam_pos - cam_pos) > GLIDE_STOP_DISTANCE && dt > 0.0) {
        // A long frame arrives, it never passes the goal.
        const double share = std::min(1.0, GLIDE_RATE * dt);
        // The step shrinks with the gap: at a share of 0.25, a gap of 10 cells becomes 7.5, then
        // 5.625. The stop distance ends this, as the gap alone would never quite close.
        cam_pos += (target_cam_pos - cam_pos) * share;
        moved = true;
    }

    // Clamped before the glide, because zoom is clamped below: a target out of range could never
    // be reached, and every frame would report movement.
    target_zoom = clamped_zoom(target_zoom);
    if (std::abs(zoom - target_zoom) > ZOOM_GLIDE_STOP && dt > 0.0) {
        const double share = std::min(1.0, ZOOM_GLIDE_RATE * dt);
        zoom += (target_zoom - zoom) * share;
        moved = true;
    }
    zoom = clamped_zoom(zoom);
    return moved;
}
