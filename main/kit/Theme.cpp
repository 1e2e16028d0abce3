/*
 * Maps each role to its fixed colour and paints grounds through widget palettes. Each ground
 * function changes a copy of the widget's palette, sets it back and turns on background filling,
 * without which a plain child widget would not paint its Window colour.
 */
#include "main/kit/Theme.h"

#include <QLinearGradient>
#include <QPalette>
#include <QWidget>

QColor Theme::colour(Role role) {
    switch (role) {
    case Role::parchment:
        return QColor(0xF1, 0xE2, 0xBD);
    case Role::parchment_shade:
        return QColor(0xDC, 0xC5, 0x96);
    case Role::ink:
        return QColor(0x3A, 0x28, 0x14);
    case Role::gold:
        return QColor(0xC9, 0x97, 0x2E);
    case Role::gold_light:
        return QColor(0xF0, 0xCF, 0x74);
    case Role::gold_dark:
        return QColor(0x7D, 0x5A, 0x17);
    case Role::wood:
        return QColor(0x5A, 0x3D, 0x22);
    case Role::wood_dark:
        return QColor(0x33, 0x22, 0x0F);
    case Role::bar_text:
        return QColor(0xFB, 0xEF, 0xCF);
    }
    // Reached only by a value outside the enum, which gets the parchment colour.
    return QColor(0xF1, 0xE2, 0xBD);
}

QString Theme::css(Role role) {
    // The alpha is dropped: gold gives "#c9972e".
    return colour(role).name(QColor::HexRgb);
}

void Theme::apply_screen_ground(QWidget *screen) {
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, colour(Role::parchment));
    palette.setColor(QPalette::WindowText, colour(Role::ink));
    palette.setColor(QPalette::Text, colour(Role::ink));
    palette.setColor(QPalette::ButtonText, colour(Role::ink));
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);
}

// Only the ground changes here; text colours stay as they were, so a dark role needs light text
// set separately.
void Theme::apply_ground(QWidget *area, Role role) {
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, colour(role));
    area->setPalette(palette);
    area->setAutoFillBackground(true);
}

void Theme::apply_wood_bar(QWidget *bar) {
    // Palette only: a style sheet would cut the bar's labels off from the
    // fonts the screen passes down.
    QLinearGradient wood(0.0, 0.0, 0.0, 1.0);
    // Stops count as fractions of the bar's own height, so the gradient follows every resize.
    wood.setCoordinateMode(QGradient::ObjectMode);
    wood.setColorAt(0.0, colour(Role::wood));
    wood.setColorAt(0.95, colour(Role::wood_dark));
    // The tiny step from 0.95 to 0.951 makes a sharp edge instead of a blend: a bar 60 px high
    // ends in about 3 px of gold.
    wood.setColorAt(0.951, colour(Role::gold));
    wood.setColorAt(1.0, colour(Role::gold));
    QPalette palette = bar->palette();
    palette.setBrush(QPalette::Window, QBrush(wood));
    palette.setColor(QPalette::WindowText, colour(Role::bar_text));
    bar->setPalette(palette);
    bar->setAutoFillBackground(true);
}
