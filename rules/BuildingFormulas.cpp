/*
 * Works out what a building costs, takes, yields and allows at a given level. Costs, times, XP and
 * storage come from BuildingTuning and are adjusted by the village's research; hideout, wall and
 * camp figures come from formulas over the building's level. build_cost() and build_time() take
 * the level the building has now, while building_xp_reward() takes the level it reaches, so
 * passing one number to all three mixes two levels.
 */
#include "rules/GameFormulas.h"

#include "rules/BuildingTuning.h"

#include <QLatin1StringView>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// With E8 researched the resource fields get a level past the table's last,
// derived from the level-20 row.
constexpr int EXTRA_LEVEL = 21;
constexpr int LAST_TABLE_LEVEL = 20;
constexpr int MAX_BUILDING_LEVEL = LAST_TABLE_LEVEL;
constexpr int COURT_OF_SHADOWS_MAX_LEVEL = 10;

constexpr double EXTRA_LEVEL_COST_FACTOR = 1.8;
constexpr double EXTRA_LEVEL_TIME_FACTOR = 1.5;
constexpr double EXTRA_LEVEL_XP_FACTOR = 1.35;

constexpr double BUILD_TIME_RESEARCH_CUT = 0.05;  // each of P1 and P7
constexpr double BUILD_XP_RESEARCH_FACTOR = 1.05; // P2
constexpr double STORAGE_RESEARCH_FACTOR = 1.1;   // E2

constexpr int HIDEOUT_PROTECTION_PER_LEVEL = 250;
constexpr double WALL_BONUS_PER_LEVEL = 0.01;
constexpr double WALL_BONUS_M1 = 0.02;
constexpr double WALL_BONUS_M5 = 0.03;

constexpr double CAMP_CAPACITY_EXPONENT = 1.55;

// Accepts a bare base id or one with a digit from 2 to 4: farm, farm2 and farm4 pass, farm1 and
// farm5 do not. Four bases with four plots each make the 16 fields.
bool is_resource_field(const QString &id) {
    for (const char *base : {"farm", "lumber_mill", "iron_mine", "clay_pit"}) {
        const QLatin1String prefix(base);
        if (id == prefix)
            return true;
        if (id.size() == prefix.size() + 1 && id.startsWith(prefix) && id.back() >= u'2' && id.back() <= u'4')
            return true;
    }
    return false;
}

// The level after `level`, or nothing past the largest int (no row there).
std::optional<int> next_level(int level) {
    if (level == INT_MAX)
        return std::nullopt;
    return level + 1;
}

