/*
 * Turns pointer, touch and wheel events into camera movement and taps. Events enter through
 * handle, which first deals with an open search panel and then passes them on to the drag, pinch
 * or wheel steps. A drag starts in _begin_drag, which sets the anchors that _drag_to measures
 * from; the release either taps or leaves a velocity to coast on. The held fingers, the tap flag
 * and the drag distance carry the gesture between events, while positions, zoom and velocity are
 * written straight to the camera. Menus, the coordinates label and redraws go through the host.
 */
#include "map/MapGestures.h"

#include "map/MapRelations.h"
#include "map/WorldTerrain.h"
#include "state/GameManager.h"

#include <algorithm>
#include <cmath>

namespace {

using Kind = MapPointer::Kind;

// A double, so that std::clamp can take it together with the camera's coordinates.
constexpr double LIMIT = WorldTerrain::WORLD_LIMIT;

double length(QPointF vector) {
    return std::hypot(vector.x(), vector.y());
}

} // namespace

bool MapGestures::holds_finger(int id) const {
    return std::any_of(touches.begin(), touches.end(), [id](const auto &touch) { return touch.first == id; });
}

// Returns touches.end() for a finger that is not held. The iterator is good only until touches
// gains or loses an entry.
std::vector<std::pair<int, QPointF>>::iterator MapGestures::finger(int id) {
    return std::find_if(touches.begin(), touches.end(),
                        [id](const auto &touch) { return touch.first == id; });
}

bool MapGestures::handle(const MapPointer &input) {
    // While a dismissing press is held, every event is swallowed, moves and wheel included. The
    // first release of a finger or the left button ends this and is swallowed too, so it cannot
    // tap the map under the closed panel.
    if (search_dismiss_pointer_active) {
        if (input.kind == Kind::touch_release || input.kind == Kind::left_release)
            search_dismiss_pointer_active = false;
        return true;
    }
    if (input.kind == Kind::touch_press || input.kind == Kind::left_press) {
        const std::optional<QRectF> panel = m_host.visible_search_panel();
        if (panel && !panel->contains(input.pos)) {
            // The press only closes the panel: no drag, no tap, up to its release.
            m_host.hide_search_panel();
            search_dismiss_pointer_active = true;
            // Drops fingers already held as well, so their later moves are ignored and no
            // half-finished drag goes on.
            end_gesture();
            m_host.request_redraw();
            return true;
        }
    }
    switch (input.kind) {
    case Kind::touch_press:
    case Kind::touch_release:
        _handle_screen_touch(input.id, input.pos, input.kind == Kind::touch_press, input.time_msec);
        return true;
    case Kind::touch_move:
        _handle_screen_drag(input.id, input.pos, input.time_msec);
        return true;
    case Kind::left_press:
        // Has to come before the cell is marked as pressed only in the sense of one press: the
        // drag's anchors and the pressed village both belong to this position.
        _begin_drag(input.pos, input.time_msec);
        if (const auto site = _village_at_screen_position(input.pos))
            m_camera.pressed_village_cell = site->pos;
        else
            m_camera.pressed_village_cell = MapCamera::NO_CELL;
        m_host.request_redraw();
        return true;
    case Kind::left_release:
        _finish_drag(input.pos, input.time_msec);
        return true;
    case Kind::wheel_up:
    case Kind::wheel_down:
        zoom_wheel(input.kind == Kind::wheel_up);
        return true;
    case Kind::mouse_motion:
        // Plain hovering is left unhandled. Motion is also ignored while a finger is held, so a
        // touch drag is moved by its touch events alone.
        if (!m_camera.is_dragging || !touches.empty())
            return false;
        _drag_to(input.pos, input.time_msec);
        return true;
    case Kind::other:
        return false;
    }
    return false;
}

void MapGestures::_handle_screen_touch(int id, QPointF pos, bool pressed, qint64 time_msec) {
    if (pressed) {
        // A second press with the same id updates the finger instead of adding it again; the size
        // of touches is what tells a drag from a pinch.
        if (auto held = finger(id); held != touches.end())
            held->second = pos;
        else
            touches.emplace_back(id, pos);
        if (touches.size() == 1) {
            _begin_drag(pos, time_msec);
            const auto site = _village_at_screen_position(pos);
            m_camera.pressed_village_cell = site ? site->pos : MapCamera::NO_CELL;
            m_host.request_redraw();
        } else if (touches.size() == 2) {
            // A second finger: a pinch, which never taps.
            m_camera.is_dragging = false;
            is_tap = false;
            // The starting distance is stored now, so the first move already scales against it.
            last_pinch_distance = get_pinch_distance();
        }
        return;
    }

    const bool was_tap = is_tap;
    if (auto held = finger(id); held != touches.end())
        touches.erase(held);
    if (touches.empty()) {
        last_pinch_distance = 0.0;
        m_camera.is_dragging = false;
        // After a drag the velocity stays for the frame update to coast on.
        if (was_tap && drag_distance < drag_threshold) {
            // A tap must not leave the map coasting from the small jitter of the finger.
            m_camera.drag_velocity = QPointF(0.0, 0.0);
            _on_map_tapped(pos);
        }
        m_camera.pressed_village_cell = MapCamera::NO_CELL;
        m_host.request_redraw();
        is_tap = false;
    } else if (touches.size() == 1) {
        // The other finger goes on as a plain drag from where it stands.
        last_pinch_distance = 0.0;
        // Anchors anew at the remaining finger's last position, so the camera does not jump when
        // the pinch ends. _begin_drag sets is_tap, so it must be cleared after the call or lifting
        // this finger would tap.
        _begin_drag(touches.front().second, time_msec);
        is_tap = false;
    }
}

