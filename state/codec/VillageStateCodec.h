#pragma once

#include "state/records/VillageState.h"

#include <nlohmann/json.hpp>

// The whole village as one record, every key under its own name. Reading
// starts from a new game's village: an absent or wrongly typed key keeps
// that value, and the "later" keys stay absent unless the record has them.
void to_json(nlohmann::ordered_json &json, const VillageState &village);
void from_json(const nlohmann::ordered_json &json, VillageState &village);
