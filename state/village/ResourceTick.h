#pragma once

#include "rules/ResourceAmounts.h"

#include <QtGlobal>

// The village's stock grows on the game clock: each tick adds the production
// of the time since the last one, takes off the troops' food and holds every
// stock between 0 and its cap.
namespace ResourceTick {

// The figures one tick works with, each per hour except the caps.
struct Rates {
    ResourceAmounts production_per_hour;
    double food_upkeep_per_hour = 0.0;
    ResourceAmounts caps;
};

// Seconds since the last tick; 0 or less means there is nothing to do.
inline double elapsed_seconds(qint64 last_update, qint64 now) {
    return static_cast<double>(now - last_update) / 1000.0;
}

// One tick up to `now`. Nothing changes when no game time has passed (two
// ticks in the same millisecond, or a clock behind `last_update`).
void tick(ResourceAmounts &stock, qint64 &last_update, qint64 now, const Rates &rates);

} // namespace ResourceTick
