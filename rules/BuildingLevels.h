#pragma once

#include "rules/OrderedMap.h"

#include <QString>

// Building id to its level, a whole number (0 = not built), in the village's
// own order. Callers cut levels that arrive as real numbers before filling it.
using BuildingLevels = OrderedMap<QString, int>;
