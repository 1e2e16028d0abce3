#pragma once

#include "rules/TroopCounts.h"
#include "state/records/AiVillageState.h"
#include "state/records/ArmyMovement.h"
#include "state/records/PlayerProfile.h"
#include "state/records/WorldCamp.h"

#include <QString>

#include <optional>

struct GameContext;

// What a side result of a battle says of the commander who led that side.
// The combat engine reports neither figure, so its battles leave the
// commander as it was.
struct EngineCommanderResult {
    std::optional<double> commander_damage;
    std::optional<bool> commander_died;
};

// The battles fought when one of the player's attacks reaches its target
// while signed out: the fight, the survivors and what they carry home, the
// defender's losses, the commander, the XP, the village's statistics and the
// report. Spy missions are in SpyMissions.
namespace MissionResolution {

// Picks the resolution for a target that still exists; a vanished target
// resolves nothing. Returns the id of a rebel the battle consumed, for the
// world map to replace.
std::optional<QString> _resolve_player_mission(GameContext &context, ArmyMovement &army);
void _resolve_player_camp_mission(GameContext &context, ArmyMovement &army);

// A battle against a rebel or another player's village. A rebel is gone
// after it, won or lost: its id comes back.
std::optional<QString> _resolve_matrix_player_battle(GameContext &context, ArmyMovement &army,
                                                     const PlayerProfile &target_profile,
                                                     AiVillageState &rebel_state);
// A battle against a camp; the founder and the contingents share the
// surviving defenders. A camp yields no loot.
void _resolve_matrix_camp_battle(GameContext &context, ArmyMovement &army, WorldCamp &camp,
                                 const TroopCounts &camp_defenders);

// Damage to the commander, who dies at 0 health or when the side says so.
void _apply_engine_commander_result(GameContext &context, const EngineCommanderResult &side);

} // namespace MissionResolution
