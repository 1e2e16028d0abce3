#pragma once

#include "rules/UnitDefinition.h"

// A unit's figures with the village's weapon level applied. The six figures
// a weapon raises become reals; `base` is the untouched table row (speed,
// costs, upkeep, `fear` and the rest), default for an id outside the table.
struct UnitEffectiveData {
    UnitDefinition base;
    int weapon_level = 0;
    double attack = 0.0;
    double def_inf = 0.0;
    double def_arch = 0.0;
    double def_cav = 0.0;
    double shock = 0.0;
    double loot = 0.0;
};
