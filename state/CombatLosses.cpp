/*
 * Decides which units die and what becomes of them. Exposure weights depend on class, formation
 * and the infantry screen, and the round's loss total is shared out by them in whole troops.
 * Catapults burn by a rule of their own, driven by fire arrows and wedge cavalry. Once the battle
 * is over, each lost pool is split into wounded, captured and permanently lost.
 */
#include "state/CombatEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

LossWeights CombatEngine::_exposure_weights(const UnitTable &units, const TroopCounts &combat_troops,
                                            const QString &formation) {
    qint64 infantry = 0;
    qint64 archers = 0;
    for (const auto &[unit_id, count] : combat_troops) {
        const QString kind = unit_class(units, unit_id);
        if (kind == u"inf")
            infantry += std::max<qint64>(count, 0);
        else if (kind == u"arch")
            archers += std::max<qint64>(count, 0);
    }
    // Archers hide behind their infantry: one infantryman screens two archers fully.
    const double screen =
        archers == 0 ? 1.0
                     : std::min(1.0, static_cast<double>(infantry) / (0.5 * static_cast<double>(archers)));

    double infantry_exposure = 1.05;
    double cavalry_exposure = 1.0;
    // With 50 infantry and 200 archers the screen is 50 / 100 = 0.5, which gives the archers an
    // exposure of 0.89.
    double archer_exposure = 1.0 - 0.22 * screen;
    switch (_formation_kind(formation)) {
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
        // A skirmish line stands further forward: even a full screen, which would give 0.78,
        // leaves archers at 0.88.
        archer_exposure = std::max(0.88, 1.0 - 0.22 * screen);
        break;
    case Formation::balanced:
    case Formation::deep_assault:
        break;
    }

    LossWeights weights;
    for (const auto &[unit_id, count] : combat_troops) {
        const QString kind = unit_class(units, unit_id);
        // Classes not named here keep a weight of 0 and get no proportional share.
        double exposure = 0.0;
        if (kind == u"inf")
            exposure = infantry_exposure;
        else if (kind == u"cav")
            exposure = cavalry_exposure;
        else if (kind == u"arch")
            exposure = archer_exposure;
        weights[unit_id] = static_cast<double>(std::max<qint64>(count, 0)) * exposure;
    }
    return weights;
}

// Shares are cut down to whole troops first, then the remainder is handed out one by one. With
// weights of 105 and 78 and a loss of 10, the shares are 5 and 4, and the last loss goes to the
// heavier unit: 6 and 4.
TroopCounts CombatEngine::_allocate_losses(const TroopCounts &combat_troops, qint64 loss_total,
                                           const LossWeights &weights) {
    TroopCounts losses;
    double weight_sum = 0.0;
    for (const auto &[unit_id, count] : combat_troops) {
        // Each unit gets an entry even without losses; the walk below relies on finding it.
        losses[unit_id] = 0;
        const auto weight = weights.find(unit_id);
        if (weight != weights.end())
            weight_sum += weight->second;
    }
    if (loss_total <= 0 || weight_sum <= 0.0)
        return losses;

    const auto weight_of = [&weights](const QString &unit_id) {
        const auto weight = weights.find(unit_id);
        return weight == weights.end() ? 0.0 : weight->second;
    };
    qint64 remainder = loss_total;
    for (const auto &[unit_id, count] : combat_troops) {
        const double weight = weight_of(unit_id);
        if (weight <= 0.0)
            continue;
        const auto share =
            static_cast<qint64>(std::trunc(weight / weight_sum * static_cast<double>(loss_total)));
        // No unit can lose more troops than it has; the excess stays in the remainder.
        const qint64 taken = std::min(share, std::max<qint64>(count, 0));
        losses[unit_id] = taken;
        remainder -= taken;
    }

    // One walk from the most exposed down; what the caps leave over is dropped.
    std::vector<QString> order;
    order.reserve(combat_troops.size());
    for (const auto &[unit_id, count] : combat_troops)
        order.push_back(unit_id);
    // The stable sort leaves units of equal weight in the caller's order, so the same input gives
    // the same losses.
    std::stable_sort(order.begin(), order.end(),
                     [&](const QString &a, const QString &b) { return weight_of(a) > weight_of(b); });
    for (const QString &unit_id : order) {
        if (remainder <= 0)
            break;
        auto lost = losses.find(unit_id);
        // A unit that is already wiped out is passed over and the loss moves on to the next.
        if (lost->second < std::max<qint64>(combat_troops.at(unit_id), 0)) {
            lost.value() += 1;
            remainder -= 1;
        }
    }
    return losses;
}

