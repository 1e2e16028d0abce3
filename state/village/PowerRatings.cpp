/*
 * Turns troop counts into whole power figures. A unit's base row is raised by its weapon level,
 * rated raw, scaled so that the strongest unweaponed unit is 100, and multiplied by the count. The
 * player's total uses the raised weights and a computer-run player's uses the plain table weights;
 * both add up home troops, troops on the move, founded camps and stationed contingents. The
 * private sums over armies, camps and attacks dereference m_state unchecked, so calc_player_power
 * and calc_ai_power test it first. The two free functions store the results in the player
 * directory.
 */
#include "state/village/PowerRatings.h"

#include "rules/GameData.h"
#include "rules/UnitPower.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Keeps the divisions below finite when the tables give a zero or negative rating for the weakest
// or strongest unit.
constexpr double MIN_RATING_DIVISOR = 0.001;

// The step is 1 up to a base of 20 and 5 % above it: base 10 at level 3 gives 10 + 3 × 1 = 13,
// base 100 at level 3 gives 100 + 3 × 5 = 115. A base of 0 grows too, to 3 at level 3.
double raised(double base, int weapon_level) {
    return base + std::max(base * 0.05, 1.0) * weapon_level;
}

} // namespace

int PowerRatings::unit_weapon_level(const QString &unit_id) const {
    if (!m_state)
        return 0;
    const auto &levels = m_state->village.unit_weapon_levels;
    const auto it = levels.find(unit_id);
    return it == levels.end() ? 0 : it->second;
}

UnitEffectiveData PowerRatings::unit_effective_data(const QString &unit_id) const {
    UnitEffectiveData data;
    // An unknown id leaves the default row in place, and the figures below are then raised from
    // those defaults.
    if (const UnitDefinition *row = m_data.find_unit(unit_id))
        data.base = *row;
    const UnitDefinition &base = data.base;
    data.attack = base.attack;
    data.def_inf = base.def_inf;
    data.def_arch = base.def_arch;
    data.def_cav = base.def_cav;
    data.shock = base.shock;
    data.loot = base.loot;

    const int level = unit_weapon_level(unit_id);
    // A level of 0 or less returns the copied base figures, and weapon_level keeps its default.
    if (level < 1)
        return data;
    data.weapon_level = level;
    data.attack = raised(base.attack, level);
    data.def_inf = raised(base.def_inf, level);
    data.def_arch = raised(base.def_arch, level);
    data.def_cav = raised(base.def_cav, level);
    data.shock = raised(base.shock, level);
    data.loot = raised(base.loot, level);
    return data;
}

double PowerRatings::player_unit_raw_power(const QString &unit_id) const {
    const UnitEffectiveData unit = unit_effective_data(unit_id);
    // The rating reads `fear`, which stays at the unweaponed shock, so the
    // weapons' shock bonus leaves it alone.
    return unit_raw_power_of_figures(unit_id, {unit.attack, unit.def_inf, unit.def_arch, unit.def_cav,
                                               unit.base.fear, double(unit.base.speed)});
}

double PowerRatings::player_unit_power(const QString &unit_id) const {
    return player_unit_raw_power(unit_id) / std::max(m_data.weakest_unit_raw_power(), MIN_RATING_DIVISOR);
}

double PowerRatings::player_unit_power_out_of_100(const QString &unit_id) const {
    // player_unit_power x weakest x 100 / strongest: the weakest rating
    // cancels, and dividing the raw rating directly keeps the unweaponed
    // figure bit for bit equal to the table's.
    return player_unit_raw_power(unit_id) / std::max(m_data.strongest_unit_raw_power(), MIN_RATING_DIVISOR) *
           100.0;
}

double PowerRatings::player_weight_out_of_100(const QString &unit_id) const {
    // The table's rows are filled from player_unit_power_out_of_100, which never reads the table
    // itself, so a current row and the fallback below agree. The fallback serves a missing table
    // and ids without a row.
    if (m_table) {
        if (const UnitPowerTable::Row *row = m_table->find(unit_id))
            return row->weight_out_of_100;
    }
    return player_unit_power_out_of_100(unit_id);
}

