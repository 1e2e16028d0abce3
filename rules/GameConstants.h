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

// The armory: the price and time of one upgrade step, per point of a unit's power.
namespace ArmoryCosts {
inline constexpr double WOOD_PER_STEP = 70.0;
inline constexpr double CLAY_PER_STEP = 50.0;
inline constexpr double IRON_PER_STEP = 110.0;
inline constexpr double FOOD_PER_STEP = 35.0;
inline constexpr double SECONDS_PER_STEP = 45.0;
} // namespace ArmoryCosts

// The market's exchange: merchants' capacity steps, liquidity and rates.
namespace MarketRates {
inline constexpr qint64 CAPACITY_STEP = 500;
inline constexpr double BASE_LIQUIDITY = 10000.0;
inline constexpr double LIQUIDITY_PER_LEVEL = 5000.0;
inline constexpr double PRESSURE_HALF_LIFE_HOURS = 12.0;
inline constexpr double BASE_RATE = 0.9;
inline constexpr double LOWEST_RATE = 0.25;
inline constexpr double HIGHEST_RATE = 0.95;
} // namespace MarketRates

// Merchants on the road: their speed, the XP a delivery earns and its daily cap.
namespace MerchantTrips {
inline constexpr double CELLS_PER_GAME_HOUR = 20.0;
inline constexpr double E9_TRAVEL_FACTOR = 0.8;
inline constexpr double XP_PER_THOUSAND = 30.0;
inline constexpr double MAX_XP_DISTANCE = 60.0;
// The XP factor of the first, second, third and every later delivery on one route.
inline constexpr std::array<double, 4> REPEAT_FACTORS = {1.0, 1.0, 0.5, 0.25};
inline constexpr double E7_XP_FACTOR = 1.05;
inline constexpr qint64 BASE_DAILY_XP = 500;
inline constexpr qint64 DAILY_XP_PER_LEVEL = 100;
inline constexpr double E2_STORAGE_FACTOR = 1.1;
} // namespace MerchantTrips

// The commander: how long a fallen one lies dead, and the XP price of a level
// (A l^2 + B l + C, less the P6 discount, in steps of XP_COST_STEP).
namespace CommanderFigures {
inline constexpr qint64 REVIVE_DELAY_MSEC = 86'400'000; // 24 hours
inline constexpr double XP_COST_SQUARE = 150.0;
inline constexpr double XP_COST_LINEAR = 250.0;
inline constexpr double XP_COST_BASE = 100.0;
inline constexpr double P6_XP_FACTOR = 0.92;
inline constexpr qint64 XP_COST_STEP = 50;
// Losses from this share of the army on kill the commander outright.
inline constexpr double DEADLY_LOSS_RATIO = 0.95;
// What a level bought on the device adds to the base figures: the commander's
// own attack, defences, speed, capacity and shock, and each army percent.
inline constexpr qint64 LEVEL_UP_ATTACK = 3;
inline constexpr qint64 LEVEL_UP_DEFENSE = 2;
inline constexpr qint64 LEVEL_UP_SPEED = 1;
inline constexpr qint64 LEVEL_UP_CAPACITY = 5;
inline constexpr qint64 LEVEL_UP_SHOCK = 1;
inline constexpr qint64 LEVEL_UP_ARMY_PERCENT = 1;
} // namespace CommanderFigures

// XP per trained unit; a unit missing here gives 1.
qint64 unit_training_xp(const QString &unit_id);
// Star price tier 1 to 6; a unit missing here takes tier 1.
int unit_star_tier(const QString &unit_id);

} // namespace GameConstants
