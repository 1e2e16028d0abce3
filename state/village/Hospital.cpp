/*
 * Moves wounded troops through the hospital: losses yield wounded, free beds admit them, a paid
 * treatment takes a group out of the waiting list, and its end returns that group to the troops.
 * The state lives in the village's wounded_units and its single treatment_queue, which together
 * make up the occupancy. Selection checks, prices and saturating sums come from JobSupport, so an
 * oversized count does not wrap around.
 */
#include "state/village/Hospital.h"

#include "state/core/TroopSum.h"
#include "state/village/JobSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Hospital {

namespace {

constexpr double BEDS_GROWTH_EXPONENT = 1.55;
constexpr double MORE_BEDS_FACTOR = 1.15;

} // namespace

qint64 hospital_capacity_for_level(int level, bool more_beds) {
    if (level < 1)
        return 0;
    // Level 1 gives (0 + 1) / 2 * 1000 = 500 beds and level 2 gives (1 + 1) / 2 * 1000 = 1000, or
    // 1150 with the research.
    double beds = (std::pow(double(level - 1), BEDS_GROWTH_EXPONENT) + 1.0) / 2.0 * 1000.0;
    if (more_beds)
        beds *= MORE_BEDS_FACTOR;
    return to_troops(std::round(beds));
}

qint64 hospital_capacity(const VillageState &village) {
    const auto it = village.buildings.find(QStringLiteral("Hospital"));
    const int level = it == village.buildings.end() ? 0 : it->second.level;
    return hospital_capacity_for_level(level, village.completed_researches.contains(QStringLiteral("M7")));
}

QString format_capacity(qint64 beds) {
    char text[64];
    // 12300 beds read "12.3k". Even the largest qint64 divided by 1000 has 16 digits before the
    // point, so the buffer is ample.
    std::snprintf(text, sizeof text, "%.1fk", double(beds) / 1000.0);
    return QString::fromLatin1(text);
}

qint64 hospital_occupancy(const VillageState &village) {
    qint64 occupied = 0;
    for (const auto &[unit_id, count] : village.wounded_units)
        occupied = add_troops(occupied, count);
    // start_treatment takes its units out of wounded_units, so adding the job's units counts
    // nobody twice, and starting a treatment leaves the occupancy unchanged.
    if (village.treatment_queue)
        for (const auto &[unit_id, count] : village.treatment_queue->units)
            occupied = add_troops(occupied, count);
    return occupied;
}

// With 500 beds and 450 occupied, arrivals of 30 and then 40 share 50 free beds: the first kind
// gets 30, the second 20, and its other 20 go to killed. An occupancy above the capacity leaves 0
// free beds rather than a negative number.
Admission _deposit_wounded(VillageState &village, qint64 capacity, const TroopCounts &wounded_units) {
    // The free beds are counted once; the kinds that stand first take them first.
    qint64 free = std::max<qint64>(capacity - hospital_occupancy(village), 0);
    Admission admission;
    for (const auto &[unit_id, count] : wounded_units) {
        const qint64 incoming = std::max<qint64>(count, 0);
        const qint64 admitted = std::min(incoming, free);
        const qint64 overflow = incoming - admitted;
        if (admitted > 0) {
            qint64 &waiting = village.wounded_units[unit_id];
            waiting = add_troops(waiting, admitted);
            admission.accepted[unit_id] = admitted;
            free -= admitted;
        }
        if (overflow > 0)
            admission.killed[unit_id] = overflow;
    }
    return admission;
}

TroopCounts _wounded_from_losses(const TroopCounts &losses) {
    TroopCounts wounded;
    for (const auto &[unit_id, lost] : losses) {
        if (lost <= 0)
            continue;
        // The division cuts, so 2 to 7 lost give 1 wounded and 8 give 2; a single loss gives none
        // and gets no entry.
        qint64 count = lost / 4;
        if (lost >= 2)
            count = std::max<qint64>(count, 1);
        if (count > 0)
            wounded[unit_id] = count;
    }
    return wounded;
}

