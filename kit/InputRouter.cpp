/*
 * Filters the events of the window that shows the root, turns each into zero or more PointerInput
 * values and runs the ordered steps over them. eventFilter is the way in: it calls classify,
 * passes the inputs to route one by one and tells Qt whether to hold the event back. follow_window
 * keeps the filter on the right window as the root or its top-level widget changes. Touch verdicts
 * are kept between events, so the mouse event made for a finger takes the finger's verdict instead
 * of running the steps again; this relies on the touch event coming first.
 */
#include "kit/InputRouter.h"

#include <QInputDevice>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

PointerInput::Button button_of(Qt::MouseButton button) {
    return button == Qt::LeftButton ? PointerInput::Button::left : PointerInput::Button::other;
}

} // namespace

bool is_touch_pointer(const QEvent *event) {
    const auto *pointer = dynamic_cast<const QPointerEvent *>(event);
    if (!pointer)
        return false;
    // A touch screen as the device settles it; the source check below catches mouse events that
    // were synthesized but name another device.
    if (pointer->pointingDevice() &&
        pointer->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
        return true;
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    return mouse && mouse->source() != Qt::MouseEventNotSynthesized;
}

// `root` must not be null. It is also the router's parent, so the router goes with it and m_root
// needs no guard.
InputRouter::InputRouter(QWidget *root) : QObject(root), m_root(root) {
    setObjectName(QStringLiteral("InputRouter"));
    root->installEventFilter(this);
    follow_window();
}

void InputRouter::follow_window() {
    QWidget *top = m_root->window();
    // The top-level widget hears of a window made anew; the root does not.
    if (top != m_top) {
        // When the root is its own top-level widget, the constructor's filter serves both roles.
        // Removing it here would leave the router deaf to the root's later moves.
        if (m_top && m_top != m_root)
            m_top->removeEventFilter(this);
        m_top = top;
        if (top && top != m_root)
            top->installEventFilter(this);
    }
    // The handle is null until the widget has a native window. m_window is then null too, and a
    // later Show or WinIdChange brings the router back here.
    QWindow *window = top ? top->windowHandle() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void InputRouter::add_step(int order, Step step) {
    // upper_bound finds the place after all equal numbers: with 10, 20, 20, 30 present, a new 20
    // goes in at index 3.
    const auto place = std::upper_bound(m_steps.begin(), m_steps.end(), order,
                                        [](int o, const OrderedStep &s) { return o < s.order; });
    m_steps.insert(place, OrderedStep{order, std::move(step)});
}

bool InputRouter::route(const PointerInput &input) {
    // A step must not call add_step from here, since the insertion may move the vector's elements
    // while the loop walks them.
    for (const OrderedStep &step : m_steps) {
        switch (step.step(input)) {
        case Verdict::go_on:
            continue;
        // Gives the same result as running out of steps; the difference is that later steps don't
        // see the input.
        case Verdict::stop:
            return false;
        case Verdict::swallow:
            return true;
        }
    }
    return false;
}

// Not a pure reading: a wheel event changes m_wheel_rest, so classifying the same event twice
// counts its turn twice.
std::vector<PointerInput> InputRouter::classify(QEvent *event) {
    std::vector<PointerInput> inputs;
    const auto at = [this](const QPointF &global) { return m_root->mapFromGlobal(global.toPoint()); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        PointerInput input;
        input.event = event;
        input.point = at(mouse->globalPosition());
        // Goes by the device alone, which is narrower than is_touch_pointer: a synthesized event
        // from another device is routed as an ordinary mouse event.
        input.touch_twin =
            mouse->device() && mouse->device()->type() == QInputDevice::DeviceType::TouchScreen;
        if (event->type() == QEvent::MouseMove) {
            input.kind = PointerInput::Kind::mouse_motion;
        } else {
            input.kind = event->type() == QEvent::MouseButtonRelease ? PointerInput::Kind::mouse_release
                                                                     : PointerInput::Kind::mouse_press;
            input.button = button_of(mouse->button());
        }
        inputs.push_back(input);
        break;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Fine-grained wheels send parts of a step; they add up to whole ones.
        m_wheel_rest += wheel->angleDelta().y();
        // Division cuts toward zero, so the rest keeps its sign. A sum of 300 gives 2 steps and
        // leaves 60; a sum of -150 gives -1 and leaves -30.
        const int steps = m_wheel_rest / WHEEL_STEP_ANGLE;
        m_wheel_rest -= steps * WHEEL_STEP_ANGLE;
        PointerInput input;
        input.event = event;
        input.kind = PointerInput::Kind::mouse_press;
        // With no whole step this reads wheel_down, but the loop below then adds nothing.
        input.button = steps > 0 ? PointerInput::Button::wheel_up : PointerInput::Button::wheel_down;
        input.point = at(wheel->globalPosition());
        for (int step = 0; step < std::abs(steps); ++step)
            inputs.push_back(input);
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *touch = static_cast<QTouchEvent *>(event);
        for (const QEventPoint &point : touch->points()) {
            PointerInput input;
            input.event = event;
            input.finger = point.id();
            input.point = at(point.globalPosition());
            switch (point.state()) {
            case QEventPoint::Pressed:
                input.kind = PointerInput::Kind::touch_press;
                break;
            case QEventPoint::Released:
                input.kind = PointerInput::Kind::touch_release;
                break;
            case QEventPoint::Updated:
                input.kind = PointerInput::Kind::touch_drag;
                break;
            default:
                // A finger that did not change yields no input; this goes on to the next finger.
                continue;
            }
            // Steps see a cancelled touch as the finger lifting, so one that follows a finger also
            // gets its end.
            if (event->type() == QEvent::TouchCancel)
                input.kind = PointerInput::Kind::touch_release;
            inputs.push_back(input);
        }
        break;
    }
    case QEvent::NativeGesture: {
        PointerInput input;
        input.event = event;
        // The point stays at its default here; a step that needs the position must take it from
        // `event`.
        input.kind = PointerInput::Kind::pan_gesture;
        inputs.push_back(input);
        break;
    }
    // Keys keep the kind `other` and have no point, but still pass through the steps.
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        PointerInput input;
        input.event = event;
        inputs.push_back(input);
        break;
    }
    default:
        break;
    }
    return inputs;
}

