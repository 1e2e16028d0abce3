/*
 * Turns the movements of the game state into figures walking dashed lines, once per frame. sync
 * first brings armies, incoming marches and merchant trips into one common form with two cells, a
 * progress from 0 to 1, a colour and a record. sync_one then finds or creates the entry with the
 * movement's key and updates its line, position and heading, and afterwards sync removes entries
 * whose key did not turn up. The key alone ties a movement to its figure, so it has to stay the
 * same from frame to frame.
 */
#include "map/3d/MarchingMarkers3D.h"

#include "map/3d/BuildingMeshBuilder3D.h"
#include "map/3d/Primitives.h"
#include "map/3d/Projection.h"
#include "map/3d/WorldRows3D.h"
#include "state/records/GameState.h"

#include <QSet>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QString MARCHING = QStringLiteral("marching");
const QString RETURNING_STATE = QStringLiteral("returning");
const QString DONE = QStringLiteral("done");
const QString ATTACK = QStringLiteral("attack");
const QString OUTGOING_PHASE = QStringLiteral("outgoing");

// NaN and infinities become 0; std::clamp alone would let a NaN through into the positions.
double clamp01(double value) {
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// Departure 100, arrival 300 and now 150 give 0.25; before departure it is 0, after arrival 1. The
// span is at least 1, so equal or reversed times cannot divide by zero.
double clock_progress(qint64 now, qint64 departure, qint64 arrival) {
    return clamp01(double(now - departure) / double(std::max<qint64>(arrival - departure, 1)));
}

// These missions get the RETURNING colour even on the way out.
bool friendly_mission(const QString &mission) {
    return mission == QLatin1String("support") || mission == QLatin1String("camp") ||
           mission == QLatin1String("camp_support");
}

// A movement without an id of its own takes its place in its list, so two
// of them never share one figure.
QString keyed(const QString &prefix, const QString &own_part, bool has_id, size_t index) {
    // With an id the index is left out, so the key survives a reordered list. Without one, the
    // third army becomes "own__2".
    return has_id ? prefix + own_part : prefix + own_part + QLatin1Char('_') + QString::number(index);
}

// Gives the signed turn of at most half a circle. From 3.0 to -3.0 the plain difference is -6.0,
// which becomes about 0.28, the short way round. fmod keeps the sign of its input, hence a
// correction on each side.
float shortest_turn(float from, float to) {
    constexpr float full = 2.0f * std::numbers::pi_v<float>;
    float delta = std::fmod(to - from, full);
    if (delta > std::numbers::pi_v<float>)
        delta -= full;
    else if (delta < -std::numbers::pi_v<float>)
        delta += full;
    return delta;
}

} // namespace

MarchingMarkers3D::FigureBuilder MarchingMarkers3D::packaged_figures() {
    return [](bool merchant, const QColor &colour) {
        return merchant ? BuildingMeshBuilder3D::build_merchant_unit()
                        : BuildingMeshBuilder3D::build_army_unit(colour);
    };
}

MarchingMarkers3D::MarchingMarkers3D() : figures(packaged_figures()) {}

