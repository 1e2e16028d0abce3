#pragma once

#include "rules/TroopCounts.h"
#include "state/armies/ArmyTarget.h"
#include "state/records/ArmyMovement.h"

#include <QString>
#include <QtGlobal>

struct GameContext;

// Sending the player's armies out while signed out. Each refusal is a plain
// false with nothing changed; the dispatch modal stays open and says nothing.
namespace ArmyDispatch {

// The two missions that send spies alone.
bool is_spy_mission(const QString &mission);

// Checks, in order: a camp ground; for a new camp, no own or alliance camp
// on the cell; for support, a camp the player can see; every unit at home in
// the numbers asked and of the mission's kind (spies only for spy missions,
// no spies otherwise, any mix for the two camp missions); some troops; no
// more than the camp ground holds; the commander, when asked for, able to
// go. Then takes the troops from home and appends a marching army.
bool send_army(GameContext &context, const ArmyTarget &target, const TroopCounts &troops_to_send,
               const QString &mission, bool include_commander, const QString &formation);

// Joins a copy of an allied army to a marching attack while the camp ground
// has room for one more.
bool attach_allied_army_to_attack(GameContext &context, qsizetype army_index, const AlliedArmy &allied_army);

} // namespace ArmyDispatch