bool InputRouter::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_root || watched == m_top) {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange ||
            event->type() == QEvent::WinIdChange)
            follow_window();
        // These two are watched for window changes alone; their events always go on.
        return false;
    }
    if (watched != m_window || !m_root->isVisible())
        return false;
    bool swallowed = false;
    bool release_swallowed = false;
    // Each input is routed even after an earlier one was swallowed, but Qt gets one answer for the
    // whole event. If one of two fingers is swallowed, the controls lose both.
    for (const PointerInput &input : classify(event)) {
        if (input.touch_twin) {
            swallowed = swallowed_touch(input.kind) || swallowed;
            continue;
        }
        const bool this_one = route(input);
        swallowed = this_one || swallowed;
        // With several fingers in one event, each flag ends up with the verdict of the last input
        // of its kind.
        if (input.kind == PointerInput::Kind::touch_press)
            m_touch_press_swallowed = this_one;
        else if (input.kind == PointerInput::Kind::touch_release)
            m_touch_release_swallowed = release_swallowed = this_one;
        else if (input.kind == PointerInput::Kind::touch_drag)
            m_touch_drag_swallowed = this_one;
    }
    // A finger's press that reached a control made the platform press the
    // mouse for it: a swallowed release must still let it release the mouse
    // (its twin, swallowed in turn), or the next tap's press never comes.
    if (release_swallowed)
        event->setAccepted(false);
    return swallowed;
}

bool InputRouter::swallowed_touch(PointerInput::Kind twin_kind) const {
    switch (twin_kind) {
    // A double click's second press is classified as mouse_press too, so it reads the same flag.
    case PointerInput::Kind::mouse_press:
        return m_touch_press_swallowed;
    case PointerInput::Kind::mouse_release:
        return m_touch_release_swallowed;
    case PointerInput::Kind::mouse_motion:
        return m_touch_drag_swallowed;
    default:
        return false;
    }
}
