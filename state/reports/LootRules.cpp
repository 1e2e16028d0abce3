/*
 * Divides a limited haul among the four resources in rounds, moving whole units from the stock to
 * the loot until the capacity is spent or no resource stands above the protected amount.
 */
#include "state/reports/LootRules.h"

#include "state/core/SaturatingMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

ResourceAmounts LootRules::_take_resources_for_loot(ResourceAmounts &stock, qint64 capacity,
                                                    qint64 protected_per_resource) {
    ResourceAmounts loot;
    const std::array<double *, 4> stocks = {&stock.wood, &stock.clay, &stock.iron, &stock.food};
    const std::array<double *, 4> taken = {&loot.wood, &loot.clay, &loot.iron, &loot.food};
    // A protection below zero would let the loot dig under an empty store.
    const qint64 kept = std::max<qint64>(protected_per_resource, 0);
    qint64 remaining = std::max<qint64>(capacity, 0);

    // With stocks of 10, 100, 100 and 0 and a capacity of 100, the first share is 34 and takes 10,
    // 34 and 34. The 22 left over make a second round with a share of 11, so the loot ends at 10,
    // 45, 45 and 0.
    while (remaining > 0) {
        std::array<std::size_t, 4> available{};
        qint64 available_count = 0;
        for (std::size_t i = 0; i < stocks.size(); ++i)
            if (saturating_whole(*stocks[i]) > kept)
                available[static_cast<std::size_t>(available_count++)] = i;
        if (available_count == 0)
            break;

        // ceil(remaining / available), at least 1.
        const qint64 share =
            std::max<qint64>(remaining / available_count + (remaining % available_count != 0 ? 1 : 0), 1);
        qint64 round_taken = 0;
        for (qint64 k = 0; k < available_count && remaining > 0; ++k) {
            const std::size_t i = available[static_cast<std::size_t>(k)];
            const qint64 spare = std::max<qint64>(saturating_whole(*stocks[i]) - kept, 0);
            // The share is rounded up, so the shares together can exceed the capacity; the bound
            // on what remains stops that. A capacity of 5 over four full stocks has a share of 2
            // and gives 2, 2, 1 and 0.
            const qint64 take = std::min(spare, std::min(share, remaining));
            *stocks[i] -= static_cast<double>(take);
            *taken[i] += static_cast<double>(take);
            remaining -= take;
            round_taken += take;
        }
        // A round that moves nothing would repeat unchanged for ever.
        if (round_taken == 0)
            break;
    }
    return loot;
}
