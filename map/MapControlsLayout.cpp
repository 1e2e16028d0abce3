/*
 * Computes the pixel rectangles of the controls and menus over the map from the map's size, the
 * camera and the controls already standing there. Its functions keep no state, so the same input
 * gives the same place. A menu normally gets its size first, then its place from the clamp, and is
 * then shifted off the controls in its way. Sizes arrive as doubles and are rounded to whole
 * pixels, and the bottom row shares one shift so its buttons and the label above them stay in
 * step.
 */
#include "map/MapControlsLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace MapControlsLayout {

namespace {

// Rounds to the nearest pixel, halves away from zero. NaN and infinity become 0, because
// std::lround has no defined result for them.
int whole(double value) {
    return std::isfinite(value) ? int(std::lround(value)) : 0;
}

// The free room of an axis: from `margin` to `extent - margin - size`; where
// the menu cannot fit, its start stays at the margin.
int clamp_axis(double start, int size, double extent, int margin) {
    // With extent 800, size 360 and margin 5 the start may lie in 5 .. 435. With extent 300 the
    // upper bound would be -65; the max lifts it to 5, as std::clamp needs low <= high.
    const int low = margin;
    const int high = std::max(low, whole(extent) - margin - size);
    return std::clamp(whole(start), low, high);
}

} // namespace

// A negative count is taken as zero. Three camps give 28 + 3 * 64 = 220 px of height.
QSize owner_list_size(int camps) {
    return QSize(OWNER_LIST_WIDTH, OWNER_LIST_PADDING + OWNER_LIST_ROW * std::max(0, camps));
}

QSize fitted_menu_size(QSize listed, double map_width) {
    // A 360 px wide map leaves 350 px, so a 360 x 270 menu becomes 350 x 270. A map with no room
    // at all returns the listed size, so the width never becomes zero or negative.
    const int room = whole(map_width) - 2 * MENU_EDGE_MARGIN;
    if (room <= 0 || listed.width() <= room)
        return listed;
    return QSize(room, listed.height());
}

// Turns the wanted centre into a top-left corner and holds each axis separately. The size is never
// changed here, so a menu too large for the map runs over the right or bottom edge.
QRect clamp_menu(QPointF centre, QSize size, QSizeF map) {
    const double left = centre.x() - size.width() / 2.0;
    const double top = centre.y() - size.height() / 2.0;
    return QRect(QPoint(clamp_axis(left, size.width(), map.width(), MENU_EDGE_MARGIN),
                        clamp_axis(top, size.height(), map.height(), MENU_EDGE_MARGIN)),
                 size);
}

namespace {

// Each control is grown by the margin before the test, so a menu that stands closer than that
// counts as touching even without overlap.
bool clears(const QRect &menu, const std::vector<QRect> &controls) {
    for (const QRect &control : controls) {
        if (menu.intersects(
                control.adjusted(-MENU_EDGE_MARGIN, -MENU_EDGE_MARGIN, MENU_EDGE_MARGIN, MENU_EDGE_MARGIN)))
            return false;
    }
    return true;
}

bool inside(const QRect &menu, QSizeF map) {
    // QRect's right() and bottom() name the last pixel inside, hence the + 1. On an 800 px wide
    // map the last column a menu may use is 794.
    return menu.left() >= MENU_EDGE_MARGIN && menu.top() >= MENU_EDGE_MARGIN &&
           menu.right() + 1 + MENU_EDGE_MARGIN <= whole(map.width()) &&
           menu.bottom() + 1 + MENU_EDGE_MARGIN <= whole(map.height());
}

} // namespace

QRect keep_menu_clear(QRect menu, const std::vector<QRect> &controls, QSizeF map) {
    if (clears(menu, controls))
        return menu;
    // A menu at (5, 90) of 130 x 76 meets a control at (0, 100) of 40 x 60. Down costs 75, up 71,
    // right 40, and left falls outside the map, so on a roomy map it moves right to x = 45.
    std::optional<QRect> best;
    int best_shift = 0;
    const auto consider = [&](QPoint top_left) {
        const QRect moved(top_left, menu.size());
        // A candidate is tested against all controls, not just the one it steps around, so one
        // move never lands the menu on another control.
        if (!inside(moved, map) || !clears(moved, controls))
            return;
        const int shift = (moved.topLeft() - menu.topLeft()).manhattanLength();
        // Strictly shorter, so on a tie the place tried first stays: down, up, right, left, in the
        // order of the controls.
        if (!best || shift < best_shift) {
            best = moved;
            best_shift = shift;
        }
    };
    for (const QRect &control : controls) {
        const QRect room =
            control.adjusted(-MENU_EDGE_MARGIN, -MENU_EDGE_MARGIN, MENU_EDGE_MARGIN, MENU_EDGE_MARGIN);
        // Only controls in the menu's way offer places, as the edges of the others say nothing
        // about the shortest way out.
        if (!menu.intersects(room))
            continue;
        consider(QPoint(menu.left(), room.bottom() + 1));
        consider(QPoint(menu.left(), room.top() - menu.height()));
        consider(QPoint(room.right() + 1, menu.top()));
        consider(QPoint(room.left() - menu.width(), menu.top()));
    }
    return best.value_or(menu);
}

