#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// A village of the first offline world, before the map hands over its own;
// positions are in the 0..999 frame centred on 500.
struct SeedMapVillage {
    QString id;
    QString name;
    int x = 500;
    int y = 500;
    bool is_player = false;
    qint64 power = 0;
    qint64 xp_total = 0;
    int town_hall_level = 1;
    qint64 troops_killed = 0;
    qint64 troops_lost = 0;
    qint64 victories = 0;
    QString alliance_name;
    std::optional<QString> allianceId; // always none
};

struct SeedMap {
    std::vector<SeedMapVillage> villages;
};
