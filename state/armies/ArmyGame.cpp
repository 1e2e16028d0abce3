/*
 * Forwards calls made with a GameContext to the modules that hold the rules, picking out what each
 * one takes: the state, the game data, the time, a research flag or a freshly built PowerRatings.
 * It keeps no state of its own. Beyond forwarding, it works out the hospital's capacity for a
 * deposit and marks the report list as changed after adding to it.
 */
#include "state/armies/ArmyGame.h"

#include "rules/GameData.h"
#include "state/armies/ArmyCamps.h"
#include "state/armies/ArmyTravel.h"
#include "state/reports/BattleReports.h"
#include "state/reports/BattleXp.h"
#include "state/village/CommanderRules.h"
#include "state/village/Hospital.h"
#include "state/village/Temple.h"
#include "state/world/PlayerProfiles.h"

#include <utility>

namespace ArmyGame {

// Built for each call and returned by value, so no rating is kept here between calls.
PowerRatings power(const GameContext &context) {
    return PowerRatings(context.data, &context.state);
}

// Judged at the time context.now() gives, so ask when the answer is needed rather than keeping an
// earlier one.
bool commander_is_alive(GameContext &context) {
    return CommanderRules::commander_is_alive(context.state.village.commander, context.now());
}

CommanderStats commander_effective_stats(const GameContext &context) {
    return CommanderRules::commander_effective_stats(context.state.village.commander, context.data);
}

std::shared_ptr<WorldCamp> get_camp(const GameContext &context, const QString &camp_id) {
    return ArmyCamps::get_camp(context.state, camp_id);
}

// No viewer is passed, so the default PLAYER_ID applies and camps of the player's alliance block
// as well as the player's own.
std::shared_ptr<WorldCamp> blocking_camp_at_position(const GameContext &context, QPointF cell) {
    return ArmyCamps::blocking_camp_at_position(context.state, cell);
}

bool is_camp_visible_to_player(const GameContext &context, const WorldCamp *camp) {
    // The research is read on each call and the viewer is again the player. A null camp is passed
    // through and comes back as not visible.
    return ArmyCamps::is_camp_visible_to_player(context.state, camp,
                                                context.has_research(QStringLiteral("I2")));
}

double slowest_army_speed(const GameContext &context, const TroopCounts &troops, bool use_player_upgrades) {
    return ArmyTravel::_slowest_army_speed(context.data, power(context), troops, use_player_upgrades);
}

qint64 army_loot_capacity(const GameContext &context, const TroopCounts &troops, bool use_player_upgrades) {
    return ArmyTravel::_army_loot_capacity(context.data, power(context), troops, use_player_upgrades);
}

void deposit_wounded(GameContext &context, const TroopCounts &wounded_units) {
    VillageState &village = context.state.village;
    // The capacity is worked out from the village as it stands at the deposit, not when the troops
    // were wounded or set out.
    Hospital::_deposit_wounded(village, Hospital::hospital_capacity(village), wounded_units);
}

void deposit_captives(GameContext &context, const TroopCounts &captives) {
    Temple::_deposit_captives(context.state.village, captives);
}

std::optional<PlayerProfile> player_profile(GameContext &context, const QString &player_id) {
    return PlayerProfiles::get_player_profile(context.state, power(context), player_id);
}

bool is_friendly_for_xp(GameContext &context, const QString &enemy_id) {
    return PlayerProfiles::is_friendly_for_xp(context.state, power(context), enemy_id);
}

// The caller supplies both powers from the start of the battle and the friendly flag.
// is_friendly_for_xp can answer the latter but is not called here; the village's XP history and
// the current time are added from the context.
qint64 calculate_pvp_xp(GameContext &context, const QString &enemy_id, double player_start_power,
                        double enemy_start_power, const TroopCounts &enemy_dead,
                        const TroopCounts &enemy_wounded, const QString &result, bool friendly) {
    return BattleXp::calculate_pvp_xp(context.state.village.pvp_xp_history, context.now(), enemy_id,
                                      player_start_power, enemy_start_power, enemy_dead, enemy_wounded,
                                      result, friendly);
}

void add_battle_report(GameContext &context, BattleReport report) {
    // Taken by value and moved on, so a caller that moves its report in avoids a copy. The report
    // is filed with two clock readings, a monotonic one and the local time.
    BattleReports::_add_battle_report(context.state.battle_reports, std::move(report),
                                      context.environment.monotonic_msec(), context.environment.local_now());
    // Bumped after the list has changed; adding a report by another path without this would leave
    // the mark at its old value.
    context.state.battle_reports_mark.bump();
}

} // namespace ArmyGame
