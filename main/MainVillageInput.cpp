// The input handler's steps around the touch block and the popup slot: the
// profile, intro and drawer checks, the army alerts, the 3D map, the tap or
// drag records of every finger, the guard and the village views' gestures.
#include "kit/InputRouter.h"
#include "kit/TabContainer.h"
#include "main/Main.h"
#include "military/ArmyMovementAlert.h"
#include "village/VillageContent.h"
#include "worldmap/WorldMap.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

using Kind = PointerInput::Kind;
using Button = PointerInput::Button;
using Verdict = InputRouter::Verdict;

// Each release lets go of its finger's records before any step may stop,
// so no record outlives its finger.
constexpr int FORGET_RELEASED_FINGER_STEP = 0;
// The numbers place these steps among those of the whole handler; 6, 8 and 11 are not taken here.
// Moving one changes which checks an event has passed before it gets there.
constexpr int PERSONAL_PROFILE_STEP = 1;
constexpr int INTRO_ZOOM_STEP = 2;
constexpr int ACTIVITY_DRAWER_STEP = 3;
constexpr int ARMY_ALERTS_STEP = 4;
constexpr int MAP_3D_STEP = 5;
constexpr int TAP_OR_DRAG_STEP = 7;
constexpr int GUARD_STEP = 9;
constexpr int VILLAGE_TOUCH_STEP = 10;
constexpr int VILLAGE_MOUSE_STEP = 12;

// The panel's rectangle is mapped into root's coordinates, the ones the point is given in. A null
// or hidden panel holds no point.
bool holds_point(QWidget *root, QWidget *panel, QPoint point) {
    return panel && panel->isVisible() &&
           QRect(panel->mapTo(root, QPoint(0, 0)), panel->size()).contains(point);
}

} // namespace

