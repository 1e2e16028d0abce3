#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// The training strip's long-press drag, free of widgets: when a press lifts
// its card, where the dragged card goes as it passes its neighbours, how it
// floats and how the others wobble, and what the drop moves. Positions are
// strip positions, the head first at the right end of the row.
namespace QueueReorder {

constexpr double LONG_PRESS_SECONDS = 0.25;
constexpr double LIFT_SCALE = 1.15;
// How far past a neighbour's centre the dragged card's centre must be.
constexpr double SWAP_MARGIN = 12.0;
// The lifted card floats this far above the press point...
constexpr double FLOAT_ABOVE = 12.0;
// ...closing this share of the remaining way each frame.
constexpr double FLOAT_SHARE = 0.3;
constexpr double WOBBLE_RADIANS = 0.06;
// The strip scrolls this far per wheel notch, a notch being 120 units.
constexpr int WHEEL_STEP_PIXELS = 40;
constexpr int WHEEL_NOTCH = 120;
// A card dragged this close to an end of the visible strip scrolls it.
constexpr double EDGE_ZONE = 32.0;
constexpr double EDGE_SCROLL_PIXELS = 8.0;

// Whether a press held `held` seconds lifts its card: a strip of one card
// has nothing to trade places with.
bool long_press_lifts(double held, qsizetype cards);

// The dragged card's position after this frame. `centres` are the resting
// centres' x by position (the head's the largest); the card passes at most
// one neighbour toward the head, then one toward the tail.
qsizetype swapped_position(const std::vector<double> &centres, qsizetype dragged, double dragged_centre);

// The lifted card's top after one more frame toward `target`.
double float_toward(double current, double target);

// A resting card's tilt while another is dragged, in radians.
double wobble_radians(qint64 monotonic_msec, qsizetype position);

struct Move {
    qsizetype from = -1;
    qsizetype to = -1;
    bool operator==(const Move &) const = default;
};
// What a drop moves: nothing unless a card was lifted and left its place.
std::optional<Move> drop_move(bool reordering, qsizetype start, qsizetype dragged);

// Whole wheel notches in `angle` plus what was kept from before; the rest
// stays in `rest` for the next event (fine-grained wheels send parts).
int wheel_steps(int angle, int &rest);

// Sideways scroll for a card dragged near an end: positive toward the right.
double edge_scroll(double pointer_x, double view_width);

} // namespace QueueReorder
