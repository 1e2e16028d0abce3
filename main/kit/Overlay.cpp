#include "main/kit/Overlay.h"

#include <QEvent>

Overlay::Overlay(QWidget *parent) : QWidget(parent) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
}

bool Overlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