// The pointer leads into the entries' vector, so it is good only until the next sync or clear.
const MarchingEntry *MarchingMarkers3D::find(const QString &key) const {
    for (const MarchingEntry &entry : entries_)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// The entries hold plain pointers to nodes that live in the scene tree, so each node is detached
// before its entry is dropped; line and figure hang below it and go along.
void MarchingMarkers3D::clear() {
    for (MarchingEntry &entry : entries_)
        if (entry.node && entry.node->parent())
            entry.node->parent()->take_child(entry.node);
    entries_.clear();
}

// Materials are kept per colour and shared by the lines of that colour. The opacity is fixed,
// whatever alpha the colour has.
std::shared_ptr<const Material> MarchingMarkers3D::line_material(const QColor &colour) {
    const QRgb rgb = colour.rgba();
    for (const auto &[key, material] : line_materials_)
        if (key == rgb)
            return material;
    auto material = std::make_shared<Material>();
    material->name = QStringLiteral("MarchLine");
    material->albedo = QVector4D(colour.redF(), colour.greenF(), colour.blueF(), LINE_OPACITY);
    material->unshaded = true;
    material->alpha_blend = true;
    line_materials_.emplace_back(rgb, material);
    return material;
}

// Collects all movements first, then updates, then removes, because an entry may only go once
// every list has been looked through.
void MarchingMarkers3D::sync(const GameState *state, qint64 now, QPoint own_cell, double dt,
                             qint64 monotonic_msec) {
    if (!container)
        return;
    if (!state) {
        clear();
        return;
    }
    std::vector<Movement> movements;
    const VillageState &village = state->village;

    size_t index = 0;
    for (const std::shared_ptr<ArmyMovement> &record : village.armies) {
        // The index advances before any record is skipped, so an army without an id keeps its key
        // when one ahead of it in the list is done.
        const size_t at = index++;
        if (!record)
            continue;
        const ArmyMovement &army = *record;
        const QString army_state = army.state.text().isEmpty() ? MARCHING : army.state.text();
        if (army_state == DONE)
            continue;
        Movement m;
        const QString id = army.id.value_or(QString());
        m.key = keyed(QStringLiteral("own_"), id, !id.isEmpty(), at);
        // The village is the start unless the army set out from a known camp; an id that matches
        // no camp leaves the village's cell in place.
        m.origin = own_cell;
        const QString camp_id = army.origin_camp_id.value_or(QString());
        if (!camp_id.isEmpty()) {
            for (const std::shared_ptr<WorldCamp> &camp : state->world_camps) {
                if (camp && camp->id == camp_id) {
                    m.origin = camp->pos ? world_rows_3d::_parse_cell_coord(*camp->pos) : QPoint(0, 0);
                    break;
                }
            }
        }
        m.target = world_rows_3d::_parse_cell_coord(army.target_pos);
        // The clock decides when both times are usable. Otherwise the stored progress counts
        // against the duration, 30 of 120 giving 0.25, with a floor that keeps a zero duration
        // from dividing.
        double p = army.arrival_time > army.departure_time && army.departure_time > 0
                       ? clock_progress(now, army.departure_time, army.arrival_time)
                       : clamp01(army.progress / std::max(army.duration, 0.001));
        // On the way home the two ends stay as they were and the progress runs backwards: a
        // quarter of the way back is 0.75 along the line. Turning round therefore needs no new
        // line.
        m.returning = army_state == RETURNING_STATE;
        if (m.returning)
            p = 1.0 - p;
        m.progress = p;
        const QString mission = army.mission.isEmpty() ? ATTACK : army.mission;
        m.colour = m.returning || friendly_mission(mission) ? RETURNING : OUTGOING;
        m.record.kind = MovementPaths::KIND_ARMY;
        m.record.id = id;
        m.record.mission = mission;
        m.record.state = army_state;
        m.record.target_name = army.target_name;
        m.record.origin_camp_id = camp_id;
        movements.push_back(std::move(m));
    }

    // Attacks and supports differ only in prefix, colour and record; both end at the village.
    const auto incoming = [&](const std::vector<IncomingMovement> &list, const QString &prefix,
                              bool support) {
        size_t i = 0;
        for (const IncomingMovement &movement : list) {
            const size_t at = i++;
            Movement m;
            const QString id = movement.id.value_or(QString());
            const bool has_id = !id.isEmpty();
            // Without an id the attacker's name and the place in the list make up the key, so two
            // marches of one attacker still get separate figures.
            m.key = keyed(prefix, has_id ? id : movement.attacker_name.value_or(QString()), has_id, at);
            m.origin = world_rows_3d::_parse_cell_coord(movement.attacker_pos);
            m.target = own_cell;
            m.progress = clock_progress(now, movement.departure_time, movement.arrival_time);
            m.colour = support ? SUPPORT : HOSTILE;
            if (support) {
                m.record.kind = MovementPaths::KIND_INCOMING_SUPPORT;
                m.record.source_name = movement.source_name.value_or(QString());
            } else {
                m.record.kind = MovementPaths::KIND_INCOMING;
                m.record.attacker_name = movement.attacker_name.value_or(QString());
            }
            movements.push_back(std::move(m));
        }
    };
    incoming(state->incoming_attacks, QStringLiteral("incoming_"), false);
    incoming(state->incoming_supports, QStringLiteral("support_"), true);

    for (const MerchantShipment &trip : village.merchant_shipments) {
        const QString phase = trip.phase.isEmpty() ? OUTGOING_PHASE : trip.phase;
        // A trip in any other phase gets no figure, and one it already had is removed below.
        if (phase != OUTGOING_PHASE && phase != RETURNING_STATE)
            continue;
        if (!trip.target_pos || !trip.source_pos)
            continue;
        Movement m;
        m.key = QStringLiteral("merchant_") + trip.id;
        double p = clock_progress(now, trip.departure_time.value_or(0), trip.arrival_time.value_or(0));
        // A trip without a source id starts at the village; one with it runs from the source to
        // the village. A returning trip walks the same line backwards.
        if (!trip.source_id) {
            m.origin = own_cell;
            m.target = world_rows_3d::_parse_cell_coord(*trip.target_pos);
        } else {
            m.origin = world_rows_3d::_parse_cell_coord(*trip.source_pos);
            m.target = own_cell;
        }
        m.returning = phase == RETURNING_STATE;
        if (m.returning)
            p = 1.0 - p;
        m.progress = p;
        m.colour = MERCHANT;
        m.merchant = true;
        m.record.kind = MovementPaths::KIND_MERCHANT;
        m.record.id = trip.id;
        m.record.phase = phase;
        m.record.target_name = trip.target_name;
        m.record.cargo = trip.cargo;
        movements.push_back(std::move(m));
    }

    // The absolute sine keeps the bob between 0 and BOB_HEIGHT, so a figure never dips below its
    // path. One hop takes about 524 ms, and all figures hop in step.
    const double bob = std::abs(std::sin(double(monotonic_msec) * BOB_RATE)) * BOB_HEIGHT;
    // Serves twice: it drops repeated keys here and tells the loop below which entries are still
    // wanted.
    QSet<QString> seen;
    for (const Movement &movement : movements) {
        if (seen.contains(movement.key))
            continue; // two rows of one key share the first's figure
        seen.insert(movement.key);
        sync_one(movement, dt, bob);
    }
    // erase returns the next entry, so the iterator advances by itself only when an entry is kept.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (seen.contains(it->key)) {
            ++it;
            continue;
        }
        if (it->node && it->node->parent())
            it->node->parent()->take_child(it->node);
        it = entries_.erase(it);
    }
}

