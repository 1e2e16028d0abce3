#pragma once

#include "rules/TroopCounts.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

// One site of the 2D world map: the own village, another player's village or
// a rebel stronghold. The map builds these and shares them with everything
// that draws, picks or targets a site; the game manager reads them when the
// map hands them over.
struct WorldVillage {
    QString id;   // "player" for the own village, "rebel_<n>" for a generated rebel
    QString name; // empty counts as no name at all
    QPoint pos;   // the cell, -100 to 100 on both axes
    bool is_player = false;
    std::optional<bool> is_rebel;            // absent on the generated own village
    std::optional<int> rebel_level;          // rebels only, 1 to 20
    std::optional<TroopCounts> rebel_troops; // generated rebels only: what an offline attack fights
    qint64 power = 0;
    qint64 xp_total = 0;
    int town_hall_level = 1;
    qint64 troops_killed = 0;
    qint64 attack_kills = 0;
    qint64 defense_kills = 0;
    qint64 troops_lost = 0;
    qint64 victories = 0;
    std::optional<QString> alliance_id;   // server villages and the own village after a server row
    std::optional<QString> alliance_name; // those, and "شورشیان" on rebels

    bool rebel() const { return is_rebel.value_or(false); }
};

// The map's ordered list of sites; the entries are shared, never copied.
using WorldVillageList = std::vector<std::shared_ptr<WorldVillage>>;
