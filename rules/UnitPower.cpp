/*
 * Rates units by two measures: a raw power that weighs attack against mean defence and scales it
 * by fear, speed and a per-id factor, and a simpler mean used as a display weight.
 * GameData::complete_unit_rows has to run over units_ before the lookups mean anything, because it
 * fills each row's fear and power and the stored extremes that later serve as divisors. The
 * lookups go through find_unit and give a fixed number for an unknown id.
 */
#include "rules/UnitPower.h"

#include "rules/GameData.h"

#include <algorithm>
#include <limits>

double unit_special_multiplier(const QString &unit_id) {
    if (unit_id == u"pigan_zarrin" || unit_id == u"heavy_cav")
        return 1.025;
    if (unit_id == u"javidan_piade" || unit_id == u"poison_arrow" || unit_id == u"armor_piercing")
        return 1.02;
    if (unit_id == u"war_elephant" || unit_id == u"parthian_cav" || unit_id == u"medium_cav")
        return 1.018;
    return 1.0;
}

double unit_raw_power_of_figures(const QString &unit_id, const UnitRatingFigures &figures) {
    const double mean_defence = (figures.def_inf + figures.def_arch + figures.def_cav) / 3.0;
    // A takabara (attack 10, defences 10, 38 and 5) gets 5.5 + 0.45 × 17.67 = 13.45; with no fear
    // and speed 60 the factors are 1 and 1.005, so it rates about 13.52.
    const double combat = 0.55 * figures.attack + 0.45 * mean_defence;
    const double fear_term = 1.0 + 0.02 * figures.fear;
    // Speed helps a little, from 0.99 for the slowest to 1.05 at 150 cells an hour.
    const double speed_term = 1.0 + 0.005 * std::clamp(figures.speed / 10.0 - 5.0, -2.0, 10.0);
    return combat * fear_term * speed_term * unit_special_multiplier(unit_id);
}

double unit_raw_power_of_row(const QString &unit_id, const UnitDefinition &row) {
    return unit_raw_power_of_figures(unit_id, {double(row.attack), double(row.def_inf), double(row.def_arch),
                                               double(row.def_cav), row.fear, double(row.speed)});
}

double unit_display_power_weight_of_row(const UnitDefinition &row) {
    // Dividing by 4.0 keeps the fraction of the whole-number sum: 63 / 4 gives 15.75.
    const double mean = (row.attack + row.def_inf + row.def_arch + row.def_cav) / 4.0;
    return std::max(mean, 1.0);
}

// The order of the passes matters: the raw rating reads fear, so fear is set first, and power
// needs the weakest rating of the whole table.
void GameData::complete_unit_rows() {
    for (auto it = units_.begin(); it != units_.end(); ++it)
        it.value().fear = it->second.shock;

    double weakest = std::numeric_limits<double>::infinity();
    double strongest = 0.0;
    double lightest = std::numeric_limits<double>::infinity();
    for (const auto &[id, row] : units_) {
        const double raw = unit_raw_power_of_row(id, row);
        // Spies have all-zero combat figures and rate 0; letting them in would drag the divisor
        // down to its 0.001 floor and inflate every power.
        if (raw > 0.0)
            weakest = std::min(weakest, raw);
        strongest = std::max(strongest, raw);
        lightest = std::min(lightest, unit_display_power_weight_of_row(row));
    }
    weakest_raw_power_ = weakest == std::numeric_limits<double>::infinity() ? 1.0 : std::max(weakest, 0.001);
    strongest_raw_power_ = strongest;
    weakest_display_weight_ = lightest == std::numeric_limits<double>::infinity() ? 1.0 : lightest;

    for (auto it = units_.begin(); it != units_.end(); ++it)
        it.value().power = unit_raw_power_of_row(it->first, it->second) / weakest_raw_power_;
}

// Null for an unknown id. The pointer refers into units_, so it must not be kept across a change
// to that table.
const UnitDefinition *GameData::find_unit(const QString &unit_id) const {
    const auto it = units_.find(unit_id);
    return it == units_.end() ? nullptr : &it->second;
}

double GameData::unit_raw_power(const QString &unit_id) const {
    const UnitDefinition *row = find_unit(unit_id);
    return row ? unit_raw_power_of_row(unit_id, *row) : 0.0;
}

double GameData::unit_power(const QString &unit_id) const {
    const UnitDefinition *row = find_unit(unit_id);
    return row ? row->power : 0.0;
}

double GameData::unit_power_out_of_100(const QString &unit_id) const {
    if (strongest_raw_power_ <= 0.0)
        return 0.0;
    // Dividing first keeps the strongest unit at exactly 100.
    return unit_raw_power(unit_id) / strongest_raw_power_ * 100.0;
}

double GameData::unit_display_power_weight(const QString &unit_id) const {
    const UnitDefinition *row = find_unit(unit_id);
    return row ? unit_display_power_weight_of_row(*row) : 1.0;
}

// Negative counts add nothing, and an unknown id weighs 1. With the built-in rows the lightest
// weight is a spy's floor of 1, so 10 takabara show as 157.5.
double GameData::troop_display_power(const TroopCounts &troops) const {
    double total = 0.0;
    for (const auto &[id, count] : troops)
        total += static_cast<double>(std::max<qint64>(count, 0)) * unit_display_power_weight(id);
    return total / weakest_display_weight_;
}
