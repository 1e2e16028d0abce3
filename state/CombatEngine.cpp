/*
 * Fights a whole battle between two armies and reports who won, what each side lost and how each
 * round went. Both armies are copied, then worn down round by round: formation sums give pressure,
 * pressure gives loss rates, and losses and shock drain morale. A side that breaks ends the fight.
 * The loser is then routed, the lost pools are split into dead, wounded and captured, and the
 * result is filled in. That order matters, because the rout adds to the pool that the split
 * divides.
 */
#include "state/CombatEngine.h"

#include <algorithm>
#include <cmath>

namespace {

const QString CATAPULT = QStringLiteral("catapult");
const QString STABLE = QStringLiteral("STABLE");
const QString SHATTERED = QStringLiteral("SHATTERED");
const QString COLLAPSED = QStringLiteral("COLLAPSED");

// Halves round away from zero, so 2.5 troops become 3.
qint64 round_count(double value) {
    return static_cast<qint64>(std::round(value));
}

qint64 count_of(const TroopCounts &troops, const QString &unit_id) {
    const auto found = troops.find(unit_id);
    return found == troops.end() ? 0 : found->second;
}

// Working copy: every count whole and never below zero, in the caller's order.
TroopCounts normalised(const TroopCounts &troops) {
    TroopCounts copy;
    for (const auto &[unit_id, count] : troops)
        copy[unit_id] = std::max<qint64>(count, 0);
    return copy;
}

// Starts a lost pool with the side's own units, so a unit that loses nothing still shows up with
// 0.
TroopCounts zeros_like(const TroopCounts &troops) {
    TroopCounts zeros;
    for (const auto &[unit_id, count] : troops)
        zeros[unit_id] = 0;
    return zeros;
}

void scale(CombatClassSums &sums, double factor) {
    sums.inf *= factor;
    sums.arch *= factor;
    sums.cav *= factor;
}

// Both bounds are exclusive: a side at the collapse mark has collapsed and is no longer merely
// shaken.
bool is_shaken(double morale) {
    return morale > CombatEngine::MORALE_COLLAPSE && morale < CombatEngine::MORALE_SHAKEN;
}

// Takes the round's losses off the side and into its lost pool.
void apply_losses(TroopCounts &troops, const TroopCounts &losses, TroopCounts &lost_pool) {
    for (const auto &[unit_id, loss] : losses) {
        auto troop = troops.find(unit_id);
        // Losses for a unit the side does not field must not reach the pool, or it would hold
        // troops that never existed.
        if (troop == troops.end() || loss <= 0)
            continue;
        // The losses resolve() passes in are already capped at the unit's count, so the pool gains
        // exactly what the side gives up.
        troop.value() = std::max<qint64>(troop->second - loss, 0);
        lost_pool[unit_id] += loss;
    }
}

// The loss rate is tested first, so a side that loses 60% in one round is SHATTERED even if its
// morale ran out too. At 0.075 per point of pressure, that takes a pressure of 8.
QString state_after_round(double loss_rate, double morale) {
    if (loss_rate >= 0.6)
        return SHATTERED;
    if (morale <= CombatEngine::MORALE_COLLAPSE)
        return COLLAPSED;
    return STABLE;
}

// What the loser keeps after it breaks; the rest joins its lost pool.
TroopCounts rout(const TroopCounts &troops, const QString &state, TroopCounts &lost_pool) {
    // SHATTERED loses everyone and COLLAPSED a quarter, so 10 troops lose 3 (2.5 rounded) and keep
    // 7. A STABLE loser, beaten by the round limit for instance, keeps all its troops.
    TroopCounts survivors;
    for (const auto &[unit_id, count] : troops) {
        qint64 lost = 0;
        if (state == SHATTERED)
            lost = count;
        else if (state == COLLAPSED)
            lost = round_count(static_cast<double>(count) * 0.25);
        lost_pool[unit_id] += lost;
        survivors[unit_id] = count - lost;
    }
    return survivors;
}

void fill_side(CombatSideResult &side, const TroopCounts &initial, const TroopCounts &survivors,
               const CombatPoolSplit &split, double morale, const QString &state) {
    side.initial = initial;
    side.survivors = survivors;
    side.dead = split.permanent;
    side.wounded = split.wounded;
    side.captured = split.captured;
    side.morale = morale;
    side.state = state;
}

// Must follow fill_side, since it adds up the maps stored there.
void fill_totals(CombatSideResult &side) {
    side.totals.dead = CombatEngine::_count_troops(side.dead);
    side.totals.wounded = CombatEngine::_count_troops(side.wounded);
    side.totals.captured = CombatEngine::_count_troops(side.captured);
    side.totals.fled = 0;
    side.totals.returned = CombatEngine::_count_troops(side.survivors);
}

} // namespace

