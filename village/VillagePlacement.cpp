/*
 * Turns fractions of a parent's size into widget rectangles and orders overlapping buttons by
 * depth. Inside a VillageContent, rectangles are read and written through the content, in its
 * unscaled pixels; elsewhere the widget's own geometry serves. move_anchor reads the present size,
 * anchor works out the rectangle and place applies it.
 */
#include "village/VillagePlacement.h"

#include "kit/PictureButton.h"
#include "village/VillageContent.h"

#include <QList>

#include <algorithm>

namespace village_placement {

// The search starts at the parent, so a content is never its own answer.
VillageContent *content_of(const QWidget *widget) {
    for (QWidget *node = widget ? widget->parentWidget() : nullptr; node; node = node->parentWidget()) {
        if (auto *content = qobject_cast<VillageContent *>(node))
            return content;
    }
    return nullptr;
}

QRectF unscaled_rect(QWidget *widget) {
    if (!widget)
        return {};
    if (VillageContent *content = content_of(widget))
        return content->content_rect_of(widget);
    return QRectF(widget->geometry());
}

QSizeF unscaled_size(QWidget *widget) {
    return unscaled_rect(widget).size();
}

void place(QWidget *widget, const QRectF &rect) {
    if (!widget)
        return;
    if (VillageContent *content = content_of(widget)) {
        content->place_child(widget, rect);
        return;
    }
    widget->setGeometry(rect.toRect());
}

namespace {

QSizeF parent_size(QWidget *widget) {
    QWidget *parent = widget->parentWidget();
    if (!parent)
        return {};
    // A content's direct children are measured against the fixed content size, which no zoom
    // changes.
    if (qobject_cast<VillageContent *>(parent))
        return VillageViewState::CONTENT_SIZE;
    return unscaled_size(parent);
}

} // namespace

void anchor(QWidget *widget, QPointF point, QSizeF size) {
    if (!widget)
        return;
    const QSizeF area = parent_size(widget);
    // Point (0.25, 0.5) in 1536 x 1024 gives the centre (384, 512); a 100 x 80 widget then has its
    // top left at (334, 472).
    const QPointF centre(point.x() * area.width(), point.y() * area.height());
    place(widget, QRectF(centre - QPointF(size.width() / 2.0, size.height() / 2.0), size));
}

void move_anchor(QWidget *widget, QPointF point) {
    anchor(widget, point, unscaled_size(widget));
}

void stack_by_depth(QWidget *container) {
    if (!container)
        return;
    // The children are sorted into lists of their own first, because raise() reorders the
    // container's child list.
    QList<QWidget *> buttons;
    QList<QWidget *> others;
    for (QObject *child : container->children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        (qobject_cast<PictureButton *>(widget) ? buttons : others).append(widget);
    }
    // A button stands on the ground at its centre.
    std::stable_sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) {
        const QPointF pa = unscaled_rect(a).center();
        const QPointF pb = unscaled_rect(b).center();
        // The last one raised ends in front: the larger y, or at equal y the larger x.
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (QWidget *button : buttons)
        button->raise();
    for (QWidget *other : others)
        other->raise();
}

} // namespace village_placement
