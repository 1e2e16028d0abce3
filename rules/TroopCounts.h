#pragma once

#include "rules/OrderedMap.h"

#include <QString>
#include <QtGlobal>

// Unit id to a whole count, in the order units were added; never below 0.
using TroopCounts = OrderedMap<QString, qint64>;
