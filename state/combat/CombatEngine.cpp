/*
 * Fights a battle between two armies round by round and reports who won and what became of each
 * unit. resolve sets up one BattleSide per army, fixes the wall breach and defence bonus once,
 * then loops: both sides' losses are computed from the same starting counts, taken off together,
 * and turned into morale and a state. A broken state, an empty side or the round limit ends the
 * loop. The loser is then routed, and only after that is each lost pool split into wounded,
 * captured and dead, because the rout still adds to it. Arrays run parallel in the caller's unit
 * order throughout.
 */
#include "state/combat/CombatEngine.h"
#include "state/combat/CombatCore.h"
#include "state/core/TroopSum.h"

#include <algorithm>
#include <cmath>

using combat_core::Formation;
using combat_core::SideUnit;

namespace {

const QString CATAPULT = QStringLiteral("catapult");
// These texts do more than label: they are compared here, handed to pool_shares and returned in
// the result's state, so changing one affects all three.
const QString STABLE = QStringLiteral("STABLE");
const QString SHATTERED = QStringLiteral("SHATTERED");
const QString COLLAPSED = QStringLiteral("COLLAPSED");

// std::round takes halves away from zero, so 2.5 becomes 3.
qint64 round_count(double value) {
    return to_troops(std::round(value));
}

// One side as it stands in the battle: its units in the caller's order
// (counts whole and never below zero) and what it has lost so far.
struct BattleSide {
    // units, counts and lost share one index per unit id. fighting holds indices into them, so a
    // position in fighting is not a unit index. lost is sized from counts and therefore has to be
    // declared after it.
    std::vector<SideUnit> units;
    std::vector<qint64> counts;
    std::vector<qint64> lost;
    std::vector<std::size_t> fighting; // the units that share the round's losses
    Formation formation = Formation::balanced;
    double morale = 0.0;
    QString state = STABLE;

    // The side's own record (every unit id, in order) and one of the
    // fighting ids: the records the battle hands out are copies of these
    // with the figures written over in place, so no id is hashed again.
    const TroopCounts &all_ids;
    // Stays empty when every unit fights; fighting_ids then keeps pointing at the caller's record,
    // which must outlive this side.
    TroopCounts own_fighting_ids;
    const TroopCounts *fighting_ids = &all_ids;

    BattleSide(const UnitTable &table, const TroopCounts &troops, const CombatContext &context,
               double start_morale)
        : units(combat_core::side_units(table, troops, context.weapon_levels)),
          counts(combat_core::side_counts(troops)), lost(counts.size(), 0),
          formation(combat_core::formation_kind(context.formation)), morale(start_morale), all_ids(troops) {
        // Keeps the caller's order, which filled relies on when it pairs values with ids by
        // position.
        for (std::size_t i = 0; i < units.size(); ++i)
            if (units[i].fights())
                fighting.push_back(i);
        if (fighting.size() == units.size())
            return;
        // Room for the catapults' own entry of a round.
        own_fighting_ids.reserve(fighting.size() + 1);
        for (const std::size_t i : fighting)
            own_fighting_ids[units[i].id] = 0;
        fighting_ids = &own_fighting_ids;
    }

    // fighting_ids may point into this very object, so a copy would point at the original's record
    // instead of its own.
    BattleSide(const BattleSide &) = delete;
    BattleSide &operator=(const BattleSide &) = delete;

    // One count per entry of fighting, in that order, as allocate_losses and exposure_weights
    // expect them.
    std::vector<qint64> fighting_counts() const {
        std::vector<qint64> result;
        result.reserve(fighting.size());
        for (const std::size_t i : fighting)
            result.push_back(counts[i]);
        return result;
    }

    // Takes a round's losses (one per fighting unit) off the side and into its lost pool.
    void take_losses(const std::vector<qint64> &losses) {
        for (std::size_t k = 0; k < fighting.size(); ++k)
            take_loss(fighting[k], losses[k]);
    }

    // Moves troops from counts to lost. The loss should not exceed the count: counts stops at 0,
    // but lost grows by the full amount, and the two would no longer add up to the starting
    // number.
    void take_loss(std::size_t i, qint64 loss) {
        if (loss <= 0)
            return;
        counts[i] = std::max<qint64>(counts[i] - loss, 0);
        lost[i] += loss;
    }

