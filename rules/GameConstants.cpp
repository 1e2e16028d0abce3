/*
 * Looks up a unit's training XP and star price tier in one constant list, with 1 as the answer for
 * units it does not hold.
 */
#include "rules/GameConstants.h"

#include <utility>

namespace GameConstants {

namespace {

struct UnitFigures {
    const char *unit_id;
    qint64 training_xp;
    // Runs from 1 to 6, while STAR_COSTS is indexed from 0: tier 6 of `cataphract` is row 5.
    int star_tier;
};

// Units without a row (the catapult) take XP 1 and tier 1.
constexpr UnitFigures UNIT_FIGURES[] = {
    {"takabara", 1, 1},      {"spearman", 1, 1},      {"swordsman", 1, 1},      {"pigan_zarrin", 2, 2},
    {"javidan_piade", 3, 3}, {"war_elephant", 10, 5}, {"short_bow", 1, 1},      {"composite_bow", 2, 2},
    {"poison_arrow", 3, 3},  {"fire_arrow", 3, 3},    {"armor_piercing", 4, 4}, {"royal_archer", 4, 4},
    {"light_cav", 1, 1},     {"raider_cav", 2, 2},    {"parthian_cav", 3, 3},   {"medium_cav", 5, 4},
    {"heavy_cav", 6, 4},     {"cataphract", 12, 6},   {"shadow_walker", 1, 1},  {"secret_keeper", 3, 3},
    {"royal_eye", 6, 5},
};

// Linear search with an exact, case-sensitive match; nullptr lets each caller supply its own
// default.
const UnitFigures *find(const QString &unit_id) {
    for (const UnitFigures &row : UNIT_FIGURES)
        if (unit_id == QLatin1String(row.unit_id))
            return &row;
    return nullptr;
}

} // namespace

// `war_elephant` gives 10; `catapult` has no row and gives 1.
qint64 unit_training_xp(const QString &unit_id) {
    const UnitFigures *row = find(unit_id);
    return row ? row->training_xp : 1;
}

int unit_star_tier(const QString &unit_id) {
    const UnitFigures *row = find(unit_id);
    return row ? row->star_tier : 1;
}

} // namespace GameConstants
