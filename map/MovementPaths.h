#pragma once

#include "state/records/GameState.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// One dot drawn on the 2D map, where the last pass put it: the tap test
// searches these and the movement menu hands one on unchanged.
struct MovementMarker {
    QString kind;           // "army", "incoming", "incoming_support" or "merchant"
    QString id;             // army and merchant: the record's id, "" when it has none
    QString mission;        // army: "attack" when absent
    QString state;          // army: "marching" when absent
    QString origin_camp_id; // army
    QString target_name;    // army, merchant
    QString attacker_name;  // incoming
    QString source_name;    // incoming_support: its source, else its attacker
    QString phase;          // merchant: "outgoing" when absent
    ResourceAmounts cargo;  // merchant, on the 3D map: the trip's cargo
    QPointF screen_pos;     // the view pixel of the dot
    // The cells the path runs between (cell corners, not centres).
    QPointF source_pos;
    QPointF target_pos;
};

// The colour and the way of one movement, before it meets the screen: a
// dashed path from the centre of one cell to the centre of another with the
// dot `t` of the way along.
struct MovementPath {
    QPointF from_cell;
    QPointF to_cell;
    double t = 0.0;
    QColor colour;
    // Only movements the player may tap leave a marker.
    std::optional<MovementMarker> marker;
};

namespace MovementPaths {

inline const QString KIND_ARMY = QStringLiteral("army");
inline const QString KIND_INCOMING = QStringLiteral("incoming");
inline const QString KIND_INCOMING_SUPPORT = QStringLiteral("incoming_support");
inline const QString KIND_MERCHANT = QStringLiteral("merchant");

// Own armies marching out.
inline const QColor MOVEMENT_COLOR_OUTGOING = QColor::fromRgbF(0.12f, 0.45f, 0.95f);
// Coming home, or going to help (support and camp missions), and allies'
// support on its way here.
inline const QColor MOVEMENT_COLOR_RETURNING = QColor::fromRgbF(0.1f, 0.75f, 0.25f);
inline const QColor MOVEMENT_COLOR_HOSTILE = QColor::fromRgbF(0.92f, 0.12f, 0.08f);
inline const QColor MOVEMENT_COLOR_MERCHANT = QColor::fromRgbF(0.95f, 0.75f, 0.15f);

// Pixels at zoom 1.
constexpr double MOVEMENT_LINE_WIDTH = 5.0;
constexpr double MOVEMENT_DOT_RADIUS = 12.0;
constexpr double MOVEMENT_DASH_LENGTH = 14.0;
constexpr double MOVEMENT_RING_WIDTH = 2.0;

// The player's home cell from the village's stored position.
QPoint home_cell(const GameState &state);

// Where a followed movement stands now, in cell units (no half-cell
// offset): an own army by its `progress`, an incoming one by the clock.
// None without a state, for an unknown id, an army that is done, or a kind
// that cannot be followed (merchants).
std::optional<QPointF> _get_movement_live_position(const GameState *state, qint64 now, const QString &kind,
                                                   const QString &movement_id);

// Every movement of the player's concern in drawing order: own armies,
// incoming attacks, incoming supports, merchants, each in list order. A
// movement whose cells are unknown (a merchant trip without both ends, an
// army from a camp without a cell) is left out.
std::vector<MovementPath> movement_paths(const GameState &state, qint64 now);

} // namespace MovementPaths
