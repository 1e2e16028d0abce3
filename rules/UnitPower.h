#pragma once

#include "rules/UnitDefinition.h"

#include <QString>

// The rating formulas over one unit row, apart from the table, so that code
// holding changed figures (weapon upgrades, the battle simulator's copy) rates
// them the same way the table does.

// The id's special multiplier: a few elite kinds are worth a little more than
// their figures say; every other id gets 1.
double unit_special_multiplier(const QString &unit_id);

// The figures the rating reads. Reals, so that weapon-raised figures rate
// exactly; a table row converts to them whole.
struct UnitRatingFigures {
    double attack = 0.0;
    double def_inf = 0.0;
    double def_arch = 0.0;
    double def_cav = 0.0;
    double fear = 0.0;
    double speed = 0.0;
};

// The raw rating of those figures, counted as the unit `unit_id`.
double unit_raw_power_of_figures(const QString &unit_id, const UnitRatingFigures &figures);

// The raw rating of `row`, counted as the unit `unit_id` (for the multiplier).
// It reads the row's `fear`, which every row of the table carries (equal to
// its unupgraded `shock`), so raising `shock` on a copy leaves it unchanged.
double unit_raw_power_of_row(const QString &unit_id, const UnitDefinition &row);

// The mean of attack and the three defences, at least 1.
double unit_display_power_weight_of_row(const UnitDefinition &row);
