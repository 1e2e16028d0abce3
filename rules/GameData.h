#pragma once

#include "rules/BuildingDefinition.h"
#include "rules/CommanderItem.h"
#include "rules/ResearchNode.h"
#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <span>

// A family of the item store with the tiers its built-in catalog sells,
// numbered from 1.
struct StoreFamilyTiers {
    const char *family;
    int tiers;
};

// The game's static rules tables. The application creates one at start-up
// (tests make their own); the constructor fills every table and nothing
// changes them afterwards. Code that needs altered unit figures (the battle
// simulator) copies UNITS() and works on the copy.
class GameData : public QObject {
    Q_OBJECT

  public:
    explicit GameData(QObject *parent = nullptr);

    // The 22 troop kinds in table order, every row completed with `fear`
    // and `power`.
    const UnitTable &UNITS() const { return units_; }
    // The row of a unit, or nullptr for an id outside the table.
    const UnitDefinition *find_unit(const QString &unit_id) const;
    bool has_unit(const QString &unit_id) const { return find_unit(unit_id) != nullptr; }

    // Ratings. An unknown id rates 0 on the power scales and weighs 1 on the
    // display scale.
    double unit_raw_power(const QString &unit_id) const;
    double weakest_unit_raw_power() const { return weakest_raw_power_; }
    double strongest_unit_raw_power() const { return strongest_raw_power_; }
    double unit_power(const QString &unit_id) const;
    double unit_power_out_of_100(const QString &unit_id) const;
    double unit_display_power_weight(const QString &unit_id) const;
    double weakest_unit_display_power_weight() const { return weakest_display_weight_; }
    double troop_display_power(const TroopCounts &troops) const;

    // The village's 37 buildings in table order.
    const BuildingTable &BUILDINGS() const { return buildings_; }
    // The row of a building, or nullptr for an id outside the table.
    const BuildingDefinition *find_building(const QString &building_id) const;
    bool has_building(const QString &building_id) const { return find_building(building_id) != nullptr; }

    // wood, clay, iron, food with their display names.
    const ResourceInfoTable &RES_INFO() const { return res_info_; }
    // The display name of a resource; an id without an entry shows as itself.
    QString resource_name(const QString &resource_id) const;

    // The 40 researches: four categories of ten, in layout order.
    const ResearchTree &RESEARCH_TREE() const { return research_tree_; }
    // The nodes of one category, or nullptr for an unknown category.
    const QList<ResearchNode> *research_category(const QString &category_id) const;
    // The node with this id, searching the categories and their nodes in
    // table order; nullptr when no node has it.
    const ResearchNode *find_research(const QString &research_id) const;

    // The 63 commander items: seven slots in nine tiers.
    const CommanderItemTable &COMMANDER_ITEMS() const { return commander_items_; }
    // The item with this id; an unknown id gets an empty item (no name, no
    // stats, no pictures), which adds nothing to the commander.
    const CommanderItem &commander_item(const QString &item_id) const;
    bool has_commander_item(const QString &item_id) const { return commander_items_.contains(item_id); }
    // The whole catalogue, built afresh from the tier and slot tables.
    static CommanderItemTable _build_commander_items();

    // Package-relative picture paths. They only build text: they never look
    // for the file and never fail.
    static QString unit_icon_path(const QString &unit_id);
    // The empty text for a family without pictures.
    static QString item_icon_path(const QString &family, int tier);
    static QString resource_pack_icon_path(const QString &resource_id, int tier);
    static QString gold_pack_icon_path(qint64 gold_amount);

    // What the stores sell, in display order: the item families with their
    // tiers, the resource packages' tiers (1 to the count, for each resource
    // of RES_INFO) and the gold store's fixed packs. Every one has a card.
    static std::span<const StoreFamilyTiers> STORE_ITEM_FAMILIES();
    static int resource_package_tier_count();
    static std::span<const qint64> GOLD_PACK_AMOUNTS();

  private:
    void complete_unit_rows();

    UnitTable units_;
    BuildingTable buildings_;
    ResourceInfoTable res_info_;
    ResearchTree research_tree_;
    CommanderItemTable commander_items_;
    CommanderItem empty_item_;
    // The table never changes after construction, so the walks over it are
    // done once here rather than on every rating.
    double weakest_raw_power_ = 1.0;
    double strongest_raw_power_ = 0.0;
    double weakest_display_weight_ = 1.0;
};
