#include "state/armies/ArmyDispatch.h"

#include "rules/GameData.h"
#include "state/armies/ArmyTravel.h"
#include "state/GameManager.h"
#include "state/village/JobSupport.h"
#include "state/core/MissionShares.h"
#include "state/combat/SpyEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ArmyDispatch {

namespace {

// The commander's speed bonus never slows an army below a tenth of its pace.
constexpr double MIN_COMMANDER_SPEED_FACTOR = -0.9;

// The units asked for, each at home in that number and of the mission's
// kind; none when a unit fails.
std::optional<TroopCounts> validated_troops(const GameManager &gm, const TroopCounts &troops_to_send,
                                            const QString &mission) {
    const TroopCounts &home = gm.state->village.troops;
    const bool spy_mission = is_spy_mission(mission);
    const bool any_mix = mission == u"camp" || mission == u"camp_support";
    TroopCounts validated;
    for (const auto &[unit_id, count] : troops_to_send) {
        const qint64 requested = std::max<qint64>(count, 0);
        const auto at_home = home.find(unit_id);
        const qint64 available = at_home == home.end() ? 0 : std::max<qint64>(at_home->second, 0);
        if (requested > available)
            return std::nullopt;
        if (requested == 0)
            continue;
        const UnitDefinition *unit = gm.data().find_unit(unit_id);
        const bool is_spy = unit && unit->is_spy;
        if (!any_mix && is_spy != spy_mission)
            return std::nullopt;
        validated.insert({unit_id, requested});
    }
    return validated;
}

} // namespace

bool is_spy_mission(const QString &mission) {
    return mission == u"spy" || mission == u"camp_spy";
}

bool send_army(GameManager &gm, const ArmyTarget &target, const TroopCounts &troops_to_send,
               const QString &mission, bool include_commander, const QString &formation) {
    if (!gm.state || !target.pos)
        return false;
    if (!gm.can_dispatch_army())
        return false;
    if (mission == u"camp" && gm.blocking_camp_at_position(*target.pos))
        return false;
    if (mission == u"camp_support") {
        const auto camp = gm.get_camp(target.id);
        if (!camp || !gm.is_camp_visible_to_player(camp.get()))
            return false;
    }
    const std::optional<TroopCounts> validated = validated_troops(gm, troops_to_send, mission);
    if (!validated || validated->empty())
        return false;
    if (MissionShares::head_count(*validated) > gm.camp_army_capacity())
        return false;

    const bool spy_mission = is_spy_mission(mission);
    VillageState &village = gm.state->village;
    bool with_commander = false;
    if (include_commander) {
        const QString &status = village.commander.status;
        const bool at_home = status.isEmpty() || status == u"home";
        with_commander = !spy_mission && gm.commander_is_alive() && at_home;
        if (!with_commander)
            return false;
    }

    const double distance = ArmyTravel::cell_distance(ArmyTravel::village_cell(&*gm.state), *target.pos);
    double speed = spy_mission ? SpyEngine::group_speed(gm.data().UNITS(), *validated)
                               : gm._slowest_army_speed(*validated, true);
    JobSupport::remove_troops(village.troops, *validated);
    if (with_commander) {
        const double percent = double(gm.commander_effective_stats().army_speed_percent) / 100.0;
        speed *= 1.0 + std::max(percent, MIN_COMMANDER_SPEED_FACTOR);
        village.commander.status = QStringLiteral("deployed");
    }
    const double travel_time = GameManager::_army_travel_time(distance, speed);

    auto army = std::make_shared<ArmyMovement>();
    army->target_id = target.id;
    army->target_pos = *target.pos;
    army->target_name = target.name;
    army->troops = *validated;
    army->mission = mission;
    army->state = QStringLiteral("marching");
    army->progress = 0.0;
    army->duration = travel_time;
    army->distance = distance;
    army->slowest_speed = speed;
    army->has_commander = with_commander;
    army->formation = formation;
    army->max_allied_armies = gm.camp_allied_army_capacity();
    army->departure_time = gm.game_now_msec();
    army->arrival_time = army->departure_time + ArmyTravel::leg_msec(travel_time);
    village.armies.push_back(std::move(army));
    return true;
}

bool attach_allied_army_to_attack(GameManager &gm, qsizetype army_index, const AlliedArmy &allied_army) {
    if (!gm.state)
        return false;
    ArmyList &armies = gm.state->village.armies;
    if (army_index < 0 || army_index >= qsizetype(armies.size()))
        return false;
    ArmyMovement *army = armies[std::size_t(army_index)].get();
    if (!army || army->mission != u"attack" || army->state != u"marching")
        return false;
    const int capacity = gm.camp_allied_army_capacity();
    if (qsizetype(army->allied_armies.size()) >= capacity)
        return false;
    if (!allied_army.troops || allied_army.troops->empty())
        return false;
    army->allied_armies.push_back(allied_army);
    army->max_allied_armies = capacity;
    return true;
}

} // namespace ArmyDispatch
