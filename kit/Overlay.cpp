#include "kit/Overlay.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>

Overlay::Overlay(QWidget *parent) : QWidget(parent) {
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
        if (event->added())
            event->child()->installEventFilter(this);
        update_mask();
    }
    Overlay::childEvent(event);
}

bool PassThroughOverlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched != parentWidget()) {
        switch (event->type()) {
        case QEvent::Hide:
            // Sent while the child still counts as visible.
            update_mask(qobject_cast<QWidget *>(watched));
            break;
        case QEvent::Show:
        // Sent whether or not the layer itself is on screen yet.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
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

void PassThroughOverlay::update_mask(QWidget *leaving) {
    QRegion visible;
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != leaving && child->isVisibleTo(this))
            visible += child->geometry();
    }
    // An empty mask would mean "no mask": with nothing showing, the layer
    // lets every press through instead.
    setAttribute(Qt::WA_TransparentForMouseEvents, visible.isEmpty());
    if (visible.isEmpty())
        clearMask();
    else
        setMask(visible);
}
