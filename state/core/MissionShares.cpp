/*
 * Adds, subtracts and divides troop records unit by unit. Subtraction and division look counts up
 * through `count_of`, so a unit missing from one record counts as 0 there. `_replace_spies` is
 * built from `_without_spies` and `_combined_troops`. There are two ways to divide:
 * `_proportional_share` works in reals and knows one contributor, while `largest_remainder_shares`
 * takes the contributors together and works in whole numbers.
 */
#include "state/core/MissionShares.h"

#include "state/core/TroopSum.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace MissionShares {

namespace {

// Exact products of two counts.
__extension__ typedef __int128 wide;

// A missing unit and a negative count both read as 0, so callers need no check of their own.
qint64 count_of(const TroopCounts &troops, const QString &unit_id) {
    const auto it = troops.find(unit_id);
    return it == troops.end() ? 0 : std::max<qint64>(it->second, 0);
}

bool is_spy(const UnitTable &units, const QString &unit_id) {
    const auto it = units.find(unit_id);
    return it != units.end() && it->second.is_spy;
}

} // namespace

qint64 head_count(const TroopCounts &troops) {
    qint64 total = 0;
    for (const auto &[unit_id, count] : troops)
        total = add_troops(total, count);
    return total;
}

TroopCounts _combined_troops(const TroopCounts &a, const TroopCounts &b) {
    TroopCounts combined = a;
    for (const auto &[unit_id, count] : b) {
        auto it = combined.find(unit_id);
        // A unit found only in `b` is copied with its count as it stands; for a shared unit, a
        // negative count in `a` is raised to 0 first so that it cannot eat into what `b` adds.
        if (it == combined.end())
            combined.insert({unit_id, count});
        else
            it.value() = add_troops(std::max<qint64>(it->second, 0), count);
    }
    return combined;
}

TroopCounts _without_spies(const UnitTable &units, const TroopCounts &troops) {
    TroopCounts fighters;
    for (const auto &[unit_id, count] : troops) {
        if (count > 0 && !is_spy(units, unit_id))
            fighters.insert({unit_id, count});
    }
    return fighters;
}

TroopCounts _replace_spies(const UnitTable &units, const TroopCounts &troops, const TroopCounts &spies) {
    // The own spies must go first: combining straight away would add the two spy counts together
    // instead of replacing one with the other.
    return _combined_troops(_without_spies(units, troops), spies);
}

TroopCounts _proportional_share(const TroopCounts &values, const TroopCounts &own_initial,
                                const TroopCounts &total_initial) {
    TroopCounts share;
    for (const auto &[unit_id, value] : values) {
        // The floor of 1 keeps a unit absent from the totals from dividing by zero.
        const double ratio = double(count_of(own_initial, unit_id)) /
                             double(std::max<qint64>(count_of(total_initial, unit_id), 1));
        // Halves round away from zero: 5 split for an owner of 1 in 2 gives 2.5, so 3, and a
        // second equal owner also gets 3.
        const qint64 amount = to_troops(std::round(double(value) * ratio));
        if (amount > 0)
            share.insert({unit_id, std::min(amount, value)});
    }
    return share;
}

TroopCounts _dictionary_subtract(const TroopCounts &total, const TroopCounts &part) {
    TroopCounts rest;
    for (const auto &[unit_id, count] : total) {
        // Units found only in `part` never enter the result, as the loop runs over `total`.
        const qint64 left = std::max<qint64>(count - count_of(part, unit_id), 0);
        if (left > 0)
            rest.insert({unit_id, left});
    }
    return rest;
}

std::vector<TroopCounts> largest_remainder_shares(const TroopCounts &values,
                                                  const std::vector<TroopCounts> &own_initials) {
    std::vector<TroopCounts> shares(own_initials.size());
    if (own_initials.empty())
        return shares;
    const std::size_t n = own_initials.size();
    std::vector<qint64> own(n);
    std::vector<wide> remainder(n);
    std::vector<std::size_t> order(n);
    for (const auto &[unit_id, raw_value] : values) {
        const qint64 value = std::max<qint64>(raw_value, 0);
        if (value == 0)
            continue;
        qint64 total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            own[i] = count_of(own_initials[i], unit_id);
            total = add_troops(total, own[i]);
        }
        // Nobody brought this unit, so there is no proportion to follow and the division below
        // would be by zero.
        if (total == 0) {
            shares.front().insert({unit_id, value});
            continue;
        }
        // Exact quotas in whole numbers: value × own = whole × total + remainder.
        qint64 given = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Two 64-bit counts can multiply past 64 bits, but their product fits in 128.
            const wide product = static_cast<wide>(value) * own[i];
            const qint64 whole = static_cast<qint64>(product / total);
            remainder[i] = product % total;
            given += whole;
            if (whole > 0)
                shares[i].insert({unit_id, whole});
        }
        // The order is rebuilt for each unit, since the last sort left it shuffled. Starting from
        // list order, the stable sort keeps equal remainders with the earlier contributor first.
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
        // With 7 to split between owners of 3 and 2, the quotas are 21/5 = 4 remainder 1 and 14/5
        // = 2 remainder 4; 6 are given, and the one left goes to the second, making 4 and 3. While
        // `total` is the exact sum, fewer than `n` are left over, so one pass is enough.
        for (std::size_t k = 0; given < value && k < n; ++k, ++given)
            ++shares[order[k]][unit_id];
    }
    return shares;
}

} // namespace MissionShares
