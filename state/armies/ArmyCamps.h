#pragma once

#include "rules/TroopCounts.h"
#include "state/records/GameState.h"
#include "state/records/WorldCamp.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

// The camps of the map as the player sees them: look-ups by id and cell,
// the watchtower's sight and who may see, found or command a camp. Nothing
// here changes the state; a null camp means "none".
namespace ArmyCamps {

inline const QString PLAYER_ID = QStringLiteral("player");

// Cells are the same only when both coordinates are exactly equal; a camp
// without a cell stands on none.
bool camp_is_at(const WorldCamp &camp, QPointF cell);

std::shared_ptr<WorldCamp> get_camp(const GameState &state, const QString &camp_id);
// The first camp on the cell, whoever may see it.
std::shared_ptr<WorldCamp> camp_at_position(const GameState &state, QPointF cell);
WorldCampList visible_camps_at_position(const GameState &state, QPointF cell, bool has_i2,
                                        const QString &viewer = PLAYER_ID);
std::shared_ptr<WorldCamp> visible_camp_at_position(const GameState &state, QPointF cell, bool has_i2,
                                                    const QString &viewer = PLAYER_ID);
// The first camp on the cell that keeps the viewer from founding one there:
// its own, or for the player a camp of the player's alliance.
std::shared_ptr<WorldCamp> blocking_camp_at_position(const GameState &state, QPointF cell,
                                                     const QString &viewer = PLAYER_ID);

// Own camps, camps inside the watchtower's sight and camps of the player's
// alliance; other viewers see only their own. Contingents reveal nothing.
bool is_camp_visible_to_player(const GameState &state, const WorldCamp *camp, bool has_i2,
                               const QString &viewer = PLAYER_ID);

// Sight radius in cells: none below WatchTower level 1, then 5 plus 0.5 a
// level, and 2 more with the research that widens it.
double player_watchtower_range(const GameState *state, bool has_i2);
// Inside the radius, the rim included; the village's own cell never is.
bool is_position_in_player_watchtower_range(const GameState *state, QPointF cell, bool has_i2);

// The camp's troops with every contingent's added, when the commander is
// its founder; empty otherwise.
TroopCounts camp_commandable_troops(const GameState &state, const QString &camp_id,
                                    const QString &commander_id);

} // namespace ArmyCamps
