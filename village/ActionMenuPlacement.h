#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

// Where a building's action menu puts its one or two buttons: beside the
// building, the upgrade at its right and the second button at its left, as
// long as both fit in the free part of the screen; else both on one side of
// it, one above the other; else above the building, else below it; and only
// when nothing fits, beside it pushed inside the free part. So on a narrow
// phone the buttons cover neither the building nor the controls at the
// screen's edges.
namespace action_menu_placement {

// Between two buttons stacked or set in a row.
inline constexpr int BUTTON_GAP = 8;
// How far beside the building's middle a button starts: this share of the
// building's width, but at least the least side.
inline constexpr double SIDE_SHARE = 0.52;
inline constexpr double SIDE_MIN = 76.0;

struct Placement {
    QRect upgrade;
    std::optional<QRect> secondary;
};

// `building` is the building's rectangle on the screen, `free_area` the part
// of the screen the buttons may take, `button` their size.
Placement place(const QRectF &building, const QRect &free_area, QSize button, bool with_secondary);

} // namespace action_menu_placement
