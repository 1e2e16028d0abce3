#pragma once

#include "rules/OrderedMap.h"

#include <QString>
#include <nlohmann/json.hpp>

// One building of the village. Only `level` is read; an entry that came from
// the server keeps the keys we do not know so they travel back unchanged.
struct BuildingEntry {
    int level = 0; // 0 = not built
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};

// Building id to its entry, in the village's own order.
using BuildingMap = OrderedMap<QString, BuildingEntry>;
