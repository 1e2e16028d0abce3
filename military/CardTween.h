#pragma once

#include <vector>

// The scale tweens of a pressed and a released card or button, free of
// widgets: a start value and legs run one after another, each easing to its
// own end over its own seconds.
namespace CardTween {

enum class Ease {
    out_quad,
    // Past the end and back: the settle that springs.
    out_back,
};

struct Leg {
    double to;
    double seconds;
    Ease ease;
};

struct Curve {
    double from = 1.0;
    std::vector<Leg> legs;

    double seconds() const;
    double end() const { return legs.empty() ? from : legs.back().to; }
    // The value `elapsed` seconds in; before the start the start, past the
    // end the end.
    double value_at(double elapsed) const;
};

// A troop card (training and dispatch): shrinks to 0.92 in 0.06 s on the
// press; on the release grows to 1.06 in 0.07 s and settles to 1 in 0.12 s,
// the dispatch card's settle with a slight overshoot.
Curve troop_card_press(double from);
Curve troop_card_release(double from, bool overshoot);
// The dispatch tray's minus: 0.8 in 0.05 s; then 1.15 in 0.06 s, 1 in 0.1 s.
Curve tray_minus_press(double from);
Curve tray_minus_release(double from);
// The training queue card's minus: 0.85 in 0.05 s; springs back to 1 in 0.08 s.
Curve queue_minus_press(double from);
Curve queue_minus_release(double from);

} // namespace CardTween
