#pragma once

#include "rules/OrderedMap.h"
#include "rules/ResourceAmounts.h"
#include "rules/TroopCounts.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

// Codecs of the small shared records: resource amounts, troop counts, the
// per-resource server figures, per-unit levels and cell positions. Readers
// never fail: a wrong type reads as the record's default.

// `wood`, `clay`, `iron`, `food` as reals; an absent or non-numeric one is 0.
void to_json(nlohmann::ordered_json &json, const ResourceAmounts &amounts);
void from_json(const nlohmann::ordered_json &json, ResourceAmounts &amounts);

namespace CoreCodecs {

using Json = nlohmann::ordered_json;

// Unit id to a whole count (reals cut toward zero), negatives raised to 0;
// entries that are not numbers are left out. Not a record: no troops.
TroopCounts troop_counts_from_json(const Json &json);
Json troop_counts_to_json(const TroopCounts &troops);

// Resource id to a real figure (the server's hourly production or caps);
// entries that are not finite numbers are left out.
OrderedMap<QString, double> figures_from_json(const Json &json);
Json figures_to_json(const OrderedMap<QString, double> &figures);

// Id to a whole number (weapon levels, and stars with `int_levels_*`).
TroopCounts levels_from_json(const Json &json);
Json levels_to_json(const TroopCounts &levels);
OrderedMap<QString, int> int_levels_from_json(const Json &json);
Json int_levels_to_json(const OrderedMap<QString, int> &levels);

// A cell {x, y}; a missing or non-numeric coordinate is 0, and each is held
// within +-1e9 so that position arithmetic stays inside an int.
QPoint cell_from_json(const Json &json);
Json cell_to_json(const QPoint &cell);

} // namespace CoreCodecs
