#pragma once

#include "rules/OrderedMap.h"

#include <QString>

// Stat id (a key of the commander's `base_stats`) to what the item adds;
// negative values lower the stat. Only non-zero values are present.
using CommanderItemStats = OrderedMap<QString, int>;

// One piece of the commander's equipment: a slot at a rarity tier.
struct CommanderItem {
    QString name;        // the slot's item name and the tier name
    QString description; // the slot's sentence with the tier name
    QString slot;        // key of the commander's `equipped` record
    int gold_cost = 0;
    QString rarity; // the tier key; the commander tab colours the card by it
    CommanderItemStats stats;
    QString image;   // card picture
    QString overlay; // layered on the commander's portrait while worn
};

// Item id ("<slot>_<tier key>") to item, slot by slot, tiers rising.
using CommanderItemTable = OrderedMap<QString, CommanderItem>;
