#pragma once

// How a screen moves up out of the on-screen keyboard's way, the same on
// the sign-in screen and the main screen: at most this share of its
// height, this share of the remaining way each frame, and landing on the
// target once this close (in pixels).
namespace KeyboardLift {

inline constexpr double MAX_SHIFT_FRACTION = 0.92;
inline constexpr double SHIFT_EASING = 0.35;
inline constexpr double SHIFT_SNAP = 0.5;

} // namespace KeyboardLift