// Whole numbers the formulas return never exceed an int; a product of an
// absurd level saturates instead of overflowing.
int saturate_to_int(double value) {
    // Written as a negation so that NaN, which fails every ordered comparison, also lands here and
    // never reaches the cast, where it would be undefined.
    if (!(value < static_cast<double>(INT_MAX)))
        return INT_MAX;
    if (!(value > static_cast<double>(INT_MIN)))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

ResourceAmounts GameFormulas::build_cost(const QString &building_id, int level) const {
    const std::optional<int> target = next_level(level);
    if (!target)
        return {};
    // The table ends at 20, so the extra level is derived from row 20. The kind of building is not
    // tested here; building_max_level() limits level 21 to resource fields.
    if (*target == EXTRA_LEVEL && has_research(QStringLiteral("E8"))) {
        const BuildingLevelRow *row = BuildingTuning::level_row(building_id, LAST_TABLE_LEVEL);
        if (!row)
            return {};
        // Rounds up each resource on its own: 1001 becomes 1801.8 and then 1802.
        const auto grown = [](int value) { return std::ceil(value * EXTRA_LEVEL_COST_FACTOR); };
        return {grown(row->wood), grown(row->clay), grown(row->iron), grown(row->food)};
    }
    const BuildingLevelRow *row = BuildingTuning::level_row(building_id, *target);
    if (!row)
        return {};
    return {static_cast<double>(row->wood), static_cast<double>(row->clay), static_cast<double>(row->iron),
            static_cast<double>(row->food)};
}

int GameFormulas::building_max_level(const QString &building_id) const {
    if (building_id == u"CourtOfShadows")
        return COURT_OF_SHADOWS_MAX_LEVEL;
    if (is_resource_field(building_id) && has_research(QStringLiteral("E8")))
        return EXTRA_LEVEL;
    return MAX_BUILDING_LEVEL;
}

int GameFormulas::build_time(const QString &building_id, int level) const {
    // A missing row takes the shortest time a build can take.
    double seconds = 1.0;
    if (const std::optional<int> target = next_level(level)) {
        if (*target == EXTRA_LEVEL && has_research(QStringLiteral("E8"))) {
            if (const BuildingLevelRow *row = BuildingTuning::level_row(building_id, LAST_TABLE_LEVEL))
                seconds = std::ceil(row->time * EXTRA_LEVEL_TIME_FACTOR);
        } else if (const BuildingLevelRow *row = BuildingTuning::level_row(building_id, *target)) {
            seconds = row->time;
        }
    }
    // The cuts are subtracted, not multiplied: with both P1 and P7 the factor is 0.90, not 0.9025.
    double multiplier = 1.0;
    if (has_research(QStringLiteral("P1")))
        multiplier -= BUILD_TIME_RESEARCH_CUT;
    if (has_research(QStringLiteral("P7")))
        multiplier -= BUILD_TIME_RESEARCH_CUT;
    // Rounds up, so 90 seconds with one cut is 85.5 and becomes 86; the lower limit of 1 also
    // covers a row time of zero.
    return std::max(saturate_to_int(std::ceil(seconds * multiplier)), 1);
}

int GameFormulas::building_xp_reward(const QString &building_id, int target_level) const {
    double reward = 0.0;
    if (const BuildingLevelRow *row = BuildingTuning::level_row(building_id, target_level))
        reward = std::max(row->xp, 0);
    if (target_level == EXTRA_LEVEL && has_research(QStringLiteral("E8"))) {
        const BuildingLevelRow *row = BuildingTuning::level_row(building_id, LAST_TABLE_LEVEL);
        reward = row ? std::round(row->xp * EXTRA_LEVEL_XP_FACTOR) : 0.0;
    }
    // Works on the reward after any level-21 rounding: 13 becomes 13.65 and pays 14.
    if (has_research(QStringLiteral("P2")))
        reward = std::round(reward * BUILD_XP_RESEARCH_FACTOR);
    return saturate_to_int(reward);
}

int GameFormulas::storage_cap() const {
    const int capacity = BuildingTuning::storage_capacity(building_level(QStringLiteral("Warehouse")));
    if (!has_research(QStringLiteral("E2")))
        return capacity;
    // Rounds down, so the bonus never grants a part unit: 1005 gives 1105.5 and holds 1105.
    return saturate_to_int(std::floor(capacity * STORAGE_RESEARCH_FACTOR));
}

int GameFormulas::food_storage_cap() const {
    const int capacity = BuildingTuning::storage_capacity(building_level(QStringLiteral("FoodWarehouse")));
    if (!has_research(QStringLiteral("E2")))
        return capacity;
    return saturate_to_int(std::floor(capacity * STORAGE_RESEARCH_FACTOR));
}

int GameFormulas::resource_storage_cap(const QString &resource_id) const {
    // Any id other than "food" takes the warehouse cap, unknown ids included.
    return resource_id == QLatin1StringView("food") ? food_storage_cap() : storage_cap();
}

int GameFormulas::hideout_resource_protection() const {
    // The level becomes a double before the product, so a huge level saturates instead of
    // overflowing; level 4 protects 1000.
    return saturate_to_int(static_cast<double>(building_level(QStringLiteral("Hideout"))) *
                           HIDEOUT_PROTECTION_PER_LEVEL);
}

double GameFormulas::wall_defense_multiplier() const {
    // Bonuses add up rather than compound: level 10 with M1 and M5 gives 1.0 + 0.10 + 0.02 + 0.03
    // = 1.15.
    double multiplier = 1.0 + building_level(QStringLiteral("Wall")) * WALL_BONUS_PER_LEVEL;
    if (has_research(QStringLiteral("M1")))
        multiplier += WALL_BONUS_M1;
    if (has_research(QStringLiteral("M5")))
        multiplier += WALL_BONUS_M5;
    return multiplier;
}

bool GameFormulas::can_dispatch_army() const {
    return building_level(QStringLiteral("CampGround")) >= 1;
}

int GameFormulas::camp_army_capacity_for_level(int level) {
    // Besides meaning no camp, this keeps a negative base out of pow(), which would give NaN and
    // then saturate to INT_MAX.
    if (level < 1)
        return 0;
    const double base = static_cast<double>(level) - 1.0;
    // Level 1 gives (0 + 1) x 1000 = 1000, level 2 gives 2000 and level 3 about (2.928 + 1) x 1000
    // = 3928.
    return saturate_to_int(std::round((std::pow(base, CAMP_CAPACITY_EXPONENT) + 1.0) * 1000.0));
}

int GameFormulas::camp_army_capacity() const {
    return camp_army_capacity_for_level(building_level(QStringLiteral("CampGround")));
}

QString GameFormulas::format_camp_army_capacity_for_level(int level) {
    char text[64];
    // Keeps the trailing zero, unlike format_resource_amount(): 1000 reads "1.0k" and 3928 reads
    // "3.9k".
    std::snprintf(text, sizeof text, "%.1fk", camp_army_capacity_for_level(level) / 1000.0);
    return QString::fromLatin1(text);
}

QString GameFormulas::format_camp_army_capacity() const {
    return format_camp_army_capacity_for_level(building_level(QStringLiteral("CampGround")));
}

int GameFormulas::camp_allied_army_capacity() const {
    // The level itself is the capacity; a negative one counts as zero.
    return std::max(building_level(QStringLiteral("CampGround")), 0);
}
