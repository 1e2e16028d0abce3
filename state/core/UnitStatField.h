#pragma once

#include "rules/UnitDefinition.h"

#include <QString>

#include <optional>

// A numeric figure of a unit row by its table key ("attack", "speed",
// "spy_power", ...); a key the row has no number for gives nothing.
std::optional<double> unit_stat_field(const UnitDefinition &unit, const QString &key);
