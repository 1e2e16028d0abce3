/*
 * Shared arithmetic and troop bookkeeping for timed, paid jobs such as hospital treatment. A
 * caller first narrows a selection with validated_selection, then prices it, removes the troops
 * and computes the end time.
 */
#include "state/village/JobSupport.h"

#include "state/core/TroopSum.h"

#include <cmath>
#include <limits>

namespace JobSupport {

namespace {

constexpr qint64 DEFAULT_UNIT_SECONDS = 10;

// A price per unit is a whole number; anything below zero counts as free.
qint64 whole_price(double price) {
    return to_troops(std::round(price));
}

} // namespace

int building_level(const VillageState &village, const QString &building_id) {
    const auto it = village.buildings.find(building_id);
    return it == village.buildings.end() ? 0 : it->second.level;
}

qint64 unit_time_or_default(const UnitTable &units, const QString &unit_id) {
    const auto it = units.find(unit_id);
    // An unknown unit, or one without a positive time, still takes the default seconds, so it
    // cannot make a job instant. The cost function below differs: there an unknown unit adds
    // nothing.
    if (it == units.end() || it->second.time <= 0)
        return DEFAULT_UNIT_SECONDS;
    return it->second.time;
}

ResourceAmounts tenth_of_training_cost(const UnitTable &units, const TroopCounts &selection) {
    qint64 totals[4] = {0, 0, 0, 0};
    for (const auto &[unit_id, count] : selection) {
        const auto it = units.find(unit_id);
        if (it == units.end())
            continue;
        const qint64 taken = std::max<qint64>(count, 0);
        const double prices[4] = {it->second.cost.wood, it->second.cost.clay, it->second.cost.iron,
                                  it->second.cost.food};
        // Rounding up happens per kind, before adding: 3 units at 25 wood give ceil(7.5) = 8 and 1
        // unit at 5 gives 1, in total 9, where a tenth of the joint 80 would be 8.
        for (int i = 0; i < 4; ++i)
            totals[i] =
                saturating_add(totals[i], ceil_div(saturating_mul(whole_price(prices[i]), taken), 10));
    }
    return {double(totals[0]), double(totals[1]), double(totals[2]), double(totals[3])};
}

std::optional<TroopCounts> validated_selection(const TroopCounts &held, const TroopCounts &selection) {
    TroopCounts validated;
    for (const auto &[unit_id, count] : selection) {
        const qint64 requested = std::max<qint64>(count, 0);
        const auto it = held.find(unit_id);
        const qint64 available = it == held.end() ? 0 : std::max<qint64>(it->second, 0);
        // One kind asked for beyond what is held rejects the whole selection; zero and negative
        // counts are merely dropped.
        if (requested > available)
            return std::nullopt;
        if (requested > 0)
            validated[unit_id] = requested;
    }
    return validated;
}

void remove_troops(TroopCounts &held, const TroopCounts &taken) {
    for (const auto &[unit_id, count] : taken) {
        auto it = held.find(unit_id);
        if (it == held.end())
            continue;
        const qint64 left = it->second - count;
        if (left <= 0)
            held.erase(it);
        else
            it.value() = left;
    }
}

void add_troops_to(TroopCounts &held, const TroopCounts &added) {
    for (const auto &[unit_id, count] : added) {
        // Skipped before the lookup below, which would otherwise create an entry for a kind that
        // gains nothing.
        if (count <= 0)
            continue;
        qint64 &slot = held[unit_id];
        slot = add_troops(slot, count);
    }
}

qint64 end_after_seconds(qint64 now_msec, qint64 seconds) {
    // 21 seconds add 21000 ms. Saturating keeps a huge duration at the far end of the range; a
    // wrapped sum could lie in the past and make the job due at once.
    return saturating_add(now_msec, saturating_mul(seconds, 1000));
}

} // namespace JobSupport
