/*
 * Keeps a layer as large as its parent by watching the parent's events, and cuts the pass-through
 * kind down to its showing children. The mask is worked out again whenever a child comes, goes,
 * shows, hides, moves or resizes, so presses between the children reach what lies below.
 */
#include "main/kit/Overlay.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>

Overlay::Overlay(QWidget *parent) : QWidget(parent) {
    // The filter reports only later resizes, so the first size is taken here; parent must not be
    // null.
    setGeometry(parent->rect());
    parent->installEventFilter(this);
}

bool Overlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

PassThroughOverlay::PassThroughOverlay(QWidget *parent) : Overlay(parent) {
    update_mask();
}

void PassThroughOverlay::childEvent(QChildEvent *event) {
    if (event->child()->isWidgetType()) {
        // Watching starts on arrival, because a child is often shown and placed only afterwards.
        if (event->added())
            event->child()->installEventFilter(this);
        update_mask();
    }
    Overlay::childEvent(event);
}

bool PassThroughOverlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched != parentWidget()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            update_mask();
            break;
        default:
            break;
        }
    }
    return Overlay::eventFilter(watched, event);
}

void PassThroughOverlay::update_mask() {
    QRegion visible;
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Asks whether the child would show once this layer does, so the mask is right even while
        // the layer is hidden.
        if (child->isVisibleTo(this))
            visible += child->geometry();
    }
    // An empty mask would mean "no mask"; a layer with nothing showing keeps
    // one stray pixel outside itself instead, so it takes no press at all.
    if (visible.isEmpty())
        visible = QRegion(-1, -1, 1, 1);
    setMask(visible);
}