qint64 PowerRatings::troop_dictionary_power(const TroopCounts &troops, bool use_player_upgrades) const {
    // Summed unrounded and rounded once at the end: two kinds weighing 0.4 with one unit each make
    // 0.8, which rounds to 1, while rounding each kind would give 0.
    double total = 0.0;
    for (const auto &[unit_id, count] : troops) {
        if (count <= 0)
            continue;
        const double weight =
            use_player_upgrades ? player_weight_out_of_100(unit_id) : m_data.unit_power_out_of_100(unit_id);
        total += double(count) * weight;
    }
    return std::llround(total);
}

qint64 PowerRatings::calc_player_power() const {
    if (!m_state)
        return 0;
    const QString player = QStringLiteral("player");
    // Each army, camp and contingent is rounded on its own before it is added, so the same troops
    // split over several groups can differ slightly from one combined group.
    return troop_dictionary_power(m_state->village.troops, true) + marching_armies_power() +
           founded_camps_power(player, true) + owned_contingents_power(player, true);
}

qint64 PowerRatings::calc_ai_power(const QString &player_id) const {
    if (!m_state)
        return 0;
    const auto it = m_state->ai_villages.find(player_id);
    if (it == m_state->ai_villages.end())
        return 0;
    return troop_dictionary_power(it->second.troops, false) + incoming_attacks_power(player_id) +
           founded_camps_power(player_id, false) + owned_contingents_power(player_id, false);
}

qint64 PowerRatings::marching_armies_power() const {
    qint64 total = 0;
    for (const auto &army : m_state->village.armies) {
        if (army && army->state != u"done")
            total += troop_dictionary_power(army->troops, true);
    }
    return total;
}

qint64 PowerRatings::founded_camps_power(const QString &founder_id, bool use_player_upgrades) const {
    qint64 total = 0;
    for (const auto &camp : m_state->world_camps) {
        if (camp && camp->founder_id == founder_id)
            total += troop_dictionary_power(camp->troops, use_player_upgrades);
    }
    return total;
}

qint64 PowerRatings::owned_contingents_power(const QString &owner_id, bool use_player_upgrades) const {
    qint64 total = 0;
    for (const auto &camp : m_state->world_camps) {
        if (!camp)
            continue;
        // The const view makes the loop use const iterators, since a range loop over a non-const,
        // implicitly shared Qt container can detach and copy it.
        for (const CampContingent &contingent : std::as_const(camp->allied_contingents)) {
            if (contingent.owner_id == owner_id)
                total += troop_dictionary_power(contingent.troops, use_player_upgrades);
        }
    }
    return total;
}

qint64 PowerRatings::incoming_attacks_power(const QString &attacker_id) const {
    qint64 total = 0;
    for (const IncomingMovement &attack : m_state->incoming_attacks) {
        // An attack whose done flag is unset counts as still under way. The troops are tested
        // before they are dereferenced, so an attack without known troops adds nothing.
        if (attack.attacker_id == attacker_id && !attack.done.value_or(false) && attack.troops)
            total += troop_dictionary_power(*attack.troops, false);
    }
    return total;
}

void _sync_ai_profile_power(GameState &state, const PowerRatings &power, const QString &player_id) {
    const auto profile = state.player_directory.find(player_id);
    // Without the ai_villages test, a directory player with no battle state would have its stored
    // power overwritten by the 0 that calc_ai_power returns for such an id.
    if (profile == state.player_directory.end() || !profile->second || !state.ai_villages.contains(player_id))
        return;
    // The ids are looked up in `state`, but the sum comes from the state `power` was built over,
    // so callers must pass the same one for both.
    profile->second->power = power.calc_ai_power(player_id);
}

void _refresh_all_ai_power_values(GameState &state, const PowerRatings &power) {
    // Only directory profiles are written during the walk; ai_villages keeps its entries, so the
    // iteration stays valid.
    for (const auto &[id, site] : state.ai_villages)
        _sync_ai_profile_power(state, power, id);
}
