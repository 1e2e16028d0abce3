#pragma once

#include "rules/ActionResult.h"
#include "rules/BuildingLevels.h"
#include "rules/PrerequisiteParse.h"
#include "rules/PrerequisiteStatus.h"
#include "rules/ResearchNode.h"
#include "rules/ResearchQueueEntry.h"
#include "rules/ResourceAmounts.h"
#include "rules/TrainingQueueEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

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
    // The highest level a building can reach: 10 for the Court of Shadows,
    // 21 for a resource field once E8 is researched, else 20.
    int building_max_level(const QString &building_id) const;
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

    // Research queues. The node with this id; an empty node (no id) when none.
    ResearchNode get_research(const QString &research_id) const;
    // The running researches: the primary slot first, then the further slots
    // in their order, each copy tagged with its `queue_slot`.
    std::vector<ResearchQueueEntry> active_research_queues() const;
    int research_queue_capacity() const; // 2 with P10, else 1
    ResearchStatus research_status(const QString &research_id) const;
    // Spends the XP price through the ledger and fills a slot.
    ActionResult start_research(const QString &research_id);
    // Completes every research whose time has come, primary slot first, then
    // moves a further slot up into a free primary one.
    std::vector<CompletedResearch> process_research_queues();
    // The first research process_research_queues completes, if any.
    std::optional<CompletedResearch> process_research_queue();
    // Frees the slot and gives back 80% of the XP paid (outside the ledger);
    // `refund` holds the XP returned.
    ActionResult cancel_research(const QString &queue_slot = QStringLiteral("primary"));
    // The category holding the node; empty when none does.
    QString _research_category_for(const QString &research_id) const;

    // Training. Milliseconds for one unit of `unit_id` in `building_id`, at
    // least 500; an unknown unit takes 1000.
    qint64 calculate_unit_training_time_msec(const QString &building_id, const QString &unit_id) const;
    // Captives the temple holds at `temple_level`; -1 means the present level.
    qint64 temple_prison_capacity(int temple_level = -1) const;
    // A building's queue: the live, stored queue itself, or a fresh empty one
    // (not stored) when the building has none. For CampGround a combined
    // view of every queue, made of copies that carry `building_id` and
    // `orig_idx`; changing the view changes no queue.
    std::shared_ptr<TrainingQueue> get_building_training_queue(const QString &building_id);
    // Pays for the units and queues them in the unit's own building; false,
    // changing nothing, when refused.
    bool start_unit_training(const QString &building_id, const QString &unit_id, qint64 quantity = 1);
    // Takes units out of an entry and refunds their full cost, up to the
    // displayed storage cap.
    bool cancel_training_entry(const QString &building_id, qsizetype queue_idx, qint64 quantity = 1);
    // Moves an entry; a new head restarts the unit in progress.
    bool reorder_training_queue(const QString &building_id, qsizetype from_idx, qsizetype to_idx);
    // Finishes every unit whose time has passed, each unit starting where the
    // previous one ended; one record per unit.
    std::vector<TrainedUnit> process_training_queues();

  private:
    int building_level(const QString &building_id) const;
    // A building's level in `buildings`, or the player's own when it is empty.
    int level_in(const QString &building_id, const BuildingLevels &buildings) const;
    int highest_level_of(const PrerequisiteDisplayName &group, const BuildingLevels &buildings) const;
    PrerequisiteStatus evaluate_prerequisite(const QString &sentence, const BuildingLevels &buildings) const;
    const ParsedPrerequisite &parsed_prerequisite(const QString &sentence) const;
    std::shared_ptr<TrainingQueue> training_camp_view(const TrainingQueues &queues) const;

    FormulaHost &gm;
    const GameData &game_data;
    // Sentence to its parsed form; never emptied (the level table holds a
    // few hundred distinct sentences).
    mutable QHash<QString, ParsedPrerequisite> _prerequisite_parse_cache;
};
