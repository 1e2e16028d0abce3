/*
 * Turns armies, incoming attacks and supports, and merchant trips into straight paths with a dot
 * part of the way along. movement_paths builds the whole list and attaches a marker where a tap is
 * allowed, while _get_movement_live_position finds one movement again by kind and id. Both measure
 * progress from 0 at the path's start to 1 at its end; a return leg keeps its ends and runs the
 * fraction backwards. The caller supplies the clock, and nothing is stored between calls.
 */
#include "map/MovementPaths.h"

#include "map/WorldTerrain.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace MovementPaths {

namespace {

const QString MARCHING = QStringLiteral("marching");
const QString RETURNING = QStringLiteral("returning");
const QString DONE = QStringLiteral("done");
const QString ATTACK = QStringLiteral("attack");
const QString OUTGOING = QStringLiteral("outgoing");

bool finite(QPointF point) {
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

double clamp01(double value) {
    // NaN and the infinities give 0, the start of the path, since std::clamp would hand a NaN
    // straight back.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// Progress by the game clock: departure to arrival, a leg of no length
// counting as 1 ms.
double clock_progress(qint64 now, qint64 departure, qint64 arrival) {
    // Leaving at 1000 and arriving at 5000, a movement is at 0.25 when now is 2000. The floor of 1
    // keeps equal or reversed times from giving a zero or negative span.
    const double span = double(std::max<qint64>(arrival - departure, 1));
    return clamp01(double(now - departure) / span);
}

// Progress by the seconds travelled, for armies whose leg has no times.
double travelled_progress(const ArmyMovement &army) {
    return clamp01(army.progress / std::max(army.duration, 0.001));
}

QString army_mission(const ArmyMovement &army) {
    return army.mission.isEmpty() ? ATTACK : army.mission;
}

QString army_state(const ArmyMovement &army) {
    return army.state.text().isEmpty() ? MARCHING : army.state.text();
}

// The army's start: its camp's cell when it left one that is still on the
// map, else home. None when that camp has no cell.
std::optional<QPointF> army_origin(const GameState &state, const ArmyMovement &army, QPoint home) {
    const QString camp_id = army.origin_camp_id.value_or(QString());
    if (camp_id.isEmpty())
        return QPointF(home);
    for (const std::shared_ptr<WorldCamp> &camp : std::as_const(state.world_camps)) {
        // The first camp with this id ends the search. If its cell is absent or not finite the
        // result is none, and the callers give up on that army instead of starting it from home;
        // only an id missing from the list falls back to home.
        if (camp && camp->id == camp_id)
            return camp->pos && finite(*camp->pos) ? camp->pos : std::nullopt;
    }
    return QPointF(home);
}

QString text_or_empty(const std::optional<QString> &text) {
    return text.value_or(QString());
}

QString incoming_id(const IncomingMovement &movement) {
    if (movement.movement_id)
        return *movement.movement_id;
    return text_or_empty(movement.id);
}

// Serves both incoming lists, which differ in kind, colour and the name the marker carries. Each
// path ends at home and gets a marker, so it can be tapped.
void add_incoming(std::vector<MovementPath> &paths, const std::vector<IncomingMovement> &movements,
                  const QString &kind, const QColor &colour, QPoint home, qint64 now) {
    for (const IncomingMovement &movement : movements) {
        if (!finite(movement.attacker_pos))
            continue;
        MovementPath path;
        path.from_cell = movement.attacker_pos;
        path.to_cell = QPointF(home);
        path.t = clock_progress(now, movement.departure_time, movement.arrival_time);
        path.colour = colour;
        MovementMarker marker;
        marker.kind = kind;
        marker.id = incoming_id(movement);
        if (kind == KIND_INCOMING) {
            marker.attacker_name = text_or_empty(movement.attacker_name);
        } else {
            // The attacker's name stands in only when source_name is absent, not when it is empty.
            marker.source_name =
                movement.source_name ? *movement.source_name : text_or_empty(movement.attacker_name);
        }
        marker.source_pos = path.from_cell;
        marker.target_pos = path.to_cell;
        path.marker = std::move(marker);
        paths.push_back(std::move(path));
    }
}

} // namespace

QPoint home_cell(const GameState &state) {
    return WorldTerrain::home_cell(state.village.mapX, state.village.mapY);
}

std::optional<QPointF> _get_movement_live_position(const GameState *state, qint64 now, const QString &kind,
                                                   const QString &movement_id) {
    if (!state)
        return std::nullopt;
    const QPoint home = home_cell(*state);
    if (kind == KIND_ARMY) {
        for (const std::shared_ptr<ArmyMovement> &army : std::as_const(state->village.armies)) {
            // An army without an id cannot match, and a finished one is passed over so that a
            // later record with the same id can still be found.
            if (!army || !army->id || *army->id != movement_id || army->state == DONE)
                continue;
            const std::optional<QPointF> origin = army_origin(*state, *army, home);
            if (!origin || !finite(army->target_pos))
                return std::nullopt;
            double t = army->progress / std::max(army->duration, 0.001);
            if (army->state == RETURNING)
                t = 1.0 - t;
            // The clamp comes after the turn. A returning army with progress 30 of 120 is at 0.75,
            // so between (0, 0) and (8, 4) it stands at (6, 3); an overrun of 150 gives -0.25 and
            // is held at the origin.
            return *origin + (army->target_pos - *origin) * clamp01(t);
        }
        return std::nullopt;
    }
    // A merchant or an unknown kind leaves the pointer null, and the result is none.
    const std::vector<IncomingMovement> *list = kind == KIND_INCOMING           ? &state->incoming_attacks
                                                : kind == KIND_INCOMING_SUPPORT ? &state->incoming_supports
                                                                                : nullptr;
    if (!list)
        return std::nullopt;
    for (const IncomingMovement &movement : *list) {
        if (!movement.movement_id || *movement.movement_id != movement_id)
            continue;
        if (!finite(movement.attacker_pos))
            return std::nullopt;
        const double t = clock_progress(now, movement.departure_time, movement.arrival_time);
        return movement.attacker_pos + (QPointF(home) - movement.attacker_pos) * t;
    }
    return std::nullopt;
}

std::vector<MovementPath> movement_paths(const GameState &state, qint64 now) {
    std::vector<MovementPath> paths;
    const QPoint home = home_cell(state);

    for (const std::shared_ptr<ArmyMovement> &record : std::as_const(state.village.armies)) {
        if (!record || record->state == DONE)
            continue;
        const ArmyMovement &army = *record;
        const std::optional<QPointF> origin = army_origin(state, army, home);
        if (!origin || !finite(army.target_pos))
            continue;
        const bool returning = army.state == RETURNING;
        const QString mission = army_mission(army);
        MovementPath path;
        path.from_cell = *origin;
        path.to_cell = army.target_pos;
        // The clock is used only for a leg with a positive departure and a later arrival;
        // otherwise the travelled seconds place the dot. Either way the value lies within 0 to 1,
        // which the reversal below relies on.
        path.t = army.arrival_time > army.departure_time && army.departure_time > 0
                     ? clock_progress(now, army.departure_time, army.arrival_time)
                     : travelled_progress(army);
        // The ends stay origin and target on the way back, so a quarter of the return leg puts the
        // dot at 0.75.
        if (returning)
            path.t = 1.0 - path.t;
        const bool helping = mission == u"support" || mission == u"camp" || mission == u"camp_support";
        // Returning outranks the mission: an attack on its way home takes the same colour as help
        // going out.
        path.colour = returning || helping ? MOVEMENT_COLOR_RETURNING : MOVEMENT_COLOR_OUTGOING;
        MovementMarker marker;
        marker.kind = KIND_ARMY;
        // An army without an id still gets a marker, but _movement_offers_recall turns it down.
        marker.id = text_or_empty(army.id);
        marker.mission = mission;
        marker.state = army_state(army);
        marker.origin_camp_id = text_or_empty(army.origin_camp_id);
        marker.target_name = army.target_name;
        marker.source_pos = path.from_cell;
        marker.target_pos = path.to_cell;
        path.marker = std::move(marker);
        paths.push_back(std::move(path));
    }

    // The order matters to the tap test too, where the first drawn dot wins a tie.
    add_incoming(paths, state.incoming_attacks, KIND_INCOMING, MOVEMENT_COLOR_HOSTILE, home, now);
    add_incoming(paths, state.incoming_supports, KIND_INCOMING_SUPPORT, MOVEMENT_COLOR_RETURNING, home, now);

    for (const MerchantShipment &shipment : state.village.merchant_shipments) {
        const QString phase = shipment.phase.isEmpty() ? OUTGOING : shipment.phase;
        if (phase != OUTGOING && phase != RETURNING)
            continue;
        // Trips of the signed-out game carry neither end.
        if (!shipment.target_pos || !shipment.source_pos || !finite(*shipment.target_pos) ||
            !finite(*shipment.source_pos))
            continue;
        // A missing source_id marks the player's own trip, which starts at home whatever
        // source_pos holds. Another village's trip runs from source_pos to home.
        const bool own = !shipment.source_id.has_value();
        MovementPath path;
        path.from_cell = own ? QPointF(home) : *shipment.source_pos;
        path.to_cell = own ? *shipment.target_pos : QPointF(home);
        // Missing times count as 0, which makes a leg of 1 ms, so a positive clock puts the trip
        // at its end: the far end going out, the start coming back.
        path.t = clock_progress(now, shipment.departure_time.value_or(0), shipment.arrival_time.value_or(0));
        if (phase == RETURNING)
            path.t = 1.0 - path.t;
        path.colour = MOVEMENT_COLOR_MERCHANT;
        // Other villages' merchants are shown, not offered for a tap.
        if (own) {
            MovementMarker marker;
            marker.kind = KIND_MERCHANT;
            marker.id = shipment.id;
            marker.target_name = shipment.target_name;
            marker.phase = phase;
            marker.source_pos = path.from_cell;
            marker.target_pos = path.to_cell;
            path.marker = std::move(marker);
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace MovementPaths