void MapGestures::_handle_screen_drag(int id, QPointF pos, qint64 time_msec) {
    const auto held = finger(id);
    // Moves of a finger that is not held, such as one dropped by end_gesture, are ignored.
    if (held == touches.end())
        return;
    held->second = pos;
    if (touches.size() == 1) {
        // A lone finger whose drag was stopped starts a new one from here, so this first move
        // shifts nothing.
        if (!m_camera.is_dragging)
            _begin_drag(pos, time_msec);
        _drag_to(pos, time_msec);
    } else if (touches.size() == 2) {
        m_camera.is_dragging = false;
        is_tap = false;
        const double distance = get_pinch_distance();
        // A zero means there is no earlier distance: this move only records one, which also avoids
        // dividing by zero. Otherwise fingers going from 200 to 300 px apart take a zoom of 0.75
        // to 1.125.
        if (last_pinch_distance > 0.0) {
            // At once, about the view's middle: the goal follows so no glide
            // pulls the zoom back.
            m_camera.zoom = MapCamera::clamped_zoom(m_camera.zoom * distance / last_pinch_distance);
            m_camera.target_zoom = m_camera.zoom;
            m_host.camera_moved();
        }
        // Stored even when the zoom was held at a limit, so reversing the pinch takes effect at
        // once.
        last_pinch_distance = distance;
    }
}

void MapGestures::_begin_drag(QPointF pos, qint64 time_msec) {
    // Following and any unfinished glide are ended first; otherwise the next frames would pull the
    // camera away from the finger.
    m_camera.stop_following_movement();
    m_camera.target_cam_pos = m_camera.cam_pos;
    m_camera.drag_velocity = QPointF(0.0, 0.0);
    m_camera.is_dragging = true;
    drag_start_pos = pos;
    last_drag_pos = pos;
    drag_start_cam = m_camera.cam_pos;
    last_drag_time_msec = time_msec;
    drag_distance = 0.0;
    // Each drag begins as a possible tap; _drag_to withdraws it once the finger goes beyond the
    // threshold.
    is_tap = true;
}

void MapGestures::_drag_to(QPointF pos, qint64 time_msec) {
    const QPointF movement = pos - drag_start_pos;
    // The straight distance from the start, not the length of the path.
    drag_distance = length(movement);
    if (drag_distance > drag_threshold) {
        is_tap = false;
        m_camera.pressed_village_cell = MapCamera::NO_CELL;
    }
    // Two events within the same millisecond count as 1 ms apart, which avoids dividing by zero.
    const double elapsed = std::max(double(time_msec - last_drag_time_msec) / 1000.0, 0.001);
    const double scale = m_camera.cell_pixels();
    if (scale > 0.0) {
        // Dragging the ground right moves the camera left.
        QPointF sample = -(pos - last_drag_pos) / scale / elapsed;
        const double speed = length(sample);
        if (speed > MapCamera::INERTIA_MAX_SPEED)
            sample *= MapCamera::INERTIA_MAX_SPEED / speed;
        // Moves the velocity only part of the way to each sample, so one jerky event does not
        // decide how the map coasts.
        m_camera.drag_velocity += (sample - m_camera.drag_velocity) * VELOCITY_SAMPLE_SHARE;
        // The point under the finger stays under it from the first pixel.
        const QPointF cam = drag_start_cam - movement / scale;
        m_camera.cam_pos = QPointF(std::clamp(cam.x(), -LIMIT, LIMIT), std::clamp(cam.y(), -LIMIT, LIMIT));
        // The goal moves along, so no glide works against the drag.
        m_camera.target_cam_pos = m_camera.cam_pos;
    }
    last_drag_pos = pos;
    last_drag_time_msec = time_msec;
    m_host.show_coords(MapCamera::coords_cell(m_camera.cam_pos));
    m_host.camera_moved();
}

void MapGestures::_finish_drag(QPointF pos, qint64) {
    // The pointer release that follows a finger's own release finds no drag.
    if (!m_camera.is_dragging)
        return;
    m_camera.is_dragging = false;
    // The velocity is left alone here, and only a tap clears it below; that is what the map coasts
    // on after a mouse drag.
    m_camera.target_cam_pos = m_camera.cam_pos;
    if (is_tap && drag_distance < drag_threshold) {
        m_camera.drag_velocity = QPointF(0.0, 0.0);
        _on_map_tapped(pos);
    }
    m_camera.pressed_village_cell = MapCamera::NO_CELL;
    m_host.request_redraw();
    is_tap = false;
}

