#include "state/armies/ArmyMarches.h"

#include "rules/GameFormulas.h"
#include "state/armies/ArmyGame.h"
#include "state/armies/ArmyTravel.h"
#include "state/armies/CampActions.h"
#include "state/armies/MissionResolution.h"
#include "state/core/StateLog.h"
#include "state/village/JobSupport.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace ArmyMarches {

namespace {

void arrive(GameContext &context, ArmyMovement &army) {
    if (army.mission == u"camp" || army.mission == u"camp_support") {
        CampActions::_resolve_camp_arrival(context, army);
        army.state = QStringLiteral("done");
        return;
    }
    // Time travelled past the target is not carried into the way back.
    army.state = QStringLiteral("returning");
    army.progress = 0.0;
    army.departure_time = context.now();
    army.arrival_time = army.departure_time + ArmyTravel::leg_msec(army.duration);
    if (const std::optional<QString> consumed = MissionResolution::_resolve_player_mission(context, army))
        if (context.rebel_consumed)
            context.rebel_consumed(*consumed);
}

void come_home(GameContext &context, ArmyMovement &army) {
    VillageState &village = context.state.village;
    army.state = QStringLiteral("done");
    if (army.has_commander && ArmyGame::commander_is_alive(context))
        village.commander.status = QStringLiteral("home");
    JobSupport::add_troops_to(village.troops, army.troops);
    if (!army.wounded_units.empty())
        ArmyGame::deposit_wounded(context, army.wounded_units);
    if (!army.captive_units.empty())
        ArmyGame::deposit_captives(context, army.captive_units);
    if (army.loot) {
        ResourceAmounts &stock = village.resources;
        stock.wood = std::min(double(context.formulas.resource_storage_cap(QStringLiteral("wood"))),
                              stock.wood + army.loot->wood);
        stock.clay = std::min(double(context.formulas.resource_storage_cap(QStringLiteral("clay"))),
                              stock.clay + army.loot->clay);
        stock.iron = std::min(double(context.formulas.resource_storage_cap(QStringLiteral("iron"))),
                              stock.iron + army.loot->iron);
        stock.food = std::min(double(context.formulas.resource_storage_cap(QStringLiteral("food"))),
                              stock.food + army.loot->food);
    }
    qCInfo(kohandezh_state_log).noquote()
        << QStringLiteral("ارتش از ") + army.target_name + QStringLiteral(" بازگشت!");
}

// The states an army goes through, with their lengths known at compile time.
constexpr QStringView MARCHING = u"marching";
constexpr QStringView RETURNING = u"returning";
constexpr QStringView DONE = u"done";

// How many armies ahead the loop asks for an army's record: each lives on
// its own in the heap, and waiting for each in turn is most of the loop.
constexpr std::size_t PREFETCH_AHEAD = 8;

} // namespace

void update_armies(GameContext &context, double delta_seconds) {
    const double step = delta_seconds * context.clock.time_scale;
    // Through a const view of the list: moving armies along changes none of
    // the totals behind the army revision, so a frame without an arrival
    // leaves it alone. By index and through a held pointer on arrival: a
    // resolution may tell the world map to replace a rebel, and nothing it
    // does may pull an army away from under the loop.
    const ArmyList &armies = context.state.village.armies;
    bool any_done = false;
    for (std::size_t i = 0; i < armies.size(); ++i) {
        if (i + PREFETCH_AHEAD < armies.size()) {
            if (const ArmyMovement *ahead = armies[i + PREFETCH_AHEAD].get()) {
                // The state and the two times may straddle two cache lines.
                __builtin_prefetch(&ahead->state);
                __builtin_prefetch(&ahead->duration);
            }
        }
        ArmyMovement *army = armies[i].get();
        if (!army || army->state == DONE) {
            any_done = true;
            continue;
        }
        army->progress += step;
        if (army->progress < army->duration)
            continue;
        if (army->state == MARCHING) {
            const std::shared_ptr<ArmyMovement> held = armies[i];
            arrive(context, *held);
            any_done = true; // a resolution may have ended this army or another
        } else if (army->state == RETURNING) {
            const std::shared_ptr<ArmyMovement> held = armies[i];
            come_home(context, *held);
            any_done = true;
        }
    }
    if (!any_done)
        return;
    ArmyList &owned = context.state.village.armies;
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [](const auto &army) { return !army || army->state == DONE; }),
                owned.end());
}

} // namespace ArmyMarches
