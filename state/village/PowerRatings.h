#pragma once

#include "rules/TroopCounts.h"
#include "state/core/UnitEffectiveData.h"
#include "state/records/GameState.h"
#include "state/village/PowerRatingsTable.h"

#include <QString>
#include <QtGlobal>

class GameData;

// The army power figures of the header, the profiles, the rankings and the
// battles, and the unit figures raised by weapon levels. A view over the
// tables and the state of one moment: every question walks the records as
// they are. Given a per-kind table (up to date with the state's weapon
// levels), the weighted sums read each kind's weight from it instead of
// rating the kind again. Without a state every figure is the table's and the
// village's sums are 0.
class PowerRatings {
  public:
    PowerRatings(const GameData &data, const GameState *state, const UnitPowerTable *table = nullptr)
        : m_data(data), m_state(state), m_table(table) {}

    // The village's weapon level of the unit, 0 when it has none.
    int unit_weapon_level(const QString &unit_id) const;
    // The table row with the weapon level applied: each raised figure grows
    // by the larger of 5 % of its base and 1, per level.
    UnitEffectiveData unit_effective_data(const QString &unit_id) const;
    // The unit's rating with the village's weapons, in multiples of the weakest unit.
    double player_unit_power(const QString &unit_id) const;
    // The same where the strongest unit without weapons is 100; weapons can
    // take a unit past 100.
    double player_unit_power_out_of_100(const QString &unit_id) const;

    // The power of a group of troops: each count (a negative one as 0) times
    // its unit's weight on the 100 scale, the total rounded.
    qint64 troop_dictionary_power(const TroopCounts &troops, bool use_player_upgrades = false) const;
    // The player's army, with the village's weapons.
    qint64 calc_player_power() const;
    // A computer-run site's army, from the table's figures; 0 for an id
    // without a battle state.
    qint64 calc_ai_power(const QString &player_id) const;

  private:
    double player_unit_raw_power(const QString &unit_id) const;
    // player_unit_power_out_of_100, from the table when it has the kind.
    double player_weight_out_of_100(const QString &unit_id) const;

    // Armies of the village on the move (every army whose state is not "done").
    qint64 marching_armies_power() const;
    // Troops camped on the map in camps the owner founded.
    qint64 founded_camps_power(const QString &founder_id, bool use_player_upgrades) const;
    // Contingents the owner stationed in anyone's camp.
    qint64 owned_contingents_power(const QString &owner_id, bool use_player_upgrades) const;
    // Attacks a computer-run player has on the way that are not over yet.
    qint64 incoming_attacks_power(const QString &attacker_id) const;

    const GameData &m_data;
    const GameState *m_state;
    const UnitPowerTable *m_table;
};

// A computer-run player's directory power becomes its army power, when both
// the directory and the battle states know the id.
void _sync_ai_profile_power(GameState &state, const PowerRatings &power, const QString &player_id);
// The same for every site with a battle state.
void _refresh_all_ai_power_values(GameState &state, const PowerRatings &power);
