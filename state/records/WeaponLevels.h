#pragma once

#include "rules/TroopCounts.h"

// Unit id to the armory's weapon level of that kind; a missing id is level 0.
// The same map as troop counts, so the two pass for one another.
using WeaponLevels = TroopCounts;
