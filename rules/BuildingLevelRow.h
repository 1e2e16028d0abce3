#pragma once

#include <QString>

// What raising a building from level L-1 to level L costs, takes and gives.
// Costs are whole resource amounts, `time` is seconds at normal game speed and
// `xp` the reward of the finished level, both before research bonuses.
// `prerequisite` is the Persian sentence shown to the player and read by the
// prerequisite check; it is written with plain spaces and no half spaces.
struct BuildingLevelRow {
    int wood = 0;
    int clay = 0;
    int iron = 0;
    int food = 0;
    int time = 0;
    int xp = 0;
    QString prerequisite;

    friend bool operator==(const BuildingLevelRow &, const BuildingLevelRow &) = default;
};
