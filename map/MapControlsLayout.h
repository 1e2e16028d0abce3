#pragma once

#include "map/MapCamera.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <vector>

// Where the 2D map's own controls stand in its view: the floating menus over
// their anchors, the search panel above the on-screen keyboard, the home and
// search buttons and the coordinates label. No widgets; sizes in pixels.
namespace MapControlsLayout {

// A menu keeps this far inside the map on every side.
constexpr int MENU_EDGE_MARGIN = 5;
// An anchored menu stands this far (times the zoom) above its cell's centre:
// half a cell and 40 px more.
constexpr double MENU_ANCHOR_RAISE = 72.0;

// The menus' sizes where the map is wide enough for them.
constexpr QSize VILLAGE_MENU{360, 270};
constexpr QSize REBEL_MENU{240, 72};
constexpr QSize EMPTY_TILE_MENU{180, 100};
constexpr QSize OWN_CAMP_MENU{390, 112};
constexpr QSize ALLIED_CAMP_MENU{220, 112};
constexpr QSize DETECTED_CAMPS_MENU{450, 112};
constexpr QSize MOVEMENT_MENU_WITH_RECALL{240, 76};
constexpr QSize MOVEMENT_MENU{130, 76};
constexpr int OWNER_LIST_WIDTH = 420;
constexpr int OWNER_LIST_ROW = 64;
constexpr int OWNER_LIST_PADDING = 28;
QSize owner_list_size(int camps);

// A menu's size on a map of that width: as listed, or narrower to keep its
// margin on both sides where the map is narrower (a phone's map page).
QSize fitted_menu_size(QSize listed, double map_width);

// The menu's rectangle with its centre on `centre`, moved to keep its margin
// inside the map on every side (the top and left win where it cannot).
QRect clamp_menu(QPointF centre, QSize size, QSizeF map);
// The menu moved the least way (up, down, left or right) that clears every
// control lying over the map from outside (the page's corner buttons, the
// main screen's drawer tab), keeping its margin inside the map; as it was
// where no such place exists.
QRect keep_menu_clear(QRect menu, const std::vector<QRect> &controls, QSizeF map);
// The panel narrowed from one side to clear such controls beside it, while
// it stays at least `min_width` wide; as it was otherwise.
QRect keep_panel_clear(QRect panel, const std::vector<QRect> &controls, int min_width);
// The centre an anchored menu aims for over the cell.
QPointF anchored_menu_centre(const MapCamera &camera, QPointF cell);

// The search panel at rest: 410 wide (or the map's width less 10), centred,
// its top 390 px and its bottom 90 px above the map's bottom edge.
constexpr int SEARCH_PANEL_WIDTH = 410;
constexpr int SEARCH_PANEL_TOP_FROM_BOTTOM = 390;
constexpr int SEARCH_PANEL_BOTTOM_FROM_BOTTOM = 90;
// The raised panel's top stays this far below the map's top edge.
constexpr int SEARCH_PANEL_TOP_KEEP = 8;
QRect search_panel_rest(QSizeF map);
// How far the shown panel rises over an on-screen keyboard that tall.
double search_panel_lift(double keyboard_height, double map_height);

// The search button (68 x 68, centred) and the home button (120 x 54, 44 px
// right of the centre line), both 10 px above the bottom edge; on a map too
// narrow for the home button they move left together until it keeps 10 px
// from the right edge.
constexpr QSize SEARCH_BUTTON{68, 68};
constexpr QSize HOME_BUTTON{120, 54};
constexpr int BUTTON_BOTTOM_MARGIN = 10;
constexpr int HOME_BUTTON_OFFSET = 44;
QRect search_button_rect(QSizeF map);
QRect home_button_rect(QSizeF map);

// The coordinates label: 370 x 76, centred 6 px below the top edge. A map
// narrower than WIDE_MAP has the page's corner buttons in that row, so the
// label sits just above the home and search buttons instead, as wide as the
// map allows.
constexpr QSize COORDS_LABEL{370, 76};
constexpr int COORDS_LABEL_TOP = 6;
constexpr int WIDE_MAP = 720;
QRect coords_label_rect(QSizeF map);

} // namespace MapControlsLayout
