/*
 * Evaluates scale curves made of chained legs. A leg starts where the one before it ended, so a
 * curve stores just its first value and each leg's target.
 */
#include "military/CardTween.h"

#include <algorithm>

namespace CardTween {

namespace {

// The standard back ease's overshoot: about 10 % past the end.
constexpr double BACK_OVERSHOOT = 1.70158;

double eased(Ease ease, double t) {
    switch (ease) {
    case Ease::out_quad:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::out_back: {
        const double u = t - 1.0;
        return 1.0 + (BACK_OVERSHOOT + 1.0) * u * u * u + BACK_OVERSHOOT * u * u;
    }
    }
    return t;
}

} // namespace

double Curve::seconds() const {
    double total = 0.0;
    for (const Leg &leg : legs)
        total += std::max(leg.seconds, 0.0);
    return total;
}

double Curve::value_at(double elapsed) const {
    double start = from;
    for (const Leg &leg : legs) {
        const double length = std::max(leg.seconds, 0.0);
        // A leg of zero or negative length is skipped without a division, yet its target still
        // becomes the next start.
        if (elapsed < length && length > 0.0) {
            const double t = std::max(elapsed, 0.0) / length;
            return start + (leg.to - start) * eased(leg.ease, t);
        }
        // The time left goes to the next leg: a release from 0.92 without overshoot, 0.13 s in, is
        // 0.06 s into the second leg, so 1.06 - 0.06 * 0.75 = 1.015.
        elapsed -= length;
        start = leg.to;
    }
    return start;
}

Curve troop_card_press(double from) {
    return {from, {{0.92, 0.06, Ease::out_quad}}};
}

Curve troop_card_release(double from, bool overshoot) {
    return {from, {{1.06, 0.07, Ease::out_quad}, {1.0, 0.12, overshoot ? Ease::out_back : Ease::out_quad}}};
}

Curve tray_minus_press(double from) {
    return {from, {{0.8, 0.05, Ease::out_quad}}};
}

Curve tray_minus_release(double from) {
    return {from, {{1.15, 0.06, Ease::out_quad}, {1.0, 0.1, Ease::out_quad}}};
}

Curve queue_minus_press(double from) {
    return {from, {{0.85, 0.05, Ease::out_quad}}};
}

Curve queue_minus_release(double from) {
    return {from, {{1.0, 0.08, Ease::out_back}}};
}

} // namespace CardTween
