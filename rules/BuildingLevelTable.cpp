#include "rules/BuildingLevelTable.h"

#include "rules/BuildingPrerequisiteTexts.h"

#include <cfenv>
#include <cmath>

namespace {

// How one building's costs, times and XP grow with its level. The shares are
// those of the level's total cost; food takes whatever the other three leave.
struct GrowthConstants {
    const char *id;
    int levels;
    double base_total; // sum of the level-1 costs
    double growth;
    double wood_share;
    double clay_share;
    double iron_share;
    double time_base; // seconds
    double time_growth;
    double xp_factor;
};

// In the order the table lists its buildings.
constexpr GrowthConstants GROWTH[] = {
    {"HouseOfKnowledge", 20, 480, 1.61, 0.22, 0.30, 0.28, 300, 1.45, 0.72},
    {"archery_range", 20, 330, 1.59, 0.40, 0.25, 0.20, 150, 1.44, 0.62},
    {"town_hall", 20, 500, 1.62, 0.25, 0.30, 0.25, 360, 1.45, 0.70},
    {"farm", 20, 180, 1.54, 0.35, 0.30, 0.10, 60, 1.40, 0.50},
    {"Bricklaying", 20, 290, 1.57, 0.25, 0.55, 0.10, 150, 1.43, 0.58},
    {"Wall", 20, 280, 1.60, 0.10, 0.55, 0.30, 120, 1.45, 0.64},
    {"Embassy", 20, 350, 1.58, 0.28, 0.32, 0.15, 180, 1.44, 0.62},
    {"stable", 20, 420, 1.60, 0.32, 0.25, 0.23, 210, 1.45, 0.66},
    {"barracks", 20, 320, 1.59, 0.25, 0.35, 0.25, 150, 1.44, 0.62},
    {"Temple", 20, 360, 1.58, 0.18, 0.35, 0.17, 180, 1.44, 0.64},
    {"clay_pit", 20, 200, 1.54, 0.35, 0.10, 0.25, 75, 1.40, 0.51},
    {"CampGround", 20, 260, 1.57, 0.45, 0.20, 0.15, 120, 1.43, 0.58},
    {"Hideout", 20, 230, 1.56, 0.42, 0.38, 0.10, 120, 1.43, 0.56},
    {"iron_mine", 20, 220, 1.55, 0.35, 0.35, 0.05, 90, 1.41, 0.52},
    {"Marketplace", 20, 320, 1.57, 0.40, 0.25, 0.10, 150, 1.43, 0.60},
    {"WatchTower", 20, 300, 1.58, 0.38, 0.32, 0.20, 150, 1.44, 0.60},
    {"Warehouse", 20, 240, 1.57, 0.38, 0.38, 0.18, 90, 1.42, 0.55},
    {"Carpentry", 20, 300, 1.57, 0.55, 0.25, 0.10, 150, 1.43, 0.58},
    {"Smelter", 20, 390, 1.59, 0.22, 0.38, 0.30, 210, 1.44, 0.65},
    {"lumber_mill", 20, 190, 1.54, 0.15, 0.35, 0.20, 60, 1.40, 0.50},
    {"Mill", 20, 280, 1.56, 0.40, 0.25, 0.10, 120, 1.43, 0.57},
    {"CourtOfShadows", 10, 650, 1.95, 0.20, 0.25, 0.35, 600, 1.75, 0.78},
    {"FoodWarehouse", 20, 220, 1.56, 0.35, 0.35, 0.10, 90, 1.42, 0.55},
    {"Hospital", 20, 340, 1.58, 0.25, 0.35, 0.10, 180, 1.44, 0.63},
    {"Armory", 20, 420, 1.60, 0.18, 0.28, 0.44, 240, 1.45, 0.68},
};

// The tuning was balanced with ties going to the even step, so this table
// (unlike every other rounding in the game) uses nearbyint under the
// round-to-nearest mode. The guard makes sure a caller that changed the
// floating-point mode cannot skew the table for the whole run.
class NearestRoundingGuard {
  public:
    NearestRoundingGuard() : previous_(std::fegetround()) { std::fesetround(FE_TONEAREST); }
    ~NearestRoundingGuard() { std::fesetround(previous_); }
    NearestRoundingGuard(const NearestRoundingGuard &) = delete;
    NearestRoundingGuard &operator=(const NearestRoundingGuard &) = delete;

  private:
    int previous_;
};

// `value` to the nearest multiple of `step`, ties to the even multiple.
// Every figure here is far below 2^31, so the conversion is exact.
int to_step(double value, double step) {
    return static_cast<int>(step * std::nearbyint(value / step));
}

double cost_step(double total) {
    if (total < 1000)
        return 5;
    if (total < 10000)
        return 10;
    if (total < 100000)
        return 50;
    return 100;
}

double time_step(double seconds) {
    if (seconds < 3600)
        return 30;
    if (seconds < 86400)
        return 300;
    return 1800;
}

double xp_step(double xp) {
    if (xp < 100)
        return 1;
    if (xp < 1000)
        return 5;
    return 10;
}

// Milestone levels pay more: the last level most, every fifth level a little.
double xp_milestone(int level, int last_level) {
    if (level == last_level)
        return 1.25;
    if (level % 5 == 0)
        return 1.1;
    return 1.0;
}

// The order of operations matters: each product and quotient is rounded to a
// double once, and a few rows whose exact value is a tie land just below it.
BuildingLevelRow generate_row(const GrowthConstants &g, int level) {
    BuildingLevelRow row;
    const double exponent = level - 1;

    const double raw_total = g.base_total * std::pow(g.growth, exponent);
    const double step = cost_step(raw_total);
    const int total = to_step(raw_total, step);
    row.wood = to_step(total * g.wood_share, step);
    row.clay = to_step(total * g.clay_share, step);
    row.iron = to_step(total * g.iron_share, step);
    // Food is the remainder, so the four costs always add up to the total.
    row.food = total - row.wood - row.clay - row.iron;

    const double raw_time = g.time_base * std::pow(g.time_growth, exponent);
    row.time = to_step(raw_time, time_step(raw_time));

    const double raw_xp =
        g.xp_factor * std::pow(static_cast<double>(total), 0.6) * xp_milestone(level, g.levels);
    row.xp = to_step(raw_xp, xp_step(raw_xp));

    row.prerequisite = building_prerequisite_sentence(QString::fromLatin1(g.id), level);
    return row;
}

} // namespace

BuildingTuning::LevelTable build_level_table() {
    const NearestRoundingGuard rounding;
    BuildingTuning::LevelTable table;
    table.reserve(std::size(GROWTH));
    for (const GrowthConstants &g : GROWTH) {
        BuildingTuning::LevelRows rows;
        rows.reserve(static_cast<std::size_t>(g.levels));
        for (int level = 1; level <= g.levels; ++level)
            rows.push_back(generate_row(g, level));
        table.insert({QString::fromLatin1(g.id), std::move(rows)});
    }
    return table;
}

const BuildingTuning::LevelTable &BuildingTuning::LEVELS() {
    static const LevelTable table = build_level_table();
    return table;
}
