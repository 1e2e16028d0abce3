/*
 * Works out what a training card shows: how many units the stock buys, how long they take and
 * whether the unit is offered. The functions are independent and keep no state; village levels
 * come in through the arguments.
 */
#include "military/TrainingNumbers.h"

#include "rules/UnitDefinition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TrainingNumbers {

qint64 _get_max_trainable_units(const UnitDefinition &unit, const ResourceAmounts &stock) {
    const std::pair<double, double> pairs[] = {{unit.cost.wood, stock.wood},
                                               {unit.cost.clay, stock.clay},
                                               {unit.cost.iron, stock.iron},
                                               {unit.cost.food, stock.food}};
    // Stays infinite when no resource has a cost, which the check after the loop turns into 0.
    // Otherwise the scarcest resource decides: 350 wood at 100 and 90 clay at 40 give min(3, 2) =
    // 2.
    double least = std::numeric_limits<double>::infinity();
    for (const auto &[cost, held] : pairs) {
        if (cost > 0.0)
            least = std::min(least, std::floor((std::isfinite(held) ? held : 0.0) / cost));
    }
    if (!std::isfinite(least) || least <= 0.0)
        return 0;
    // Capped before the cast, as a double beyond the integer's range has no defined conversion.
    return least >= 9.0e15 ? qint64(9'000'000'000'000'000) : qint64(least);
}

double card_training_seconds(const UnitDefinition &unit, qint64 quantity, const TimeFactors &factors) {
    double seconds = double(unit.time) * double(std::max<qint64>(quantity, 0));
    // Ten units of 60 seconds at level 10 take 600 / 1.25 = 480 seconds; both flags bring that to
    // 410.4.
    if (unit.building == u"CourtOfShadows")
        seconds /= 1.0 + 0.025 * std::max(factors.court_of_shadows_level, 0);
    if (factors.has_p5)
        seconds *= 0.95;
    if (factors.has_p9)
        seconds *= 0.9;
    return seconds;
}

bool _is_unit_unlocked_for_camp(const UnitDefinition &unit,
                                const std::function<int(const QString &)> &level_of) {
    if (unit.is_spy || unit.building.isEmpty())
        return false;
    const int required = unit.req_level > 0 ? unit.req_level : 1;
    return level_of && level_of(unit.building) >= required;
}

} // namespace TrainingNumbers
