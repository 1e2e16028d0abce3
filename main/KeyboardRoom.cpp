/*
 * Turns keyboard and field measurements into an eased upward shift and a spacer height, keeping no
 * state: the caller feeds the current values back in.
 */
#include "main/KeyboardRoom.h"

#include <algorithm>
#include <cmath>

namespace KeyboardRoom {

namespace {

double finite_or_zero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

double shift_target(double screen_height, double keyboard_height, double field_bottom, double current_shift) {
    screen_height = std::max(0.0, finite_or_zero(screen_height));
    keyboard_height = finite_or_zero(keyboard_height);
    if (keyboard_height <= 0.0)
        return 0.0;
    const double visible_bottom = screen_height - keyboard_height - MARGIN_PX;
    // Adding the shift back keeps the target steady while the screen moves: with height 800 and
    // keyboard 300, a field drawn at 600 unshifted, or at 550 under a shift of 50, asks for 124
    // both times, if the cap allows it.
    const double unshifted_bottom = finite_or_zero(field_bottom) + finite_or_zero(current_shift);
    return std::clamp(unshifted_bottom - visible_bottom, 0.0, MAX_SHIFT_FRACTION * screen_height);
}

double shift_step(double shift, double target) {
    // A NaN shift fed back in would otherwise stay NaN on later frames.
    shift = finite_or_zero(shift);
    target = finite_or_zero(target);
    const double moved = shift + (target - shift) * SHIFT_EASING;
    return std::abs(target - moved) < SHIFT_SNAP ? target : moved;
}

double spacer_wanted(bool field_focused, double keyboard_height) {
    keyboard_height = finite_or_zero(keyboard_height);
    return field_focused && keyboard_height > 0.0 ? keyboard_height + MARGIN_PX : 0.0;
}

std::optional<double> spacer_change(double current, double wanted) {
    if (std::abs(wanted - current) < SPACER_DEAD_BAND_PX)
        return std::nullopt;
    return wanted;
}

} // namespace KeyboardRoom
