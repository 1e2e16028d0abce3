/*
 * Turns a march into numbers: two cells give a distance, the troops give a speed, and the two give
 * seconds, which leg_msec makes into clock milliseconds. The functions keep no state and change
 * nothing they are given. Speed and load are both read from troop counts, where entries of 0 or
 * less are skipped.
 */
#include "state/armies/ArmyTravel.h"

#include "state/core/GameClock.h"

#include "rules/GameData.h"
#include "state/core/TroopSum.h"
#include "state/trade/MerchantShipments.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ArmyTravel {

namespace {

constexpr double MIN_SPEED = 0.001;

} // namespace

QPointF village_cell(const VillageState &village) {
    return QPointF(MerchantShipments::own_village_world_pos(village));
}

QPointF village_cell(const GameState *state) {
    return state ? village_cell(state->village) : QPointF(0.0, 0.0);
}

double cell_distance(QPointF from, QPointF to) {
    return std::hypot(to.x() - from.x(), to.y() - from.y());
}

qint64 leg_msec(double seconds) {
    const double msec = std::trunc(seconds * 1000.0);
    // Written as a negated comparison so that NaN also ends up as 0.
    if (!(msec > 0.0))
        return 0;
    // Casting a double beyond the qint64 range is undefined, so the limit is tested before the
    // cast.
    if (!(msec < 9.0e18))
        return qint64(9'000'000'000'000'000'000);
    return static_cast<qint64>(msec);
}

double _slowest_army_speed(const GameData &data, const PowerRatings &power, const TroopCounts &troops,
                           bool use_player_upgrades) {
    // Infinity marks that no unit has been counted yet, and the finite check after the loop relies
    // on it.
    double slowest = std::numeric_limits<double>::infinity();
    for (const auto &[unit_id, count] : troops) {
        if (count <= 0)
            continue;
        double speed = 1.0;
        if (use_player_upgrades) {
            const UnitEffectiveData unit = power.unit_effective_data(unit_id);
            if (data.has_unit(unit_id))
                speed = unit.base.speed;
        } else if (const UnitDefinition *unit = data.find_unit(unit_id)) {
            speed = unit->speed;
        }
        slowest = std::min(slowest, speed);
    }
    if (!std::isfinite(slowest))
        return 1.0;
    return std::max(slowest, 1.0);
}

double _army_travel_time(double distance, double speed) {
    // The quotient is in hours: 30 cells at speed 6 take 5 hours, or 18000 seconds.
    return distance / std::max(speed, MIN_SPEED) * SECONDS_PER_HOUR;
}

qint64 _army_loot_capacity(const GameData &data, const PowerRatings &power, const TroopCounts &troops,
                           bool use_player_upgrades) {
    double capacity = 0.0;
    for (const auto &[unit_id, count] : troops) {
        if (count <= 0)
            continue;
        double loot = 0.0;
        if (use_player_upgrades)
            loot = power.unit_effective_data(unit_id).loot;
        else if (const UnitDefinition *unit = data.find_unit(unit_id))
            loot = unit->loot;
        capacity += double(count) * loot;
    }
    // The cut falls once on the sum, not on each unit's part.
    return to_troops(std::trunc(capacity));
}

} // namespace ArmyTravel
