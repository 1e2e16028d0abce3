/*
 * Works out what the village produces and what its troops eat per hour. A resource's total is the
 * sum over the buildings that produce it, taken from the level table, then multiplied by its
 * booster building and by the finished researches. Single-building figures leave out the booster,
 * E1 and E5, which apply to the total alone. Food upkeep is separate and is never subtracted from
 * production here.
 */
#include "rules/GameFormulas.h"

#include "rules/BuildingTuning.h"
#include "rules/FormulaHost.h"
#include "rules/GameData.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

namespace {

// With E8 researched a field has a level 21 that yields more than level 20.
constexpr int EXTRA_LEVEL = 21;
constexpr int LAST_TABLE_LEVEL = 20;
constexpr double EXTRA_LEVEL_OUTPUT_FACTOR = 1.15;

constexpr double ALL_RESOURCES_RESEARCH_FACTOR = 1.03; // E1
constexpr double FOOD_RESEARCH_FACTOR = 1.05;          // E5

struct Booster {
    QLatin1StringView building_id;
    QLatin1StringView resource;
    double percent_per_level;
};

constexpr std::array<Booster, 4> BOOSTERS = {{
    {QLatin1StringView("Carpentry"), QLatin1StringView("wood"), 1.0},
    {QLatin1StringView("Smelter"), QLatin1StringView("iron"), 1.0},
    {QLatin1StringView("Bricklaying"), QLatin1StringView("clay"), 1.0},
    {QLatin1StringView("Mill"), QLatin1StringView("food"), 1.5},
}};

// The resource a building produces, when it is a producer at all.
const QString *produced_resource(const GameData &data, const QString &building_id) {
    const BuildingDefinition *definition = data.find_building(building_id);
    // A building counts as a producer only with both fields set. `base_prod` is tested for
    // presence alone; the amounts come from the level table.
    if (!definition || !definition->produces || !definition->base_prod)
        return nullptr;
    return &*definition->produces;
}

} // namespace

double GameFormulas::building_production_per_hour(const QString &building_id, int level) const {
    const QString *resource = produced_resource(game_data, building_id);
    if (!resource)
        return 0.0;
    // The present level is filled in before the test for 0, so an unbuilt field gives 0 either
    // way.
    if (level < 0)
        level = building_level(building_id);
    if (level <= 0)
        return 0.0;
    // The extra level is derived from level 20 instead of being read from the table: 100 per hour
    // there becomes 115.
    if (level == EXTRA_LEVEL && has_research(QStringLiteral("E8")))
        return BuildingTuning::production(*resource, LAST_TABLE_LEVEL) * EXTRA_LEVEL_OUTPUT_FACTOR;
    return BuildingTuning::production(*resource, level);
}

double GameFormulas::resource_production_per_hour(const QString &resource_id) const {
    if (!gm.has_state())
        return 0.0;
    double sum = 0.0;
    gm.for_each_building([&](const QString &building_id, int level) {
        const QString *resource = produced_resource(game_data, building_id);
        if (resource && *resource == resource_id)
            sum += building_production_per_hour(building_id, level);
    });
    // The two research factors multiply, so food with both gets 1.03 * 1.05 = 1.0815.
    double research = 1.0;
    if (has_research(QStringLiteral("E1")))
        research *= ALL_RESOURCES_RESEARCH_FACTOR;
    if (resource_id == QLatin1StringView("food") && has_research(QStringLiteral("E5")))
        research *= FOOD_RESEARCH_FACTOR;
    // With fields giving 100 food, a Mill at level 10 (1.15) and both researches, the total is 100
    // * 1.15 * 1.0815 = 124.3725.
    return sum * resource_booster_multiplier(resource_id) * research;
}

double GameFormulas::resource_booster_multiplier(const QString &resource_id) const {
    for (const Booster &booster : BOOSTERS) {
        // Percent is per level and linear: a Mill at level 10 gives 1 + 10 * 0.015 = 1.15. Level 0
        // gives 1.0, which changes nothing.
        if (booster.resource == resource_id)
            return 1.0 + building_level(QString(booster.building_id)) * (booster.percent_per_level / 100.0);
    }
    return 1.0;
}

std::optional<ProductionBoosterInfo> GameFormulas::production_booster_info(const QString &building_id) {
    for (const Booster &booster : BOOSTERS) {
        if (booster.building_id == building_id)
            return ProductionBoosterInfo{QString(booster.resource), booster.percent_per_level};
    }
    return std::nullopt;
}

ResourceAmounts GameFormulas::all_resource_production_per_hour() const {
    ResourceAmounts amounts;
    for (const char *resource_id : RESOURCE_IDS) {
        const QString id = QString::fromLatin1(resource_id);
        set_resource_amount(amounts, id, resource_production_per_hour(id));
    }
    return amounts;
}

double GameFormulas::food_consumption_per_hour() const {
    if (!gm.has_state())
        return 0.0;
    // A figure supplied by the host replaces the count entirely, even when it is 0; troops are
    // walked only when there is none.
    if (const std::optional<double> kept = gm.food_upkeep_per_hour())
        return *kept;
    double upkeep = 0.0;
    gm.for_each_fed_troop_group([&](const TroopCounts &troops) {
        for (const auto &[unit_id, count] : troops) {
            // Unit ids the table doesn't know add nothing. A group of 50 units that eat 2 each
            // adds 100 per hour.
            const UnitDefinition *unit = game_data.find_unit(unit_id);
            // A count below zero is bad data, not troops that give food back.
            if (unit && count > 0)
                upkeep += static_cast<double>(count) * unit->food_consume;
        }
    });
    return upkeep;
}
