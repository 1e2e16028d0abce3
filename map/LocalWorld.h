#pragma once

#include "map/RebelGenerator.h"
#include "map/ServerWorldRows.h"
#include "map/VillageIndex.h"
#include "map/WorldTerrain.h"
#include "state/records/GameState.h"
#include "state/records/WorldVillage.h"

#include <QPointF>
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

class GameData;

// The 2D map's list of sites and what keeps it: the local world of a
// signed-out game (the own village at the centre and 300 to 400 rebels,
// weakest at the rim), the replacement of consumed rebels, the server's world
// rows when signed in, and the chunk index the view takes its nearby sites
// from. No widgets: the map control owns one, draws from `villages` and
// `visible_villages`, and hands new rebels to the game manager.
class LocalWorld {
  public:
    static constexpr int REBEL_MIN_COUNT = 300;
    static constexpr int REBEL_MAX_COUNT = 400;
    static constexpr double REBEL_POWER_GROWTH = RebelGenerator::REBEL_POWER_GROWTH;

    // `terrain` (which must outlive the world) keeps the layout picture that
    // every rebel placement reads.
    // A seed gives the same world every time; none seeds from the system.
    LocalWorld(const GameData &data, const WorldTerrain &terrain, std::optional<quint32> seed = std::nullopt);

    // Shared entries, the own site first after generation, then the rebels
    // in creation order.
    WorldVillageList villages;
    // The next rebel's number; generation and replacement share it, so ids
    // are never reused.
    qint64 next_rebel_id = 1;
    WorldVillageList visible_villages;
    const VillageIndex &village_grid() const { return m_index; }

    // Empties the list, puts the own site at (0, 0) and places the rebels;
    // stops early at the first rebel that finds no free land cell. Rebuilds
    // the index.
    void generate_world();

    // Drops the site with this id (if any) and places one new rebel on a
    // free land cell, even when no site had the id. Returns the new rebel,
    // for the caller to register with the game manager, hide its menu and
    // redraw; null when no cell was found. Rebuilds the index.
    std::shared_ptr<WorldVillage> replace_consumed_rebel(const QString &rebel_id);

    // The server's village rows; the own village id is that of the
    // signed-in player's village. Rebuilds the index when the list changed.
    ServerWorldRows::VillagesApplied apply_online_villages(const nlohmann::ordered_json &rows,
                                                           const QString &own_village_id);
    // The server's rebel rows; true when the list changed (then redraw).
    bool apply_online_rebels(const nlohmann::ordered_json &rows);
    const ServerWorldRows &online_rows() const { return m_online; }

    // Rebuilds the index, and the visible set for the last view given.
    void build_village_index();
    // The sites near the camera, for a view whose diagonal is that many
    // pixels at that zoom; the view is kept for later rebuilds.
    void update_visible_villages(QPointF cam_pos, double view_diagonal_pixels, double zoom);

    // The first own site; null when the list has none.
    std::shared_ptr<WorldVillage> own_village() const;

    // The id of the first alliance that has this player as a member; "" when
    // none, or without a game.
    static QString _alliance_id_for_player(const GameState *state, const QString &player_id);

  private:
    struct View {
        QPointF cam_pos;
        double view_diagonal_pixels = 0.0;
        double zoom = 1.0;
    };

    std::shared_ptr<WorldVillage> make_own_village() const;

    QRandomGenerator m_random;
    RebelGenerator m_rebels;
    ServerWorldRows m_online;
    VillageIndex m_index;
    std::optional<View> m_view;
};
