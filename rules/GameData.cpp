#include "rules/GameData.h"

#include "rules/GameDataTables.h"

GameData::GameData(QObject *parent) : QObject(parent), units_(build_unit_table()) {
    setObjectName(QStringLiteral("GameData"));
    complete_unit_rows();
}
