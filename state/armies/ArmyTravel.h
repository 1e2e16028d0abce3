#pragma once

#include "rules/TroopCounts.h"
#include "state/records/GameState.h"
#include "state/village/PowerRatings.h"

#include <QPointF>
#include <QtGlobal>

class GameData;

// The geometry and pace of a march: where the village stands, how fast a
// group of troops moves, how long one leg takes and what the troops carry.
namespace ArmyTravel {

// The village's cell, as the merchants reckon it.
QPointF village_cell(const VillageState &village);
// The village's cell; (0, 0) without a game.
QPointF village_cell(const GameState *state);
// Straight-line distance in cells.
double cell_distance(QPointF from, QPointF to);

// Whole milliseconds of a leg of that many seconds (cut); absurd lengths
// stop at the largest time instead of overflowing.
qint64 leg_msec(double seconds);

// Cells per hour of the slowest unit with a count above 0 (a unit without a
// speed moves at 1); 1.0 when there is none, and never below 1.0. Weapons
// never change a unit's speed, so the upgrades only pick which figures are read.
double _slowest_army_speed(const GameData &data, const PowerRatings &power, const TroopCounts &troops,
                           bool use_player_upgrades = false);
// Seconds for one leg: distance / max(speed, 0.001) hours.
double _army_travel_time(double distance, double speed);
// Σ count × the unit's loot, cut to a whole number, at least 0.
qint64 _army_loot_capacity(const GameData &data, const PowerRatings &power, const TroopCounts &troops,
                           bool use_player_upgrades = false);

} // namespace ArmyTravel
