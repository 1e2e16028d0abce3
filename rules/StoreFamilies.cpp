/*
 * Supplies the store's fixed lists: item families with their tier counts, the tier count of
 * resource packages, and the gold pack amounts.
 */
#include "rules/GameData.h"

#include <array>

namespace {

constexpr std::array<StoreFamilyTiers, 9> FAMILIES = {{
    {"build_speed", 5},
    {"training_speed", 5},
    {"research_speed", 5},
    {"production_speed", 5},
    {"healing_speed", 5},
    {"march_speed", 5},
    {"shield", 5},
    {"relocation", 3},
    {"extra_worker", 1},
}};

constexpr std::array<qint64, 7> GOLD_PACKS = {100, 250, 550, 1200, 2600, 5500, 15000};

} // namespace

std::span<const StoreFamilyTiers> GameData::STORE_ITEM_FAMILIES() {
    // The span refers to a constant with static lifetime, so callers may keep it.
    return FAMILIES;
}

int GameData::resource_package_tier_count() {
    return 5;
}

std::span<const qint64> GameData::GOLD_PACK_AMOUNTS() {
    return GOLD_PACKS;
}