    // The ids' record with the values, in the same order.
    static TroopCounts filled(const TroopCounts &ids, const std::vector<qint64> &values) {
        // values must be in the order of ids and no longer than it, since the iterator advances
        // once per value without a check. Entries beyond values would keep the number copied from
        // ids.
        TroopCounts record = ids;
        auto it = record.begin();
        for (std::size_t k = 0; k < values.size(); ++k, ++it)
            it.value() = values[k];
        return record;
    }

    // values has one entry per fighting unit here, while record below needs one per unit of the
    // side.
    TroopCounts fighting_record(const std::vector<qint64> &values) const {
        return filled(*fighting_ids, values);
    }
    TroopCounts record(const std::vector<qint64> &values) const { return filled(all_ids, values); }

    // The lost pool split as CombatEngine::_split_pool splits its record.
    CombatPoolSplit split_lost(bool is_winner, bool is_rebel) const {
        // The shares depend on the side's final state and on who won, so this can run only after
        // the battle is decided and rout has added its losses.
        const combat_core::PoolShares shares = combat_core::pool_shares(state, is_winner, is_rebel);
        std::vector<qint64> wounded(lost.size());
        std::vector<qint64> captured(lost.size());
        std::vector<qint64> permanent(lost.size());
        for (std::size_t i = 0; i < lost.size(); ++i) {
            const combat_core::PoolPart part = combat_core::split_count(lost[i], shares);
            wounded[i] = part.wounded;
            captured[i] = part.captured;
            permanent[i] = part.permanent;
        }
        return {record(wounded), record(captured), record(permanent)};
    }

    bool broken() const { return state != STABLE; }
};

// Both limits are exclusive. At or below the collapse limit a side is not shaken but finished, and
// resolve stops before asking.
bool is_shaken(double morale) {
    return morale > CombatEngine::MORALE_COLLAPSE && morale < CombatEngine::MORALE_SHAKEN;
}

void scale(CombatClassSums &sums, double factor) {
    sums.inf *= factor;
    sums.arch *= factor;
    sums.cav *= factor;
}

// The loss rate is tested first, so a side that reaches 0.6 and also runs out of morale is
// SHATTERED, not COLLAPSED. With the rate at 0.075 per point of pressure, that takes a pressure of
// 8.
QString state_after_round(double loss_rate, double morale) {
    if (loss_rate >= 0.6)
        return SHATTERED;
    if (morale <= CombatEngine::MORALE_COLLAPSE)
        return COLLAPSED;
    return STABLE;
}

qint64 round_loss_total(const std::vector<qint64> &fighting_counts, double loss_rate) {
    return round_count(static_cast<double>(combat_core::head_count(fighting_counts)) * loss_rate);
}

// The morale a side loses in a round: from its own losses, from the
// pressure on it and from the enemy's shock.
double morale_loss(double loss_rate, double pressure_on_it, double enemy_shock, bool has_m6,
                   double enemy_morale_mult) {
    // Example: loss rate 0.15, pressure 2, shock 4 and a multiplier of 1 give 6 + 2 + 3 = 11. With
    // has_m6 the shock part is 2.55, so 10.55. Pressure of 1 or less adds nothing, and from 6 on
    // its part stays at 10. The enemy's multiplier scales the whole sum.
    return (0.4 * (loss_rate * 100.0) + std::min(10.0, 2.0 * std::max(pressure_on_it - 1.0, 0.0)) +
            0.75 * enemy_shock * (has_m6 ? 0.85 : 1.0)) *
           enemy_morale_mult;
}

// The loser breaks: what it keeps, the rest joining its lost pool.
std::vector<qint64> rout(BattleSide &side) {
    // Adds to side.lost but leaves side.counts alone, so it may run only once per side; a second
    // call would count the same losses again.
    std::vector<qint64> survivors(side.counts.size(), 0);
    for (std::size_t i = 0; i < side.counts.size(); ++i) {
        qint64 lost = 0;
        // A SHATTERED side loses everything and a COLLAPSED one a quarter of each unit: 10 men
        // lose round(2.5) = 3 and keep 7. A STABLE loser, beaten by the round limit for example,
        // loses nothing more.
        if (side.state == SHATTERED)
            lost = side.counts[i];
        else if (side.state == COLLAPSED)
            lost = round_count(static_cast<double>(side.counts[i]) * 0.25);
        side.lost[i] += lost;
        survivors[i] = side.counts[i] - lost;
    }
    return survivors;
}

void fill_side(CombatSideResult &result, const TroopCounts &initial, const BattleSide &side,
               TroopCounts survivors, CombatPoolSplit split) {
    result.initial = initial;
    result.survivors = std::move(survivors);
    result.dead = std::move(split.permanent);
    result.wounded = std::move(split.wounded);
    result.captured = std::move(split.captured);
    result.morale = side.morale;
    result.state = side.state;
    // Totals are counted from the result's records because the split has been moved from by now.
    // Changes to survivors or split must therefore be made before this call.
    result.totals.dead = CombatEngine::_count_troops(result.dead);
    result.totals.wounded = CombatEngine::_count_troops(result.wounded);
    result.totals.captured = CombatEngine::_count_troops(result.captured);
    result.totals.fled = 0;
    result.totals.returned = CombatEngine::_count_troops(result.survivors);
}

} // namespace