void MapGestures::zoom_wheel(bool up) {
    // Only the goal changes, and the frame update glides the zoom to it. Each step multiplies the
    // goal, not the current zoom, so quick steps add up even while the glide is still running.
    m_camera.target_zoom =
        MapCamera::clamped_zoom(m_camera.target_zoom * (up ? WHEEL_ZOOM_IN : WHEEL_ZOOM_OUT));
    m_host.request_redraw();
}

// Measures between the two fingers held longest; with fewer than two it gives 0, which the pinch
// reads as no distance yet.
double MapGestures::get_pinch_distance() const {
    if (touches.size() < 2)
        return 0.0;
    return length(touches[0].second - touches[1].second);
}

// Abandons the gesture without a tap or coasting. The camera stays where it is, and following is
// not touched.
void MapGestures::end_gesture() {
    m_camera.is_dragging = false;
    is_tap = false;
    m_camera.drag_velocity = QPointF(0.0, 0.0);
    touches.clear();
    last_pinch_distance = 0.0;
    m_camera.pressed_village_cell = MapCamera::NO_CELL;
}

// Tries the targets in a fixed order: open menu, movement marker, village, camps, bare ground. The
// first match decides the kind, so a village hides camps in its cell and a marker hides everything
// under it.
MapTap MapGestures::_on_map_tapped(QPointF pos) {
    MapTap tap;
    if (m_host.floating_menu_open()) {
        // Such a tap only closes the menu; the selection stays.
        m_host.hide_floating_menu();
        m_host.request_redraw();
        tap.kind = MapTap::Kind::closed_menu;
        return tap;
    }
    // Checked before the cell is selected, so tapping a marker leaves the selected cell and the
    // coordinates as they were.
    if (std::optional<MovementMarker> marker = _movement_marker_at_screen_position(pos)) {
        tap.kind = MapTap::Kind::movement;
        tap.marker = std::move(*marker);
        m_host.open_tap_menu(tap);
        return tap;
    }

    tap.cell = m_camera.get_map_coords_from_click(pos);
    m_camera.selected_map_cell = tap.cell;
    m_host.show_coords(tap.cell);
    if ((tap.village = village_in_cell(tap.cell))) {
        tap.kind = MapTap::Kind::village;
    } else if (tap.camps = MapRelations::_camps_at_map_position(m_host.game(), tap.cell);
               !tap.camps.empty()) {
        const GameManager *game = m_host.game();
        const GameState *state = game && game->state ? &*game->state : nullptr;
        // Only a single camp that is not a detected foreign one gets the camp kind; several
        // together, or a lone detected one, get the list.
        const bool one_known =
            tap.camps.size() == 1 && !MapRelations::_is_detected_foreign_camp(state, *tap.camps.front());
        tap.kind = one_known ? MapTap::Kind::camp : MapTap::Kind::detected_camps;
    } else {
        const WorldTerrain *terrain = m_host.terrain_cache();
        // Without terrain the ground counts as grass, so the empty land menu still opens. Water
        // sets no kind, though the cell has been selected and its coordinates shown by then.
        const TerrainType ground =
            terrain ? terrain->terrain_tile(tap.cell.x(), tap.cell.y()) : TerrainType::grass;
        if (ground != TerrainType::water)
            tap.kind = MapTap::Kind::empty_land;
    }
    if (tap.kind != MapTap::Kind::nothing)
        m_host.open_tap_menu(tap);
    m_host.request_redraw();
    return tap;
}

// Looks only among the villages in view and skips null entries.
std::shared_ptr<WorldVillage> MapGestures::village_in_cell(QPoint cell) const {
    for (const std::shared_ptr<WorldVillage> &site : m_host.visible_villages()) {
        if (site && site->pos == cell)
            return site;
    }
    return nullptr;
}

std::shared_ptr<WorldVillage> MapGestures::_village_at_screen_position(QPointF pos) const {
    // The cell is held to the world's edge, so a pixel beyond it finds the village in the nearest
    // edge cell.
    return village_in_cell(m_camera.get_map_coords_from_click(pos));
}

double MapGestures::marker_reach(double zoom) {
    // The dot's radius times (zoom + 1): twice the radius at zoom 1, one and a half at 0.5. The
    // minimum keeps markers easy to hit when zoomed far out.
    return std::max(MovementPaths::MOVEMENT_DOT_RADIUS * zoom + MovementPaths::MOVEMENT_DOT_RADIUS,
                    MARKER_REACH_MIN);
}

std::optional<MovementMarker> MapGestures::_movement_marker_at_screen_position(QPointF pos) const {
    // Distances are in screen pixels, measured to where the markers were drawn, so a tap matches
    // what the player sees.
    const double reach = marker_reach(m_camera.zoom);
    const MovementMarker *nearest = nullptr;
    double nearest_distance = 0.0;
    for (const MovementMarker &marker : m_host.drawn_movement_markers()) {
        const double distance = length(marker.screen_pos - pos);
        // Strictly nearer: the first drawn keeps a tie.
        if (distance <= reach && (!nearest || distance < nearest_distance)) {
            nearest = &marker;
            nearest_distance = distance;
        }
    }
    if (!nearest)
        return std::nullopt;
    return *nearest;
}
