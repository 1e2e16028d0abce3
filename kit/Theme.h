#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The one owner of the game's colours: gold on parchment, with dark wood for
// the bars. Screens ask for a role, never write a colour of their own; every
// colour reaches a control through its theme record (ThemeRecord.h).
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
        text_dark_brown, // titles and names on gold panels
        text_brown,      // captions such as a cost row's prefix
        text_near_black, // amounts
        text_shortage,   // an amount the village cannot pay
        text_message,    // the simple message
        bar_track,       // the dark brown track of progress bars
        night_red,       // red text on the night's navy panels
    };

    static QColor colour(Role role);
    // A colour from its 0-to-1 channels, the way the looks are written down.
    static QColor rgb(double r, double g, double b, double a = 1.0) {
        return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                                static_cast<float>(a));
    }
    // "#rrggbb", for places that need a colour as text.
    static QString css(Role role);

    // The parchment ground of a whole screen.
    static void apply_screen_ground(QWidget *screen);
    // A flat ground of one colour for a view or a page.
    static void apply_ground(QWidget *area, Role role);
    // The dark wooden bar with a gold edge below.
    static void apply_wood_bar(QWidget *bar);

    // The control's own text colour in every state.
    static void set_text_colour(QWidget *control, Role role);
    static void set_text_colour(QWidget *control, const QColor &colour);
};
