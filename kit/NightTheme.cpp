// The night look, derived from each control's own day look: dark navy boxes
// and light text, while colours that mean something in the game (warnings,
// progress, the faction colours, bright gold) keep their hue.
#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/style/Contrast.h"
#include "kit/style/ControlTable.h"
#include "kit/style/GameStyle.h"

#include "state/GameManager.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <optional>

namespace {

using Colours = std::array<std::optional<QColor>, ThemeRecord::COLOUR_ROLE_COUNT>;
using Styles = std::array<std::optional<StyleBox>, ThemeRecord::STYLE_ROLE_COUNT>;

// What a control looked like by day, kept on it while night lasts. Each
// part present means that part is night now.
struct NightRecord {
    std::optional<Colours> day_colours;
    std::optional<Styles> day_styles;
};

ControlTable<NightRecord> &night_records() {
    static ControlTable<NightRecord> table;
    return table;
}

QColor scaled(const QColor &c, double factor) {
    return Theme::rgb(c.redF() * factor, c.greenF() * factor, c.blueF() * factor, c.alphaF());
}

double spread(const QColor &c) {
    const double r = c.redF(), g = c.greenF(), b = c.blueF();
    return std::max({r, g, b}) - std::min({r, g, b});
}

const QColor NIGHT_SHADOW = Theme::rgb(0.0, 0.005, 0.025);

// A clear red, not an orange or a magenta that the broader game-colour test
// also takes for red.
bool is_red(const QColor &c) {
    const double r = c.redF(), g = c.greenF(), b = c.blueF();
    return MainContext::_is_semantic_game_color(c) && r > 1.38 * g && r > 1.25 * b &&
           std::max(g, b) < 0.5 * r;
}

// The lightest of the night's panels and cards: a text that reads on it
// reads on all of them.
const QColor NIGHT_TEXT_GROUND = Theme::rgb(0.075, 0.13, 0.24);

// A dark purple, green or gold text darkened for the night drowns in the
// navy: it is lightened towards white, keeping its hue, until it reads.
QColor readable_on_night_panels(const QColor &colour) {
    QColor lighter = colour;
    for (double towards_white = 0.05;
         contrast_ratio(lighter, NIGHT_TEXT_GROUND) < READABLE_TEXT_CONTRAST && towards_white <= 1.0;
         towards_white += 0.05) {
        const auto mix = [&](double c) { return c + (1.0 - c) * towards_white; };
        lighter = Theme::rgb(mix(colour.redF()), mix(colour.greenF()), mix(colour.blueF()), colour.alphaF());
    }
    return lighter;
}

bool is_text_role(const QString &role) {
    return role == u"font_color" || role == u"font_hover_color" || role == u"font_pressed_color" ||
           role == u"font_focus_color" || role == u"font_disabled_color";
}

NightRecord night_record(const QWidget *control) {
    const NightRecord *found = night_records().find(control);
    return found ? *found : NightRecord();
}

void set_night_record(QWidget *control, const NightRecord &record) {
    const bool none = !record.day_colours && !record.day_styles;
    if (none && !night_records().find(control))
        return;
    night_records().at(control) = record;
}

// The colour a control shows for a role it does not set itself: its
// palette's, which below a themed control is the screen's.
QColor inherited_colour(const QWidget *control, const ThemeRecord &own, ThemeRecord::ColourRole role) {
    using C = ThemeRecord::ColourRole;
    const QPalette &palette = control->palette();
    switch (role) {
    case C::font_hover_color:
    case C::font_pressed_color:
    case C::font_focus_color:
        if (const auto &normal = own.colour(C::font_color))
            return *normal;
        return palette.color(QPalette::Active, control->foregroundRole());
    case C::font_disabled_color:
        return palette.color(QPalette::Disabled, control->foregroundRole());
    case C::font_outline_color:
        return QColor(0, 0, 0, 0);
    case C::caret_color:
        return palette.color(QPalette::Active, QPalette::Text);
    case C::selection_color:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case C::font_color:
        break;
    }
    return palette.color(QPalette::Active, control->foregroundRole());
}

} // namespace

