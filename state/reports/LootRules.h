#pragma once

#include "rules/ResourceAmounts.h"

#include <QtGlobal>

// What a won battle carries home from the beaten side's stock.
class LootRules {
  public:
    // Takes up to `capacity` from the stock, in place, spreading it evenly
    // over the resources that have more than the protected amount (whole
    // numbers: a stock of 10.7 counts as 10); a resource that runs dry leaves
    // its share to the others, and an odd remainder goes to the resources
    // first in the order wood, clay, iron, food. Returns what was taken,
    // whole numbers in all four resources. A capacity of 0 or less takes
    // nothing, and no stock is taken below the protected amount.
    static ResourceAmounts _take_resources_for_loot(ResourceAmounts &stock, qint64 capacity,
                                                    qint64 protected_per_resource = 0);
};
