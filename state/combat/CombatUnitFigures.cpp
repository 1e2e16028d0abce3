/*
 * Finds a unit's class and its figures, raised by weapon level. upgraded_stat answers for one stat
 * by name, while side_units prepares a whole side in one pass for the combat_core functions. Both
 * apply the same rules in separate code, so a change to one must be made in the other. side_units
 * and side_counts walk the troop record in the same order, which lets the rest of the engine pair
 * them by index.
 */
#include "state/combat/CombatCore.h"
#include "state/combat/CombatEngine.h"
#include "state/core/TroopSum.h"
#include "state/core/UnitStatField.h"

#include <algorithm>
#include <cmath>

namespace {

// The class of a unit whose row was found.
QString class_of_row(const UnitDefinition &unit, const QString &unit_id) {
    // A class written in the row wins over the flags and the building. After that the order
    // decides: a siege unit built in a stable is "siege", not "cav".
    if (!unit.unit_class.isEmpty())
        return unit.unit_class;
    if (unit.is_siege || unit_id == u"catapult")
        return QStringLiteral("siege");
    if (unit.is_spy)
        return QStringLiteral("spy");
    if (unit.building == u"stable")
        return QStringLiteral("cav");
    if (unit.building == u"archery_range")
        return QStringLiteral("arch");
    return QStringLiteral("inf");
}

} // namespace

QString CombatEngine::unit_class(const UnitTable &units, const QString &unit_id) {
    const auto row = units.find(unit_id);
    if (row == units.end())
        return QStringLiteral("inf");
    return class_of_row(row->second, unit_id);
}

// Grows slowly at first: level 10 gives 0.5^1.4, about 0.38, and level 20 gives 1. Negative levels
// are raised to 0 because pow has no real result for a negative base with this exponent.
double CombatEngine::armory_bonus(double weapon_level) {
    return std::pow(std::max(weapon_level, 0.0) / 20.0, 1.4);
}

// An unknown unit or stat name gives 0, not an error. A stat outside the raisable list comes back
// as the table has it. Base 50 at level 10 becomes about 69.
double CombatEngine::upgraded_stat(const UnitTable &units, const QString &unit_id, const QString &key,
                                   const WeaponLevels &weapon_levels) {
    const auto row = units.find(unit_id);
    if (row == units.end())
        return 0.0;
    const UnitDefinition &unit = row->second;
    const double base = unit_stat_field(unit, key).value_or(0.0);
    const bool raisable = key == u"attack" || key == u"def_inf" || key == u"def_arch" || key == u"def_cav" ||
                          key == u"spy_power" || key == u"counter_spy_power";
    if (base <= 0.0 || !raisable || unit_id == u"catapult" || unit.is_siege)
        return base;
    const auto level = weapon_levels.find(unit_id);
    const qint64 weapon_level = level == weapon_levels.end() ? 0 : std::max<qint64>(level->second, 0);
    if (weapon_level == 0)
        return base;
    return base * (1.0 + armory_bonus(static_cast<double>(weapon_level)));
}

qint64 CombatEngine::_count_troops(const TroopCounts &troops) {
    qint64 head_count = 0;
    for (const auto &[unit_id, count] : troops)
        head_count = add_troops(head_count, count);
    return head_count;
}

namespace combat_core {

// The class can be free text from a unit's row; one not listed here becomes other, which
// exposure_weights gives no exposure.
UnitKind unit_kind(const QString &unit_class) {
    if (unit_class == u"inf")
        return UnitKind::inf;
    if (unit_class == u"arch")
        return UnitKind::arch;
    if (unit_class == u"cav")
        return UnitKind::cav;
    if (unit_class == u"siege")
        return UnitKind::siege;
    if (unit_class == u"spy")
        return UnitKind::spy;
    return UnitKind::other;
}

// Makes one entry per kind in the record, even for a count of 0 or less. Skipping such kinds would
// shift the indices against side_counts.
std::vector<SideUnit> side_units(const UnitTable &units, const TroopCounts &troops,
                                 const WeaponLevels &weapon_levels) {
    std::vector<SideUnit> side;
    side.reserve(troops.size());
    // Sides often carry one weapon level on many kinds: each level's
    // factor is worked out once.
    std::vector<std::pair<qint64, double>> factors;
    const auto factor_of = [&factors](qint64 weapon_level) {
        for (const auto &[level, factor] : factors)
            if (level == weapon_level)
                return factor;
        const double factor = 1.0 + CombatEngine::armory_bonus(static_cast<double>(weapon_level));
        factors.emplace_back(weapon_level, factor);
        return factor;
    };
    for (const auto &[unit_id, count] : troops) {
        SideUnit unit;
        unit.id = unit_id;
        // One look-up of the row and of the weapon level per unit; the
        // class is unit_class's and the figures upgraded_stat's, bit for bit.
        const auto row = units.find(unit_id);
        unit.kind =
            unit_kind(row == units.end() ? QStringLiteral("inf") : class_of_row(row->second, unit_id));
        // A kind without a row stays in the list as infantry with SideUnit's default figures.
        if (row != units.end()) {
            const UnitDefinition &definition = row->second;
            double factor = 1.0;
            // Siege units keep factor 1, matching the exception in upgraded_stat.
            if (unit_id != u"catapult" && !definition.is_siege) {
                const auto level = weapon_levels.find(unit_id);
                const qint64 weapon_level =
                    level == weapon_levels.end() ? 0 : std::max<qint64>(level->second, 0);
                if (weapon_level != 0)
                    factor = factor_of(weapon_level);
            }
            // Multiplies by the ready-made 1 + bonus, the same product upgraded_stat forms;
            // rearranging it could change the last bit.
            const auto raised = [factor](int base) {
                const double figure = static_cast<double>(base);
                return figure <= 0.0 || factor == 1.0 ? figure : figure * factor;
            };
            unit.attack = raised(definition.attack);
            unit.def_inf = raised(definition.def_inf);
            unit.def_arch = raised(definition.def_arch);
            unit.def_cav = raised(definition.def_cav);
            // Shock is copied as it stands; weapon levels do not raise it.
            unit.shock = definition.shock;
        }
        side.push_back(unit);
    }
    return side;
}

std::vector<qint64> side_counts(const TroopCounts &troops) {
    std::vector<qint64> counts;
    counts.reserve(troops.size());
    // A negative count becomes 0 instead of being left out, so the places still match side_units.
    for (const auto &[unit_id, count] : troops)
        counts.push_back(std::max<qint64>(count, 0));
    return counts;
}

qint64 head_count(const std::vector<qint64> &counts) {
    qint64 total = 0;
    for (const qint64 count : counts)
        total = add_troops(total, count);
    return total;
}

} // namespace combat_core