QColor MainContext::_night_text_color(const QColor &colour, const QString &role) {
    if (role == u"selection_color")
        return Theme::rgb(0.25, 0.42, 0.72, 0.72);
    if (role == u"font_outline_color")
        return Theme::rgb(0.01, 0.015, 0.04, std::max(colour.alphaF(), 0.9f));
    // A warning in red darkened like the other game colours drowns in the
    // navy (about 2.5 : 1): it takes the night's own light red instead.
    if (is_text_role(role) && is_red(colour)) {
        QColor light = Theme::colour(Theme::Role::night_red);
        light.setAlphaF(colour.alphaF());
        return light;
    }
    const bool bright_yellow = colour.redF() > 0.62 && colour.greenF() > 0.52 && colour.blueF() < 0.42;
    if (_is_semantic_game_color(colour) || bright_yellow) {
        const QColor night = scaled(colour, 0.86);
        return is_text_role(role) ? readable_on_night_panels(night) : night;
    }
    // A disabled control's text is dimmed as by day, or a greyed button
    // reads at night just as one that can be pressed.
    if (role == u"font_disabled_color")
        return Theme::rgb(0.56, 0.61, 0.7, colour.alphaF());
    return Theme::rgb(0.86, 0.9, 0.98, colour.alphaF());
}

bool MainContext::_is_semantic_game_color(const QColor &colour) {
    if (spread(colour) < 0.22)
        return false;
    const double r = colour.redF(), g = colour.greenF(), b = colour.blueF();
    const bool purple = b > 1.35 * g && r > 1.18 * g;
    const bool blue = b > 1.28 * r && b > 1.12 * g;
    const bool red = r > 1.38 * g && r > 1.25 * b;
    const bool green = g > 1.28 * r && g > 1.12 * b;
    return purple || blue || red || green;
}

StyleBox MainContext::_make_night_style(const StyleBox &box, const QString &role) {
    StyleBox night = box;
    const QColor &fill = box.bg_color;
    const bool status_role = role == u"fill" || role == u"grabber_area" || role == u"grabber_area_highlight";
    const QColor shadow = Theme::rgb(NIGHT_SHADOW.redF(), NIGHT_SHADOW.greenF(), NIGHT_SHADOW.blueF(),
                                     box.shadow_color.alphaF());
    if (_is_semantic_game_color(fill) || (status_role && spread(fill) > 0.22)) {
        night.bg_color = scaled(fill, 0.82);
        night.border_color = scaled(box.border_color, 0.86);
        night.shadow_color = shadow;
        return night;
    }
    const double alpha = fill.alphaF();
    // A pale card framed in a game colour tells its kind by that colour (a
    // hostile army's red, a friendly one's green): at night its box takes a
    // deep shade of the frame's hue, not the navy every other card takes.
    // The house's brown and gold frames are no kind and stay navy.
    const int frame_hue = box.border_color.hslHue();
    const bool house_frame = frame_hue >= 15 && frame_hue <= 65;
    if (role == u"panel" && !house_frame && _is_semantic_game_color(box.border_color) &&
        box.border_color.alphaF() > 0.5f && !box.border_width.isNull()) {
        const QColor deep = scaled(box.border_color, 0.3);
        night.bg_color = Theme::rgb(deep.redF(), deep.greenF(), deep.blueF(), alpha);
        night.border_color = scaled(box.border_color, 0.86);
        night.shadow_color = shadow;
        return night;
    }
    if (role == u"normal") {
        night.bg_color = Theme::rgb(0.12, 0.19, 0.32, alpha);
    } else if (role == u"hover" || role == u"focus" || role == u"grabber_area_highlight") {
        night.bg_color = Theme::rgb(0.19, 0.31, 0.5, alpha);
    } else if (role == u"checked") {
        night.bg_color = Theme::rgb(0.24, 0.4, 0.66, alpha);
    } else if (role == u"pressed") {
        night.bg_color = Theme::rgb(0.075, 0.13, 0.24, alpha);
    } else if (role == u"disabled") {
        night.bg_color = Theme::rgb(0.07, 0.09, 0.14, alpha * 0.8);
    } else {
        const double luminance =
            std::clamp(0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF(), 0.0, 1.0);
        night.bg_color = Theme::rgb(0.018 + 0.055 * luminance, 0.035 + 0.065 * luminance,
                                    0.075 + 0.085 * luminance, alpha);
    }
    night.border_color = Theme::rgb(0.32, 0.52, 0.82, std::max(box.border_color.alphaF(), 0.72f));
    night.shadow_color = shadow;
    return night;
}