CombatResult CombatEngine::resolve(const UnitTable &units, const TroopCounts &attacker_troops,
                                   const TroopCounts &defender_troops, const CombatContext &attacker_context,
                                   const CombatContext &defender_context) {
    const bool city_battle = defender_context.is_city_battle;
    const qint64 wall_level = defender_context.wall_level;
    BattleSide attacker(units, attacker_troops, attacker_context, 100.0);
    BattleSide defender(units, defender_troops, defender_context,
                        105.0 + defender_context.defender_morale_bonus);

    // units.size() stands for "no catapults". It can never appear in fighting, so the search below
    // then finds nothing.
    std::size_t catapult_index = attacker.units.size();
    for (std::size_t i = 0; i < attacker.units.size(); ++i)
        if (attacker.units[i].id == CATAPULT)
            catapult_index = i;
    // Catapults fight only under a table that files them with a fighting class.
    const auto catapult_in_fight =
        std::find(attacker.fighting.begin(), attacker.fighting.end(), catapult_index);
    const bool catapult_fights = catapult_in_fight != attacker.fighting.end();
    // Position within fighting and the loss arrays, not within units. Valid only while
    // catapult_fights is true.
    const auto catapult_slot = std::size_t(catapult_in_fight - attacker.fighting.begin());
    const auto catapults_now = [&] {
        return catapult_index < attacker.units.size() ? attacker.counts[catapult_index] : qint64(0);
    };

    // Set once from the catapults present at the start; those burnt in later rounds do not lower
    // it.
    double breach = 0.0;
    if (city_battle && wall_level > 0 && catapults_now() > 0)
        breach = calculate_breach(catapults_now(), wall_level, defender_context.has_m8);
    // The breach removes its share of the wall bonus: a bonus of 0.4 with a breach of 0.5 leaves
    // 0.2. Outside a city battle the wall adds nothing, while the bucket bonus applies either way.
    const double wall_part = city_battle ? calculate_wall_bonus(wall_level) * (1.0 - breach) : 0.0;
    const double defence_bonus = defender_context.defense_bucket_bonus + wall_part;

    // The fire archers' attack only ever depends on the defender's weapon levels.
    const double fire_attack = upgraded_stat(units, QStringLiteral("fire_arrow"), QStringLiteral("attack"),
                                             defender_context.weapon_levels);
    std::size_t fire_archer_index = defender.units.size();
    for (std::size_t i = 0; i < defender.units.size() && fire_archer_index == defender.units.size(); ++i)
        if (defender.units[i].id == u"fire_arrow")
            fire_archer_index = i;
    const auto fire_archers_now = [&] {
        return fire_archer_index < defender.units.size() ? defender.counts[fire_archer_index] : qint64(0);
    };
    qint64 catapults_destroyed_combat = 0;
    std::vector<CombatRound> rounds;

    for (int round = 1; round <= MAX_ROUNDS; ++round) {
        // Counts every unit, siege and spies included, so a side with no fighters left still
        // stands. If this holds before round 1, the result has no rounds and both states remain
        // STABLE.
        if (combat_core::head_count(attacker.counts) == 0 || combat_core::head_count(defender.counts) == 0 ||
            attacker.morale <= MORALE_COLLAPSE || defender.morale <= MORALE_COLLAPSE)
            break;

        FormationSums attacking =
            combat_core::formation_sums(attacker.units, attacker.counts, attacker.formation);
        FormationSums defending =
            combat_core::formation_sums(defender.units, defender.counts, defender.formation);
        // The bonus and the shaken penalty multiply: with a bonus of 0.2, a shaken attacker fights
        // at 1.2 * 0.9 = 1.08. Only attack is scaled, never defence.
        scale(attacking.attack, 1.0 + attacker_context.army_attack_bonus);
        if (is_shaken(attacker.morale))
            scale(attacking.attack, 0.9);
        if (is_shaken(defender.morale))
            scale(defending.attack, 0.9);

        // Each pressure is named after the side that exerts it, so the loss rates below are
        // crossed: the attacker's pressure sets the defender's losses. A pressure of 2 costs 15
        // percent, and the cap of 80 percent is reached at about 10.7.
        const double attacker_pressure = _battle_pressure(attacking.attack, defending.defence, defence_bonus);
        const double defender_pressure = _battle_pressure(defending.attack, attacking.defence, 0.0);
        const double defender_loss_rate = std::min(0.8, 0.075 * attacker_pressure);
        const double attacker_loss_rate = std::min(0.8, 0.075 * defender_pressure);

        // Taken before any loss is applied, so both sides strike at the same time and neither
        // gains by being computed first.
        const std::vector<qint64> attacker_fighting = attacker.fighting_counts();
        const std::vector<qint64> defender_fighting = defender.fighting_counts();
        std::vector<qint64> attacker_losses = combat_core::allocate_losses(
            attacker_fighting, round_loss_total(attacker_fighting, attacker_loss_rate),
            combat_core::exposure_weights(attacker.units, attacker.counts, attacker.fighting,
                                          attacker.formation));
        const std::vector<qint64> defender_losses = combat_core::allocate_losses(
            defender_fighting, round_loss_total(defender_fighting, defender_loss_rate),
            combat_core::exposure_weights(defender.units, defender.counts, defender.fighting,
                                          defender.formation));

        // Anti-siege fire sets the catapults' loss of the round.
        const qint64 catapults = catapults_now();
        qint64 burnt = 0;
        if (catapults > 0) {
            // Uses the fire archers' count from before this round's losses, and the attacker's
            // fighting units as escort.
            burnt = combat_core::anti_siege_losses(fire_archers_now(), fire_attack, defender.formation,
                                                   defending.cav_anti_siege, catapults,
                                                   combat_core::head_count(attacker_fighting));
            catapults_destroyed_combat += burnt;
        }
        // Replaces the share that allocate_losses gave the catapults; otherwise they would suffer
        // both the ordinary losses and the fire.
        if (catapults > 0 && catapult_fights)
            attacker_losses[catapult_slot] = burnt;
        TroopCounts attacker_round_losses = attacker.fighting_record(attacker_losses);
        // Overwrites the entry when catapults fight and adds one when they do not, so the round
        // reports them even with 0 burnt.
        if (catapults > 0)
            attacker_round_losses[CATAPULT] = burnt;

        attacker.take_losses(attacker_losses);
        // Fighting catapults already lost theirs through take_losses; this covers those outside
        // the fighting list, so the loss is taken exactly once.
        if (burnt > 0 && !catapult_fights)
            attacker.take_loss(catapult_index, burnt);
        defender.take_losses(defender_losses);

        // Measured after the losses, so troops that fell this round no longer shock the enemy.
        const double attacker_shock = combat_core::army_shock(attacker.units, attacker.counts);
        const double defender_shock = combat_core::army_shock(defender.units, defender.counts);
        const double attacker_morale_loss = morale_loss(attacker_loss_rate, defender_pressure, defender_shock,
                                                        attacker_context.has_m6, defending.morale_mult);
        const double defender_morale_loss = morale_loss(defender_loss_rate, attacker_pressure, attacker_shock,
                                                        defender_context.has_m6, attacking.morale_mult);
        attacker.morale = std::max(attacker.morale - attacker_morale_loss, 0.0);
        defender.morale = std::max(defender.morale - defender_morale_loss, 0.0);
        attacker.state = state_after_round(attacker_loss_rate, attacker.morale);
        defender.state = state_after_round(defender_loss_rate, defender.morale);

        // Holds the morale after the round beside the pressures that were computed before its
        // losses.
        rounds.push_back(CombatRound{round, std::move(attacker_round_losses),
                                     defender.fighting_record(defender_losses), attacker.morale,
                                     defender.morale, attacker_pressure, defender_pressure});
        if (attacker.broken() || defender.broken())
            break;
    }

    const qint64 attacker_count = combat_core::head_count(attacker.counts);
    const qint64 defender_count = combat_core::head_count(defender.counts);
    bool attacker_won = false;
    if (attacker.broken() && defender.broken()) {
        const double attacker_standing =
            static_cast<double>(attacker_count) * std::max(attacker.morale, 0.0) / 100.0;
        const double defender_standing =
            static_cast<double>(defender_count) * std::max(defender.morale, 0.0) / 100.0;
        // When both broke, head count weighted by morale decides: 200 men at morale 30 stand for
        // 60 and beat 100 men at 50. A tie goes to the defender.
        attacker_won = attacker_standing > defender_standing;
    } else if (defender.broken() || defender_count == 0) {
        attacker_won = true;
    }
    // Otherwise the defender holds: the attacker broke, ran out of troops, or
    // the rounds ran out.

    // The winner keeps what it has left, even when it broke itself.
    std::vector<qint64> attacker_survivors = attacker_won ? attacker.counts : rout(attacker);
    // rout must run before split_lost below, as it moves the loser's last losses into the pool
    // being split.
    const std::vector<qint64> defender_survivors = attacker_won ? rout(defender) : defender.counts;

    CombatPoolSplit attacker_split = attacker.split_lost(attacker_won, false);
    CombatPoolSplit defender_split = defender.split_lost(!attacker_won, defender_context.is_rebel_battle);

    // A beaten attacker leaves some of its catapults behind, wrecked or taken.
    // A shattered one has none left here: its rout took them all.
    qint64 catapults_destroyed_rout = 0;
    qint64 catapults_captured = 0;
    const qint64 kept_catapults =
        catapult_index < attacker.units.size() ? attacker_survivors[catapult_index] : 0;
    // Applies to what the rout left over. Of 80 catapults on a COLLAPSED side the rout takes 20;
    // of the other 60, 42 survive, 9 are wrecked and 9 captured.
    if (!attacker_won && kept_catapults > 0) {
        const bool collapsed = attacker.state == COLLAPSED;
        const double k = static_cast<double>(kept_catapults);
        const qint64 survive = round_count(k * (collapsed ? 0.7 : 0.9));
        // The limit keeps the captured remainder from going negative when both roundings go up.
        catapults_destroyed_rout =
            std::min(round_count(k * (collapsed ? 0.15 : 0.05)), kept_catapults - survive);
        catapults_captured = kept_catapults - survive - catapults_destroyed_rout;
        attacker_survivors[catapult_index] = survive;
        // Added straight to the split records, so these catapults bypass the pool's shares and
        // none of them comes home wounded.
        attacker_split.permanent[CATAPULT] += catapults_destroyed_rout;
        attacker_split.captured[CATAPULT] += catapults_captured;
    }

    CombatResult result;
    result.attacker_won = attacker_won;
    result.winner = attacker_won ? QStringLiteral("attacker") : QStringLiteral("defender");
    result.rounds = std::move(rounds);
    result.breach = breach;
    // One level at most, and only if the attacker won a city battle with a breach of at least
    // half.
    result.wall_damage = attacker_won && city_battle && breach >= 0.5 ? 1 : 0;
    fill_side(result.attacker, attacker_troops, attacker, attacker.record(attacker_survivors),
              std::move(attacker_split));
    fill_side(result.defender, defender_troops, defender, defender.record(defender_survivors),
              std::move(defender_split));
    // Set separately because fill_side knows nothing of catapults. The rout figure covers only
    // those wrecked in the step above, not the ones that rout itself moved to the lost pool.
    result.attacker.catapults_destroyed_combat = catapults_destroyed_combat;
    result.attacker.catapults_destroyed_rout = catapults_destroyed_rout;
    result.attacker.catapults_captured = catapults_captured;
    // Despite the name, this is the number of surviving troops, with no weighting by unit
    // strength.
    result.attacker_final_power = result.attacker.totals.returned;
    result.defender_final_power = result.defender.totals.returned;
    result.engine_version = QString::fromLatin1(ENGINE_VERSION);
    return result;
}
