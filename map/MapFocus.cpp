/*
 * Resolves a place the player asks for into cell coordinates and shapes the camera's pan there.
 * Villages, profiles and JSON rows are first brought into one FocusRecord, whose fields stay
 * absent when the input lacks them or has the wrong type; focus_position then picks the best
 * source. The pan functions and the rebel search work on plain values and hold no state. Positions
 * found for a record are not held to the world, which is a separate step through clamp_to_world.
 */
#include "map/MapFocus.h"

#include "map/WorldTerrain.h"
#include "state/records/PlayerProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MapFocus {

namespace {

// Held as a double because std::clamp wants the value and both bounds of one type.
constexpr double LIMIT = WorldTerrain::WORLD_LIMIT;
// A server row's position counts from the corner of a 0 .. 1000 frame.
constexpr double ROW_ORIGIN = 500.0;

// Numeric strings such as "12" are refused, not parsed.
std::optional<double> finite_number(const nlohmann::ordered_json &value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Gives nothing for a non-object, a missing key or a non-number alike, so callers need no type
// checks of their own.
std::optional<double> member(const nlohmann::ordered_json &record, const char *key) {
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(key);
    return it == record.end() ? std::nullopt : finite_number(*it);
}

std::optional<QPointF> point_of(const nlohmann::ordered_json &pos) {
    // An array must hold exactly two numbers; one bad element gives no point at all, not a
    // half-filled one. Every other shape goes on to the x and y lookup.
    if (pos.is_array() && pos.size() == 2) {
        const std::optional<double> x = finite_number(pos[0]);
        const std::optional<double> y = finite_number(pos[1]);
        if (x && y)
            return QPointF(*x, *y);
        return std::nullopt;
    }
    const std::optional<double> x = member(pos, "x");
    const std::optional<double> y = member(pos, "y");
    if (x && y)
        return QPointF(*x, *y);
    return std::nullopt;
}

// Whole numbers become decimal text, so an id sent as 17 matches one sent as "17". Fractions, null
// and booleans give an empty text, which focus_position treats as no id.
QString text_of(const nlohmann::ordered_json &value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    return {};
}

} // namespace

// 30 cells take 1.5 s; 4 cells would take 0.2 s and are held to 0.4, and 80 cells would take 4 s
// and are held to 2.5. A distance that is not finite gets the longest time, since std::clamp would
// let NaN through.
double home_pan_seconds(double distance_cells) {
    if (!std::isfinite(distance_cells))
        return HOME_PAN_MAX_SECONDS;
    return std::clamp(distance_cells / HOME_PAN_CELLS_PER_SECOND, HOME_PAN_MIN_SECONDS, HOME_PAN_MAX_SECONDS);
}

QPointF home_pan_point(QPointF from, QPointF to, double t) {
    // A share that is not finite counts as arrived, so the pan ends at its goal. Half the time
    // covers a quarter of the way: from (0, 0) to (40, 0) the point is (10, 0).
    const double share = std::clamp(std::isfinite(t) ? t : 1.0, 0.0, 1.0);
    return from + (to - from) * (share * share);
}

QPointF clamp_to_world(QPointF point) {
    const auto axis = [](double value) {
        // Infinity goes to 0 like NaN, not to the nearest edge.
        return std::isfinite(value) ? std::clamp(value, -LIMIT, LIMIT) : 0.0;
    };
    return QPointF(axis(point.x()), axis(point.y()));
}

QPoint clamp_to_world(QPoint cell) {
    const int limit = WorldTerrain::WORLD_LIMIT;
    return QPoint(std::clamp(cell.x(), -limit, limit), std::clamp(cell.y(), -limit, limit));
}

FocusRecord FocusRecord::of(const WorldVillage &village) {
    // The position is already in world cells, so x and y stay absent; they are for rows that count
    // from the frame's corner.
    return FocusRecord{village.id, QPointF(village.pos), std::nullopt, std::nullopt};
}

FocusRecord FocusRecord::of(const PlayerProfile &profile) {
    return FocusRecord{profile.id, QPointF(profile.pos), std::nullopt, std::nullopt};
}

FocusRecord FocusRecord::of_row(const nlohmann::ordered_json &row) {
    FocusRecord record;
    if (!row.is_object())
        return record;
    if (const auto id = row.find("id"); id != row.end())
        record.id = text_of(*id);
    if (const auto pos = row.find("pos"); pos != row.end())
        record.pos = point_of(*pos);
    // Read even when `pos` was found; focus_position decides which one counts.
    record.x = member(row, "x");
    record.y = member(row, "y");
    return record;
}

std::optional<QPointF> focus_position(const WorldVillageList &villages, const FocusRecord &record) {
    // The map's entry comes first so that a record with an outdated position still leads to where
    // the village stands now on the map.
    if (!record.id.isEmpty()) {
        for (const std::shared_ptr<WorldVillage> &site : villages) {
            if (site && site->id == record.id)
                return QPointF(site->pos);
        }
    }
    if (record.pos)
        return record.pos;
    // Both axes are needed. A row with x 512 and y 490 lies at (12, -10).
    if (record.x && record.y)
        return QPointF(*record.x - ROW_ORIGIN, *record.y - ROW_ORIGIN);
    return std::nullopt;
}

std::shared_ptr<WorldVillage> _search_nearest_rebel(const WorldVillageList &villages, QPoint origin,
                                                    int level) {
    std::shared_ptr<WorldVillage> nearest;
    qint64 nearest_distance = std::numeric_limits<qint64>::max();
    for (const std::shared_ptr<WorldVillage> &site : villages) {
        // A rebel without a level counts as level 0, so it is found only when level 0 is asked
        // for.
        if (!site || !site->rebel() || site->rebel_level.value_or(0) != level)
            continue;
        // Widened to 64 bits before subtracting, so neither the difference nor the squares
        // overflow an int. Squared distances order the sites just as real ones would, without a
        // root.
        const qint64 dx = qint64(site->pos.x()) - origin.x();
        const qint64 dy = qint64(site->pos.y()) - origin.y();
        const qint64 distance = dx * dx + dy * dy;
        if (distance < nearest_distance) {
            nearest = site;
            nearest_distance = distance;
        }
    }
    return nearest;
}

} // namespace MapFocus
