#pragma once

#include "rules/BuildingLevels.h"
#include "rules/PrerequisiteParse.h"
#include "rules/PrerequisiteStatus.h"
#include "rules/ResourceAmounts.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class FormulaHost;
class GameData;

// Which resource a booster building raises, and by how many percent per level.
struct ProductionBoosterInfo {
    QString resource;
    double percent = 0.0;

    friend bool operator==(const ProductionBoosterInfo &, const ProductionBoosterInfo &) = default;
};

// The economy's rules: costs, times, rewards, caps, prerequisites, production
// and upkeep. The game manager owns one and offers every operation under the
// same name; the rules reach the running game only through the host.
//
// Not thread-safe: the prerequisite check fills a cache on first use of each
// sentence. The game calls it from the main thread only.
class GameFormulas {
  public:
    GameFormulas(FormulaHost &gm, const GameData &data);

    GameFormulas(const GameFormulas &) = delete;
    GameFormulas &operator=(const GameFormulas &) = delete;

    // True when a game exists and the research is among the completed ones.
    bool has_research(const QString &research_id) const;

    // Raising a building from `level` (its present level) to `level + 1`.
    // Ids and levels the table does not hold cost nothing and take 1 s.
    ResourceAmounts build_cost(const QString &building_id, int level) const;
    int build_time(const QString &building_id, int level) const; // seconds, at least 1
    // The XP granted when the building reaches `target_level` (the level
    // reached, not the present one).
    int building_xp_reward(const QString &building_id, int target_level) const;

    // Storage caps: wood, clay and iron each from the Warehouse, food from the
    // FoodWarehouse; 1000 without the building.
    int storage_cap() const;
    int food_storage_cap() const;
    int resource_storage_cap(const QString &resource_id) const;

    // What the hideout shelters of each resource.
    int hideout_resource_protection() const;
    // 1.0 plus the wall's bonus and its researches.
    double wall_defense_multiplier() const;

    // Army camp limits.
    bool can_dispatch_army() const;
    static int camp_army_capacity_for_level(int level);
    int camp_army_capacity() const;
    // The capacity in thousands with one decimal, "3.9k".
    static QString format_camp_army_capacity_for_level(int level);
    QString format_camp_army_capacity() const;
    int camp_allied_army_capacity() const;

    // Prerequisites. The sentence of a level, trimmed; empty without a row.
    QString building_prerequisite_text(const QString &building_id, int target_level) const;
    // Against the player's own buildings; the prerequisite test switch lets
    // every status through.
    PrerequisiteStatus building_prerequisite_status(const QString &building_id, int target_level) const;
    // Against the given buildings; an empty record means the player's own.
    PrerequisiteStatus building_prerequisite_status_for(const BuildingLevels &buildings,
                                                        const QString &building_id, int target_level) const;
    // The best level among `ids`; an empty record means the player's own
    // buildings, a missing id counts as 0.
    int _highest_building_level(const QStringList &ids, const BuildingLevels &buildings = {}) const;

    // Production. One building's hourly output; a level below 0 means its
    // present level. Only the resource fields produce.
    double building_production_per_hour(const QString &building_id, int level = -1) const;
    // The village's hourly total of one resource, boosters and research applied.
    double resource_production_per_hour(const QString &resource_id) const;
    double resource_booster_multiplier(const QString &resource_id) const;
    // The four booster buildings; nothing for any other building.
    static std::optional<ProductionBoosterInfo> production_booster_info(const QString &building_id);
    ResourceAmounts all_resource_production_per_hour() const;
    // What the player's troops eat per hour, wherever they are.
    double food_consumption_per_hour() const;

    // Short amounts in Latin digits: "1.5k", "2.1M", "999"; the compact form
    // rounds to whole thousands or millions, "2k".
    static QString format_resource_amount(double value);
    static QString format_resource_amount_compact(double value);

  private:
    int building_level(const QString &building_id) const;
    // A building's level in `buildings`, or the player's own when it is empty.
    int level_in(const QString &building_id, const BuildingLevels &buildings) const;
    int highest_level_of(const PrerequisiteDisplayName &group, const BuildingLevels &buildings) const;
    PrerequisiteStatus evaluate_prerequisite(const QString &sentence, const BuildingLevels &buildings) const;
    const ParsedPrerequisite &parsed_prerequisite(const QString &sentence) const;

    FormulaHost &gm;
    const GameData &game_data;
    // Sentence to its parsed form; never emptied (the level table holds a
    // few hundred distinct sentences).
    mutable QHash<QString, ParsedPrerequisite> _prerequisite_parse_cache;
};
