// The village views' pan and zoom: the gesture operations the input handler
// calls, the frame's glide, intro zoom and flush, and the guard that freezes
// all of it while something covers the village.
#include "main/ActivityDrawer.h"
#include "main/Main.h"

#include "kit/LayerHost.h"
#include "kit/TabContainer.h"
#include "military/AttackDispatchModal.h"
#include "village/VillageContent.h"
#include "village/VillageView.h"

#include <cmath>

namespace {

// Looks at the page's own hidden flag, not at its parents. A page that has been deleted leaves the
// QPointer null and counts as closed.
bool is_open(const QPointer<QWidget> &page) {
    return page && !page->isHidden();
}

// Stricter than is_open: a widget inside a hidden parent is not shown.
bool is_shown(const QWidget *widget) {
    return widget && widget->isVisible();
}

} // namespace

// Puts both views at their starting pan and zoom and starts the intro zoom. Running it again
// resets everything but does not connect the resize signals twice, which would handle each resize
// twice. The base position is worked out before the transform is applied, as the transform builds
// on it.
void Main::_initialize_village_view_gestures() {
    for (VillageContent *content : {m_resource_content, m_city_content}) {
        content->resize(VillageViewState::CONTENT_SIZE.toSize());
        _update_village_content_base_position(content);
        VillageViewState &state = content->view_state();
        state.gesture_pan = QPointF();
        state.gesture_zoom = VILLAGE_INITIAL_ZOOM;
        state.gesture_velocity = QPointF();
        _apply_village_view_transform(content);
    }
    VillageViewState &resource = m_resource_content->view_state();
    // Replaces the zoom the loop has just set: the resource view starts from the intro's value.
    resource.gesture_zoom = RESOURCE_INTRO_ZOOM_START;
    resource.gesture_pan = QPointF();
    resource_intro_zoom_elapsed = 0.0;
    resource_intro_zoom_active = true;
    _apply_village_view_transform(m_resource_content);

    if (!m_village_resize_connected) {
        m_village_resize_connected = true;
        connect(m_resource_view, &VillageView::resized, this, &Main::_on_resource_view_resized);
        connect(m_city_view, &VillageView::resized, this, &Main::_on_city_view_resized);
    }
}

// Only works out the position; the caller has to apply the transform for it to show. A content
// other than the resource one is taken for the city's.
void Main::_update_village_content_base_position(VillageContent *content) {
    if (!content)
        return;
    QWidget *view = content == m_resource_content ? resource_view : city_view;
    if (!view)
        return;
    VillageViewState &state = content->view_state();
    state.focal_point = content == m_resource_content ? VillageViewState::RESOURCE_FOCAL_POINT
                                                      : VillageViewState::CITY_FOCAL_POINT;
    state.update_base_position(QSizeF(view->size()));
}

// Pan and zoom stay; the focal point re-centres in the new size.
void Main::_on_resource_view_resized() {
    _update_village_content_base_position(m_resource_content);
    _apply_village_view_transform(m_resource_content);
}

void Main::_on_city_view_resized() {
    _update_village_content_base_position(m_city_content);
    _apply_village_view_transform(m_city_content);
}

// The zoom follows from the total time, not from the previous zoom, so uneven frames do no harm:
// frames of 0.016 and 0.05 seconds give the zoom for 0.066. The last frame still sets its zoom
// before the flag ends the intro.
void Main::_process_resource_intro_zoom(double delta) {
    if (!resource_intro_zoom_active || !m_resource_content)
        return;
    resource_intro_zoom_elapsed += delta;
    m_resource_content->view_state().gesture_zoom = village_intro_zoom(resource_intro_zoom_elapsed);
    _apply_village_view_transform(m_resource_content);
    if (resource_intro_zoom_elapsed >= RESOURCE_INTRO_ZOOM_DURATION)
        resource_intro_zoom_active = false;
}

void Main::_process_village_view_inertia(double delta) {
    // Blocked, the glides pause and keep their speed for later.
    if (_village_gestures_blocked())
        return;
    for (VillageContent *content : {m_resource_content, m_city_content}) {
        // The view under the finger is left to the drag, which a glide would pull against. The
        // other view may go on gliding.
        if (!content || (village_gesture_dragging && village_gesture_content == content))
            continue;
        if (content->view_state().glide(delta))
            _queue_village_view_transform(content);
    }
}

void Main::_flush_pending_village_transforms() {
    if (pending_village_transforms.isEmpty())
        return;
    // Taken out and cleared before any is applied, so a transform queued meanwhile waits for the
    // next flush and is not lost. A content deleted since it was queued comes back null and is
    // skipped.
    const QList<QPointer<VillageContent>> contents = pending_village_transforms.values();
    pending_village_transforms.clear();
    for (const QPointer<VillageContent> &content : contents) {
        if (content)
            _apply_village_view_transform(content);
    }
}