qint64 CombatEngine::_anti_siege_losses(const UnitTable &units, const TroopCounts &enemy_troops,
                                        const QString &enemy_formation, double enemy_cav_anti_siege,
                                        const WeaponLevels &enemy_weapon_levels, qint64 catapult_count,
                                        qint64 escort_count) {
    if (catapult_count <= 0)
        return 0;
    const double catapults = static_cast<double>(catapult_count);
    // Escorts shield the catapults: 10 of them with 20 escorts have an exposure of 0.5. From 28
    // escorts on, the floor of 0.3 holds, so more escorts bring nothing.
    const double exposure = std::max(0.3, 1.0 - static_cast<double>(escort_count) / (4.0 * catapults));

    const auto fire = enemy_troops.find(QStringLiteral("fire_arrow"));
    const qint64 fire_archers = fire == enemy_troops.end() ? 0 : std::max<qint64>(fire->second, 0);
    const double fire_attack =
        upgraded_stat(units, QStringLiteral("fire_arrow"), QStringLiteral("attack"), enemy_weapon_levels);
    const double fire_pressure =
        (static_cast<double>(fire_archers) * fire_attack * 1.6) / std::max(catapults * 35.0, 1.0);

    // Cavalry threatens catapults only when the enemy rides in a wedge.
    double wedge_pressure = 0.0;
    if (_formation_kind(enemy_formation) == Formation::cavalry_wedge && enemy_cav_anti_siege > 0.0)
        wedge_pressure = 0.25 * enemy_cav_anti_siege / std::max(catapults * 10.0, 1.0);

    // The cap comes before exposure, so an escort helps even against overwhelming fire. For 10
    // catapults, 100 fire archers with attack 35 give a pressure of 16, capped to 0.8; at an
    // exposure of 0.5, 4 catapults burn.
    const double loss_rate = std::min(0.8, 0.075 * (fire_pressure + wedge_pressure)) * exposure;
    return std::min(static_cast<qint64>(std::round(catapults * loss_rate)), catapult_count);
}

// The shares depend on who won and how the loser broke. A loser still STABLE with 100 lost gets 40
// wounded, 5 captured and 55 dead; if SHATTERED, 10, 20 and 70.
CombatPoolSplit CombatEngine::_split_pool(const TroopCounts &lost, const QString &side_state, bool is_winner,
                                          bool is_rebel) {
    double wounded_share = 0.4;
    double captured_share = 0.05;
    if (is_winner) {
        wounded_share = 0.65;
        captured_share = 0.0;
    } else if (side_state == u"SHATTERED") {
        wounded_share = 0.1;
        captured_share = 0.2;
    } else if (side_state == u"COLLAPSED") {
        wounded_share = 0.25;
        captured_share = 0.15;
    }
    // Rebels are not taken prisoner; those who would have been die instead.
    if (is_rebel && !is_winner)
        captured_share = 0.0;

    CombatPoolSplit split;
    for (const auto &[unit_id, count] : lost) {
        const qint64 c = std::max<qint64>(count, 0);
        const qint64 wounded =
            std::min(static_cast<qint64>(std::round(static_cast<double>(c) * wounded_share)), c);
        // Captured is limited to what the wounded leave and the dead take the rest, so rounding
        // never creates or drops a troop.
        const qint64 captured =
            std::min(static_cast<qint64>(std::round(static_cast<double>(c) * captured_share)), c - wounded);
        split.wounded[unit_id] = wounded;
        split.captured[unit_id] = captured;
        split.permanent[unit_id] = c - wounded - captured;
    }
    return split;
}
