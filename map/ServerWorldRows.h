#pragma once

#include "state/records/WorldVillage.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

// A server village row as the map reads it; other keys are ignored.
struct WorldVillageRow {
    QString id; // the row's id as text
    std::optional<QString> name;
    qint64 x = 0;
    qint64 y = 0;
    qint64 power = 0;
    qint64 xp_total = 0;
    qint64 town_hall_level = 1;
    qint64 troops_killed = 0;
    qint64 attack_kills = 0;
    qint64 defense_kills = 0;
    qint64 troops_lost = 0;
    qint64 victories = 0;
    QString alliance_id;
    QString alliance_name = QStringLiteral("بدون اتحاد");

    // Missing or wrongly typed keys take the defaults above.
    static WorldVillageRow from_json(const nlohmann::ordered_json &row);
};

// A server rebel row as the map reads it.
struct WorldRebelRow {
    QString id;
    qint64 x = 0;
    qint64 y = 0;
    qint64 level = 1;
    qint64 power = 0;

    static WorldRebelRow from_json(const nlohmann::ordered_json &row);
};

// Merges the server's world rows into the map's list of sites. A list equal
// to the last one applied changes nothing, so a refresh that brings the same
// rows costs no rebuild and no redraw.
class ServerWorldRows {
  public:
    struct VillagesApplied {
        bool changed = false;        // the list was rebuilt: rebuild the index and redraw
        bool centre_on_home = false; // the first server list: centre the camera on the own site once
    };

    quint32 online_village_signature = 0;
    quint32 online_rebel_signature = 0;
    bool online_home_initialized = false;

    // The own site and the rebels stay; every other village becomes one of
    // the rows'. The row of the own village id updates the own site in place.
    // Rows that are not a list change nothing.
    VillagesApplied apply_online_villages(WorldVillageList &villages, const nlohmann::ordered_json &rows,
                                          const QString &own_village_id);
    // The rebels become the rows' (without garrisons), an empty list
    // included. Rows that are not a list change nothing. True when the list
    // changed.
    bool apply_online_rebels(WorldVillageList &villages, const nlohmann::ordered_json &rows);

    // A fixed hash of a row list's content, the same on every run.
    static quint32 rows_signature(const nlohmann::ordered_json &rows);
};
