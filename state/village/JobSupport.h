#pragma once

#include "state/core/SaturatingMath.h"

#include "rules/ResourceAmounts.h"
#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/VillageState.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Small rules shared by the armory, hospital and temple jobs.
namespace JobSupport {

// A building's level in the village; 0 when it has no entry.
int building_level(const VillageState &village, const QString &building_id);

// A unit's training time in seconds; 10 when the unit is unknown or has none.
qint64 unit_time_or_default(const UnitTable &units, const QString &unit_id);

// A tenth of what the selected troops cost to train, rounded up per unit kind
// and resource, then summed. Exact in whole numbers: 15 wood for one unit is 2.
ResourceAmounts tenth_of_training_cost(const UnitTable &units, const TroopCounts &selection);

// The requested counts checked against those held: nullopt when any request
// (negative counting as none) exceeds what is held; otherwise the requests
// above 0, in the order given.
std::optional<TroopCounts> validated_selection(const TroopCounts &held, const TroopCounts &selection);

// Takes the counts out of the held troops; a kind that reaches 0 or less goes.
void remove_troops(TroopCounts &held, const TroopCounts &taken);
// Adds the counts (negative counting as none) to the held troops.
void add_troops_to(TroopCounts &held, const TroopCounts &added);

// The saturating whole arithmetic, reachable under this namespace too.
using ::ceil_div;
using ::saturating_add;
using ::saturating_mul;

// A job's end on the game clock: now plus whole seconds.
qint64 end_after_seconds(qint64 now_msec, qint64 seconds);

} // namespace JobSupport
