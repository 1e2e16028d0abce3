#pragma once

#include "kit/style/ThemeRecord.h"

#include <QColor>

#include <optional>

// Which of a record's boxes and text colours a control shows in a state.
// The roles stack as a cascade: the plain look (panel, then normal, then
// background), then read-only, hover, focus, on, pressed and disabled, each
// taking over where the record sets it. So a pressed or disabled control
// shows that state even while hovered or focused, and an "on" toggle keeps
// its look under the pointer.
struct ControlState {
    bool disabled = false;
    bool hovered = false;
    // Focus counts only when it came by the keyboard: a tap or click never
    // leaves a control looking selected.
    bool keyboard_focus = false;
    bool checked = false;
    bool pressed = false;
    bool read_only = false;
};

// The record's plain box: what a control shows with no state.
const StyleBox *plain_box(const ThemeRecord &record);
// The box for the state; null when the record sets none that applies.
const StyleBox *box_for_state(const ThemeRecord &record, const ControlState &state);
// The text colour for the state; none when the record sets none.
std::optional<QColor> text_colour_for_state(const ThemeRecord &record, const ControlState &state);
// Whether any of the roles a button draws is set.
bool has_button_box(const ThemeRecord &record);
