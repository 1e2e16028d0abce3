#pragma once

#include "rules/BuildingTuning.h"

// Generates the whole level table from the growth constants. BuildingTuning
// keeps one copy for the run; this is exposed so the start-up cost can be
// measured on its own.
BuildingTuning::LevelTable build_level_table();
