/*
 * Gives formula and queue tests an in-memory host whose answers are plain fields that a test sets
 * before the call. Reads go straight to those fields, while the two ledger methods change
 * xp_current and record each accepted change, so a test can check both the balance and its
 * history. The queue rules get their working records through village_queue_records(). The two
 * functions at the end build starting buildings and troops, which a test has to assign to a host
 * itself, as a new host has none.
 */
#pragma once

#include "rules/BuildingLevels.h"
#include "rules/FormulaHost.h"
#include "rules/ResearchNode.h"
#include "rules/TroopCounts.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

// One XP change the fake ledger saw.
struct FakeXpEntry {
    qint64 amount = 0; // negative for a spend
    QString source_type;
    QString source_id;
    XpMetadata metadata;
};

// A stand-in for the game manager: the formulas see only what a test puts here.
struct FakeFormulaHost : FormulaHost {
    // When false, has_state() says so and village_queue_records() returns nothing. The other reads
    // still answer from their fields.
    bool state_exists = true;
    BuildingLevels buildings;
    QStringList completed_researches;
    // Every troop group the village feeds, as the manager would gather them.
    std::vector<TroopCounts> fed_troop_groups;
    // Game time stands still until a test changes this.
    qint64 now_msec = 0;
    bool ignore_building_prerequisites = false;

    // The village records the queue rules work on.
    ResourceAmounts resources{1500.0, 1500.0, 1500.0, 800.0};
    TroopCounts troops;
    QStringList trained_unit_types;
    qint64 xp_current = 1000;
    ResearchSlot research_queue;
    std::optional<ResearchSlotMap> research_queues;
    TrainingQueues training_queues;
    std::vector<FakeXpEntry> ledger;
    // Prices and caps the manager would answer; unlisted ids use the defaults.
    QHash<QString, qint64> research_prices;
    qint64 default_research_price = 3000;
    qint64 training_xp = 1;
    qint64 storage_cap = 1000;

    bool has_state() const override { return state_exists; }
    // An id that is not listed reads as level 0, the same as a building listed but unbuilt.
    int building_level(const QString &building_id) const override {
        const auto entry = buildings.find(building_id);
        return entry == buildings.end() ? 0 : entry->second;
    }
    void for_each_building(const std::function<void(const QString &, int)> &visit) const override {
        for (const auto &[id, level] : buildings)
            visit(id, level);
    }
    bool research_completed(const QString &research_id) const override {
        return completed_researches.contains(research_id);
    }
    qint64 game_now_msec() override { return now_msec; }
    bool building_prerequisites_ignored() const override { return ignore_building_prerequisites; }
    void for_each_fed_troop_group(const std::function<void(const TroopCounts &)> &visit) const override {
        for (const TroopCounts &troops : fed_troop_groups)
            visit(troops);
    }

    std::optional<VillageQueueRecords> village_queue_records() override {
        if (!state_exists)
            return std::nullopt;
        // The values are matched by position, so their order has to follow the members of
        // VillageQueueRecords.
        return VillageQueueRecords{resources,  troops,         trained_unit_types, completed_researches,
                                   xp_current, research_queue, research_queues,    training_queues};
    }
    void ledger_add_xp(qint64 amount, const QString &source_type, const QString &source_id,
                       const XpMetadata &metadata) override {
        // Zero and negative amounts leave both the balance and the ledger untouched.
        if (amount <= 0)
            return;
        xp_current += amount;
        ledger.push_back({amount, source_type, source_id, metadata});
    }
    // All or nothing: with the default 1000 XP, spending 3000 returns false and records nothing,
    // while spending 400 leaves 600 and records -400.
    bool ledger_spend_xp(qint64 amount, const QString &source_type, const QString &source_id,
                         const XpMetadata &metadata) override {
        if (amount <= 0 || xp_current < amount)
            return false;
        xp_current -= amount;
        ledger.push_back({-amount, source_type, source_id, metadata});
        return true;
    }
    qint64 research_xp_cost(const QString &research_id) const override {
        return research_prices.value(research_id, default_research_price);
    }
    qint64 unit_training_xp_value(const QString &) const override { return training_xp; }
    qint64 resource_storage_cap_display(const QString &) const override { return storage_cap; }
    // Four levels make a tier: 1 to 4 give 1, 5 to 8 give 2, 13 to 16 give 4, and 17 or more stay
    // at 5. Levels below 1 count as 1.
    int research_tier(const ResearchNode &research) const override {
        return research.required_level >= 17 ? 5 : (std::max(research.required_level, 1) - 1) / 4 + 1;
    }

    void set_level(const QString &building_id, int level) { buildings[building_id] = level; }
};

// The buildings of a new game, in their order: the 16 fields and the town
// hall at level 1, everything else unbuilt.
inline BuildingLevels new_game_buildings() {
    BuildingLevels levels;
    for (const char *field : {"lumber_mill", "clay_pit", "iron_mine", "farm"}) {
        const QString base = QString::fromLatin1(field);
        // The first plot has no number, so the ids run farm, farm2, farm3, farm4.
        levels.insert({base, 1});
        for (const char *plot : {"2", "3", "4"})
            levels.insert({base + QLatin1StringView(plot), 1});
    }
    // Unbuilt buildings are listed at 0 and not left out, so for_each_building visits them too.
    // The mixed letter case is part of each id.
    for (const char *id : {"stable",      "barracks",    "archery_range",  "Armory",           "Carpentry",
                           "Smelter",     "Bricklaying", "Mill",           "Warehouse",        "Embassy",
                           "Marketplace", "Hospital",    "Temple",         "FoodWarehouse",    "WatchTower",
                           "Wall",        "CampGround",  "CourtOfShadows", "HouseOfKnowledge", "Hideout"})
        levels.insert({QString::fromLatin1(id), 0});
    levels.insert({QStringLiteral("town_hall"), 1});
    return levels;
}

// The troops a new game starts with.
inline TroopCounts new_game_troops() {
    TroopCounts troops;
    troops.insert({QStringLiteral("takabara"), 15});
    troops.insert({QStringLiteral("spearman"), 10});
    troops.insert({QStringLiteral("short_bow"), 8});
    return troops;
}
