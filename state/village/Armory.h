#pragma once

#include "rules/ActionResult.h"
#include "rules/ResourceAmounts.h"
#include "state/records/VillageState.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The armory raises one unit kind's weapon by one level at a time, never past
// the Armory's own level. Costs and times grow with the level and the unit's
// power (the weakest unit = 1; weaker never counts as less than 1).
namespace Armory {

inline constexpr qint64 MIN_UPGRADE_SECONDS = 30;

// The kind's weapon level; 0 when it has none. A negative stored level counts as 0.
qint64 weapon_level(const VillageState &village, const QString &unit_id);

// Price and whole seconds of the level after `current_level`.
ResourceAmounts weapon_upgrade_cost(qint64 current_level, double unit_power);
qint64 weapon_upgrade_time(qint64 current_level, double unit_power);

// Starts the next level; refuses (changing nothing) while another upgrade
// runs, for a kind never trained, at the Armory's level, or without the
// resources, in that order.
ActionResult upgrade_unit_weapon(VillageState &village, const QString &unit_id, double unit_power,
                                 qint64 now_msec);

// Writes the level once the clock reaches the job's end and frees the slot;
// the finished job, or nullopt while nothing is due.
std::optional<WeaponUpgradeJob> process_weapon_upgrade_queue(VillageState &village, qint64 now_msec);

} // namespace Armory
