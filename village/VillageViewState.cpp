/*
 * Works out the pan, zoom and glide of a village view from plain numbers. update_base_position
 * must supply the view size first, as the pan limit and the content's rectangle are derived from
 * it. Drag, glide and zoom all pass their new pan through clamp_pan. A drag leaves a velocity
 * behind, which glide then uses up frame by frame.
 */
#include "village/VillageViewState.h"

#include <algorithm>
#include <cmath>

void VillageViewState::update_base_position(QSizeF new_view_size) {
    view_size = new_view_size;
    // Equals the top left of content_rect at zero pan and zoom 1.
    gesture_base_position = QPointF(view_size.width() * 0.5, view_size.height() * 0.5) - focal_point;
}

QPointF VillageViewState::pan_limit() const {
    // Twice the content, so a zoomed-in view can still bring its edges to the middle.
    const QSizeF scaled = CONTENT_SIZE * 2.0 * gesture_zoom;
    const double min_visible_x = std::max(view_size.width() * 0.68, 180.0);
    const double min_visible_y = std::max(view_size.height() * 0.68, 150.0);
    // For a 400 x 800 view at zoom 1: 1536 + 200 - 272 = 1464 across and 1024 + 400 - 544 = 880
    // down. PAN_LIMIT is the floor for both.
    const double x = scaled.width() * 0.5 + view_size.width() * 0.5 - min_visible_x;
    const double y = scaled.height() * 0.5 + view_size.height() * 0.5 - min_visible_y;
    return {std::max(PAN_LIMIT.x(), x), std::max(PAN_LIMIT.y(), y)};
}

QPointF VillageViewState::clamp_pan(QPointF pan) const {
    const QPointF limit = pan_limit();
    return {std::clamp(pan.x(), -limit.x(), limit.x()), std::clamp(pan.y(), -limit.y(), limit.y())};
}

QRectF VillageViewState::content_rect() const {
    const QPointF centre(view_size.width() * 0.5, view_size.height() * 0.5);
    return {centre + gesture_pan - focal_point * gesture_zoom, CONTENT_SIZE * gesture_zoom};
}

void VillageViewState::zoom_by(double factor) {
    // The zoom is set before the pan is clamped, because the limit grows and shrinks with it.
    gesture_zoom = std::clamp(gesture_zoom * factor, ZOOM_MIN, ZOOM_MAX);
    gesture_pan = clamp_pan(gesture_pan);
}

bool VillageViewState::drag_to(QPointF movement, QPointF start_pan, QPointF step, double step_seconds,
                               bool &has_moved) {
    if (!has_moved && std::hypot(movement.x(), movement.y()) < DRAG_DEAD_ZONE)
        return false;
    // The dead zone is not taken off: the first step out moves the whole way.
    has_moved = true;
    // `movement` is counted from the start of the drag, so it is added to `start_pan` and not to
    // the current pan.
    gesture_pan = clamp_pan(start_pan + movement);
    // The floor of a millisecond avoids dividing by zero when two steps share one time.
    QPointF velocity = step / std::max(step_seconds, 0.001);
    const double speed = std::hypot(velocity.x(), velocity.y());
    // Scaling both axes keeps the direction: (600, 800) has speed 1000 and becomes (252, 336).
    if (speed > GLIDE_SPEED_CAP)
        velocity *= GLIDE_SPEED_CAP / speed;
    gesture_velocity = velocity;
    return true;
}

bool VillageViewState::glide(double delta) {
    if (std::hypot(gesture_velocity.x(), gesture_velocity.y()) < GLIDE_STOP_SPEED) {
        gesture_velocity = QPointF();
        return false;
    }
    const QPointF wanted = gesture_pan + gesture_velocity * delta;
    const QPointF clamped = clamp_pan(wanted);
    // An axis that hit its limit stops; the other glides on.
    if (clamped.x() != wanted.x())
        gesture_velocity.setX(0.0);
    if (clamped.y() != wanted.y())
        gesture_velocity.setY(0.0);
    gesture_pan = clamped;
    // Exponential decay does not depend on the frame rate: two frames of 0.05 s slow the glide as
    // much as one of 0.1 s.
    gesture_velocity *= std::exp(-SWIPE_FRICTION * delta);
    return true;
}

double village_intro_zoom(double elapsed) {
    const double progress = std::clamp(elapsed / VillageViewState::INTRO_ZOOM_DURATION, 0.0, 1.0);
    // Fast at first, then slowing: at 0.6 s progress is 0.5, eased 0.875 and the zoom 0.98125.
    const double eased = 1.0 - std::pow(1.0 - progress, 3.0);
    // Exactly the end zoom once the time is up, never a rounding short of it.
    if (progress >= 1.0)
        return VillageViewState::INITIAL_ZOOM;
    return VillageViewState::INTRO_ZOOM_START +
           (VillageViewState::INITIAL_ZOOM - VillageViewState::INTRO_ZOOM_START) * eased;
}
