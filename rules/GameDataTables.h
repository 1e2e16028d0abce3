#pragma once

#include "rules/UnitDefinition.h"

// Builders of GameData's static tables, each in its own file. GameData calls
// them once from its constructor; they hold the game's fixed figures.

// The 22 troop kinds in table order; `fear` and `power` are left for
// GameData to derive.
UnitTable build_unit_table();
