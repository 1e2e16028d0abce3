/*
 * Runs the single weapon upgrade slot of a village: starting a job checks the conditions, takes
 * the resources and stores the job with its end time, and a later call with the current clock
 * writes the new level and empties the slot. Price and duration come from the same two inputs, the
 * current level and the unit's power. The level itself changes only when the job is finished.
 */
#include "state/village/Armory.h"

#include "state/core/TroopSum.h"
#include "state/village/JobSupport.h"

#include <algorithm>
#include <cmath>

namespace Armory {

namespace {

constexpr double WOOD_PER_STEP = 70.0;
constexpr double CLAY_PER_STEP = 50.0;
constexpr double IRON_PER_STEP = 110.0;
constexpr double FOOD_PER_STEP = 35.0;
constexpr double SECONDS_PER_STEP = 45.0;

double counted_power(double unit_power) {
    return std::max(unit_power, 1.0);
}

// The level being bought: one above the current one.
double next_level(qint64 current_level) {
    // A negative level counts as 0, so the factor is at least 1 and no price drops to zero.
    return double(std::max<qint64>(current_level, 0)) + 1.0;
}

} // namespace

qint64 weapon_level(const VillageState &village, const QString &unit_id) {
    const auto it = village.unit_weapon_levels.find(unit_id);
    return it == village.unit_weapon_levels.end() ? 0 : std::max<qint64>(it->second, 0);
}

// Linear in both level and power. From level 2 with power 1.5 the scale is 3 × 1.5 = 4.5, giving
// 315 wood, 225 clay, 495 iron and 158 food (157.5 rounded).
ResourceAmounts weapon_upgrade_cost(qint64 current_level, double unit_power) {
    const double scale = next_level(current_level) * counted_power(unit_power);
    return {std::round(WOOD_PER_STEP * scale), std::round(CLAY_PER_STEP * scale),
            std::round(IRON_PER_STEP * scale), std::round(FOOD_PER_STEP * scale)};
}

// Power enters by its square root, so strong units get dearer faster than slower: from level 3
// with power 4 it takes 45 × 4 × 2 = 360 seconds, while the price scale is 16.
qint64 weapon_upgrade_time(qint64 current_level, double unit_power) {
    const double seconds =
        std::round(SECONDS_PER_STEP * next_level(current_level) * std::sqrt(counted_power(unit_power)));
    return std::max(to_troops(seconds), MIN_UPGRADE_SECONDS);
}

ActionResult upgrade_unit_weapon(VillageState &village, const QString &unit_id, double unit_power,
                                 qint64 now_msec) {
    if (village.weapon_upgrade_queue)
        return ActionResult::failure(
            QStringLiteral("اسلحه‌سازی در حال ارتقای سلاح دیگری است."));
    if (!village.trained_unit_types.contains(unit_id))
        return ActionResult::failure(QStringLiteral("این نیرو هنوز ساخته نشده است."));
    const qint64 current = weapon_level(village, unit_id);
    // With the Armory at level 3, a weapon at 2 may go to 3, and one at 3 is refused.
    if (current >= JobSupport::building_level(village, QStringLiteral("Armory")))
        return ActionResult::failure(QStringLiteral(
            "برای ارتقای بیشتر، سطح اسلحه‌سازی را افزایش دهید."));
    const ResourceAmounts cost = weapon_upgrade_cost(current, unit_power);
    if (!covers(village.resources, cost))
        return ActionResult::failure(QStringLiteral("منابع کافی برای ارتقای سلاح ندارید."));

    // Nothing is changed before this point, and nothing after it can refuse, so resources are
    // never taken without a job being queued.
    pay(village.resources, cost);
    const qint64 seconds = weapon_upgrade_time(current, unit_power);
    WeaponUpgradeJob job;
    job.unit_id = unit_id;
    job.target_level = current + 1;
    job.start_time = now_msec;
    job.end_time = JobSupport::end_after_seconds(now_msec, seconds);
    job.duration = double(seconds);
    village.weapon_upgrade_queue = job;

    ActionResult result =
        ActionResult::success(QStringLiteral("ارتقای سلاح به سطح %1 آغاز شد.").arg(current + 1));
    result.level = current;
    result.target_level = current + 1;
    result.duration = double(seconds);
    result.cost = cost;
    return result;
}

std::optional<WeaponUpgradeJob> process_weapon_upgrade_queue(VillageState &village, qint64 now_msec) {
    if (!village.weapon_upgrade_queue || now_msec < village.weapon_upgrade_queue->end_time)
        return std::nullopt;
    // Copied out before the slot is reset, since the caller gets the finished job back.
    WeaponUpgradeJob finished = *village.weapon_upgrade_queue;
    // A job stored without a target level raises the weapon by one from where it stands now.
    const qint64 level = finished.target_level.value_or(weapon_level(village, finished.unit_id) + 1);
    village.unit_weapon_levels[finished.unit_id] = level;
    village.weapon_upgrade_queue.reset();
    return finished;
}

} // namespace Armory
