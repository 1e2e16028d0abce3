#pragma once

#include "online/ui/KeyboardLift.h"

#include <optional>

// How far the main screen moves up so that a focused field stays above the
// on-screen keyboard, and how tall the chat's spacer under its send bar
// grows; arithmetic only, the frame loop applies it.
namespace KeyboardRoom {

// The air kept between a field's bottom edge and the keyboard's top.
inline constexpr double MARGIN_PX = 24.0;
// The sign-in screen's lift, so both screens move alike.
inline constexpr double MAX_SHIFT_FRACTION = KeyboardLift::MAX_SHIFT_FRACTION;
inline constexpr double SHIFT_EASING = KeyboardLift::SHIFT_EASING;
inline constexpr double SHIFT_SNAP = KeyboardLift::SHIFT_SNAP;
// Smaller changes of the chat spacer are left alone.
inline constexpr double SPACER_DEAD_BAND_PX = 1.0;

// The shift that puts the field's bottom `MARGIN_PX` above the keyboard:
// `field_bottom` is where it is drawn now, moved up by `current_shift`.
// Never below 0 nor above the largest shift; 0 without a keyboard.
double shift_target(double screen_height, double keyboard_height, double field_bottom, double current_shift);
// One frame's move from `shift` towards `target`, landing on it when close.
double shift_step(double shift, double target);

// The spacer the chat field wants: room for the keyboard while the field
// has focus and the keyboard shows, else none.
double spacer_wanted(bool field_focused, double keyboard_height);
// The new spacer height, or nothing when the change is within the dead band.
std::optional<double> spacer_change(double current, double wanted);

} // namespace KeyboardRoom
