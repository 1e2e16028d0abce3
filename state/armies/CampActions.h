#pragma once

#include "rules/ActionResult.h"
#include "rules/TroopCounts.h"
#include "state/records/ArmyMovement.h"
#include "state/records/WorldCamp.h"

#include <QString>

#include <optional>

struct GameContext;

// What changes camps: the arrival of a founding or supporting army, the
// troops of a failed arrival going home, and the recalls.
namespace CampActions {

// A "camp" army founds a camp unless an own or alliance camp holds the cell;
// a "camp_support" army joins the player's own camp, or stations a
// contingent in a camp of the player's alliance. The commander stays in the
// camp with its troops. False when the arrival failed, and then the troops
// are home again.
bool _resolve_camp_arrival(GameContext &context, ArmyMovement &army);
// The troops go home at once, with no march, and so does a living commander.
void _return_failed_camp_army(GameContext &context, ArmyMovement &army);

// Takes the owner's latest contingent out of the camp; none when the camp or
// such a contingent is missing.
std::optional<CampContingent> take_latest_contingent(GameContext &context, const QString &camp_id,
                                                     const QString &owner_id);
// The troops of that contingent; empty when there was none.
TroopCounts recall_allied_camp_troops(GameContext &context, const QString &camp_id, const QString &owner_id);
// The camp menu's recall: the player's latest contingent of a foreign camp
// comes home at once (with the commander, when it went along); the player's
// own camp breaks up and marches home.
ActionResult recall_player_camp(GameContext &context, const QString &camp_id);

} // namespace CampActions