// Needs m_input_router to exist. A step answers go_on to pass the event to the next step, stop to
// end the steps and leave the event to the control it lands on, or swallow to keep it from that
// control as well. The steps read the screen's state at each event, not at installation.
void Main::_install_village_input_steps() {
    InputRouter &router = *m_input_router;
    router.add_step(FORGET_RELEASED_FINGER_STEP, [this](const PointerInput &input) {
        if (input.kind == Kind::touch_release) {
            // Saved before the records go, because the tap-or-drag step asks for it later in the
            // same event. A finger without a record counts as not dragged.
            m_release_was_dragged = global_touch_dragged.value(input.finger, false);
            global_touch_starts.remove(input.finger);
            global_touch_dragged.remove(input.finger);
        }
        return Verdict::go_on;
    });
    router.add_step(PERSONAL_PROFILE_STEP, [this](const PointerInput &) {
        // The profile's own controls get everything while it shows.
        if (modals.personal_profile_modal && modals.personal_profile_modal->isVisible()) {
            // Forgets the fingers and the view of a pan that was under way when the profile
            // opened, since their releases will not reach the village steps.
            _cancel_village_gesture();
            return Verdict::stop;
        }
        return Verdict::go_on;
    });
    router.add_step(INTRO_ZOOM_STEP, [this](const PointerInput &input) {
        // Touching the screen ends the intro zoom where it has got to; the view keeps the zoom of
        // the last frame. The event itself goes on, so the same press can begin a pan.
        if (resource_intro_zoom_active && (input.is_press() || input.kind == Kind::touch_drag))
            resource_intro_zoom_active = false;
        return Verdict::go_on;
    });
    router.add_step(ACTIVITY_DRAWER_STEP, [this](const PointerInput &input) {
        // The drawer handles its own presses.
        if (activity_drawer_open && (input.is_pointer() || input.kind == Kind::pan_gesture)) {
            // With the drawer open the village steps further down see no pointer event, so a
            // gesture already begun has to be dropped here.
            _cancel_village_gesture();
            return Verdict::stop;
        }
        return Verdict::go_on;
    });
    router.add_step(ARMY_ALERTS_STEP, [this](const PointerInput &input) {
        // Only a finger going down or a left click may collapse the group. Drags, releases and
        // wheel notches leave it open.
        const bool press = input.kind == Kind::touch_press ||
                           (input.kind == Kind::mouse_press && input.button == Button::left);
        if (army_alerts.expanded_army_alert_group.isEmpty() || !press)
            return Verdict::go_on;
        // A press on the alert or on its timer popup is meant for them and must not close them
        // first.
        if (holds_point(this, army_alerts.army_movement_alert, input.point) ||
            holds_point(this, army_alerts.army_alert_timer_popup, input.point))
            return Verdict::go_on;
        // Collapsed, and the press still acts on what it lands on.
        army_alerts.expanded_army_alert_group.clear();
        if (m_army_movement_alert)
            m_army_movement_alert->_hide_army_alert_timers();
        return Verdict::go_on;
    });
    router.add_step(MAP_3D_STEP, [this](const PointerInput &input) {
        // The 3D map's own input handling takes everything, but a message
        // box over it still closes on a press outside it, as on every page:
        // the popup slot's own step comes only after this one.
        if (main_tabs->current_tab() == WORLD_MAP_TAB && world_map_3d.world_map_3d_mode)
            return _close_popup_slot_on_press_outside(input) ? Verdict::swallow : Verdict::stop;
        return Verdict::go_on;
    });
    router.add_step(TAP_OR_DRAG_STEP, [this](const PointerInput &input) {
        switch (input.kind) {
        case Kind::touch_press:
            global_touch_starts.insert(input.finger, input.point);
            global_touch_dragged.insert(input.finger, false);
            // A second finger makes every finger down a drag: no tap.
            if (global_touch_starts.size() > 1) {
                // The earlier finger's record is rewritten too. With fingers 0 and 1 down both
                // become dragged, and each release is swallowed below even if neither finger
                // moved.
                for (auto it = global_touch_dragged.begin(); it != global_touch_dragged.end(); ++it)
                    it.value() = true;
            }
            return Verdict::go_on;
        case Kind::touch_release:
            // The record itself is already gone, removed by the first step; this flag is what it
            // left behind.
            if (!m_release_was_dragged)
                return Verdict::go_on;
            // The swallowed release reaches no later step, so whoever follows the finger must be
            // told here: the world map gets the release itself, the village gesture is dropped.
            if (main_tabs->current_tab() == WORLD_MAP_TAB)
                _hand_release_to_world_map(input);
            else
                _cancel_village_gesture();
            // Counted from this release, so a further dragged release pushes the end of the block
            // on.
            touch_block_until_msec = monotonic_msec() + DRAG_RELEASE_BLOCK_MSEC;
            return Verdict::swallow;
        case Kind::touch_drag: {
            const auto start = global_touch_starts.constFind(input.finger);
            if (start != global_touch_starts.cend()) {
                // Measured from where the finger went down, not from its last position, so a slow
                // drift adds up. A move of 3 across and 4 down counts as 5. Once set, the mark
                // stays even if the finger returns to its start.
                const QPoint moved = input.point - *start;
                if (std::hypot(double(moved.x()), double(moved.y())) > TOUCH_DRAG_DISTANCE)
                    global_touch_dragged.insert(input.finger, true);
            }
            return Verdict::go_on;
        }
        default:
            return Verdict::go_on;
        }
    });
    router.add_step(GUARD_STEP, [this](const PointerInput &) {
        // The open modal or page gets the event.
        if (_village_gestures_blocked()) {
            // This step comes after the tap-or-drag step, so fingers are still recorded while a
            // modal is open, but no pan lives on underneath it.
            _cancel_village_gesture();
            return Verdict::stop;
        }
        return Verdict::go_on;
    });
    router.add_step(VILLAGE_TOUCH_STEP, [this](const PointerInput &input) {
        return input.is_touch() ? _route_village_touch(input) : Verdict::go_on;
    });
    router.add_step(VILLAGE_MOUSE_STEP, [this](const PointerInput &input) {
        return input.is_mouse_button() || input.kind == Kind::mouse_motion ? _route_village_mouse(input)
                                                                           : Verdict::go_on;
    });
}

