#include "rules/GameFormulas.h"

#include "rules/GameData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 UNKNOWN_UNIT_MSEC = 1000;
constexpr qint64 SHORTEST_UNIT_MSEC = 500;
// Beyond this level the court's cut is already complete (its factor is 0),
// so higher levels from bad data change nothing and cannot overflow.
constexpr qint64 COURT_LEVEL_LIMIT = 100;

constexpr double TEMPLE_CAPTIVES_PER_LEVEL = 300.0;
constexpr double TEMPLE_CAPTIVE_EXPONENT = 1.5;

} // namespace

qint64 GameFormulas::calculate_unit_training_time_msec(const QString &building_id,
                                                       const QString &unit_id) const {
    const UnitDefinition *unit = game_data.find_unit(unit_id);
    if (!unit)
        return UNKNOWN_UNIT_MSEC;
    const qint64 seconds = unit->time > 0 ? unit->time : 1;

    // The factors are kept as exact fractions (per mille for the court, per
    // ten thousand for the researches) so that 10 s with P5 and P9 is
    // exactly 8550 ms rather than a rounding error above it.
    qint64 court_per_mille = 1000;
    if (building_id == u"CourtOfShadows") {
        const qint64 level = std::clamp<qint64>(building_level(building_id), 0, COURT_LEVEL_LIMIT);
        court_per_mille = std::max<qint64>(0, 1000 - 5 * level * (level - 1));
    }
    qint64 research_basis = 10000;
    if (has_research(QStringLiteral("P5")))
        research_basis = research_basis * 95 / 100;
    if (has_research(QStringLiteral("P9")))
        research_basis = research_basis * 90 / 100;

    // seconds × 1000 ms × (court / 1000) × (research / 10000), rounded up.
    const qint64 numerator = seconds * court_per_mille * research_basis;
    const qint64 denominator = 10000;
    const qint64 msec = (numerator + denominator - 1) / denominator;
    return std::max(msec, SHORTEST_UNIT_MSEC);
}

qint64 GameFormulas::temple_prison_capacity(int temple_level) const {
    const int level = temple_level == -1 ? building_level(QStringLiteral("Temple")) : temple_level;
    if (level <= 0)
        return 0;
    return static_cast<qint64>(std::round(TEMPLE_CAPTIVES_PER_LEVEL *
                                          std::pow(static_cast<double>(level), TEMPLE_CAPTIVE_EXPONENT)));
}
