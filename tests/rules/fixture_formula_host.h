#pragma once

#include "rules/BuildingLevels.h"
#include "rules/FormulaHost.h"
#include "rules/TroopCounts.h"

#include <QString>
#include <QStringList>

#include <vector>

// A stand-in for the game manager: the formulas see only what a test puts here.
struct FakeFormulaHost : FormulaHost {
    bool state_exists = true;
    BuildingLevels buildings;
    QStringList completed_researches;
    // Every troop group the village feeds, as the manager would gather them.
    std::vector<TroopCounts> fed_troop_groups;
    qint64 now_msec = 0;
    bool ignore_building_prerequisites = false;

    bool has_state() const override { return state_exists; }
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

    void set_level(const QString &building_id, int level) { buildings[building_id] = level; }
};

// The buildings of a new game, in their order: the 16 fields and the town
// hall at level 1, everything else unbuilt.
inline BuildingLevels new_game_buildings() {
    BuildingLevels levels;
    for (const char *field : {"lumber_mill", "clay_pit", "iron_mine", "farm"}) {
        const QString base = QString::fromLatin1(field);
        levels.insert({base, 1});
        for (const char *plot : {"2", "3", "4"})
            levels.insert({base + QLatin1StringView(plot), 1});
    }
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
