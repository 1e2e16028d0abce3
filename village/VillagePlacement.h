#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QWidget;
class VillageContent;

// Places the village views' buttons and their children in the unscaled
// pixels of their view's content, so a zoom scales them all. A widget that
// is not inside a village content is placed as it stands.
namespace village_placement {

// The village content a widget lies in, or none.
VillageContent *content_of(const QWidget *widget);
// The widget's unscaled rectangle in its parent, and its size.
QRectF unscaled_rect(QWidget *widget);
QSizeF unscaled_size(QWidget *widget);
// Puts the widget at `rect`, in the unscaled pixels of its parent.
void place(QWidget *widget, const QRectF &rect);
// Centres the widget at `point`, a fraction of its parent's unscaled size,
// at `size`; it grows equally in every direction.
void anchor(QWidget *widget, QPointF point, QSizeF size);
// Centres the widget at `point` at the size it has.
void move_anchor(QWidget *widget, QPointF point);

// Stacks the container's picture buttons as the ground runs away from the
// eye: the one standing lower on the view (nearer) in front of the one
// behind it, ties from left to right. Its other children stay above them.
void stack_by_depth(QWidget *container);

} // namespace village_placement
