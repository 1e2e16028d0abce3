#include "kit/ScrollDrag.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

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
    // The release that takes a press back passes through untouched, also
    // where the control hands it on to its parents.
    if (m_taking_back)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press that a control passed on to its parent arrives again.
        if (mouse->button() != Qt::LeftButton || m_pressed)
            break;
        m_pressed = true;
        m_dragging = false;
        m_press_global = mouse->globalPosition().toPoint();
        m_start_values =
            QPoint(m_scroll->horizontalScrollBar()->value(), m_scroll->verticalScrollBar()->value());
        m_press_target = qobject_cast<QWidget *>(watched);
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            break;
        const QPoint moved = mouse->globalPosition().toPoint() - m_press_global;
        if (!m_dragging) {
            if (m_dead_zone <= 0 || moved.manhattanLength() < m_dead_zone)
                break;
            m_dragging = true;
            take_back_press();
        }
        m_scroll->horizontalScrollBar()->setValue(m_start_values.x() - moved.x());
        m_scroll->verticalScrollBar()->setValue(m_start_values.y() - moved.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton || !m_pressed)
            break;
        const bool was_dragging = m_dragging;
        m_pressed = false;
        m_dragging = false;
        m_press_target.clear();
        if (was_dragging)
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ScrollDrag::take_back_press() {
    QWidget *target = m_press_target;
    if (!target || target == m_scroll->viewport())
        return;
    // Far outside the control: it lets go without acting.
    const QPointF outside(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, target->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    m_taking_back = true;
    QCoreApplication::sendEvent(target, &release);
    m_taking_back = false;
}
