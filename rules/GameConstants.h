#pragma once

#include <QString>

#include <array>

// Figures the game declares for everyone: levels, stars and XP prices.
namespace GameConstants {

inline constexpr int MAP_SIZE = 1000; // stored positions are the cell + MAP_SIZE / 2
inline constexpr int MAX_BUILDING_LEVEL = 20;
inline constexpr int COMMANDER_MAX_LEVEL = 20;
inline constexpr int UNIT_MAX_STAR = 3;

// XP prices of research tiers 1 to 5.
inline constexpr std::array<qint64, 5> RESEARCH_XP_COSTS = {3000, 8000, 18000, 38000, 75000};

// XP for beating a rebel, by its level (index 0 is never read).
inline constexpr std::array<qint64, 21> REBEL_XP_BY_LEVEL = {
    0, 50, 60, 80, 100, 120, 150, 180, 230, 280, 350, 430, 530, 660, 820, 1020, 1260, 1560, 1940, 2400, 2980};

// XP price of the first, second and third star, by tier 1 to 6.
inline constexpr std::array<std::array<qint64, 3>, 6> STAR_COSTS = {{
    {3000, 8000, 16000},
    {4000, 10000, 20000},
    {6000, 15000, 30000},
    {8000, 20000, 40000},
    {12000, 30000, 60000},
    {15000, 40000, 80000},
}};

// XP per trained unit; a unit missing here gives 1.
qint64 unit_training_xp(const QString &unit_id);
// Star price tier 1 to 6; a unit missing here takes tier 1.
int unit_star_tier(const QString &unit_id);

} // namespace GameConstants
