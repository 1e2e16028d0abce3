/*
 * Settles a spy mission by comparing power. Both sides are first cut down to their spies, whose
 * stats, raised by weapon level and research flags, add up to one power each. The ratio of the
 * stronger to the weaker picks loss rates from a table, and the resulting head counts are spread
 * over the kinds of spy. Nothing is random or kept between calls.
 */
#include "state/combat/SpyEngine.h"
#include "state/core/TroopSum.h"
#include "state/core/UnitStatField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Halves round away from zero, so 2.5 losses become 3.
qint64 round_count(double value) {
    return to_troops(std::round(value));
}

SpyTotals totals_of(const SpyLossAllocation &allocation) {
    SpyTotals totals;
    totals.dead = SpyEngine::_count_spies(allocation.dead);
    totals.survivors = SpyEngine::_count_spies(allocation.survivors);
    totals.returned = totals.survivors;
    return totals;
}

SpySideResult side_result(const TroopCounts &spies, const SpyLossAllocation &allocation) {
    SpySideResult side;
    side.initial = spies;
    side.survivors = allocation.survivors;
    side.dead = allocation.dead;
    side.totals = totals_of(allocation);
    return side;
}

} // namespace

// Drops kinds without a row, kinds that are not spies and counts of 0 or less. resolve relies on
// this: afterwards an empty record means a side without spies.
TroopCounts SpyEngine::clean_spies(const UnitTable &units, const TroopCounts &troops) {
    TroopCounts spies;
    for (const auto &[unit_id, count] : troops) {
        const auto row = units.find(unit_id);
        if (row != units.end() && row->second.is_spy && count > 0)
            spies[unit_id] = count;
    }
    return spies;
}

TroopCounts SpyEngine::extract_spies(const UnitTable &units, const TroopCounts &troops) {
    return clean_spies(units, troops);
}

// Mean speed weighted by head count: 3 spies at 120 and 1 without a speed give 460 / 4 = 115.
// Without spies it is 100. units.at finds its row because clean_spies kept only kinds that have
// one.
double SpyEngine::group_speed(const UnitTable &units, const TroopCounts &troops) {
    double weighted = 0.0;
    qint64 count_sum = 0;
    for (const auto &[unit_id, count] : clean_spies(units, troops)) {
        // A row with no speed of its own moves at the spies' usual 100.
        const int speed = units.at(unit_id).speed;
        weighted += static_cast<double>(count) * (speed > 0 ? speed : 100.0);
        count_sum = add_troops(count_sum, count);
    }
    return count_sum == 0 ? 100.0 : weighted / static_cast<double>(count_sum);
}

// A separate copy of the formula in CombatEngine::armory_bonus; a change there does not reach spy
// missions.
double SpyEngine::armory_bonus(double weapon_level) {
    return std::pow(std::max(weapon_level, 0.0) / 20.0, 1.4);
}

// Unlike the CombatEngine function of this name, it raises whichever stat is asked for and makes
// no exception for siege units.
double SpyEngine::upgraded_stat(const UnitTable &units, const QString &unit_id, const QString &key,
                                const WeaponLevels &weapon_levels) {
    const auto row = units.find(unit_id);
    if (row == units.end())
        return 0.0;
    const double base = unit_stat_field(row->second, key).value_or(0.0);
    const auto level = weapon_levels.find(unit_id);
    const qint64 weapon_level = level == weapon_levels.end() ? 0 : std::max<qint64>(level->second, 0);
    if (weapon_level == 0)
        return base;
    return base * (1.0 + armory_bonus(static_cast<double>(weapon_level)));
}

double SpyEngine::calculate_power(const UnitTable &units, const TroopCounts &spies, const QString &stat_key,
                                  const WeaponLevels &weapon_levels) {
    double power = 0.0;
    for (const auto &[unit_id, count] : spies)
        power += static_cast<double>(count) * upgraded_stat(units, unit_id, stat_key, weapon_levels);
    return power;
}

qint64 SpyEngine::_count_spies(const TroopCounts &spies) {
    qint64 head_count = 0;
    for (const auto &[unit_id, count] : spies)
        head_count = add_troops(head_count, count);
    return head_count;
}

// Draws a straight line between the two rows around the ratio: between rows at 2 and 4, a ratio of
// 3 lands halfway between their rates. Ratios under 1 count as 1, and those past the last row get
// its rates. The rows must rise strictly by ratio, or the search and the division by their gap
// break down.
SpyLossRates SpyEngine::interpolate_losses(double ratio) {
    const double r = std::max(ratio, 1.0);
    const SpyLossAnchor &first = ANCHORS.front();
    const SpyLossAnchor &last = ANCHORS.back();
    if (r >= last.ratio)
        return {last.winner, last.loser};
    if (r <= first.ratio)
        return {first.winner, first.loser};
    for (std::size_t i = 0; i + 1 < ANCHORS.size(); ++i) {
        const SpyLossAnchor &low = ANCHORS[i];
        const SpyLossAnchor &high = ANCHORS[i + 1];
        if (low.ratio <= r && r <= high.ratio) {
            const double t = (r - low.ratio) / (high.ratio - low.ratio);
            return {low.winner + t * (high.winner - low.winner), low.loser + t * (high.loser - low.loser)};
        }
    }
    return {last.winner, last.loser}; // not reached: the rows cover 1 to 40
}

