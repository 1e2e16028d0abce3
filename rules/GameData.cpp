/*
 * Fills the rules tables once at construction and answers lookups by id, with a fallback for
 * unknown ids instead of an error.
 */
#include "rules/GameData.h"

#include "rules/GameDataTables.h"

// The members are initialised in the order the class declares them; complete_unit_rows runs in the
// body because it needs units_ filled.
GameData::GameData(QObject *parent)
    : QObject(parent), units_(build_unit_table()), buildings_(build_building_table()),
      res_info_(build_resource_info()), research_tree_(build_research_tree()),
      commander_items_(_build_commander_items()) {
    setObjectName(QStringLiteral("GameData"));
    complete_unit_rows();
}

// The pointer leads into this object's own table, so it must not outlive the GameData.
const BuildingDefinition *GameData::find_building(const QString &building_id) const {
    const auto it = buildings_.find(building_id);
    return it == buildings_.end() ? nullptr : &it->second;
}

QString GameData::resource_name(const QString &resource_id) const {
    const auto it = res_info_.find(resource_id);
    return it == res_info_.end() ? resource_id : it->second.name;
}

const QList<ResearchNode> *GameData::research_category(const QString &category_id) const {
    const auto it = research_tree_.find(category_id);
    return it == research_tree_.end() ? nullptr : &it->second;
}

const ResearchNode *GameData::find_research(const QString &research_id) const {
    for (const auto &[category, nodes] : research_tree_)
        for (const ResearchNode &node : nodes)
            if (node.id == research_id)
                return &node;
    return nullptr;
}

// Returns a reference, so the fallback is a member rather than a temporary that would dangle.
const CommanderItem &GameData::commander_item(const QString &item_id) const {
    const auto it = commander_items_.find(item_id);
    return it == commander_items_.end() ? empty_item_ : it->second;
}
