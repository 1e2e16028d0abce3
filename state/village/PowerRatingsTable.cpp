#include "state/village/PowerRatingsTable.h"

#include "rules/GameData.h"
#include "state/records/GameState.h"
#include "state/village/PowerRatings.h"

void UnitPowerTable::refresh(const GameData &data, const GameState &state) {
    if (m_data == &data && m_levels == state.village.unit_weapon_levels)
        return;
    m_data = &data;
    m_levels = state.village.unit_weapon_levels;
    m_rows.clear();
    ++m_revision;
    // The rows come from the uncached ratings, so the table's figures are
    // those of a fresh computation bit for bit.
    const PowerRatings fresh(data, &state);
    for (const auto &[unit_id, unit] : data.UNITS())
        m_rows[unit_id] = Row{fresh.player_unit_power_out_of_100(unit_id), double(unit.food_consume)};
}
