/*
 * Works out alliances, border colours, camps in sight and the watchtower's cells from the records
 * passed in, keeping no state between calls. The border colour rests on the alliance test, which
 * tries ids, then member lists, then names. Both camp scans ask the game whether the player sees
 * each camp, so the fingerprint and a tap agree on what is in sight. The recall test reads a
 * marker as MovementPaths filled it in, defaults included.
 */
#include "map/MapRelations.h"

#include "map/LocalWorld.h"
#include "map/MovementPaths.h"
#include "map/WorldTerrain.h"
#include "state/GameManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace MapRelations {

namespace {

const QString NO_ALLIANCE = QStringLiteral("بدون اتحاد");

// One step of a 64-bit FNV-1a style fold.
std::uint64_t fold(std::uint64_t hash, std::uint64_t value) {
    constexpr std::uint64_t PRIME = 0x100000001b3ULL;
    // Takes the low byte first, whatever the machine's byte order, and lets the product wrap at 64
    // bits. Each step feeds the next, so the order of the folds counts.
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xffU;
        hash *= PRIME;
    }
    return hash;
}

// -0.0 and 0.0 are one cell.
std::uint64_t coordinate_bits(double value) {
    return value == 0.0 ? 0U : std::bit_cast<std::uint64_t>(value);
}

} // namespace

bool _is_allied_village(const GameState *state, const WorldVillage &village) {
    if (village.is_player || village.rebel())
        return false;
    const QString own_id = state ? state->village.alliance_id : QString();
    const QString own_name = state ? state->village.alliance_name.value_or(QString()) : QString();
    const QString village_alliance = village.alliance_id.value_or(QString());
    // When both sides have an id, the ids settle it, so a shared alliance name cannot override two
    // different ids.
    if (!own_id.isEmpty() && !village_alliance.isEmpty())
        return own_id == village_alliance;
    if (!own_id.isEmpty()) {
        // Reached only when the village itself carries no alliance id. A player found in no member
        // list falls through to the name test.
        const QString member_of = LocalWorld::_alliance_id_for_player(state, village.id);
        if (!member_of.isEmpty())
            return member_of == own_id;
    }
    const QString village_name = village.alliance_name.value_or(QString());
    // The placeholder for having no alliance is refused, or two villages without one would pass as
    // allies by sharing it.
    if (!own_name.isEmpty() && own_name != NO_ALLIANCE && !village_name.isEmpty())
        return own_name == village_name;
    return false;
}

QColor _get_village_border_color(const GameState *state, const WorldVillage &village) {
    if (village.is_player)
        return OWN_COLOUR;
    if (village.rebel())
        return REBEL_COLOUR;
    return _is_allied_village(state, village) ? ALLIED_COLOUR : OTHER_COLOUR;
}

std::uint64_t _world_camp_fingerprint(const GameManager *game) {
    if (!game || !game->state)
        return 0;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    bool any = false;
    for (const std::shared_ptr<WorldCamp> &camp : std::as_const(game->state->world_camps)) {
        if (!camp || !game->is_camp_visible_to_player(camp.get()))
            continue;
        any = true;
        // The id's length too, so two ids cannot run into each other.
        hash = fold(hash, std::uint64_t(camp->id.size()));
        hash = fold(hash, qHash(camp->id, 0x9e3779b9U));
        // The flag keeps a camp without a cell distinct from one at (0, 0), whose coordinates fold
        // as zeros.
        hash = fold(hash, camp->pos ? 1U : 0U);
        if (camp->pos) {
            hash = fold(hash, coordinate_bits(camp->pos->x()));
            hash = fold(hash, coordinate_bits(camp->pos->y()));
        }
    }
    // No camp in sight reads as no game; any camp never does.
    return !any ? 0 : (hash == 0 ? 1 : hash);
}

std::vector<std::shared_ptr<WorldCamp>> _camps_at_map_position(const GameManager *game, QPoint cell) {
    std::vector<std::shared_ptr<WorldCamp>> found;
    if (!game || !game->state)
        return found;
    // A read through the const list, so a tap moves no army revision.
    for (const std::shared_ptr<WorldCamp> &camp : std::as_const(game->state->world_camps)) {
        // The comparison is exact: a camp stored at (3.5, 2) is found in no cell, and one without
        // a position is passed over.
        if (camp && camp->pos && camp->pos->x() == cell.x() && camp->pos->y() == cell.y() &&
            game->is_camp_visible_to_player(camp.get()))
            found.push_back(camp);
    }
    return found;
}

bool _is_detected_foreign_camp(const GameState *state, const WorldCamp &camp) {
    if (camp.founder_id.value_or(QString()) == u"player")
        return false;
    const QString own_alliance = state ? state->village.alliance_id : QString();
    // Once the player has an alliance, a camp without an alliance id counts as foreign too.
    return own_alliance.isEmpty() || camp.alliance_id != own_alliance;
}

bool _movement_offers_recall(const MovementMarker &marker) {
    if (marker.id.isEmpty())
        return false;
    if (marker.kind == MovementPaths::KIND_ARMY)
        return marker.state == u"marching" && marker.origin_camp_id.isEmpty() &&
               std::find(RECALLABLE_ARMY_MISSIONS.begin(), RECALLABLE_ARMY_MISSIONS.end(), marker.mission) !=
                   RECALLABLE_ARMY_MISSIONS.end();
    if (marker.kind == MovementPaths::KIND_MERCHANT)
        return marker.phase == u"outgoing";
    return false;
}

QPoint _player_village_position(const WorldVillageList &villages, const GameState *state) {
    for (const std::shared_ptr<WorldVillage> &site : villages) {
        if (site && site->is_player)
            return site->pos;
    }
    return state ? MovementPaths::home_cell(*state) : QPoint(0, 0);
}

std::vector<QPoint> watchtower_offsets(double range) {
    std::vector<QPoint> offsets;
    // The negated test refuses NaN as well.
    if (!(range > 0.0) || !std::isfinite(range))
        return offsets;
    // Past a world's width from home nothing could show; a bad level from
    // the server stays bounded.
    const int n = int(std::ceil(std::min(range, double(2 * WorldTerrain::WORLD_SIZE))));
    // The full range is squared, not the capped n. With range 1.5, n is 2 and limit is 2.25, so
    // (1, 1) at 2 is kept and (2, 0) at 4 is not, which leaves the 8 neighbours.
    const double limit = range * range;
    for (int x = -n; x <= n; ++x) {
        for (int y = -n; y <= n; ++y) {
            if ((x != 0 || y != 0) && double(x * x + y * y) <= limit)
                offsets.emplace_back(x, y);
        }
    }
    return offsets;
}

} // namespace MapRelations
