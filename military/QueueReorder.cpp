/*
 * Turns one frame's or event's pointer figures into strip positions, card motion and scroll
 * amounts. Nothing is remembered between calls: the caller keeps the dragged index and the wheel
 * remainder and passes them in again.
 */
#include "military/QueueReorder.h"

#include <cmath>

namespace QueueReorder {

bool long_press_lifts(double held, qsizetype cards) {
    return cards > 1 && held >= LONG_PRESS_SECONDS;
}

qsizetype swapped_position(const std::vector<double> &centres, qsizetype dragged, double dragged_centre) {
    // With resting centres 300, 200 and 100, card 1 moves to position 0 once its centre passes
    // 312, and to position 2 once it falls below 188.
    const auto count = qsizetype(centres.size());
    if (dragged < 0 || dragged >= count)
        return dragged;
    // The row runs right to left: the card before lies to the right.
    if (dragged > 0 && dragged_centre > centres[std::size_t(dragged - 1)] + SWAP_MARGIN)
        --dragged;
    if (dragged + 1 < count && dragged_centre < centres[std::size_t(dragged + 1)] - SWAP_MARGIN)
        ++dragged;
    return dragged;
}

double float_toward(double current, double target) {
    return current + (target - current) * FLOAT_SHARE;
}

double wobble_radians(qint64 monotonic_msec, qsizetype position) {
    return std::sin(double(monotonic_msec) * 0.022 + 1.8 * double(position)) * WOBBLE_RADIANS;
}

std::optional<Move> drop_move(bool reordering, qsizetype start, qsizetype dragged) {
    if (!reordering || start < 0 || dragged < 0 || start == dragged)
        return std::nullopt;
    return Move{start, dragged};
}

int wheel_steps(int angle, int &rest) {
    // Division truncates toward zero, so a kept 100 plus 50 gives one step and leaves 30, while a
    // total of -150 gives -1 and leaves -30.
    rest += angle;
    const int steps = rest / WHEEL_NOTCH;
    rest -= steps * WHEEL_NOTCH;
    return steps;
}

double edge_scroll(double pointer_x, double view_width) {
    // At 64 pixels or less the two end zones meet or overlap, so neither side scrolls.
    if (view_width <= 2 * EDGE_ZONE)
        return 0.0;
    if (pointer_x < EDGE_ZONE)
        return -EDGE_SCROLL_PIXELS;
    if (pointer_x > view_width - EDGE_ZONE)
        return EDGE_SCROLL_PIXELS;
    return 0.0;
}

} // namespace QueueReorder
