/*
 * Finds the buttons' rectangles by trying a fixed series of positions and returning the first that
 * fits. It is pure geometry: building, free area and result share one coordinate system. The
 * helpers work on one axis at a time, with a start, a length and a range whose high end is
 * exclusive.
 */
#include "village/ActionMenuPlacement.h"

#include <algorithm>
#include <cmath>

namespace action_menu_placement {

namespace {

int clamp_into(int start, int length, int low, int high) {
    // The inner max keeps the bounds in order, as std::clamp requires. A length of 50 in the range
    // 0 to 40 would give an upper bound of -10; it becomes 0, and the piece starts at the low
    // edge.
    return std::clamp(start, low, std::max(low, high - length));
}

// The buttons as one group: a row (upgrade at the right) or a column
// (upgrade on top), its top-left corner at `at`.
Placement group_at(QPoint at, QSize button, bool with_secondary, bool row) {
    Placement placed;
    if (!with_secondary) {
        placed.upgrade = QRect(at, button);
        return placed;
    }
    if (row) {
        placed.secondary = QRect(at, button);
        placed.upgrade = QRect(at + QPoint(button.width() + BUTTON_GAP, 0), button);
    } else {
        placed.upgrade = QRect(at, button);
        placed.secondary = QRect(at + QPoint(0, button.height() + BUTTON_GAP), button);
    }
    return placed;
}

// Must describe the same arrangement as group_at(), since the fit is tested with this size and the
// buttons are then laid out there.
QSize group_size(QSize button, bool with_secondary, bool row) {
    if (!with_secondary)
        return button;
    return row ? QSize(2 * button.width() + BUTTON_GAP, button.height())
               : QSize(button.width(), 2 * button.height() + BUTTON_GAP);
}

bool spans_inside(int start, int length, int low, int high) {
    return start >= low && start + length <= high;
}

} // namespace

Placement place(const QRectF &building, const QRect &free_area, QSize button, bool with_secondary) {
    const QPointF centre = building.center();
    // A building 200 wide puts the button 104 from its middle; one 100 wide would give 52, so the
    // minimum of 76 applies.
    const double side = std::max(SIDE_SHARE * building.width(), SIDE_MIN);
    const int right_x = qRound(centre.x() + side);
    const int left_x = qRound(centre.x() - side - button.width());
    const int low_x = free_area.left();
    // Left plus width, because QRect::right() is one less than the exclusive edge that
    // spans_inside() expects.
    const int high_x = free_area.left() + free_area.width();
    const int low_y = free_area.top();
    const int high_y = free_area.top() + free_area.height();
    const auto fits_x = [&](int x) { return spans_inside(x, button.width(), low_x, high_x); };
    // With the middle at y 20, a height of 48 would start at -4; an area beginning at 0 moves it
    // to 0.
    const auto centred_y = [&](int height) {
        return clamp_into(qRound(centre.y() - height / 2.0), height, low_y, high_y);
    };

    // Beside it on both sides, level with its middle.
    const int level_y = centred_y(button.height());
    if (fits_x(right_x) && (!with_secondary || fits_x(left_x))) {
        Placement placed;
        placed.upgrade = QRect(QPoint(right_x, level_y), button);
        if (with_secondary)
            placed.secondary = QRect(QPoint(left_x, level_y), button);
        return placed;
    }
    // Both on the side that has room, one above the other.
    const QSize column = group_size(button, with_secondary, false);
    if (column.height() <= free_area.height()) {
        // The right side is preferred. A lone button that failed on the right above gets its
        // chance on the left here.
        for (const int x : {right_x, left_x}) {
            if (fits_x(x))
                return group_at(QPoint(x, centred_y(column.height())), button, with_secondary, false);
        }
    }
    // Above it, else below it: in a row where the free part is wide enough.
    const bool row = group_size(button, with_secondary, true).width() <= free_area.width();
    const QSize group = group_size(button, with_secondary, row);
    const int group_x = clamp_into(qRound(centre.x() - group.width() / 2.0), group.width(), low_x, high_x);
    // floor here and ceil below round away from the building, so a fractional edge never eats into
    // the gap.
    const int above_y = int(std::floor(building.top())) - BUTTON_GAP - group.height();
    if (above_y >= low_y)
        return group_at(QPoint(group_x, above_y), button, with_secondary, row);
    const int below_y = int(std::ceil(building.bottom())) + BUTTON_GAP;
    if (below_y + group.height() <= high_y)
        return group_at(QPoint(group_x, below_y), button, with_secondary, row);
    // Nothing fits: beside it, pushed inside.
    Placement placed;
    placed.upgrade = QRect(QPoint(clamp_into(right_x, button.width(), low_x, high_x), level_y), button);
    if (with_secondary)
        placed.secondary = QRect(QPoint(clamp_into(left_x, button.width(), low_x, high_x), level_y), button);
    return placed;
}

} // namespace action_menu_placement