// One finger pans, two pinch. A press picks the view and opens the gesture, drags move or zoom it,
// and the release is swallowed only if the gesture did something, so a plain tap still reaches the
// button under it.
InputRouter::Verdict Main::_route_village_touch(const PointerInput &input) {
    // An iterator into the touch list: not to be used after the list has grown or lost an entry.
    const auto held = std::find_if(village_gesture_touches.begin(), village_gesture_touches.end(),
                                   [&input](const auto &touch) { return touch.first == input.finger; });
    const QPointF point(input.point);
    switch (input.kind) {
    case Kind::touch_press: {
        const VillageGestureTarget target = _get_village_gesture_target(input.point);
        // A finger that goes down outside the views gets no entry, so its drags and release are
        // left alone below too.
        if (target.empty())
            return Verdict::stop;
        // Only the first finger resets this. A second one joining a pan must not make the gesture
        // look like a tap again.
        if (village_gesture_touches.empty())
            village_gesture_consumed = false;
        village_gesture_view = target.view;
        village_gesture_content = target.content;
        // A repeated press of a known finger moves its entry. A second entry would count as
        // another finger and turn the pan into a pinch.
        if (held != village_gesture_touches.end())
            held->second = point;
        else
            village_gesture_touches.emplace_back(input.finger, point);
        // A third finger starts nothing, and while three are down their moves neither pan nor
        // zoom.
        if (village_gesture_touches.size() == 1) {
            _begin_village_drag(point);
        } else if (village_gesture_touches.size() == 2) {
            village_gesture_dragging = false;
            // The starting distance, so the first pinch move zooms by the change since this press.
            village_gesture_last_pinch = _get_village_pinch_distance();
        }
        // The button under the finger sees its press.
        return Verdict::stop;
    }
    case Kind::touch_release: {
        if (held == village_gesture_touches.end())
            return Verdict::stop;
        // Read before the reset below clears it; the verdict depends on it.
        const bool consumed = village_gesture_consumed;
        village_gesture_touches.erase(held);
        if (village_gesture_touches.empty()) {
            // With the last finger up the view is no longer held, and the frame's glide may move
            // it again.
            village_gesture_dragging = false;
            village_gesture_last_pinch = 0.0;
            village_gesture_view = nullptr;
            village_gesture_content = nullptr;
            village_gesture_consumed = false;
        } else if (village_gesture_touches.size() == 1) {
            // The pan goes on from the remaining finger without a jump.
            _begin_village_drag(village_gesture_touches.front().second);
            village_gesture_consumed = consumed;
        }
        return consumed ? Verdict::swallow : Verdict::stop;
    }
    case Kind::touch_drag: {
        // Also the case of a finger still down after its gesture was cancelled: it stays without
        // effect until it is pressed anew.
        if (held == village_gesture_touches.end())
            return Verdict::stop;
        held->second = point;
        if (!village_gesture_content)
            return Verdict::stop;
        if (village_gesture_touches.size() == 1) {
            // This point becomes the origin, so the view does not jump by the way covered before.
            if (!village_gesture_dragging)
                _begin_village_drag(point);
            if (_drag_village_view_to(point)) {
                village_gesture_consumed = true;
                return Verdict::swallow;
            }
        } else if (village_gesture_touches.size() == 2) {
            const double distance = _get_village_pinch_distance();
            // The factor is relative to the previous move: fingers 200 apart and then 220 zoom by
            // 1.1. A stored distance of 0 means there is nothing to compare with, and dividing by
            // it has to be avoided.
            if (village_gesture_last_pinch > 0.0) {
                _zoom_village_view(distance / village_gesture_last_pinch);
                village_gesture_consumed = true;
            }
            village_gesture_last_pinch = distance;
            return Verdict::swallow;
        }
        return Verdict::stop;
    }
    default:
        return Verdict::stop;
    }
}

// Shares the touch gesture's state but keeps no entry in the touch list. The left button pans, the
// wheel zooms, and whatever does neither is left to the control under the pointer.
InputRouter::Verdict Main::_route_village_mouse(const PointerInput &input) {
    const QPointF point(input.point);
    if (input.kind == Kind::mouse_motion) {
        // Swallowed only once the view has really moved, so a small tremble during a click stays a
        // click.
        if (village_gesture_dragging && village_gesture_content && _drag_village_view_to(point)) {
            village_gesture_consumed = true;
            return Verdict::swallow;
        }
        return Verdict::stop;
    }
    const VillageGestureTarget target = _get_village_gesture_target(input.point);
    if (input.kind == Kind::mouse_press && input.button == Button::left) {
        if (!target.empty()) {
            // Cleared at the press, because the release below tells a pan from a click by it.
            village_gesture_consumed = false;
            village_gesture_view = target.view;
            village_gesture_content = target.content;
            _begin_village_drag(point);
        }
        return Verdict::stop;
    }
    if (input.kind == Kind::mouse_release && input.button == Button::left) {
        // Worked out before the reset. The release that ends a pan is kept from the button the pan
        // began on, which could take it for a click.
        const bool swallow =
            (village_gesture_dragging || village_gesture_content) && village_gesture_consumed;
        village_gesture_dragging = false;
        village_gesture_view = nullptr;
        village_gesture_content = nullptr;
        village_gesture_consumed = false;
        return swallow ? Verdict::swallow : Verdict::stop;
    }
    // Wheel notches arrive as presses of their own buttons. The content has to be set first, since
    // _zoom_village_view works on village_gesture_content and does nothing without it.
    if (input.kind == Kind::mouse_press && !target.empty()) {
        village_gesture_view = target.view;
        village_gesture_content = target.content;
        if (input.button == Button::wheel_up) {
            _zoom_village_view(VillageViewState::WHEEL_ZOOM_IN);
            return Verdict::swallow;
        }
        if (input.button == Button::wheel_down) {
            _zoom_village_view(VillageViewState::WHEEL_ZOOM_OUT);
            return Verdict::swallow;
        }
    }
    return Verdict::stop;
}

// Without a map page no finger is tracked; otherwise the map itself decides.
bool Main::_world_map_tracks_finger(int finger) const {
    return m_world_map && m_world_map->takes_release_of(finger);
}

// The router works in this screen's coordinates, the map in its own.
void Main::_hand_release_to_world_map(const PointerInput &input) {
    // The caller swallows the event after this, so the map is told of the lifted finger directly.
    if (m_world_map)
        m_world_map->_handle_screen_touch(input.finger, m_world_map->mapFrom(this, QPointF(input.point)),
                                          false);
}