CombatResult CombatEngine::resolve(const UnitTable &units, const TroopCounts &attacker_troops,
                                   const TroopCounts &defender_troops, const CombatContext &attacker_context,
                                   const CombatContext &defender_context) {
    const QString &attacker_formation = attacker_context.formation;
    const QString &defender_formation = defender_context.formation;
    const bool city_battle = defender_context.is_city_battle;
    const qint64 wall_level = defender_context.wall_level;

    TroopCounts attacker = normalised(attacker_troops);
    TroopCounts defender = normalised(defender_troops);

    // The breach is worked out once from the catapults that set out. Those burnt later in the
    // battle do not lower it.
    const qint64 starting_catapults = count_of(attacker, CATAPULT);
    double breach = 0.0;
    if (city_battle && wall_level > 0 && starting_catapults > 0)
        breach = calculate_breach(starting_catapults, wall_level, defender_context.has_m8);
    // The breach removes its share of the wall bonus: at 0.25, three quarters of the bonus still
    // counts. Outside a city battle the wall adds nothing.
    const double wall_part = city_battle ? calculate_wall_bonus(wall_level) * (1.0 - breach) : 0.0;
    const double defence_bonus = defender_context.defense_bucket_bonus + wall_part;

    double attacker_morale = 100.0;
    // The defender starts 5 points of morale ahead, before any bonus of its own.
    double defender_morale = 105.0 + defender_context.defender_morale_bonus;
    TroopCounts attacker_lost = zeros_like(attacker);
    TroopCounts defender_lost = zeros_like(defender);
    qint64 catapults_destroyed_combat = 0;
    std::vector<CombatRound> rounds;
    QString attacker_state = STABLE;
    QString defender_state = STABLE;

    for (int round = 1; round <= MAX_ROUNDS; ++round) {
        // Checked before the round is fought, so a battle against an empty side records no rounds
        // at all.
        if (_count_troops(attacker) == 0 || _count_troops(defender) == 0 ||
            attacker_morale <= MORALE_COLLAPSE || defender_morale <= MORALE_COLLAPSE)
            break;

        FormationSums attacking =
            _apply_formation(units, attacker, attacker_formation, attacker_context.weapon_levels);
        FormationSums defending =
            _apply_formation(units, defender, defender_formation, defender_context.weapon_levels);
        // The army bonus raises the attacker's attack only; the defender's bonus enters through
        // defence_bonus below.
        scale(attacking.attack, 1.0 + attacker_context.army_attack_bonus);
        if (is_shaken(attacker_morale))
            scale(attacking.attack, 0.9);
        if (is_shaken(defender_morale))
            scale(defending.attack, 0.9);

        // Both pressures come from the armies as they stood at the start of the round, so the two
        // sides strike at the same moment and neither gains by being worked out first.
        const double attacker_pressure = _battle_pressure(attacking.attack, defending.defence, defence_bonus);
        const double defender_pressure = _battle_pressure(defending.attack, attacking.defence, 0.0);
        // A pressure of 4 costs 30% of the fighting troops. The cap of 80% is reached at about
        // 10.7.
        const double defender_loss_rate = std::min(0.8, 0.075 * attacker_pressure);
        const double attacker_loss_rate = std::min(0.8, 0.075 * defender_pressure);

        // Siege units and spies stay out of the ordinary losses and do not count as escort.
        TroopCounts attacker_fighting;
        for (const auto &[unit_id, count] : attacker) {
            const QString kind = unit_class(units, unit_id);
            if (kind != u"siege" && kind != u"spy")
                attacker_fighting[unit_id] = count;
        }
        TroopCounts defender_fighting;
        for (const auto &[unit_id, count] : defender) {
            const QString kind = unit_class(units, unit_id);
            if (kind != u"siege" && kind != u"spy")
                defender_fighting[unit_id] = count;
        }
        const qint64 attacker_escort = _count_troops(attacker_fighting);
        const qint64 attacker_loss_total =
            round_count(static_cast<double>(attacker_escort) * attacker_loss_rate);
        const qint64 defender_loss_total =
            round_count(static_cast<double>(_count_troops(defender_fighting)) * defender_loss_rate);
        // Not const, because the burnt catapults are added to this map further down.
        TroopCounts attacker_losses =
            _allocate_losses(attacker_fighting, attacker_loss_total,
                             _exposure_weights(units, attacker_fighting, attacker_formation));
        const TroopCounts defender_losses =
            _allocate_losses(defender_fighting, defender_loss_total,
                             _exposure_weights(units, defender_fighting, defender_formation));

        const qint64 catapults = count_of(attacker, CATAPULT);
        if (catapults > 0) {
            // Uses the defender and the escort as they were before this round's losses, like the
            // pressures above. The entry has to be in attacker_losses before apply_losses runs, or
            // the catapults would neither leave the army nor reach its pool.
            const qint64 burnt =
                _anti_siege_losses(units, defender, defender_formation, defending.cav_anti_siege,
                                   defender_context.weapon_levels, catapults, attacker_escort);
            attacker_losses[CATAPULT] = burnt;
            catapults_destroyed_combat += burnt;
        }

        apply_losses(attacker, attacker_losses, attacker_lost);
        apply_losses(defender, defender_losses, defender_lost);

        // Shock is taken after the losses, so only troops still standing frighten the enemy.
        const double attacker_shock = _army_shock(units, attacker);
        const double defender_shock = _army_shock(units, defender);
        // Three parts add up: the side's own loss rate, the pressure above 1 (at most 10 points)
        // and the enemy's shock. With a pressure of 4 and a loss rate of 0.3 that is 12 + 6 = 18
        // points before shock. has_m6 trims the shock part by 15%, and the enemy's formation then
        // scales the whole sum.
        const double attacker_morale_loss = (0.4 * (attacker_loss_rate * 100.0) +
                                             std::min(10.0, 2.0 * std::max(defender_pressure - 1.0, 0.0)) +
                                             0.75 * defender_shock * (attacker_context.has_m6 ? 0.85 : 1.0)) *
                                            defending.morale_mult;
        const double defender_morale_loss = (0.4 * (defender_loss_rate * 100.0) +
                                             std::min(10.0, 2.0 * std::max(attacker_pressure - 1.0, 0.0)) +
                                             0.75 * attacker_shock * (defender_context.has_m6 ? 0.85 : 1.0)) *
                                            attacking.morale_mult;
        attacker_morale = std::max(attacker_morale - attacker_morale_loss, 0.0);
        defender_morale = std::max(defender_morale - defender_morale_loss, 0.0);

        attacker_state = state_after_round(attacker_loss_rate, attacker_morale);
        defender_state = state_after_round(defender_loss_rate, defender_morale);

        // Morale is stored as it stands after the round, while the pressures are those that caused
        // its losses.
        rounds.push_back(CombatRound{round, attacker_losses, defender_losses, attacker_morale,
                                     defender_morale, attacker_pressure, defender_pressure});
        if (attacker_state != STABLE || defender_state != STABLE)
            break;
    }

    // Counted before the rout, so the comparison below weighs the troops that were still on the
    // field.
    const qint64 attacker_count = _count_troops(attacker);
    const qint64 defender_count = _count_troops(defender);
    const bool attacker_broken = attacker_state != STABLE;
    const bool defender_broken = defender_state != STABLE;
    bool attacker_won = false;
    if (attacker_broken && defender_broken) {
        // When both sides break, headcount weighted by morale decides: 200 troops at morale 10
        // stand for 20 and beat 50 troops at 30, which stand for 15. A tie goes to the defender.
        const double attacker_standing =
            static_cast<double>(attacker_count) * std::max(attacker_morale, 0.0) / 100.0;
        const double defender_standing =
            static_cast<double>(defender_count) * std::max(defender_morale, 0.0) / 100.0;
        attacker_won = attacker_standing > defender_standing;
    } else if (defender_broken || defender_count == 0) {
        attacker_won = true;
    }
    // Otherwise the defender holds: the attacker broke, ran out of troops, or
    // the rounds ran out.

    TroopCounts attacker_survivors = attacker_won ? attacker : rout(attacker, attacker_state, attacker_lost);
    const TroopCounts defender_survivors =
        attacker_won ? rout(defender, defender_state, defender_lost) : defender;

    // Splitting has to wait for the rout. Troops it adds to the pool afterwards would be missing
    // from the dead, wounded and captured alike.
    CombatPoolSplit attacker_split = _split_pool(attacker_lost, attacker_state, attacker_won, false);
    const CombatPoolSplit defender_split =
        _split_pool(defender_lost, defender_state, !attacker_won, defender_context.is_rebel_battle);

    // A beaten attacker leaves some of its catapults behind, wrecked or taken.
    // A shattered one has none left here: its rout took them all.
    qint64 catapults_destroyed_rout = 0;
    qint64 catapults_captured = 0;
    const qint64 kept_catapults = count_of(attacker_survivors, CATAPULT);
    if (!attacker_won && kept_catapults > 0) {
        const bool collapsed = attacker_state == COLLAPSED;
        const double k = static_cast<double>(kept_catapults);
        // Survivors are rounded first, wrecks are limited to what is left, and the captured take
        // the rest, so the three always add up. Of 10 catapults in a collapse, 7 return, 2 are
        // wrecked (1.5 rounded) and 1 is captured.
        const qint64 survive = round_count(k * (collapsed ? 0.7 : 0.9));
        catapults_destroyed_rout =
            std::min(round_count(k * (collapsed ? 0.15 : 0.05)), kept_catapults - survive);
        catapults_captured = kept_catapults - survive - catapults_destroyed_rout;
        attacker_survivors[CATAPULT] = survive;
        // Added after the split, so these catapults are not shared out a second time as wounded.
        attacker_split.permanent[CATAPULT] += catapults_destroyed_rout;
        attacker_split.captured[CATAPULT] += catapults_captured;
    }

    CombatResult result;
    result.attacker_won = attacker_won;
    result.winner = attacker_won ? QStringLiteral("attacker") : QStringLiteral("defender");
    result.rounds = std::move(rounds);
    result.breach = breach;
    // The wall suffers only when the attacker wins a city battle with a breach of at least one
    // half.
    result.wall_damage = attacker_won && city_battle && breach >= 0.5 ? 1 : 0;
    // The caller's own counts go in as the initial army, not the working copy that the rounds wore
    // down.
    fill_side(result.attacker, attacker_troops, attacker_survivors, attacker_split, attacker_morale,
              attacker_state);
    fill_side(result.defender, defender_troops, defender_survivors, defender_split, defender_morale,
              defender_state);
    fill_totals(result.attacker);
    fill_totals(result.defender);
    result.attacker.catapults_destroyed_combat = catapults_destroyed_combat;
    result.attacker.catapults_destroyed_rout = catapults_destroyed_rout;
    result.attacker.catapults_captured = catapults_captured;
    // Final power is the plain number of returning troops, so it can be read only once fill_totals
    // has run.
    result.attacker_final_power = result.attacker.totals.returned;
    result.defender_final_power = result.defender.totals.returned;
    result.engine_version = QString::fromLatin1(ENGINE_VERSION);
    return result;
}
