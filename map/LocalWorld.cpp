/*
 * Keeps one shared list of sites in step with its spatial index and the visible subset taken from
 * it. Generation, replacement and server rows all edit the list first and rebuild the index
 * afterwards, the server rows only when a change is reported. The list is public, so code that
 * edits it from outside has to call build_village_index itself.
 */
#include "map/LocalWorld.h"

#include <algorithm>

// Members are initialised in the order the header declares them, so m_random must stay declared
// before m_rebels, which is built with it.
LocalWorld::LocalWorld(const GameData &data, const WorldTerrain &terrain, std::optional<quint32> seed)
    : m_random(seed.value_or(QRandomGenerator::system()->generate())), m_rebels(data, terrain, m_random) {}

std::shared_ptr<WorldVillage> LocalWorld::make_own_village() const {
    auto own = std::make_shared<WorldVillage>();
    own->id = QStringLiteral("player");
    own->name = QStringLiteral("دهکده من");
    own->pos = QPoint(0, 0);
    own->is_player = true;
    own->town_hall_level = 1;
    return own;
}

void LocalWorld::generate_world() {
    villages.clear();
    villages.push_back(make_own_village());
    OccupiedCells occupied;
    // Marked before the first rebel is placed, so that the generator is told the own site's cell
    // is taken.
    occupied.mark(QPoint(0, 0));

    // The upper end of bounded is exclusive; the + 1 lets the full 400 be drawn.
    const int count = m_random.bounded(REBEL_MIN_COUNT, REBEL_MAX_COUNT + 1);
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<WorldVillage> rebel = m_rebels._create_random_rebel(occupied, next_rebel_id);
        if (!rebel)
            break;
        villages.push_back(std::move(rebel));
    }
    build_village_index();
}

std::shared_ptr<WorldVillage> LocalWorld::replace_consumed_rebel(const QString &rebel_id) {
    const auto consumed = std::find_if(villages.begin(), villages.end(),
                                       [&](const auto &site) { return site && site->id == rebel_id; });
    if (consumed != villages.end())
        villages.erase(consumed);

    // Gathered after the erase, so the consumed rebel's cell counts as free again.
    OccupiedCells occupied;
    for (const std::shared_ptr<WorldVillage> &site : villages) {
        if (site)
            occupied.mark(site->pos);
    }
    std::shared_ptr<WorldVillage> rebel = m_rebels._create_random_rebel(occupied, next_rebel_id);
    if (rebel)
        villages.push_back(rebel);
    // Needed even when no rebel was placed, because the erase above may have shortened the list.
    build_village_index();
    return rebel;
}

ServerWorldRows::VillagesApplied LocalWorld::apply_online_villages(const nlohmann::ordered_json &rows,
                                                                   const QString &own_village_id) {
    const ServerWorldRows::VillagesApplied applied =
        m_online.apply_online_villages(villages, rows, own_village_id);
    if (applied.changed)
        build_village_index();
    return applied;
}

bool LocalWorld::apply_online_rebels(const nlohmann::ordered_json &rows) {
    const bool changed = m_online.apply_online_rebels(villages, rows);
    if (changed)
        build_village_index();
    return changed;
}

void LocalWorld::build_village_index() {
    m_index.build(villages);
    // Until a view has been given there is nothing to select by, and visible_villages stays as it
    // was.
    if (m_view)
        visible_villages =
            m_index.visible_around(m_view->cam_pos, m_view->view_diagonal_pixels, m_view->zoom);
}

void LocalWorld::update_visible_villages(QPointF cam_pos, double view_diagonal_pixels, double zoom) {
    m_view = View{cam_pos, view_diagonal_pixels, zoom};
    visible_villages = m_index.visible_around(cam_pos, view_diagonal_pixels, zoom);
}

std::shared_ptr<WorldVillage> LocalWorld::own_village() const {
    for (const std::shared_ptr<WorldVillage> &site : villages) {
        if (site && site->is_player)
            return site;
    }
    return nullptr;
}

// Scans the members of each alliance in the map's order and stops at the first match. The id
// returned is the one stored in the alliance record, not the map's key; null entries are skipped.
QString LocalWorld::_alliance_id_for_player(const GameState *state, const QString &player_id) {
    if (!state)
        return {};
    for (const auto &[id, alliance] : state->alliances) {
        if (!alliance)
            continue;
        for (const AllianceMember &member : alliance->members) {
            if (member.id == player_id)
                return alliance->id;
        }
    }
    return {};
}