// Cuts add up: each control is tested against the panel as already narrowed, and only the final
// width is compared with the minimum. A 410 px panel from x = 5 beside a control covering 0 .. 39
// starts at 45 and is 370 wide; with a minimum of 380 the whole panel comes back uncut.
QRect keep_panel_clear(QRect panel, const std::vector<QRect> &controls, int min_width) {
    QRect narrowed = panel;
    for (const QRect &control : controls) {
        const QRect room =
            control.adjusted(-MENU_EDGE_MARGIN, -MENU_EDGE_MARGIN, MENU_EDGE_MARGIN, MENU_EDGE_MARGIN);
        if (!narrowed.intersects(room))
            continue;
        // From the side the control stands on.
        if (room.center().x() < narrowed.center().x())
            narrowed.setLeft(room.right() + 1);
        else
            narrowed.setRight(room.left() - 1);
    }
    return narrowed.width() >= min_width ? narrowed : panel;
}

// The half cell added moves from the cell's corner to its centre. The raise shrinks with the zoom:
// 36 px at zoom 0.5.
QPointF anchored_menu_centre(const MapCamera &camera, QPointF cell) {
    return camera._grid_to_screen(cell + QPointF(0.5, 0.5)) - QPointF(0.0, MENU_ANCHOR_RAISE * camera.zoom);
}

// The height is fixed at 390 - 90 = 300, while the width gives way: a 360 px wide map gets a 350
// px panel starting at x = 5.
QRect search_panel_rest(QSizeF map) {
    const int width = std::min(SEARCH_PANEL_WIDTH, std::max(0, whole(map.width()) - 2 * MENU_EDGE_MARGIN));
    const int height = SEARCH_PANEL_TOP_FROM_BOTTOM - SEARCH_PANEL_BOTTOM_FROM_BOTTOM;
    return QRect(whole((map.width() - width) / 2.0), whole(map.height()) - SEARCH_PANEL_TOP_FROM_BOTTOM,
                 width, height);
}

double search_panel_lift(double keyboard_height, double map_height) {
    if (!std::isfinite(keyboard_height) || keyboard_height <= 0.0 || !std::isfinite(map_height))
        return 0.0;
    // On an 800 px high map the panel rests at 410 and can rise 402 at most, so a 300 px keyboard
    // lifts it by 300 and a 500 px one by 402. Where it already rests above the kept top, the lift
    // is 0.
    const double base_top = map_height - SEARCH_PANEL_TOP_FROM_BOTTOM;
    return std::min(keyboard_height, std::max(base_top - SEARCH_PANEL_TOP_KEEP, 0.0));
}

namespace {

// How far the button row moves left so the home button keeps its margin.
int button_row_shift(QSizeF map) {
    // On a 320 px wide map the home button would end at 160 + 44 + 120 = 324 with 310 allowed, so
    // the row shifts by 14. From 348 px up the shift is 0.
    const double home_right = map.width() / 2.0 + HOME_BUTTON_OFFSET + HOME_BUTTON.width();
    const double room = map.width() - BUTTON_BOTTOM_MARGIN;
    return home_right > room ? whole(home_right - room) : 0;
}

} // namespace

// Uses the same shift as home_button_rect; shifting only one of them would change the gap between
// the two buttons.
QRect search_button_rect(QSizeF map) {
    const int left = whole(map.width() / 2.0 - SEARCH_BUTTON.width() / 2.0) - button_row_shift(map);
    const int top = whole(map.height()) - BUTTON_BOTTOM_MARGIN - SEARCH_BUTTON.height();
    return QRect(QPoint(left, top), SEARCH_BUTTON);
}

QRect home_button_rect(QSizeF map) {
    const int left = whole(map.width() / 2.0 + HOME_BUTTON_OFFSET) - button_row_shift(map);
    const int top = whole(map.height()) - BUTTON_BOTTOM_MARGIN - HOME_BUTTON.height();
    return QRect(QPoint(left, top), HOME_BUTTON);
}

QRect coords_label_rect(QSizeF map) {
    const int map_width = whole(map.width());
    if (map_width >= WIDE_MAP)
        return QRect(QPoint((map_width - COORDS_LABEL.width()) / 2, COORDS_LABEL_TOP), COORDS_LABEL);
    const int width = std::min(COORDS_LABEL.width(), std::max(0, map_width - 2 * MENU_EDGE_MARGIN));
    const int height = COORDS_LABEL.height() - 16;
    // The search button is the taller of the two on a shared bottom line, so clearing its top
    // clears both. On an 800 px high map it starts at 722, and the 60 px label spans 654 to 714.
    const int bottom = search_button_rect(map).top() - 8;
    return QRect((map_width - width) / 2, bottom - height, width, height);
}

} // namespace MapControlsLayout
