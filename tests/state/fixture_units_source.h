#pragma once

#include "fixture_units.h"

// The unit table every engine test fights with.
inline const UnitTable &test_units() {
    static const UnitTable units = fixture_unit_table();
    return units;
}
