#pragma once

#include "rules/OrderedMap.h"

#include <QString>
#include <QtGlobal>

// Unit id to the armory's weapon level of that kind; a missing id is level 0.
using WeaponLevels = OrderedMap<QString, qint64>;
