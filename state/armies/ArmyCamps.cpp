/*
 * Answers questions about camps by scanning state.world_camps in list order, so where several
 * camps match, the single look-ups return the earliest. Look-ups by cell share camp_is_at, and
 * those that respect sight add is_camp_visible_to_player, which measures the watchtower's range
 * from the village cell. The pointers handed out share the listed records rather than copies.
 */
#include "state/armies/ArmyCamps.h"

#include "state/armies/ArmyTravel.h"
#include "state/core/MissionShares.h"

#include <cmath>

namespace ArmyCamps {

namespace {

constexpr double BASE_RANGE = 5.0;
constexpr double RANGE_PER_LEVEL = 0.5;
constexpr double I2_RANGE_BONUS = 2.0;

// A village without the building counts as level 0, which player_watchtower_range turns into no
// sight.
int watchtower_level(const VillageState &village) {
    const auto it = village.buildings.find(QStringLiteral("WatchTower"));
    return it == village.buildings.end() ? 0 : it->second.level;
}

} // namespace

bool camp_is_at(const WorldCamp &camp, QPointF cell) {
    return camp.pos && camp.pos->x() == cell.x() && camp.pos->y() == cell.y();
}

std::shared_ptr<WorldCamp> get_camp(const GameState &state, const QString &camp_id) {
    for (const auto &camp : state.world_camps) {
        if (camp && camp->id == camp_id)
            return camp;
    }
    return nullptr;
}

std::shared_ptr<WorldCamp> camp_at_position(const GameState &state, QPointF cell) {
    for (const auto &camp : state.world_camps) {
        if (camp && camp_is_at(*camp, cell))
            return camp;
    }
    return nullptr;
}

WorldCampList visible_camps_at_position(const GameState &state, QPointF cell, bool has_i2,
                                        const QString &viewer) {
    WorldCampList visible;
    for (const auto &camp : state.world_camps) {
        // The cheap cell test comes first, so sight is worked out only for camps on this cell.
        if (camp && camp_is_at(*camp, cell) && is_camp_visible_to_player(state, camp.get(), has_i2, viewer))
            visible.push_back(camp);
    }
    return visible;
}

std::shared_ptr<WorldCamp> visible_camp_at_position(const GameState &state, QPointF cell, bool has_i2,
                                                    const QString &viewer) {
    for (const auto &camp : state.world_camps) {
        if (camp && camp_is_at(*camp, cell) && is_camp_visible_to_player(state, camp.get(), has_i2, viewer))
            return camp;
    }
    return nullptr;
}

std::shared_ptr<WorldCamp> blocking_camp_at_position(const GameState &state, QPointF cell,
                                                     const QString &viewer) {
    const QString &alliance_id = state.village.alliance_id;
    for (const auto &camp : state.world_camps) {
        if (!camp || !camp_is_at(*camp, cell))
            continue;
        if (camp->founder_id == viewer)
            return camp;
        // Alliance ids may be empty on both sides; without the isEmpty test a player outside any
        // alliance would match each camp that has none.
        if (viewer == PLAYER_ID && !alliance_id.isEmpty() && camp->alliance_id == alliance_id)
            return camp;
    }
    return nullptr;
}

bool is_camp_visible_to_player(const GameState &state, const WorldCamp *camp, bool has_i2,
                               const QString &viewer) {
    if (!camp)
        return false;
    if (camp->founder_id == viewer)
        return true;
    // The watchtower and the alliance below belong to the player's village, so other viewers must
    // leave here.
    if (viewer != PLAYER_ID)
        return false;
    if (camp->pos && is_position_in_player_watchtower_range(&state, *camp->pos, has_i2))
        return true;
    const QString &alliance_id = state.village.alliance_id;
    return !alliance_id.isEmpty() && camp->alliance_id == alliance_id;
}

double player_watchtower_range(const GameState *state, bool has_i2) {
    if (!state)
        return 0.0;
    const int level = watchtower_level(state->village);
    if (level < 1)
        return 0.0;
    // The first level gives the base alone: level 3 gives 5 + 0.5 × 2 = 6, or 8 with has_i2. The
    // bonus widens existing sight but grants none at level 0.
    return BASE_RANGE + RANGE_PER_LEVEL * (level - 1) + (has_i2 ? I2_RANGE_BONUS : 0.0);
}

bool is_position_in_player_watchtower_range(const GameState *state, QPointF cell, bool has_i2) {
    const double radius = player_watchtower_range(state, has_i2);
    // A null state also gives radius 0, so it leaves here before village_cell is asked about it.
    if (radius <= 0.0)
        return false;
    const QPointF offset = cell - ArmyTravel::village_cell(state);
    // Truncation drops the fraction towards zero, so an offset such as (0.9, -0.5) still counts as
    // the village's own cell.
    if (std::trunc(offset.x()) == 0.0 && std::trunc(offset.y()) == 0.0)
        return false;
    // Squares are compared to avoid a root: with radius 5, offset (3, 4) gives 25 and is inside,
    // while (4, 4) gives 32 and is not.
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

TroopCounts camp_commandable_troops(const GameState &state, const QString &camp_id,
                                    const QString &commander_id) {
    const auto camp = get_camp(state, camp_id);
    if (!camp || camp->founder_id != commander_id)
        return {};
    // Summed in a copy, so the camp's own troops stay apart from its contingents.
    TroopCounts troops = camp->troops;
    for (const CampContingent &contingent : camp->allied_contingents)
        troops = MissionShares::_combined_troops(troops, contingent.troops);
    return troops;
}

} // namespace ArmyCamps
