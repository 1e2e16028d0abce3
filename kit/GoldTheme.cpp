// The gold-and-parchment look of panels, bars and buttons built in code.
#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"

#include <QWidget>

namespace {

const QColor PARCHMENT = Theme::rgb(0.9f, 0.86f, 0.76f);
const QColor BROWN_GOLD = Theme::rgb(0.65f, 0.42f, 0.12f);
const QColor BUTTON_FRAME = Theme::rgb(0.45f, 0.28f, 0.08f);
const QColor BUTTON_TEXT = Theme::rgb(0.12f, 0.08f, 0.03f);
const QColor BUTTON_TEXT_HOVER = Theme::rgb(0.08f, 0.05f, 0.01f);
// Buttons keep their text off the frame.
const QMargins BUTTON_MARGINS(10, 4, 10, 4);

void set_panel(QWidget *panel, const StyleBox &box) {
    if (!panel)
        return;
    ControlTheme::set_style(panel, ThemeRecord::StyleRole::panel, box);
}

} // namespace

void MainContext::_apply_gold_panel_theme(QWidget *panel) {
    set_panel(panel, StyleBox::flat(PARCHMENT, BROWN_GOLD, 3, 12, QMargins(16, 16, 16, 16)));
}

void MainContext::_apply_compact_gold_bar_theme(QWidget *panel) {
    set_panel(panel, StyleBox::flat(PARCHMENT, BROWN_GOLD, 2, 9, QMargins(6, 4, 6, 4)));
}

void MainContext::_apply_gold_button_theme(QWidget *button) {
    if (!button)
        return;
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    ThemeRecord record = ControlTheme::record(button);
    const StyleBox hover =
        StyleBox::flat(Theme::rgb(1.0f, 0.82f, 0.42f), Theme::rgb(0.85f, 0.52f, 0.08f), 3, 8, BUTTON_MARGINS);
    record.set_style(S::normal,
                     StyleBox::flat(Theme::rgb(0.78f, 0.64f, 0.38f), BUTTON_FRAME, 2, 8, BUTTON_MARGINS));
    record.set_style(S::hover, hover);
    record.set_style(S::focus, hover);
    record.set_style(S::pressed,
                     StyleBox::flat(Theme::rgb(0.68f, 0.5f, 0.25f), BUTTON_FRAME, 2, 8, BUTTON_MARGINS));
    // A toggle that is on (the page shown, a switch turned on) sits deeper
    // than a pressed button, in a bright frame, so it reads at a glance.
    record.set_style(S::checked, StyleBox::flat(Theme::rgb(0.93f, 0.66f, 0.22f),
                                                Theme::rgb(0.55f, 0.3f, 0.02f), 3, 8, BUTTON_MARGINS));
    record.set_style(S::disabled,
                     StyleBox::flat(Theme::rgb(0.5f, 0.46f, 0.38f, 0.75f),
                                    Theme::rgb(0.38f, 0.34f, 0.28f, 0.75f), 2, 8, BUTTON_MARGINS));
    // A disabled button reads as before, only its box greys; a focused one
    // looks exactly like a hovered one.
    record.set_colour(C::font_color, BUTTON_TEXT);
    record.set_colour(C::font_pressed_color, BUTTON_TEXT);
    record.set_colour(C::font_disabled_color, BUTTON_TEXT);
    record.set_colour(C::font_hover_color, BUTTON_TEXT_HOVER);
    record.set_colour(C::font_focus_color, BUTTON_TEXT_HOVER);
    ControlTheme::set_record(button, record);
}