// With kinds of 6 and 3 and 4 to lose, the shares 2.67 and 1.33 are cut to 2 and 1. The head left
// over falls on the first kind, which has 4 survivors against 2, so 3 and 1 die.
SpyLossAllocation SpyEngine::allocate_spy_losses(const TroopCounts &spies, qint64 loss_count) {
    SpyLossAllocation allocation;
    allocation.survivors = spies;
    // Each kind gets a zero entry, so the early return below is already a full answer: everyone
    // alive.
    for (const auto &[unit_id, count] : spies)
        allocation.dead[unit_id] = 0;
    const qint64 head_count = _count_spies(spies);
    if (head_count <= 0 || loss_count <= 0)
        return allocation;

    // Losses cannot exceed the spies present.
    const qint64 losses = std::min(loss_count, head_count);
    qint64 remainder = losses;
    for (const auto &[unit_id, count] : spies) {
        if (count <= 0)
            continue;
        const auto share = to_troops(std::trunc(static_cast<double>(count) / static_cast<double>(head_count) *
                                                static_cast<double>(losses)));
        const qint64 taken = std::min(share, count);
        allocation.dead[unit_id] = taken;
        allocation.survivors[unit_id] = count - taken;
        remainder -= taken;
    }

    // The rest falls on the largest groups left; ties go to the earlier kind.
    std::vector<QString> order;
    order.reserve(spies.size());
    for (const auto &[unit_id, count] : spies)
        order.push_back(unit_id);
    // Sorted by who is left after the first pass, not by starting size. The order is fixed before
    // the walk, so taking a head does not move a kind.
    std::stable_sort(order.begin(), order.end(), [&](const QString &a, const QString &b) {
        return allocation.survivors.at(a) > allocation.survivors.at(b);
    });
    for (const QString &unit_id : order) {
        if (remainder <= 0)
            break;
        auto survivor = allocation.survivors.find(unit_id);
        // Cutting a share down drops less than one head per kind, so one head from each at most is
        // enough to use up the remainder.
        if (survivor->second > 0) {
            survivor.value() -= 1;
            allocation.dead[unit_id] += 1;
            remainder -= 1;
        }
    }
    return allocation;
}

SpyResult SpyEngine::resolve(const UnitTable &units, const TroopCounts &attacker_troops,
                             const TroopCounts &defender_troops, const WeaponLevels &attacker_weapon_levels,
                             const WeaponLevels &defender_weapon_levels, const SpyResearchFlags &flags) {
    const TroopCounts attacker = clean_spies(units, attacker_troops);
    const TroopCounts defender = clean_spies(units, defender_troops);

    double attack_power =
        calculate_power(units, attacker, QStringLiteral("spy_power"), attacker_weapon_levels);
    if (flags.has_i10_attacker)
        attack_power *= 1.1;
    // Summed from 1, term by term, in this order: a server adding the same
    // terms the same way gets the same power to the last bit, and so the same
    // head counts where a loss lands on a half.
    double guard_factor = 1.0;
    if (flags.has_i4)
        guard_factor += 0.1;
    if (flags.has_i8)
        guard_factor += 0.15;
    if (flags.has_i10_defender)
        guard_factor += 0.1;
    // The research terms add up and do not compound: all three give 1.35, not 1.1 × 1.15 × 1.1.
    const double defence_power =
        calculate_power(units, defender, QStringLiteral("counter_spy_power"), defender_weapon_levels) *
        guard_factor;
    const qint64 attacker_count = _count_spies(attacker);
    const qint64 defender_count = _count_spies(defender);

    SpyResult result;
    result.engine_version = QString::fromLatin1(ENGINE_VERSION);
    result.attacker_power = attack_power;

    // Must come before the power comparison: against no defenders, an attack power of 0 would not
    // exceed a defence power of 0 and the mission would fail.
    if (defender_count == 0) {
        // Nobody keeps watch: the spies pass unseen and all come home.
        result.success = true;
        result.detected = false;
        result.defender_power = 0.0;
        result.power_ratio = 40.0;
        // A loss of 0 still fills in the survivors and the totals.
        result.attacker = side_result(attacker, allocate_spy_losses(attacker, 0));
        result.defender.initial = defender;
        return result;
    }

    // Equal power is a win for the defender.
    const bool attacker_won = attack_power > defence_power;
    qint64 attacker_losses = 0;
    qint64 defender_losses = 0;
    double ratio = 0.0;
    if (attacker_won) {
        // The divisor is at least 1, so a very weak defence cannot blow up the ratio: 30 against
        // 0.5 gives 30, not 60.
        ratio = attack_power / std::max(defence_power, 1.0);
        SpyLossRates rates = interpolate_losses(ratio);
        // Eases the attacker's losses in victory; a beaten attacker gets nothing from this flag.
        if (flags.has_i6)
            rates.winner *= 0.85;
        attacker_losses = round_count(static_cast<double>(attacker_count) * rates.winner);
        // The losing side gives up at least one spy even when the rate rounds to 0. The defender
        // has someone to lose here, since a count of 0 returned earlier.
        defender_losses = std::max<qint64>(1, round_count(static_cast<double>(defender_count) * rates.loser));
    } else {
        ratio = defence_power / std::max(attack_power, 1.0);
        const SpyLossRates rates = interpolate_losses(ratio);
        // The roles are swapped: the defender takes the winner's rate, which may round to no loss
        // at all.
        defender_losses = round_count(static_cast<double>(defender_count) * rates.winner);
        // The minimum of one is skipped for an attacker who sent no spies.
        attacker_losses =
            attacker_count == 0
                ? 0
                : std::max<qint64>(1, round_count(static_cast<double>(attacker_count) * rates.loser));
    }

    result.success = attacker_won;
    // With any defending spy present the mission is detected, even when it succeeds.
    result.detected = true;
    result.defender_power = defence_power;
    result.power_ratio = ratio;
    result.attacker = side_result(attacker, allocate_spy_losses(attacker, attacker_losses));
    result.defender = side_result(defender, allocate_spy_losses(defender, defender_losses));
    return result;
}
