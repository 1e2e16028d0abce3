// The 2D map's input: its touches, mouse and wheel read into plain pointer
// events for its gestures, and what the gestures read of the map.
#include "worldmap/WorldMap.h"

#include "kit/InputRouter.h"
#include "kit/MainContext.h"
#include "map/LocalWorld.h"
#include "state/GameManager.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

namespace {

using Kind = MapPointer::Kind;

// Whole wheel steps, as the main screen's input handler counts them.
constexpr int WHEEL_STEP = InputRouter::WHEEL_STEP_ANGLE;

} // namespace

bool WorldMap::pointer(const MapPointer &input) {
    // A press takes the camera from a running pan home.
    if (input.kind == Kind::touch_press || input.kind == Kind::left_press)
        stop_home_pan();
    return m_gestures.handle(input);
}

void WorldMap::_handle_screen_touch(int finger, QPointF pos, bool pressed) {
    pointer({pressed ? Kind::touch_press : Kind::touch_release, pos, finger, m_main.monotonic_msec()});
}

void WorldMap::_handle_screen_drag(int finger, QPointF pos) {
    pointer({Kind::touch_move, pos, finger, m_main.monotonic_msec()});
}

bool WorldMap::takes_release_of(int finger) const {
    return m_gestures.holds_finger(finger) || m_gestures.search_dismiss_pointer_active;
}

bool WorldMap::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touch_event(static_cast<QTouchEvent *>(event));
    default:
        return QWidget::event(event);
    }
}

bool WorldMap::touch_event(QTouchEvent *event) {
    if (event->type() == QEvent::TouchBegin && !event->points().isEmpty()) {
        // A finger that lands on one of the map's own controls is theirs:
        // refused here, it comes back to them as a mouse press.
        const QPoint at = event->points().constFirst().position().toPoint();
        if (childAt(at)) {
            event->ignore();
            return false;
        }
    }
    if (event->type() == QEvent::TouchCancel) {
        m_gestures.end_gesture();
        request_redraw();
        event->accept();
        return true;
    }
    const qint64 now = m_main.monotonic_msec();
    for (const QEventPoint &point : event->points()) {
        switch (point.state()) {
        case QEventPoint::Pressed:
            pointer({Kind::touch_press, point.position(), point.id(), now});
            break;
        case QEventPoint::Updated:
            pointer({Kind::touch_move, point.position(), point.id(), now});
            break;
        case QEventPoint::Released:
            pointer({Kind::touch_release, point.position(), point.id(), now});
            break;
        default:
            break;
        }
    }
    event->accept();
    return true;
}

void WorldMap::mousePressEvent(QMouseEvent *event) {
    // The platform's twin of a finger: the finger itself has come already.
    if (is_touch_pointer(event)) {
        event->accept();
        return;
    }
    Kind kind = Kind::other;
    if (event->button() == Qt::LeftButton)
        kind = Kind::left_press;
    if (!pointer({kind, event->position(), 0, m_main.monotonic_msec()}))
        event->ignore();
}

void WorldMap::mouseReleaseEvent(QMouseEvent *event) {
    if (is_touch_pointer(event)) {
        event->accept();
        return;
    }
    Kind kind = Kind::other;
    if (event->button() == Qt::LeftButton)
        kind = Kind::left_release;
    if (!pointer({kind, event->position(), 0, m_main.monotonic_msec()}))
        event->ignore();
}

void WorldMap::mouseMoveEvent(QMouseEvent *event) {
    if (is_touch_pointer(event)) {
        event->accept();
        return;
    }
    if (!pointer({Kind::mouse_motion, event->position(), 0, m_main.monotonic_msec()}))
        event->ignore();
}

void WorldMap::wheelEvent(QWheelEvent *event) {
    m_wheel_rest += event->angleDelta().y();
    const qint64 now = m_main.monotonic_msec();
    while (m_wheel_rest >= WHEEL_STEP || m_wheel_rest <= -WHEEL_STEP) {
        const bool up = m_wheel_rest > 0;
        m_wheel_rest += up ? -WHEEL_STEP : WHEEL_STEP;
        pointer({up ? Kind::wheel_up : Kind::wheel_down, event->position(), 0, now});
    }
    event->accept();
}

// ---- what the gestures read ----

const WorldVillageList &WorldMap::visible_villages() const {
    static const WorldVillageList none;
    return m_world ? m_world->visible_villages : none;
}

const WorldTerrain *WorldMap::terrain_cache() const {
    return m_terrain.get();
}

const GameManager *WorldMap::game() const {
    return &m_main.game_manager();
}

void WorldMap::camera_moved() {
    update_visible_villages();
    update_floating_menu_position();
    request_redraw();
}
