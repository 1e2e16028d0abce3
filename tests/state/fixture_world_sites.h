#pragma once

#include "state/records/WorldVillage.h"

#include <QString>

#include <memory>

// World-map sites as the map hands them over, made by hand.
inline std::shared_ptr<WorldVillage> own_site() {
    auto site = std::make_shared<WorldVillage>();
    site->id = QStringLiteral("player");
    site->name = QStringLiteral("دهکده من");
    site->is_player = true;
    return site;
}

// A rebel "rebel_<number>" of the given level whose garrison is that many
// cataphracts (100 power each), while the map claims another power.
inline std::shared_ptr<WorldVillage> rebel_site(int number, int level = 5, qint64 cataphracts = 1) {
    auto site = std::make_shared<WorldVillage>();
    site->id = QStringLiteral("rebel_%1").arg(number);
    site->name = QStringLiteral("شورشی سطح %1").arg(level);
    site->pos = QPoint(number % 50, number / 50);
    site->is_rebel = true;
    site->rebel_level = level;
    site->rebel_troops = TroopCounts{{QStringLiteral("cataphract"), cataphracts}};
    site->power = 7;
    site->town_hall_level = level;
    site->alliance_name = QStringLiteral("شورشیان");
    return site;
}

inline WorldVillageList world_of_rebels(int count) {
    WorldVillageList world{own_site()};
    for (int n = 1; n <= count; ++n)
        world.push_back(rebel_site(n));
    return world;
}
