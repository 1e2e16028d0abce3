/*
 * Moves the village's armies along by game time, out to the target and back home. update_armies
 * adds the scaled step to an army's progress; at the end of the way out arrive settles the camp or
 * mission, and at the end of the way back come_home puts troops, wounded, captives and loot into
 * the village. Finished armies are marked "done" and leave the list only after the loop.
 */
#include "state/ArmyMarches.h"

#include "state/ArmyTravel.h"
#include "state/GameManager.h"
#include "state/JobSupport.h"

#include "state/StateLog.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace ArmyMarches {

namespace {

// A camp mission ends here with no way back. For the others the return leg is set up before the
// resolution, so whatever that changes on the army is not overwritten.
void arrive(GameManager &gm, ArmyMovement &army) {
    if (army.mission == u"camp" || army.mission == u"camp_support") {
        gm._resolve_camp_arrival(army);
        army.state = QStringLiteral("done");
        return;
    }
    // Time travelled past the target is not carried into the way back.
    army.state = QStringLiteral("returning");
    army.progress = 0.0;
    army.departure_time = gm.game_now_msec();
    army.arrival_time = army.departure_time + ArmyTravel::leg_msec(army.duration);
    gm._resolve_player_mission(army);
}

void come_home(GameManager &gm, ArmyMovement &army) {
    VillageState &village = gm.state->village;
    army.state = QStringLiteral("done");
    // A commander who died on the way is not marked as home.
    if (army.has_commander && gm.commander_is_alive())
        village.commander.status = QStringLiteral("home");
    JobSupport::add_troops_to(village.troops, army.troops);
    if (!army.wounded_units.empty())
        gm._deposit_wounded(army.wounded_units);
    if (!army.captive_units.empty())
        gm._deposit_captives(army.captive_units);
    if (army.loot) {
        ResourceAmounts &stock = village.resources;
        // Each sum is cut at its storage cap: 900 in stock plus 300 of loot under a cap of 1000
        // leaves 1000.
        stock.wood =
            std::min(double(gm.resource_storage_cap(QStringLiteral("wood"))), stock.wood + army.loot->wood);
        stock.clay =
            std::min(double(gm.resource_storage_cap(QStringLiteral("clay"))), stock.clay + army.loot->clay);
        stock.iron =
            std::min(double(gm.resource_storage_cap(QStringLiteral("iron"))), stock.iron + army.loot->iron);
        stock.food =
            std::min(double(gm.resource_storage_cap(QStringLiteral("food"))), stock.food + army.loot->food);
    }
    qCInfo(kohandezh_state_log).noquote()
        << QStringLiteral("ارتش از ") + army.target_name + QStringLiteral(" بازگشت!");
}

} // namespace

void update_armies(GameManager &gm, double delta_seconds) {
    if (!gm.state)
        return;
    const double step = delta_seconds * gm.time_scale();
    // By index and through a held pointer: a resolution may tell the world
    // map to replace a rebel, and nothing it does may pull an army away
    // from under the loop.
    for (std::size_t i = 0; i < gm.state->village.armies.size(); ++i) {
        const std::shared_ptr<ArmyMovement> army = gm.state->village.armies[i];
        if (!army || army->state == u"done")
            continue;
        army->progress += step;
        // However large the step, an army ends at most one leg in a call.
        if (army->state == u"marching") {
            if (army->progress >= army->duration)
                arrive(gm, *army);
        } else if (army->state == u"returning" && army->progress >= army->duration) {
            come_home(gm, *army);
        }
    }
    ArmyList &armies = gm.state->village.armies;
    armies.erase(std::remove_if(armies.begin(), armies.end(),
                                [](const auto &army) { return !army || army->state == u"done"; }),
                 armies.end());
}

} // namespace ArmyMarches
