#include "kit/ScrollDrag.h"

#include "kit/MobileScroll.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <optional>

namespace {

QPoint values_of(const QScrollArea *scroll) {
    return QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
}

// The axis a move went mostly along; none when neither leads.
std::optional<Qt::Orientation> leading_axis(QPoint moved) {
    const int sideways = qAbs(moved.x());
    const int upright = qAbs(moved.y());
    if (sideways == upright)
        return std::nullopt;
    return sideways > upright ? Qt::Horizontal : Qt::Vertical;
}

bool drags_along(const QWidget *control, std::optional<Qt::Orientation> axis) {
    return axis && MobileScroll::drag_axes(control).testFlag(*axis);
}

// The button whose press puts a slider's handle where it lands, so that the
// moves after it carry the handle (a left press on the groove only pages);
// the style tells which. Left for anything else.
Qt::MouseButton handle_setting_button(const QWidget *control) {
    const auto *slider = qobject_cast<const QAbstractSlider *>(control);
    if (!slider)
        return Qt::LeftButton;
    const QStyle *style = slider->style();
    if (qobject_cast<const QScrollBar *>(slider)) {
        if (style->styleHint(QStyle::SH_ScrollBar_LeftClickAbsolutePosition, nullptr, slider))
            return Qt::LeftButton;
        if (style->styleHint(QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, nullptr, slider))
            return Qt::MiddleButton;
        return Qt::LeftButton;
    }
    const auto buttons =
        Qt::MouseButtons(style->styleHint(QStyle::SH_Slider_AbsoluteSetButtons, nullptr, slider));
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
        if (buttons.testFlag(button))
            return button;
    }
    return Qt::LeftButton;
}

} // namespace

ScrollDrag::ScrollDrag(QScrollArea *scroll) : QObject(scroll), m_scroll(scroll) {
    setObjectName(QLatin1StringView(NAME));
    watch(scroll->viewport());
}

ScrollDrag *ScrollDrag::of(QScrollArea *scroll, bool create) {
    if (!scroll)
        return nullptr;
    if (auto *drag = scroll->findChild<ScrollDrag *>(QLatin1StringView(NAME), Qt::FindDirectChildrenOnly))
        return drag;
    return create ? new ScrollDrag(scroll) : nullptr;
}

void ScrollDrag::watch(QWidget *control) {
    if (!control)
        return;
    // Installed once: a second install would only move it to the front.
    control->removeEventFilter(this);
    control->installEventFilter(this);
}

bool ScrollDrag::eventFilter(QObject *watched, QEvent *event) {
    // What the drag sends itself (a press handed on or taken back) passes
    // untouched, also where the control hands it on to its parents.
    if (m_sending)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // A press that a control passed on to its parent arrives again.
        if (m_pressed && mouse->timestamp() == m_press_time &&
            mouse->globalPosition().toPoint() == m_press_global.toPoint())
            break;
        begin_press(watched, mouse);
        // A control with a drag axis gets its press once the drag is decided.
        if (m_held_for)
            return true;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double tap waits as the first did.
        if (m_pressed && m_held_for)
            return true;
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed)
            break;
        // The finger is up, but its release never came this way (the screen
        // may keep the release of a drag): the control lets go now, before
        // this move could carry its handle.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            let_go();
            break;
        }
        const QPoint moved = mouse->globalPosition().toPoint() - m_press_global.toPoint();
        if (m_owner == Owner::undecided) {
            if (m_dead_zone <= 0 || moved.manhattanLength() < m_dead_zone) {
                // A held control does not see the finger wander in the dead zone.
                if (m_held_for)
                    return true;
                break;
            }
            claim(moved);
        }
        if (m_owner == Owner::control)
            break;
        if (m_owner == Owner::outer_list) {
            if (m_outer)
                m_outer->follow(moved);
        } else {
            follow(moved);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton || !m_pressed)
            break;
        // A tap: the held control gets its press now, then this release.
        if (m_owner == Owner::undecided)
            hand_press_to_control(false);
        const bool scrolled = m_owner == Owner::list || m_owner == Owner::outer_list;
        end_press();
        if (scrolled)
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ScrollDrag::begin_press(QObject *watched, const QMouseEvent *press) {
    let_go();
    m_pressed = true;
    m_press_local = press->position();
    m_press_global = press->globalPosition();
    m_press_time = press->timestamp();
    m_press_modifiers = press->modifiers();
    m_press_device = press->pointingDevice();
    m_start_values = values_of(m_scroll);
    m_press_target = qobject_cast<QWidget *>(watched);
    // Held back from a control with a drag axis, the nearest one that holds
    // the target inside this list; without a dead zone nothing is decided.
    QWidget *viewport = m_scroll->viewport();
    if (m_dead_zone <= 0 || !m_press_target || !viewport->isAncestorOf(m_press_target))
        return;
    for (QWidget *up = m_press_target; up != viewport; up = up->parentWidget()) {
        if (MobileScroll::drag_axes(up)) {
            m_held_for = up;
            return;
        }
    }
}

