#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the 3D map's floating menu stands over its cell's projected point:
// centred above it, or below it when above would reach into the top 85 px,
// and kept 12 px off the sides, 75 px off the top and 80 px off the bottom
// of the view.
namespace floating_menu_3d {

inline constexpr double LIFT = 45.0;
inline constexpr double TOP_LIMIT = 85.0;
inline constexpr double SIDE_MARGIN = 12.0;
inline constexpr double TOP_MARGIN = 75.0;
inline constexpr double BOTTOM_MARGIN = 80.0;
// Around the menu, a tap still counts as the menu's.
inline constexpr double TAP_SLACK = 12.0;
// The size assumed before the menu has been laid out.
inline constexpr QSizeF UNLAID_SIZE{250.0, 130.0};

QPointF place(QPointF anchor, QSizeF menu, QSizeF view);
// Whether a tap at the point belongs to a menu in that rectangle.
bool takes_tap(const QRectF &menu, QPointF tap);

} // namespace floating_menu_3d
