#include "kit/FloatingClearance.h"

#include <QWidget>

#include <algorithm>

namespace FloatingClearance {

Insets insets(const QRect &floating, const QRect &part, int gap) {
    Insets room;
    if (floating.isEmpty() || part.isEmpty())
        return room;
    // QRect's right() and bottom() are the last pixels inside: the first
    // free column and row are one further.
    const int floating_end_y = floating.y() + floating.height();
    const int part_end_x = part.x() + part.width();
    const bool shares_columns = floating.left() <= part.right() && floating.right() >= part.left();
    // A part wholly above the control has nothing under it.
    if (shares_columns && part.bottom() >= floating.top())
        room.top = std::max(0, floating_end_y + gap - part.y());
    if (floating.intersects(part)) {
        room.right = std::max(0, part_end_x + gap - floating.x());
        room.left = std::max(0, floating.x() + floating.width() + gap - part.x());
    }
    return room;
}

QRect window_rect(const QWidget *control) {
    if (!control)
        return {};
    return {control->mapTo(control->window(), QPoint(0, 0)), control->size()};
}

Insets insets(const QWidget *floating, const QWidget *part, int gap) {
    if (!floating || !part || floating->window() != part->window())
        return {};
    return insets(window_rect(floating), window_rect(part), gap);
}

} // namespace FloatingClearance
