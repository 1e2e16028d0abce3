#pragma once

#include "state/records/CommanderState.h"

class GameData;

// The commander's revival, liveness, worn items and level prices.
namespace CommanderRules {

inline constexpr qint64 REVIVE_DELAY_MSEC = 86'400'000; // 24 hours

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

} // namespace CommanderRules
