/*
 * Stores finished battle reports, builds their unit rows, takes loot and works out battle XP by
 * handing the live game, the game data and the clocks to BattleReports, LootRules and BattleXp.
 * Calls that need a loaded game test state first and give a neutral answer without one; the others
 * work from their arguments and the game data alone. The two PvP XP calls read the same village
 * history against the same game clock, so their answers rest on one record.
 */
#include "state/GameManager.h"

#include "rules/GameData.h"
#include "state/reports/BattleReports.h"
#include "state/reports/BattleXp.h"
#include "state/reports/LootRules.h"
#include "state/world/PlayerProfiles.h"

#include <utility>

void GameManager::_add_battle_report(BattleReport report) {
    if (!state)
        return;
    BattleReports::_add_battle_report(state->battle_reports, std::move(report),
                                      m_environment.monotonic_msec(), m_environment.local_now());
    // Bumped after the list has changed, so that a new mark value goes with the new contents.
    state->battle_reports_mark.bump();
}

std::vector<ReportUnitRow> GameManager::_engine_report_rows(const CombatSideResult &side,
                                                            qint64 enemy_dead) const {
    return BattleReports::_engine_report_rows(m_data.UNITS(), side, enemy_dead);
}

// stock is a modifiable reference passed straight on, so the rules work on the caller's own
// amounts and not on a copy.
ResourceAmounts GameManager::_take_resources_for_loot(ResourceAmounts &stock, qint64 capacity,
                                                      qint64 protected_per_resource) {
    return LootRules::_take_resources_for_loot(stock, capacity, protected_per_resource);
}

qint64 GameManager::_damage_xp(const TroopCounts &dead, const TroopCounts &wounded) {
    return BattleXp::_damage_xp(dead, wounded);
}

qint64 GameManager::calculate_pvp_xp(const QString &enemy_id, double player_start_power,
                                     double enemy_start_power, const TroopCounts &enemy_dead,
                                     const TroopCounts &enemy_wounded, const QString &result, bool friendly) {
    if (!state)
        return 0;
    return BattleXp::calculate_pvp_xp(state->village.pvp_xp_history, game_now_msec(), enemy_id,
                                      player_start_power, enemy_start_power, enemy_dead, enemy_wounded,
                                      result, friendly);
}

double GameManager::_pvp_repeat_factor(const QString &enemy_id) {
    // 1.0 is neutral for a factor: 200 XP times 1.0 stays 200, while 0 would wipe it out.
    if (!state)
        return 1.0;
    return BattleXp::_pvp_repeat_factor(state->village.pvp_xp_history, game_now_msec(), enemy_id);
}

bool GameManager::_is_friendly_for_xp(const QString &enemy_id) {
    if (!state)
        return false;
    return PlayerProfiles::is_friendly_for_xp(*state, power_ratings(), enemy_id);
}

qint64 GameManager::rebel_battle_xp(qint64 rebel_level, const TroopCounts &rebel_initial,
                                    const TroopCounts &rebel_losses, bool victory) {
    return BattleXp::rebel_battle_xp(rebel_level, rebel_initial, rebel_losses, victory);
}

qint64 GameManager::xp_from_kills(const TroopCounts &losses) const {
    return BattleXp::xp_from_kills(m_data, losses);
}
