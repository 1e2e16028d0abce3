#pragma once

#include "rules/OrderedMap.h"

#include <QString>

#include <optional>

// One building of the village. It carries no per-level figures: costs, times,
// storage and production come from the building tuning tables.
struct BuildingDefinition {
    QString name;     // Persian display name
    QString category; // "development", "defense", "military" or "resource"
    QString desc;     // one or two sentences for the player
    // Only the 16 resource fields have these two; production counts a
    // building only when it has both.
    std::optional<QString> produces; // resource id
    std::optional<int> base_prod;
};

// Building id to definition, in table order. The ids are those of the
// village's `buildings` record, in the mixed styles the server uses.
using BuildingTable = OrderedMap<QString, BuildingDefinition>;

// Display data of one resource.
struct ResourceInfo {
    QString name;
};

// Resource id to its display data: wood, clay, iron, food.
using ResourceInfoTable = OrderedMap<QString, ResourceInfo>;
