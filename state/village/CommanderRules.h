#pragma once

#include "rules/GameConstants.h"
#include "state/records/CommanderState.h"

class GameData;

// The commander's revival, liveness, worn items and level prices.
namespace CommanderRules {

inline constexpr qint64 REVIVE_DELAY_MSEC = GameConstants::CommanderFigures::REVIVE_DELAY_MSEC;

// Brings a dead commander back once the clock reaches `revive_at`.
bool update_commander_status(CommanderState &commander, qint64 now_msec);
// Revives first when due; alive means health above 0 and not "dead".
bool commander_is_alive(CommanderState &commander, qint64 now_msec);
// The base figures plus every stat of every worn item; unknown items add nothing.
CommanderStats commander_effective_stats(const CommanderState &commander, const GameData &data);

struct Damage {
    qint64 damage = 0;
    bool died = false;
};
Damage _damage_commander(CommanderState &commander, double loss_ratio, qint64 now_msec);

// The XP price of going from `level` to `level` + 1; 0 at the top level.
qint64 commander_xp_cost(int level, bool has_p6_research);

// A level bought on the device, once its XP is paid: one level up, the next
// level's price, and the base figures raised; health stays as it was.
void apply_offline_level_up(CommanderState &commander, bool has_p6_research);

} // namespace CommanderRules
