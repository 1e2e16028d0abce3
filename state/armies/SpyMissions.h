#pragma once

#include "rules/TroopCounts.h"
#include "state/records/AiVillageState.h"
#include "state/records/ArmyMovement.h"
#include "state/records/PlayerProfile.h"
#include "state/records/WorldCamp.h"

struct GameContext;

// Spy missions that reach their target while signed out: the spies of both
// sides meet, the army carries its survivors home, the target keeps its
// surviving spies, and a spy report is filed. Nothing but spies takes part.
namespace SpyMissions {

// Against a rebel or village; a successful mission reports the target's
// troops and stock as they were before the fight.
void _resolve_player_spy_mission(GameContext &context, ArmyMovement &army,
                                 const PlayerProfile &target_profile, AiVillageState &rebel_state);
// Against a camp, whose founder and contingents share the surviving guard;
// a camp keeps no stock, so the report reads 0 for every resource.
void _resolve_player_camp_spy_mission(GameContext &context, ArmyMovement &army, WorldCamp &camp,
                                      const TroopCounts &camp_defenders);

} // namespace SpyMissions
