/*
 * Chooses the floating menu's top-left corner from its anchor and decides whether a tap lands on
 * it.
 */
#include "map/3d/FloatingMenu3D.h"

#include <algorithm>

namespace floating_menu_3d {

QPointF place(QPointF anchor, QSizeF menu, QSizeF view) {
    if (menu.width() <= 0.0)
        menu = UNLAID_SIZE;
    const double w = menu.width(), h = menu.height();
    double x = anchor.x() - w / 2.0;
    double y = anchor.y() - h - LIFT;
    if (y < TOP_LIMIT)
        y = anchor.y() + LIFT;
    // max keeps clamp's upper bound from falling below the lower one when the menu outgrows the
    // view.
    x = std::clamp(x, SIDE_MARGIN, std::max(SIDE_MARGIN, view.width() - w - SIDE_MARGIN));
    y = std::clamp(y, TOP_MARGIN, std::max(TOP_MARGIN, view.height() - h - BOTTOM_MARGIN));
    return {x, y};
}

bool takes_tap(const QRectF &menu, QPointF tap) {
    return menu.adjusted(-TAP_SLACK, -TAP_SLACK, TAP_SLACK, TAP_SLACK).contains(tap);
}

} // namespace floating_menu_3d
