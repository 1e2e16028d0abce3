#pragma once

#include "rules/TroopCounts.h"
#include "state/records/GameState.h"
#include "state/village/PowerRatingsTable.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <utility>

class GameData;

// Every troop group the village feeds: troops at home, every army (out and
// back), the player's own camps and the player's contingents in any camp.
template <class Visit> void for_each_fed_troop_group(const GameState &state, Visit &&visit) {
    visit(state.village.troops);
    for (const auto &army : state.village.armies) {
        if (army)
            visit(army->troops);
    }
    for (const auto &camp : state.world_camps) {
        if (!camp)
            continue;
        if (camp->founder_id == u"player")
            visit(camp->troops);
        for (const CampContingent &contingent : std::as_const(camp->allied_contingents)) {
            if (contingent.owner_id == u"player")
                visit(contingent.troops);
        }
    }
}

// The header's power and the food upkeep, the two totals over every army and
// camp that each frame reads. The part over the armies and camps is kept
// until the army revision moves (any write to their troops, the lists or an
// army's state), the per-kind table is rebuilt or the state is another; the
// part over the home troops, until the home counter moves too. So a frame
// without a change walks no army, and one with a trained unit rates only the
// troops at home.
class ArmyTotals {
  public:
    struct Totals {
        qint64 player_power = 0;
        double food_upkeep_per_hour = 0.0;
    };

    // The per-kind table, up to date with the state's weapon levels.
    const UnitPowerTable &table(const GameData &data, const GameState &state);
    // The totals of the state as it stands.
    const Totals &totals(const GameData &data, const GameState &state);

  private:
    // The food of a part as a whole number, none when a count or a kind's
    // upkeep makes it too large (or negative) for a double to hold every
    // partial sum exactly.
    struct Part {
        qint64 power = 0;
        std::optional<qint64> food;
    };

    const GameState *m_state = nullptr;
    UnitPowerTable m_table;
    std::uint64_t m_table_revision = 0;
    std::uint64_t m_army_revision = 0;
    std::uint64_t m_home_revision = 0;
    std::optional<Part> m_away;
    std::optional<Part> m_home;
    Totals m_totals;
};
