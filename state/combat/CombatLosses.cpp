/*
 * Decides how many of each kind fall and what becomes of them. Exposure weights say how a loss
 * total leans towards each kind, allocate_losses turns them into whole heads, and the pool
 * functions split the fallen into wounded, captured and permanently lost. Catapults have a formula
 * of their own, driven by fire archers and wedge cavalry. The combat_core functions work on
 * vectors matched by index, while the CombatEngine members convert troop records to vectors and
 * back, relying on a record being walked in the same order each time.
 */
#include "state/combat/CombatCore.h"
#include "state/combat/CombatEngine.h"
#include "state/core/TroopSum.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace combat_core {

// members holds indices into side and counts. The result has one weight per member, in the order
// of members, so counts passed on to allocate_losses must be lined up the same way.
std::vector<double> exposure_weights(const std::vector<SideUnit> &side, const std::vector<qint64> &counts,
                                     const std::vector<std::size_t> &members, Formation formation) {
    qint64 infantry = 0;
    qint64 archers = 0;
    for (const std::size_t i : members) {
        if (side[i].kind == UnitKind::inf)
            infantry = add_troops(infantry, counts[i]);
        else if (side[i].kind == UnitKind::arch)
            archers = add_troops(archers, counts[i]);
    }
    // Archers hide behind their infantry: one infantryman screens two archers fully.
    const double screen =
        archers == 0 ? 1.0
                     : std::min(1.0, static_cast<double>(infantry) / (0.5 * static_cast<double>(archers)));

    double infantry_exposure = 1.05;
    double cavalry_exposure = 1.0;
    // With 50 infantry and 200 archers the screen is 50 / 100 = 0.5 and the exposure 0.89; a full
    // screen brings it down to 0.78.
    double archer_exposure = 1.0 - 0.22 * screen;
    // A formation replaces the exposure set above instead of multiplying it. For skirmish_line the
    // floor of 0.88 limits what the screen can do: a full one would otherwise give 0.78.
    switch (formation) {
    case Formation::phalanx:
        infantry_exposure = 1.1;
        break;
    case Formation::cavalry_wedge:
        cavalry_exposure = 1.12;
        break;
    case Formation::shield_wall:
        archer_exposure = 1.0 - 0.32 * screen;
        break;
    case Formation::skirmish_line:
        archer_exposure = std::max(0.88, 1.0 - 0.22 * screen);
        break;
    case Formation::balanced:
    case Formation::deep_assault:
        break;
    }

    std::vector<double> weights;
    weights.reserve(members.size());
    for (const std::size_t i : members) {
        // Siege units, spies and other kinds keep 0 and so get no proportional share of the
        // losses.
        double exposure = 0.0;
        if (side[i].kind == UnitKind::inf)
            exposure = infantry_exposure;
        else if (side[i].kind == UnitKind::cav)
            exposure = cavalry_exposure;
        else if (side[i].kind == UnitKind::arch)
            exposure = archer_exposure;
        weights.push_back(static_cast<double>(std::max<qint64>(counts[i], 0)) * exposure);
    }
    return weights;
}

std::vector<qint64> allocate_losses(const std::vector<qint64> &counts, qint64 loss_total,
                                    const std::vector<double> &weights) {
    std::vector<qint64> losses(counts.size(), 0);
    const double weight_sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    // Without a positive weight nobody falls, even when loss_total is above 0; this also keeps the
    // division below from having a zero divisor.
    if (loss_total <= 0 || weight_sum <= 0.0)
        return losses;

    qint64 remainder = loss_total;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (weights[i] <= 0.0)
            continue;
        const auto share = to_troops(std::trunc(weights[i] / weight_sum * static_cast<double>(loss_total)));
        // The cap can make the losses add up to less than loss_total: a lone kind of 3 asked to
        // lose 10 loses 3. A caller that needs the true figure must sum the result.
        losses[i] = std::min(share, std::max<qint64>(counts[i], 0));
        remainder -= losses[i];
    }

    // One walk from the most exposed down; what the caps leave over is dropped.
    // A stable insertion sort: a side has a few dozen kinds at most, and it
    // needs no buffer (any stable sort gives this same order).
    std::vector<std::size_t> order(counts.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t moving = order[k];
        std::size_t j = k;
        // The strict comparison keeps equal weights in record order; with >= ties would be
        // reversed and the odd heads would fall on other kinds.
        for (; j > 0 && weights[moving] > weights[order[j - 1]]; --j)
            order[j] = order[j - 1];
        order[j] = moving;
    }
    for (const std::size_t i : order) {
        if (remainder <= 0)
            break;
        // A kind already at its cap is passed over without using up any of the remainder.
        if (losses[i] < std::max<qint64>(counts[i], 0)) {
            losses[i] += 1;
            remainder -= 1;
        }
    }
    return losses;
}

