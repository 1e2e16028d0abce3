#pragma once

#include "rules/GameData.h"
#include "rules/UnitDefinition.h"

// The game's own unit table, as the engines fight with it.
inline const UnitTable &test_units() {
    static const GameData data;
    return data.UNITS();
}