// The drag has left the dead zone: it goes to the held control if it went
// mostly along the control's axis; else to this list, or to a list around
// it when only that one has room along the drag.
void ScrollDrag::claim(QPoint moved) {
    const std::optional<Qt::Orientation> axis = leading_axis(moved);
    if (m_held_for && drags_along(m_held_for, axis)) {
        m_owner = Owner::control;
        hand_press_to_control(true);
        return;
    }
    take_back_press();
    m_owner = Owner::list;
    if (!axis || drags_along(m_scroll, axis))
        return;
    for (QWidget *up = m_scroll->parentWidget(); up; up = up->parentWidget()) {
        auto *outer = qobject_cast<QScrollArea *>(up);
        if (!drags_along(outer, axis))
            continue;
        if ((m_outer = of(outer, false))) {
            m_owner = Owner::outer_list;
            m_outer->start_following();
        }
        return;
    }
}

void ScrollDrag::take_back_press() {
    // A held press never reached the control.
    if (m_held_for) {
        m_held_for.clear();
        return;
    }
    QWidget *target = m_press_target;
    if (!target || target == m_scroll->viewport())
        return;
    // Far outside the control: it lets go without acting.
    const QPointF outside(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, target->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    m_sending = true;
    QCoreApplication::sendEvent(target, &release);
    m_sending = false;
}

// The held press reaches the control after all: for a tap as it came; for a
// drag along the control as the press that puts its handle under the finger.
void ScrollDrag::hand_press_to_control(bool dragging) {
    QPointer<QWidget> control = m_held_for;
    m_held_for.clear();
    QWidget *target = m_press_target;
    if (!control || !target)
        return;
    const Qt::MouseButton button = dragging ? handle_setting_button(control) : Qt::LeftButton;
    QMouseEvent press(QEvent::MouseButtonPress, m_press_local, m_press_global, button, button,
                      m_press_modifiers,
                      m_press_device ? m_press_device : QPointingDevice::primaryPointingDevice());
    press.setTimestamp(m_press_time);
    m_sending = true;
    QCoreApplication::sendEvent(target, &press);
    m_sending = false;
}

// A list inside this one hands it a drag it has no room for; a press that
// came up to this one from there is that list's.
void ScrollDrag::start_following() {
    let_go();
    m_start_values = values_of(m_scroll);
}

void ScrollDrag::follow(QPoint moved) {
    m_scroll->horizontalScrollBar()->setValue(m_start_values.x() - moved.x());
    m_scroll->verticalScrollBar()->setValue(m_start_values.y() - moved.y());
}

// A drag whose release did not come: the control that had it lets go.
void ScrollDrag::let_go() {
    if (m_pressed && m_owner == Owner::control)
        take_back_press();
    end_press();
}

void ScrollDrag::end_press() {
    m_pressed = false;
    m_owner = Owner::undecided;
    m_press_target.clear();
    m_held_for.clear();
    m_outer.clear();
}