void MainContext::_apply_night_theme_to_control(QWidget *control, bool enabled) {
    if (!control)
        return;
    NightRecord night = night_record(control);
    const ThemeRecord own = ControlTheme::record(control);
    ThemeRecord changed = own;
    const auto &colour_names = ThemeRecord::colour_role_names();
    const auto &style_names = ThemeRecord::style_role_names();

    if (enabled) {
        if (night.day_colours && night.day_styles)
            return;
        if (!night.day_colours) {
            Colours day;
            for (int i = 0; i < ThemeRecord::COLOUR_ROLE_COUNT; ++i) {
                const auto role = static_cast<ThemeRecord::ColourRole>(i);
                day[static_cast<size_t>(i)] = own.colour(role);
                const QColor shown = own.colour(role).value_or(inherited_colour(control, own, role));
                changed.set_colour(role, _night_text_color(shown, colour_names[static_cast<size_t>(i)]));
            }
            night.day_colours = day;
        }
        if (!night.day_styles) {
            // Only the boxes the control sets itself; inherited looks stay.
            Styles day;
            for (int i = 0; i < ThemeRecord::STYLE_ROLE_COUNT; ++i) {
                const auto role = static_cast<ThemeRecord::StyleRole>(i);
                day[static_cast<size_t>(i)] = own.style(role);
                if (const auto &box = own.style(role))
                    changed.set_style(role, _make_night_style(*box, style_names[static_cast<size_t>(i)]));
            }
            night.day_styles = day;
        }
    } else {
        if (!night.day_colours && !night.day_styles)
            return;
        if (night.day_colours) {
            for (int i = 0; i < ThemeRecord::COLOUR_ROLE_COUNT; ++i) {
                const auto role = static_cast<ThemeRecord::ColourRole>(i);
                if (const auto &day = (*night.day_colours)[static_cast<size_t>(i)])
                    changed.set_colour(role, *day);
                else
                    changed.clear_colour(role);
            }
            night.day_colours.reset();
        }
        if (night.day_styles) {
            for (int i = 0; i < ThemeRecord::STYLE_ROLE_COUNT; ++i) {
                const auto role = static_cast<ThemeRecord::StyleRole>(i);
                if (const auto &day = (*night.day_styles)[static_cast<size_t>(i)])
                    changed.set_style(role, *day);
                else
                    changed.clear_style(role);
            }
            night.day_styles.reset();
        }
    }
    set_night_record(control, night);
    if (!(changed == own))
        ControlTheme::set_record(control, changed);
}

void MainContext::_apply_night_theme_to_branch(QObject *node, bool enabled) {
    if (!node)
        return;
    // The children first: each reads the colour it shows by day while its
    // parent still shows its own, and a parent's new text colours then pass
    // only to the children that set none of their own, instead of through
    // the whole branch once per parent.
    for (QObject *child : node->children())
        _apply_night_theme_to_branch(child, enabled);
    if (node->isWidgetType())
        _apply_night_theme_to_control(static_cast<QWidget *>(node), enabled);
}

void MainContext::_set_game_theme(const QString &mode) {
    GameManager &gm = game_manager();
    if (gm.state) {
        gm.state->account.theme_mode = mode == u"night" ? QStringLiteral("night") : QStringLiteral("day");
        gm.save_account_preferences();
    }
    _apply_game_theme();
    if (hooks.open_personal_settings)
        hooks.open_personal_settings();
}

void MainContext::_apply_game_theme() {
    GameManager &gm = game_manager();
    const bool night = gm.state && gm.state->account.theme_mode == u"night";
    night_theme_active = night;
    village_tint = night ? QColor::fromRgbF(0.54f, 0.65f, 0.86f, 1.0f) : QColor(255, 255, 255);
    if (hooks.tint_village_views)
        hooks.tint_village_views(village_tint);
    if (GameStyle *style = game_style())
        style->set_night(night);
    _apply_night_theme_to_branch(screen_root(), night);
}
