#pragma once

#include "map/MovementPaths.h"
#include "state/records/GameState.h"
#include "state/records/WorldCamp.h"
#include "state/records/WorldVillage.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GameManager;

// How the player stands to what the 2D map shows: allied villages, the
// relation colour each site is framed in, the camps the player sees and the
// cells the watchtower looks over. No widgets; the drawing and the menus
// read these.
namespace MapRelations {

inline const QColor OWN_COLOUR = QColor::fromRgbF(1.0f, 0.84f, 0.2f);
inline const QColor REBEL_COLOUR = QColor::fromRgbF(0.92f, 0.22f, 0.18f);
inline const QColor ALLIED_COLOUR = QColor::fromRgbF(0.18f, 0.85f, 0.32f);
inline const QColor OTHER_COLOUR = QColor::fromRgbF(0.22f, 0.52f, 0.96f);

// Never the own village or a rebel; otherwise by alliance id, then by the
// alliances' member lists, then by alliance name. `state` may be null.
bool _is_allied_village(const GameState *state, const WorldVillage &village);
QColor _get_village_border_color(const GameState *state, const WorldVillage &village);

// A number standing for the ids and cells of the camps the player sees, in
// order; 0 without a game or without a camp in sight. A camp that comes, goes, moves or passes the
// watchtower's edge changes it. Read every frame of the map, so it is folded
// from the records as they stand, with no text made.
std::uint64_t _world_camp_fingerprint(const GameManager *game);

// The camps the player sees in a cell, in the order of the game's camps;
// none without a game.
std::vector<std::shared_ptr<WorldCamp>> _camps_at_map_position(const GameManager *game, QPoint cell);
// A camp the player sees only through the watchtower: not the player's own,
// and not of the player's alliance (any camp counts when the player has no
// alliance id). `state` may be null.
bool _is_detected_foreign_camp(const GameState *state, const WorldCamp &camp);

// The missions of an own army on its way out that the map offers to turn back.
inline const std::array<QString, 3> RECALLABLE_ARMY_MISSIONS = {
    QStringLiteral("attack"), QStringLiteral("raid"), QStringLiteral("camp")};
// Whether a movement's menu offers "بازگشت": an own army marching from the
// village on a recallable mission, or an own merchant on the way out, and
// only when the marker names the movement (a recall without an id could
// not say what to turn back).
bool _movement_offers_recall(const MovementMarker &marker);

// The own site's cell; else the village's home cell; else (0, 0).
QPoint _player_village_position(const WorldVillageList &villages, const GameState *state);

// The offsets from the home cell the watchtower's tint covers: every cell
// within the radius but the home cell itself. Empty for a radius of 0 or
// less.
std::vector<QPoint> watchtower_offsets(double range);

} // namespace MapRelations
