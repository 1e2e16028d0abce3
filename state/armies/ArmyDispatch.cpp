/*
 * Checks a dispatch completely before touching the village, then commits it: the troops leave
 * home, the commander's status may change and a marching army joins the list. The validated
 * counts, not the raw request, feed the capacity check, the speed, the removal and the army's
 * record. Allied armies can join later, as long as the army is attacking and still on its way out.
 */
#include "state/armies/ArmyDispatch.h"

#include "rules/GameData.h"
#include "rules/GameFormulas.h"
#include "state/armies/ArmyGame.h"
#include "state/armies/ArmyTravel.h"
#include "state/combat/SpyEngine.h"
#include "state/core/MissionShares.h"
#include "state/village/CommanderRules.h"
#include "state/village/JobSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ArmyDispatch {

namespace {

// The commander's speed bonus never slows an army below a tenth of its pace.
constexpr double MIN_COMMANDER_SPEED_FACTOR = -0.9;

// The units asked for, each at home in that number and of the mission's
// kind; none when a unit fails.
std::optional<TroopCounts> validated_troops(const GameContext &context, const TroopCounts &troops_to_send,
                                            const QString &mission) {
    const TroopCounts &home = context.state.village.troops;
    const bool spy_mission = is_spy_mission(mission);
    const bool any_mix = mission == u"camp" || mission == u"camp_support";
    TroopCounts validated;
    for (const auto &[unit_id, count] : troops_to_send) {
        // Negative requests become zero and are dropped below rather than refused: asking for -3
        // of one unit and 5 of another, with 8 of the latter at home, yields just the 5.
        const qint64 requested = std::max<qint64>(count, 0);
        const auto at_home = home.find(unit_id);
        const qint64 available = at_home == home.end() ? 0 : std::max<qint64>(at_home->second, 0);
        if (requested > available)
            return std::nullopt;
        // Skipped before the kind check, so a spy entry with count zero does not spoil an ordinary
        // attack.
        if (requested == 0)
            continue;
        const UnitDefinition *unit = context.data.find_unit(unit_id);
        // A unit missing from the game data counts as no spy: it passes for ordinary missions and
        // fails for spy missions.
        const bool is_spy = unit && unit->is_spy;
        if (!any_mix && is_spy != spy_mission)
            return std::nullopt;
        validated.insert({unit_id, requested});
    }
    // May be empty when nothing positive was asked for; send_army refuses that as it does nullopt.
    return validated;
}

} // namespace

bool is_spy_mission(const QString &mission) {
    return mission == u"spy" || mission == u"camp_spy";
}

bool send_army(GameContext &context, const ArmyTarget &target, const TroopCounts &troops_to_send,
               const QString &mission, bool include_commander, const QString &formation) {
    if (!target.pos)
        return false;
    if (!context.formulas.can_dispatch_army())
        return false;
    if (mission == u"camp" && ArmyGame::blocking_camp_at_position(context, *target.pos))
        return false;
    if (mission == u"camp_support") {
        // Looked up afresh by id, so a camp that has left world_camps since the target was made is
        // refused.
        const auto camp = ArmyGame::get_camp(context, target.id);
        if (!camp || !ArmyGame::is_camp_visible_to_player(context, camp.get()))
            return false;
    }
    const std::optional<TroopCounts> validated = validated_troops(context, troops_to_send, mission);
    if (!validated || validated->empty())
        return false;
    if (MissionShares::head_count(*validated) > context.formulas.camp_army_capacity())
        return false;

    const bool spy_mission = is_spy_mission(mission);
    VillageState &village = context.state.village;
    bool with_commander = false;
    if (include_commander) {
        const QString &status = village.commander.status;
        // An empty status means the same as "home".
        const bool at_home = status.isEmpty() || status == u"home";
        with_commander = !spy_mission && ArmyGame::commander_is_alive(context) && at_home;
        // A commander who was asked for but cannot go stops the whole dispatch; the army is not
        // sent without one. Spy missions therefore refuse each request that includes the
        // commander.
        if (!with_commander)
            return false;
    }

    const double distance = ArmyTravel::cell_distance(ArmyTravel::village_cell(&context.state), *target.pos);
    double speed = spy_mission ? SpyEngine::group_speed(context.data.UNITS(), *validated)
                               : ArmyGame::slowest_army_speed(context, *validated, true);
    // The changes begin here, and no refusal may follow, or troops would be gone without an army
    // to hold them. Validation has already capped each count at what is at home.
    JobSupport::remove_troops(village.troops, *validated);
    if (with_commander) {
        const double percent =
            double(ArmyGame::commander_effective_stats(context).army_speed_percent) / 100.0;
        // A bonus of 20 percent multiplies the speed by 1.2; one of -150 is raised to -0.9 and
        // leaves a factor of 0.1. Without the floor, -100 or less would make the speed zero or
        // negative before the travel time is worked out.
        speed *= 1.0 + std::max(percent, MIN_COMMANDER_SPEED_FACTOR);
        // Blocks a second dispatch with the commander until the status is home again, which
        // ArmyMarches sets when this army returns with the commander alive.
        village.commander.status = QStringLiteral("deployed");
    }
    const double travel_time = ArmyTravel::_army_travel_time(distance, speed);

    auto army = std::make_shared<ArmyMovement>();
    army->target_id = target.id;
    army->target_pos = *target.pos;
    army->target_name = target.name;
    army->troops = *validated;
    army->mission = mission;
    army->state = QStringLiteral("marching");
    army->progress = 0.0;
    // update_armies measures progress against this value, and the way back uses the same duration
    // again.
    army->duration = travel_time;
    army->distance = distance;
    army->slowest_speed = speed;
    army->has_commander = with_commander;
    army->formation = formation;
    army->max_allied_armies = context.formulas.camp_allied_army_capacity();
    army->departure_time = context.now();
    // Derived from the stored departure, so both times rest on one reading of the clock.
    army->arrival_time = army->departure_time + ArmyTravel::leg_msec(travel_time);
    village.armies.push_back(std::move(army));
    return true;
}

bool attach_allied_army_to_attack(GameContext &context, qsizetype army_index, const AlliedArmy &allied_army) {
    ArmyList &armies = context.state.village.armies;
    // The negative case must be ruled out before the cast to size_t below, which would turn it
    // into a huge index.
    if (army_index < 0 || army_index >= qsizetype(armies.size()))
        return false;
    ArmyMovement *army = armies[std::size_t(army_index)].get();
    if (!army || army->mission != u"attack" || army->state != u"marching")
        return false;
    const int capacity = context.formulas.camp_allied_army_capacity();
    // Measured against the capacity of this moment, not the one stored at dispatch: with room for
    // 2, an army with one ally accepts another and one with two refuses.
    if (qsizetype(army->allied_armies.size()) >= capacity)
        return false;
    if (!allied_army.troops || allied_army.troops->empty())
        return false;
    // The march keeps its speed, duration and arrival time; the ally's troops do not enter into
    // them.
    army->allied_armies.push_back(allied_army);
    army->max_allied_armies = capacity;
    return true;
}

} // namespace ArmyDispatch
