#pragma once

#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"

#include <QtGlobal>

#include <vector>

// Troop record arithmetic of the battle and spy missions. Every operation
// returns a new record and leaves its arguments alone.
namespace MissionShares {

// Counts above 0 added up, without wrapping round.
qint64 head_count(const TroopCounts &troops);

// A copy of `a` with `b`'s counts added unit by unit.
TroopCounts _combined_troops(const TroopCounts &a, const TroopCounts &b);
// The units that are not spies and have a count above 0; a unit the table
// lacks is no spy.
TroopCounts _without_spies(const UnitTable &units, const TroopCounts &troops);
// The non-spies of `troops` with `spies` put in place of its own spies.
TroopCounts _replace_spies(const UnitTable &units, const TroopCounts &troops, const TroopCounts &spies);
// One contributor's part of each value, rounded on its own and at most the
// value: value × own / max(total, 1). Parts rounded this way may add up to
// more than the whole; `largest_remainder_shares` splits without that.
TroopCounts _proportional_share(const TroopCounts &values, const TroopCounts &own_initial,
                                const TroopCounts &total_initial);
// Per unit max(total - part, 0); zero results are left out.
TroopCounts _dictionary_subtract(const TroopCounts &total, const TroopCounts &part);

// Splits each unit's value between contributors in proportion to what each
// brought, so that the parts add up to the value exactly: every contributor
// takes the whole part of its quota, and the units left over go one each to
// the largest fractional parts, equal ones to the earlier contributor (the
// founder or the leading army first, then the others in list order). The
// totals are the contributors' own counts added up. A unit that none of them
// brought goes to the first contributor whole. Units with nothing to split
// are left out of every part.
std::vector<TroopCounts> largest_remainder_shares(const TroopCounts &values,
                                                  const std::vector<TroopCounts> &own_initials);

} // namespace MissionShares
