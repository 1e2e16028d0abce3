/*
 * Picks the box and the text colour a control shows by letting roles override one another in a
 * fixed order, where the last one that applies and is set wins. box_for_state starts from
 * plain_box, and the box pointers returned lead into the record itself, so they hold only while
 * that record lives unchanged.
 */
#include "kit/style/ThemeState.h"

namespace {

using S = ThemeRecord::StyleRole;
using C = ThemeRecord::ColourRole;

const StyleBox *get(const ThemeRecord &record, S role) {
    const auto &box = record.style(role);
    return box ? &*box : nullptr;
}

} // namespace

const StyleBox *plain_box(const ThemeRecord &record) {
    const StyleBox *box = nullptr;
    // The loop never stops early: with panel and background both set, background wins.
    for (S role : {S::panel, S::normal, S::background}) {
        if (const StyleBox *set = get(record, role))
            box = set;
    }
    return box;
}

const StyleBox *box_for_state(const ThemeRecord &record, const ControlState &state) {
    const StyleBox *box = plain_box(record);
    const auto take = [&](bool applies, S role) {
        if (!applies)
            return;
        if (const StyleBox *set = get(record, role))
            box = set;
    };
    take(state.read_only, S::read_only);
    take(state.hovered, S::hover);
    take(state.keyboard_focus, S::focus);
    if (state.checked) {
        // A toggle without a box of its own for "on" shows its pressed one.
        const StyleBox *on = get(record, S::checked);
        if (!on)
            on = get(record, S::pressed);
        if (on)
            box = on;
    }
    take(state.pressed, S::pressed);
    take(state.disabled, S::disabled);
    return box;
}

std::optional<QColor> text_colour_for_state(const ThemeRecord &record, const ControlState &state) {
    std::optional<QColor> colour = record.colour(C::font_color);
    const auto take = [&](bool applies, C role) {
        if (!applies)
            return;
        if (const auto &set = record.colour(role))
            colour = set;
    };
    take(state.hovered, C::font_hover_color);
    take(state.keyboard_focus, C::font_focus_color);
    // On and pressed share one colour here; a disabled toggle that is on still ends with
    // font_disabled_color if the record sets it.
    take(state.checked || state.pressed, C::font_pressed_color);
    take(state.disabled, C::font_disabled_color);
    return colour;
}

bool has_button_box(const ThemeRecord &record) {
    // Slider, fill and read-only boxes do not count: a record with only those gives false.
    for (S role :
         {S::panel, S::normal, S::background, S::hover, S::focus, S::pressed, S::disabled, S::checked}) {
        if (get(record, role))
            return true;
    }
    return false;
}
