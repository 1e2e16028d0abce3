#include "state/village/ResourceTick.h"

#include "state/core/GameClock.h"

#include <algorithm>

namespace {

// A cap below 0 (bad server data) holds the stock at 0 rather than
// inverting the range.
double held(double value, double cap) {
    return std::clamp(value, 0.0, std::max(cap, 0.0));
}

} // namespace

namespace ResourceTick {

void tick(ResourceAmounts &stock, qint64 &last_update, qint64 now, const Rates &rates) {
    const double seconds = elapsed_seconds(last_update, now);
    if (!(seconds > 0.0))
        return;
    // Hourly figure / 3600 × seconds, in this order: 3600 an hour is then
    // exactly 1 a second.
    const auto gained = [seconds](double per_hour) { return per_hour / SECONDS_PER_HOUR * seconds; };
    stock.wood += gained(rates.production_per_hour.wood);
    stock.clay += gained(rates.production_per_hour.clay);
    stock.iron += gained(rates.production_per_hour.iron);
    stock.food += gained(rates.production_per_hour.food);
    // Troops are never lost to hunger: food simply stops at 0.
    stock.food -= gained(rates.food_upkeep_per_hour);

    stock.wood = held(stock.wood, rates.caps.wood);
    stock.clay = held(stock.clay, rates.caps.clay);
    stock.iron = held(stock.iron, rates.caps.iron);
    stock.food = held(stock.food, rates.caps.food);
    last_update = now;
}

} // namespace ResourceTick