// Example: 10 catapults, 20 escorts, 50 fire archers of attack 35 and no wedge. Exposure is 1 - 20
// / 40 = 0.5, fire pressure 2800 / 350 = 8, and the rate 0.075 × 8 × 0.5 = 0.3, so 3 catapults are
// lost.
qint64 anti_siege_losses(qint64 fire_archers, double fire_attack, Formation enemy_formation,
                         double enemy_cav_anti_siege, qint64 catapult_count, qint64 escort_count) {
    if (catapult_count <= 0)
        return 0;
    const double catapults = static_cast<double>(catapult_count);
    // Escorts stop helping at 2.8 per catapult, where the floor of 0.3 is reached.
    const double exposure = std::max(0.3, 1.0 - static_cast<double>(escort_count) / (4.0 * catapults));
    const double fire_pressure =
        (static_cast<double>(std::max<qint64>(fire_archers, 0)) * fire_attack * 1.6) /
        std::max(catapults * 35.0, 1.0);
    double wedge_pressure = 0.0;
    // The formation is tested as well as the sum, so a figure passed along with another formation
    // has no effect.
    if (enemy_formation == Formation::cavalry_wedge && enemy_cav_anti_siege > 0.0)
        wedge_pressure = 0.25 * enemy_cav_anti_siege / std::max(catapults * 10.0, 1.0);
    // The cap comes before the exposure, so a full escort still lowers the worst case, from 0.8 to
    // 0.24.
    const double loss_rate = std::min(0.8, 0.075 * (fire_pressure + wedge_pressure)) * exposure;
    return std::min(to_troops(std::round(catapults * loss_rate)), catapult_count);
}

} // namespace combat_core

LossWeights CombatEngine::_exposure_weights(const UnitTable &units, const TroopCounts &combat_troops,
                                            const QString &formation) {
    // Exposure rests on class and count alone, so no weapon levels are needed.
    const std::vector<combat_core::SideUnit> side = combat_core::side_units(units, combat_troops, {});
    std::vector<std::size_t> members(side.size());
    std::iota(members.begin(), members.end(), std::size_t(0));
    const std::vector<double> weights = combat_core::exposure_weights(
        side, combat_core::side_counts(combat_troops), members, combat_core::formation_kind(formation));
    LossWeights record;
    for (std::size_t i = 0; i < side.size(); ++i)
        record[side[i].id] = weights[i];
    return record;
}

TroopCounts CombatEngine::_allocate_losses(const TroopCounts &combat_troops, qint64 loss_total,
                                           const LossWeights &weights) {
    std::vector<qint64> counts;
    std::vector<double> weight_list;
    counts.reserve(combat_troops.size());
    weight_list.reserve(combat_troops.size());
    for (const auto &[unit_id, count] : combat_troops) {
        counts.push_back(count);
        const auto weight = weights.find(unit_id);
        // A kind without a weight counts as 0, which keeps both lists the same length.
        weight_list.push_back(weight == weights.end() ? 0.0 : weight->second);
    }
    const std::vector<qint64> losses = combat_core::allocate_losses(counts, loss_total, weight_list);
    TroopCounts record;
    std::size_t i = 0;
    for (const auto &[unit_id, count] : combat_troops)
        record[unit_id] = losses[i++];
    return record;
}

qint64 CombatEngine::_anti_siege_losses(const UnitTable &units, const TroopCounts &enemy_troops,
                                        const QString &enemy_formation, double enemy_cav_anti_siege,
                                        const WeaponLevels &enemy_weapon_levels, qint64 catapult_count,
                                        qint64 escort_count) {
    // No fire archers means no fire pressure, but wedge cavalry can still destroy catapults.
    const auto fire = enemy_troops.find(QStringLiteral("fire_arrow"));
    const qint64 fire_archers = fire == enemy_troops.end() ? 0 : fire->second;
    // The fire archer's own weapon level counts; no formation or morale does.
    const double fire_attack =
        upgraded_stat(units, QStringLiteral("fire_arrow"), QStringLiteral("attack"), enemy_weapon_levels);
    return combat_core::anti_siege_losses(fire_archers, fire_attack,
                                          combat_core::formation_kind(enemy_formation), enemy_cav_anti_siege,
                                          catapult_count, escort_count);
}

namespace combat_core {

// Gives the wounded and captured shares; what they leave is permanent loss. Victory is tested
// first, so a winner's state is ignored, and a state other than the two named gets 0.4 and 0.05. A
// shattered rebel side has 0.1 wounded and 0.9 permanently lost.
PoolShares pool_shares(const QString &side_state, bool is_winner, bool is_rebel) {
    PoolShares shares{0.4, 0.05};
    if (is_winner) {
        shares = {0.65, 0.0};
    } else if (side_state == u"SHATTERED") {
        shares = {0.1, 0.2};
    } else if (side_state == u"COLLAPSED") {
        shares = {0.25, 0.15};
    }
    // Rebels are not taken prisoner; those who would have been die instead.
    if (is_rebel && !is_winner)
        shares.captured = 0.0;
    return shares;
}

// The last part is found by subtraction and captured is capped at what wounded leaves, so the
// three add up to the count. 9 lost at shares 0.1 and 0.2 give 1 wounded, 2 captured and 6
// permanent.
PoolPart split_count(qint64 count, const PoolShares &shares) {
    const qint64 c = std::max<qint64>(count, 0);
    const qint64 wounded = std::min(to_troops(std::round(static_cast<double>(c) * shares.wounded)), c);
    const qint64 captured =
        std::min(to_troops(std::round(static_cast<double>(c) * shares.captured)), c - wounded);
    return {wounded, captured, c - wounded - captured};
}

} // namespace combat_core

CombatPoolSplit CombatEngine::_split_pool(const TroopCounts &lost, const QString &side_state, bool is_winner,
                                          bool is_rebel) {
    const combat_core::PoolShares shares = combat_core::pool_shares(side_state, is_winner, is_rebel);
    CombatPoolSplit split;
    // Rounding is done per kind, not on the whole pool: ten kinds losing one head each at a share
    // of 0.4 give no wounded at all.
    for (const auto &[unit_id, count] : lost) {
        const combat_core::PoolPart part = combat_core::split_count(count, shares);
        split.wounded[unit_id] = part.wounded;
        split.captured[unit_id] = part.captured;
        split.permanent[unit_id] = part.permanent;
    }
    return split;
}
