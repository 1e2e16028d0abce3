/*
 * Takes captives from arrival to their fate through a single job slot. Deposited captives wait in
 * captive_units until start_captive_conversion validates a choice, takes the payment and the
 * captives, and fills conversion_queue. process_conversion_queue later empties that slot and
 * splits each kind into joined and executed. The job carries its own rate and end time, so a
 * Temple level that changes meanwhile does not affect it. Rate, time and cost are computed by
 * functions that leave the village untouched.
 */
#include "state/village/Temple.h"

#include "state/core/TroopSum.h"
#include "state/village/JobSupport.h"

#include <algorithm>
#include <cmath>

namespace Temple {

namespace {

constexpr qint64 MIN_WORK_SECONDS = 12;
constexpr double MAX_RATE = 0.85;
// How close to a half a product must lie to count as one.
constexpr double HALF_TOLERANCE = 1e-9;

} // namespace

void _deposit_captives(VillageState &village, const TroopCounts &captives) {
    JobSupport::add_troops_to(village.captive_units, captives);
}

// Level 1 gives 5 / 20 = 0.25 and level 3 gives 7 / 20 = 0.35. Level 13 gives 17 / 20 = 0.85, and
// higher levels stay there.
double temple_conversion_rate(int temple_level) {
    // (4 + L) / 20 is 0.2 + 0.05 L with one rounding instead of three.
    return std::clamp((4.0 + double(temple_level)) / 20.0, 0.0, MAX_RATE);
}

qint64 joined_count(qint64 count, double rate) {
    double product = double(count) * rate;
    // An infinite positive product means all of them join; NaN fails the comparison and gives 0.
    if (!std::isfinite(product))
        return product > 0 ? count : 0;
    // The nearest multiple of 0.5 is the candidate: 3.4999999999 lies within tolerance of 3.5,
    // becomes 3.5 and rounds to 4, while 3.4 is too far from 3.5 and rounds to 3. The tolerance
    // grows with the product because floating-point error does too.
    const double half = std::round(product * 2.0) / 2.0;
    if (std::fabs(product - half) <= HALF_TOLERANCE * std::max(1.0, std::fabs(product)))
        product = half;
    const double rounded = std::round(product);
    if (rounded <= 0.0)
        return 0;
    // The cap at count holds even for a rate above 1, so the executed remainder, taught minus
    // joined, cannot go negative.
    return std::min(to_troops(rounded), count);
}

// Can differ from the outcome: one captive each of two kinds at 0.25 is estimated as 0.5, rounded
// to 1, but on completion each kind gives 0.25, rounded to 0.
qint64 conversion_estimate(const TroopCounts &selected_units, double rate) {
    qint64 total = 0;
    for (const auto &[unit_id, count] : selected_units)
        total = add_troops(total, count);
    return joined_count(total, rate);
}

qint64 conversion_time(const UnitTable &units, const TroopCounts &selected_units, int temple_level) {
    qint64 work = 0;
    for (const auto &[unit_id, count] : selected_units) {
        // A 5 s unit doubles to 10 and is lifted to 12; a 20 s unit takes 40.
        const qint64 per_captive =
            std::max(JobSupport::saturating_mul(2, JobSupport::unit_time_or_default(units, unit_id)),
                     MIN_WORK_SECONDS);
        work = JobSupport::saturating_add(
            work, JobSupport::saturating_mul(std::max<qint64>(count, 0), per_captive));
    }
    // Ten captives at 40 s make 400 s of work, so 200 s at level 4. Two make 80 s, which level 4
    // halves to 40, and the minimum lifts that to 45.
    const double seconds = std::ceil(double(work) / std::sqrt(double(std::max(temple_level, 1))));
    return std::max(to_troops(seconds), MIN_CONVERSION_SECONDS);
}

ResourceAmounts conversion_cost(const UnitTable &units, const TroopCounts &selected_units) {
    return JobSupport::tenth_of_training_cost(units, selected_units);
}

ActionResult start_captive_conversion(VillageState &village, const UnitTable &units,
                                      const TroopCounts &selected_units, qint64 now_msec, bool signed_in) {
    if (signed_in)
        return ActionResult::failure(QStringLiteral("تبدیل اسیران فقط در بازی آفلاین ممکن است."));
    if (village.conversion_queue)
        return ActionResult::failure(QStringLiteral("آتشکده در حال تعلیم اسرای دیگری است."));
    const int temple_level = JobSupport::building_level(village, QStringLiteral("Temple"));
    if (temple_level < 1)
        return ActionResult::failure(QStringLiteral("ابتدا آتشکده را بسازید."));
    const std::optional<TroopCounts> chosen =
        JobSupport::validated_selection(village.captive_units, selected_units);
    if (!chosen)
        return ActionResult::failure(
            QStringLiteral("تعداد اسرای انتخاب‌شده معتبر نیست."));
    if (chosen->empty())
        return ActionResult::failure(QStringLiteral("اسیری برای تبدیل انتخاب نشده است."));
    const ResourceAmounts cost = conversion_cost(units, *chosen);
    if (!covers(village.resources, cost))
        return ActionResult::failure(QStringLiteral("منابع کافی برای تبدیل اسرا وجود ندارد."));

    // Every refusal lies above this point, so a failed start leaves resources and captives as they
    // were. Cost, removal, time and job all use the validated choice, not the raw request.
    pay(village.resources, cost);
    JobSupport::remove_troops(village.captive_units, *chosen);
    const qint64 seconds = conversion_time(units, *chosen, temple_level);
    ConversionJob job;
    job.units = *chosen;
    job.conversion_rate = temple_conversion_rate(temple_level);
    job.start_time = now_msec;
    job.end_time = JobSupport::end_after_seconds(now_msec, seconds);
    job.duration = double(seconds);
    job.cost = cost;
    village.conversion_queue = std::move(job);

    ActionResult result = ActionResult::success(QStringLiteral("تعلیم اسرا در آتشکده آغاز شد."));
    result.duration = double(seconds);
    return result;
}

std::optional<FinishedConversion> process_conversion_queue(VillageState &village, qint64 now_msec) {
    if (!village.conversion_queue || now_msec < village.conversion_queue->end_time)
        return std::nullopt;
    FinishedConversion finished;
    // The job is moved out before the slot is reset, and everything below reads the moved copy.
    finished.job = std::move(*village.conversion_queue);
    village.conversion_queue.reset();
    for (const auto &[unit_id, count] : finished.job.units) {
        const qint64 taught = std::max<qint64>(count, 0);
        const qint64 joined = joined_count(taught, finished.job.conversion_rate);
        if (joined > 0) {
            qint64 &troops = village.troops[unit_id];
            troops = add_troops(troops, joined);
            if (!village.trained_unit_types.contains(unit_id))
                village.trained_unit_types.append(unit_id);
            finished.converted[unit_id] = joined;
        }
        // Every kind in the job gets an executed entry, even one of 0, while converted lists only
        // kinds with someone joining. Three captives at 0.35 give 1.05, so 1 joins and 2 are
        // executed.
        finished.executed[unit_id] = taught - joined;
    }
    return finished;
}

} // namespace Temple
