#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The one owner of the game's colours: gold on parchment, with dark wood for
// the bars. Screens ask for a role, never write a colour of their own.
class Theme {
  public:
    enum class Role {
        parchment,       // the screen's ground
        parchment_shade, // sunken areas, the views' ground
        ink,             // text on parchment
        gold,            // frames and highlights
        gold_light,      // text and edges on dark wood
        gold_dark,       // gold in shadow
        wood,            // bars
        wood_dark,       // bars in shadow
        bar_text,        // text on wood
    };

    static QColor colour(Role role);
    // "#rrggbb", for style sheets.
    static QString css(Role role);

    // The parchment ground of a whole screen, with ink as its text colour.
    static void apply_screen_ground(QWidget *screen);
    // A flat ground of one colour for a view or a page.
    static void apply_ground(QWidget *area, Role role);
    // The dark wooden bar with a gold edge below, and light text on it.
    static void apply_wood_bar(QWidget *bar);
};
