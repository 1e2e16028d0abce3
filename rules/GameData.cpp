#include "rules/GameData.h"

#include "rules/GameDataTables.h"

GameData::GameData(QObject *parent)
    : QObject(parent), units_(build_unit_table()), buildings_(build_building_table()),
      res_info_(build_resource_info()) {
    setObjectName(QStringLiteral("GameData"));
    complete_unit_rows();
}

const BuildingDefinition *GameData::find_building(const QString &building_id) const {
    const auto it = buildings_.find(building_id);
    return it == buildings_.end() ? nullptr : &it->second;
}

QString GameData::resource_name(const QString &resource_id) const {
    const auto it = res_info_.find(resource_id);
    return it == res_info_.end() ? resource_id : it->second.name;
}
