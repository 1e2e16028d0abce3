#include "state/village/ArmyTotals.h"

#include "state/village/PowerRatings.h"

#include <cmath>
#include <utility>

namespace {

// Up to here every whole number is a double, so summing whole upkeeps in
// doubles gives the same bits in any grouping.
constexpr qint64 EXACT_LIMIT = qint64(1) << 53;

// Adds count x upkeep to an exact whole food sum; none once it may not be.
void add_food(std::optional<qint64> &sum, qint64 count, double food_consume) {
    if (!sum)
        return;
    if (food_consume < 0.0 || food_consume > double(EXACT_LIMIT) ||
        food_consume != std::floor(food_consume)) {
        sum.reset();
        return;
    }
    const qint64 upkeep = qint64(food_consume);
    if (upkeep != 0 && count > (EXACT_LIMIT - *sum) / upkeep) {
        sum.reset();
        return;
    }
    *sum += count * upkeep;
}

template <class Visit>
void for_each_eating_count(const TroopCounts &troops, const UnitPowerTable &rows, Visit &&visit) {
    for (const auto &[unit_id, count] : troops) {
        // A count below zero is bad data, not troops that give food back.
        if (count <= 0)
            continue;
        if (const UnitPowerTable::Row *row = rows.find(unit_id))
            visit(count, row->food_consume);
    }
}

} // namespace

const UnitPowerTable &ArmyTotals::table(const GameData &data, const GameState &state) {
    m_table.refresh(data, state);
    return m_table;
}

const ArmyTotals::Totals &ArmyTotals::totals(const GameData &data, const GameState &state) {
    const UnitPowerTable &rows = table(data, state);
    // Read before the walks: were a walk itself to move a counter, the next
    // question would count again rather than trust a stale figure.
    const std::uint64_t army_revision = ArmyRevision::current();
    const std::uint64_t home_revision = ArmyRevision::home();
    const bool same_source = m_state == &state && m_table_revision == rows.revision();
    if (!(same_source && m_away && m_army_revision == army_revision)) {
        m_home.reset();
        const PowerRatings ratings(data, &state, &rows);
        Part away;
        away.power = ratings.calc_player_power() - ratings.troop_dictionary_power(state.village.troops, true);
        away.food = 0;
        bool home_group = true;
        for_each_fed_troop_group(state, [&](const TroopCounts &troops) {
            if (std::exchange(home_group, false))
                return;
            for_each_eating_count(troops, rows,
                                  [&](qint64 count, double food) { add_food(away.food, count, food); });
        });
        m_away = away;
    }
    if (!(m_home && m_home_revision == home_revision)) {
        Part home;
        home.power = PowerRatings(data, &state, &rows).troop_dictionary_power(state.village.troops, true);
        home.food = 0;
        for_each_eating_count(state.village.troops, rows,
                              [&](qint64 count, double food) { add_food(home.food, count, food); });
        m_home = home;

        m_totals.player_power = m_home->power + m_away->power;
        std::optional<qint64> food = m_home->food;
        if (food && m_away->food && *m_away->food <= EXACT_LIMIT - *food) {
            m_totals.food_upkeep_per_hour = double(*food + *m_away->food);
        } else {
            // Past what a double holds exactly: summed in the formulas' own
            // order, so the figure is the same to the last bit.
            double upkeep = 0.0;
            for_each_fed_troop_group(state, [&](const TroopCounts &troops) {
                for_each_eating_count(troops, rows, [&](qint64 count, double food) {
                    upkeep += static_cast<double>(count) * food;
                });
            });
            m_totals.food_upkeep_per_hour = upkeep;
        }
    }
    m_state = &state;
    m_table_revision = rows.revision();
    m_army_revision = army_revision;
    m_home_revision = home_revision;
    return m_totals;
}