// Expects a container, which sync has checked, and a key not yet handled in this frame.
void MarchingMarkers3D::sync_one(const Movement &movement, double dt, double bob) {
    const QVector3D start = map_space::cell_to_world_3d(movement.origin);
    const QVector3D end = map_space::cell_to_world_3d(movement.target);
    const QVector3D goal = start + (end - start) * float(movement.progress);

    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const MarchingEntry &entry) { return entry.key == movement.key; });
    if (it == entries_.end()) {
        MarchingEntry entry;
        entry.key = movement.key;
        entry.node =
            container->add_child(std::make_unique<SceneNode>(QStringLiteral("March_") + movement.key));
        entry.trail_inst = entry.node->add_child(
            std::make_unique<SceneNode>(QStringLiteral("TrailMesh"), SceneNode::Kind::mesh));
        // The builder may be unset or return null; the marker then has a line but no figure.
        if (figures) {
            if (std::unique_ptr<SceneNode> figure = figures(movement.merchant, movement.colour)) {
                figure->name = QStringLiteral("Model");
                entry.model = entry.node->add_child(std::move(figure));
            }
        }
        // A new figure starts right at its goal instead of gliding in from the world's origin.
        entry.smoothed_pos = goal;
        entries_.push_back(std::move(entry));
        // Growing the vector may move its storage, so the iterator is taken anew.
        it = std::prev(entries_.end());
    }
    MarchingEntry &entry = *it;
    entry.meta = movement.record;

    // Only the line takes a changed colour here; the figure keeps the one it was built with.
    if (entry.colour != movement.colour || !entry.trail_inst->material_override) {
        entry.colour = movement.colour;
        entry.trail_inst->material_override = line_material(movement.colour);
    }

    // The line depends on the two cells alone, so progress never rebuilds it. A new entry has no
    // trail yet and always passes this test.
    if (!entry.trail || entry.trail->vertices.empty() || entry.origin != movement.origin ||
        entry.target != movement.target) {
        entry.origin = movement.origin;
        entry.target = movement.target;
        std::vector<std::pair<QVector3D, QVector3D>> dashes;
        dashes.reserve(DASHES);
        const QVector3D lift(0.0f, LINE_HEIGHT, 0.0f);
        for (int i = 0; i < DASHES; ++i) {
            // Each dash fills the first half of its slot: of 28, dash 7 runs from 0.25 to about
            // 0.268 of the way.
            dashes.emplace_back(start + (end - start) * (float(i) / DASHES) + lift,
                                start + (end - start) * ((float(i) + 0.5f) / DASHES) + lift);
        }
        entry.trail = primitives::line_segments(dashes);
        entry.trail_inst->mesh = entry.trail;
    }

    // The limit is squared, so 100 means 10 world units. A figure further from its goal jumps
    // there; a nearer one covers part of the gap, about 0.22 of it at 16 ms. The upper bound of 1
    // keeps a long frame from overshooting.
    if ((entry.smoothed_pos - goal).lengthSquared() > JUMP_DISTANCE_SQUARED)
        entry.smoothed_pos = goal;
    else
        entry.smoothed_pos += (goal - entry.smoothed_pos) * float(std::clamp(dt * 14.0, 0.15, 1.0));

    // The line's ends do not swap for the way home, so the figure is turned round here.
    QVector3D direction = end - start;
    if (movement.returning)
        direction = -direction;
    if (entry.model) {
        // The figure moves, not the entry's node: the line hangs below the same node with vertices
        // already in world coordinates and would be dragged along.
        entry.model->position = entry.smoothed_pos + QVector3D(0.0f, float(bob), 0.0f);
        // With both ends on one cell there is no direction to face, so the last heading stays.
        if (direction.lengthSquared() > 0.01f) {
            const float heading = std::atan2(direction.x(), direction.z());
            // The heading is not wrapped and may grow past a full circle; shortest_turn takes that
            // into account on the next frame.
            entry.heading += shortest_turn(entry.heading, heading) * float(std::clamp(dt * 10.0, 0.1, 1.0));
            entry.model->rotation =
                QQuaternion::fromAxisAndAngle(0.0f, 1.0f, 0.0f, qRadiansToDegrees(entry.heading));
        }
    }
    entry.meta_data = entry.meta;
    // The published position leaves out the bob, so it does not hop with the figure.
    entry.world_pos = entry.smoothed_pos;
}
