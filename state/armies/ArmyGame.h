#pragma once

#include "rules/TroopCounts.h"
#include "state/records/BattleReport.h"
#include "state/records/PlayerProfile.h"
#include "state/records/WorldCamp.h"
#include "state/village/GameContext.h"
#include "state/village/PowerRatings.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

struct CommanderStats;

// What the army pieces read and file through their context: the commander,
// the camps, the travel figures, XP and the reports. Each is the rule of the
// piece that owns it, on the context's game, so the army pieces and the game
// manager answer alike.
namespace ArmyGame {

PowerRatings power(const GameContext &context);
bool commander_is_alive(GameContext &context);
CommanderStats commander_effective_stats(const GameContext &context);

std::shared_ptr<WorldCamp> get_camp(const GameContext &context, const QString &camp_id);
std::shared_ptr<WorldCamp> blocking_camp_at_position(const GameContext &context, QPointF cell);
bool is_camp_visible_to_player(const GameContext &context, const WorldCamp *camp);

double slowest_army_speed(const GameContext &context, const TroopCounts &troops, bool use_player_upgrades);
qint64 army_loot_capacity(const GameContext &context, const TroopCounts &troops, bool use_player_upgrades);

// Wounded into the hospital's free beds and captives into the temple.
void deposit_wounded(GameContext &context, const TroopCounts &wounded_units);
void deposit_captives(GameContext &context, const TroopCounts &captives);

std::optional<PlayerProfile> player_profile(GameContext &context, const QString &player_id);
bool is_friendly_for_xp(GameContext &context, const QString &enemy_id);
qint64 calculate_pvp_xp(GameContext &context, const QString &enemy_id, double player_start_power,
                        double enemy_start_power, const TroopCounts &enemy_dead,
                        const TroopCounts &enemy_wounded, const QString &result, bool friendly);

void add_battle_report(GameContext &context, BattleReport report);

} // namespace ArmyGame
