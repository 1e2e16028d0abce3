/*
 * Chooses, resource by resource, between the server's figure and the village's own, and runs the
 * resource tick on the result. The display functions come in two forms, one asking GameFormulas
 * directly and one reading figures already computed by EconomyFigures; update_resources uses the
 * second. It gathers production, caps and upkeep into one Rates value and hands it to
 * ResourceTick::tick, which changes the stock and last_update.
 */
#include "state/village/VillageEconomy.h"

#include "rules/GameFormulas.h"
#include "state/village/GameContext.h"
#include "state/village/ResourceTick.h"

#include <cmath>
#include <optional>

namespace {

// The server's figure for a resource, when signed in and the record has it.
std::optional<double> server_figure(bool signed_in, const std::optional<OrderedMap<QString, double>> &figures,
                                    const QString &resource_id) {
    // Figures still held in the village while signed out are ignored, so offline play runs on the
    // local ones.
    if (!signed_in || !figures)
        return std::nullopt;
    const auto it = figures->find(resource_id);
    if (it == figures->end())
        return std::nullopt;
    return it->second;
}

} // namespace

namespace VillageEconomy {

qint64 storage_cap_display(const VillageState &village, const GameFormulas &formulas, bool signed_in,
                           const QString &resource_id) {
    // Fractions are dropped rather than rounded: a server cap of 1999.9 becomes 1999.
    if (const auto figure = server_figure(signed_in, village.server_capacity, resource_id))
        return static_cast<qint64>(std::trunc(*figure));
    return formulas.resource_storage_cap(resource_id);
}

double production_per_hour_display(const VillageState &village, const GameFormulas &formulas, bool signed_in,
                                   const QString &resource_id) {
    if (const auto figure = server_figure(signed_in, village.server_production_per_hour, resource_id))
        return *figure;
    return formulas.resource_production_per_hour(resource_id);
}

qint64 storage_cap_display(const VillageState &village, const EconomyFigures::Figures &local, bool signed_in,
                           const QString &resource_id) {
    if (const auto figure = server_figure(signed_in, village.server_capacity, resource_id))
        return static_cast<qint64>(std::trunc(*figure));
    // Any id but food is stored in the warehouse, as the formulas have it.
    return static_cast<qint64>(resource_amount(local.caps, resource_id).value_or(local.caps.wood));
}

double production_per_hour_display(const VillageState &village, const EconomyFigures::Figures &local,
                                   bool signed_in, const QString &resource_id) {
    if (const auto figure = server_figure(signed_in, village.server_production_per_hour, resource_id))
        return *figure;
    // Unlike the cap, which falls back to the warehouse's, an id without a production figure
    // yields 0.
    return resource_amount(local.production_per_hour, resource_id).value_or(0.0);
}

void update_resources(GameContext &context) {
    GameState &state = context.state;
    const bool signed_in = context.signed_in();
    const qint64 now = context.now();
    // Checked before the figures are gathered, so a frame in which no game time passed skips that
    // work; the tick tests the same condition again.
    if (!(ResourceTick::elapsed_seconds(state.last_update, now) > 0.0))
        return;
    ResourceTick::Rates rates;
    // The village's own figures, kept between frames where the caller keeps them.
    EconomyFigures uncached;
    // Both the context's cache and the local fallback outlive `local`, which refers to the
    // figures, so `uncached` has to stay declared at function scope.
    EconomyFigures &economy = context.economy ? *context.economy : uncached;
    const EconomyFigures::Figures &local = economy.figures(state, context.formulas);
    // The choice is made per resource and per figure: if the server's record has a wood cap but no
    // clay cap, wood uses the server's and clay the local one.
    for (const char *resource : RESOURCE_IDS) {
        const QString id = QString::fromLatin1(resource);
        set_resource_amount(rates.production_per_hour, id,
                            production_per_hour_display(state.village, local, signed_in, id));
        set_resource_amount(rates.caps, id,
                            static_cast<double>(storage_cap_display(state.village, local, signed_in, id)));
    }
    // Upkeep has no server counterpart here and comes from the local formulas even when signed in.
    rates.food_upkeep_per_hour = context.formulas.food_consumption_per_hour();
    ResourceTick::tick(state.village.resources, state.last_update, now, rates);
}

} // namespace VillageEconomy
