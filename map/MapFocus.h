#pragma once

#include "state/records/WorldVillage.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

struct PlayerProfile;

// Where the 2D map's camera goes when the player asks for a place: a
// village or profile to focus, the nearest rebel of a level, or home by a
// short eased pan. No widgets.
namespace MapFocus {

// The home pan lasts a second per 20 cells, held to 0.4 .. 2.5 s.
constexpr double HOME_PAN_CELLS_PER_SECOND = 20.0;
constexpr double HOME_PAN_MIN_SECONDS = 0.4;
constexpr double HOME_PAN_MAX_SECONDS = 2.5;
// Closer than this the camera is simply put there.
constexpr double HOME_PAN_STILL_DISTANCE = 0.01;

double home_pan_seconds(double distance_cells);
// The pan's point at the elapsed share t (0 .. 1): it covers t² of the way,
// starting slowly and fastest on arrival.
QPointF home_pan_point(QPointF from, QPointF to, double t);

// Each axis held to the world's cells.
QPointF clamp_to_world(QPointF point);
QPoint clamp_to_world(QPoint cell);

// A record to focus on, as the maps and the profiles hand them over: an id
// and a position, or a server row's x and y in the 0 .. 1000 frame.
struct FocusRecord {
    QString id;
    std::optional<QPointF> pos;
    std::optional<double> x;
    std::optional<double> y;

    static FocusRecord of(const WorldVillage &village);
    static FocusRecord of(const PlayerProfile &profile);
    // A server row or any record with `id`, `pos` ({x, y} or [x, y]) or
    // `x` and `y`; what is missing or not a number stays absent.
    static FocusRecord of_row(const nlohmann::ordered_json &row);
};

// Where a record lies: the map's own entry with its id wins, then the
// record's own position, then its x and y less 500; none when nothing tells.
std::optional<QPointF> focus_position(const WorldVillageList &villages, const FocusRecord &record);

// The rebel of that level nearest to the origin by straight-line distance,
// among all sites (not only those in view); the earlier in the list wins a
// tie. Null when there is none.
std::shared_ptr<WorldVillage> _search_nearest_rebel(const WorldVillageList &villages, QPoint origin,
                                                    int level);

} // namespace MapFocus