// The point is in this screen's coordinates. An empty result means no gesture may start there:
// another tab, the drawer's toggle, or a place outside both views.
Main::VillageGestureTarget Main::_get_village_gesture_target(QPoint point) {
    if (!main_tabs || main_tabs->current_tab() != VILLAGE_TAB)
        return {};
    // No pan starts on the activity drawer's toggle.
    if (m_activity_drawer->toggle_holds(point))
        return {};
    const auto holds = [this, point](QWidget *view) {
        return view && view->isVisible() &&
               QRect(view->mapTo(this, QPoint(0, 0)), view->size()).contains(point);
    };
    if (holds(city_view))
        return {city_view, m_city_content};
    if (holds(resource_view))
        return {resource_view, m_resource_content};
    return {};
}

// The caller sets village_gesture_content first; without it no drag begins. The starting point and
// pan are kept so that later moves are measured from them and small errors do not add up.
void Main::_begin_village_drag(QPointF point) {
    if (!village_gesture_content)
        return;
    village_gesture_dragging = true;
    village_gesture_has_moved = false;
    village_gesture_start_pos = point;
    village_gesture_last_pos = point;
    village_gesture_start_pan = village_gesture_content->view_state().gesture_pan;
    village_gesture_last_time = monotonic_msec();
    // A new press stops a glide at once.
    village_gesture_content->view_state().gesture_velocity = QPointF();
}

// Hands over two distances: the whole way from the press, and the last stretch with its time.
// Pressed at x 100, last at 110 and now at 125, these are 25 and 15. If the view does not move,
// the last point and time stay, so the next call covers the whole stretch since then.
bool Main::_drag_village_view_to(QPointF point) {
    if (!village_gesture_content)
        return false;
    const qint64 now = monotonic_msec();
    const double seconds = double(now - village_gesture_last_time) / 1000.0;
    const bool moved = village_gesture_content->view_state().drag_to(
        point - village_gesture_start_pos, village_gesture_start_pan, point - village_gesture_last_pos,
        seconds, village_gesture_has_moved);
    if (!moved)
        return false;
    _queue_village_view_transform(village_gesture_content);
    village_gesture_last_pos = point;
    village_gesture_last_time = now;
    return true;
}

// The state changes at once, the view at the next flush, so several zoom steps in one frame cost
// one transform.
void Main::_zoom_village_view(double factor) {
    if (!village_gesture_content)
        return;
    village_gesture_content->view_state().zoom_by(factor);
    _queue_village_view_transform(village_gesture_content);
}

void Main::_apply_village_view_transform(VillageContent *content) {
    if (content)
        content->apply_view_state();
}

void Main::_queue_village_view_transform(VillageContent *content) {
    // Keyed by the content, so queueing it again before the flush adds no second entry.
    if (content)
        pending_village_transforms.insert(content, content);
}

QPointF Main::_get_village_pan_limit(VillageContent *content) const {
    return content ? content->view_state().pan_limit() : VILLAGE_PAN_LIMIT;
}

// Uses the two fingers that have been down longest. Points (100,100) and (130,140) are 50 apart.
// With fewer than two the 0 tells the pinch code to skip the zoom.
double Main::_get_village_pinch_distance() const {
    if (village_gesture_touches.size() < 2)
        return 0.0;
    const QPointF between = village_gesture_touches[0].second - village_gesture_touches[1].second;
    return std::hypot(between.x(), between.y());
}

// Asked both by the input guard and by the glide, so a page that must freeze the village has to be
// counted here or with the layer host.
bool Main::_village_gestures_blocked() {
    if (activity_drawer_open)
        return true;
    if (is_open(modals.evolution_tree_modal) || is_open(modals.market_trade_modal) ||
        is_open(modals.weapon_upgrade_modal) || is_open(modals.treatment_modal) ||
        is_open(modals.conversion_modal))
        return true;
    // The confirmation blocks as long as it exists, whether shown or not, while the other two
    // block only when visible.
    if (is_shown(build_modal) || is_shown(upgrade_modal) || modals.build_confirmation_modal)
        return true;
    if (is_shown(modals.village_details_modal) || is_shown(modals.personal_profile_modal))
        return true;
    if (m_attack_dispatch && m_attack_dispatch->modal_bg)
        return true;
    if (modals.clash_training_modal)
        return true;
    if (is_open(modals.gold_store_modal) || is_open(modals.item_store_modal) || is_open(modals.liveops_modal))
        return true;
    // The unit information, the rebel preview and the confirm dialog count
    // themselves in and out with the layer host as they show and hide.
    return m_layer_host && m_layer_host->gesture_blocks() > 0;
}

// Leaves the content's pan, zoom and speed alone, so the view stays where it was, and a transform
// already queued is still applied.
void Main::_cancel_village_gesture() {
    village_gesture_dragging = false;
    village_gesture_has_moved = false;
    village_gesture_consumed = false;
    village_gesture_touches.clear();
    village_gesture_last_pinch = 0.0;
    village_gesture_view = nullptr;
    village_gesture_content = nullptr;
}

// One view is hidden as the other shows; _get_village_gesture_target goes by this to find the view
// under the finger.
void Main::_on_village_center_pressed() {
    resource_view->hide();
    city_view->show();
    _update_village_navigation_title();
}

void Main::_show_resource_view() {
    resource_view->show();
    city_view->hide();
    _update_village_navigation_title();
}
