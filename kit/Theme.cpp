#include "kit/Theme.h"

#include "kit/style/ThemeRecord.h"

#include <QApplication>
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
    case Role::text_dark_brown:
        return QColor::fromRgbF(0.24f, 0.14f, 0.05f);
    case Role::text_brown:
        // Muted enough that the night rules take it for ink and light it; a
        // more saturated brown counts as a game signal and stays dark.
        return QColor::fromRgbF(0.4f, 0.29f, 0.19f);
    case Role::text_near_black:
        return QColor::fromRgbF(0.08f, 0.06f, 0.025f);
    case Role::text_shortage:
        return QColor::fromRgbF(0.82f, 0.08f, 0.055f);
    case Role::text_message:
        return QColor::fromRgbF(0.3f, 0.1f, 0.36f);
    case Role::bar_track:
        return QColor::fromRgbF(0.11f, 0.075f, 0.035f, 0.9f);
    case Role::night_red:
        // Light enough for 4.5 : 1 on the night's buttons and cards, as well
        // as on its darker panels.
        return QColor::fromRgbF(1.0f, 0.56f, 0.52f);
    }
    return QColor(0xF1, 0xE2, 0xBD);
}

QString Theme::css(Role role) {
    return colour(role).name(QColor::HexRgb);
}

void Theme::apply_screen_ground(QWidget *screen) {
    apply_ground(screen, Role::parchment);
    // Text that sets no colour of its own reads in ink. Below a control with
    // a style sheet the palette comes from the application, not the parent.
    QPalette palette = QApplication::palette();
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(text, colour(Role::ink));
    QApplication::setPalette(palette);
}

void Theme::apply_ground(QWidget *area, Role role) {
    ControlTheme::set_style(area, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(colour(role), QColor(0, 0, 0, 0), 0, 0));
}

void Theme::apply_wood_bar(QWidget *bar) {
    StyleBox wood = StyleBox::flat(colour(Role::wood), colour(Role::gold), 0, 0);
    wood.border_width.setBottom(2);
    ThemeRecord record = ControlTheme::record(bar);
    record.set_style(ThemeRecord::StyleRole::panel, wood);
    record.set_colour(ThemeRecord::ColourRole::font_color, colour(Role::bar_text));
    ControlTheme::set_record(bar, record);
}

void Theme::set_text_colour(QWidget *control, Role role) {
    set_text_colour(control, colour(role));
}

void Theme::set_text_colour(QWidget *control, const QColor &colour) {
    ControlTheme::set_colour(control, ThemeRecord::ColourRole::font_color, colour);
}