void _reclassify_hospital_overflow(CombatSideResult &side, const TroopCounts &overflow) {
    for (const auto &[unit_id, count] : overflow) {
        auto it = side.wounded.find(unit_id);
        if (it == side.wounded.end() || count <= 0)
            continue;
        // The move is limited to the wounded the side really has, so wounded and dead change by
        // the same amount, per kind and in the totals. An overflow of 30 against 20 wounded moves
        // 20 and erases the entry.
        const qint64 moved = std::clamp<qint64>(count, 0, std::max<qint64>(it->second, 0));
        if (moved <= 0)
            continue;
        const qint64 left = it->second - moved;
        if (left <= 0)
            side.wounded.erase(it);
        else
            it.value() = left;
        qint64 &dead = side.dead[unit_id];
        dead = add_troops(dead, moved);
        side.totals.wounded -= moved;
        side.totals.dead = add_troops(side.totals.dead, moved);
    }
}

qint64 treatment_time(const UnitTable &units, const TroopCounts &selected_units, bool faster_healing,
                      bool faster_everything) {
    // The training seconds, then a tenth and 9/10 per research, in whole
    // numbers so that an exact figure is never pushed up a second.
    qint64 seconds = 0;
    for (const auto &[unit_id, count] : selected_units)
        seconds = JobSupport::saturating_add(
            seconds, JobSupport::saturating_mul(std::max<qint64>(count, 0),
                                                JobSupport::unit_time_or_default(units, unit_id)));
    // Each research multiplies by 9 and the divisor by 10, leaving one division at the end. 250
    // training seconds give 250 / 10 = 25; with both researches 20250 / 1000 = 20.25, rounded up
    // to 21.
    qint64 denominator = 10;
    for (bool cut : {faster_healing, faster_everything})
        if (cut) {
            seconds = JobSupport::saturating_mul(seconds, 9);
            denominator *= 10;
        }
    return std::max<qint64>(JobSupport::ceil_div(seconds, denominator), 1);
}

ResourceAmounts treatment_cost(const UnitTable &units, const TroopCounts &selected_units) {
    return JobSupport::tenth_of_training_cost(units, selected_units);
}

ActionResult start_treatment(VillageState &village, const TreatmentRules &rules,
                             const TroopCounts &selected_units, qint64 now_msec) {
    if (village.treatment_queue)
        return ActionResult::failure(QStringLiteral("دواخانه در حال درمان گروه دیگری است."));
    if (JobSupport::building_level(village, QStringLiteral("Hospital")) < 1)
        return ActionResult::failure(QStringLiteral("ابتدا دواخانه را بسازید."));
    // No value means that more was asked for than is waiting; an empty value means that nothing
    // above zero was chosen. Each gets its own message, so the two tests must stay apart.
    const std::optional<TroopCounts> chosen =
        JobSupport::validated_selection(village.wounded_units, selected_units);
    if (!chosen)
        return ActionResult::failure(
            QStringLiteral("تعداد مجروحان انتخاب‌شده معتبر نیست."));
    if (chosen->empty())
        return ActionResult::failure(QStringLiteral("نیرویی برای درمان انتخاب نشده است."));
    const ResourceAmounts cost = treatment_cost(rules.units, *chosen);
    if (!covers(village.resources, cost))
        return ActionResult::failure(QStringLiteral("منابع کافی برای درمان وجود ندارد."));

    // No refusal follows this point, so payment, removal from the waiting list and the new job
    // happen together. All three use the validated choice, not the raw selection.
    pay(village.resources, cost);
    JobSupport::remove_troops(village.wounded_units, *chosen);
    const qint64 seconds =
        treatment_time(rules.units, *chosen, rules.faster_healing, rules.faster_everything);
    TreatmentJob job;
    job.units = *chosen;
    job.start_time = now_msec;
    job.end_time = JobSupport::end_after_seconds(now_msec, seconds);
    job.duration = double(seconds);
    job.cost = cost;
    village.treatment_queue = std::move(job);

    ActionResult result = ActionResult::success(QStringLiteral("درمان مجروحان آغاز شد."));
    result.duration = double(seconds);
    return result;
}

std::optional<TreatmentJob> process_treatment_queue(VillageState &village, qint64 now_msec) {
    if (!village.treatment_queue || now_msec < village.treatment_queue->end_time)
        return std::nullopt;
    // The job is moved out before the slot is cleared, because its units are still needed for the
    // troops and for the result.
    TreatmentJob finished = std::move(*village.treatment_queue);
    village.treatment_queue.reset();
    JobSupport::add_troops_to(village.troops, finished.units);
    return finished;
}

} // namespace Hospital
