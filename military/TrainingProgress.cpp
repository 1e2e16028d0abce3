/*
 * Brings a queue head and a weapon job into one record, from which the bar and the countdown are
 * filled. The caller passes the current time in, on the same millisecond clock as the record's
 * start and end.
 */
#include "military/TrainingProgress.h"

#include "kit/DurationText.h"
#include "rules/TrainingQueueEntry.h"
#include "state/records/VillageJobs.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

TrainingProgressRecord TrainingProgressRecord::of_head(const TrainingQueueEntry &head) {
    TrainingProgressRecord record;
    record.unit_id = head.unit_id;
    record.start_time = head.current_unit_start;
    // The length of a single unit, so the bar starts again for each unit and not once per batch.
    record.duration = head.unit_length();
    record.end_time = record.start_time + record.duration;
    record.quantity = head.quantity;
    return record;
}

TrainingProgressRecord TrainingProgressRecord::of_weapon_job(const WeaponUpgradeJob &job) {
    TrainingProgressRecord record;
    record.unit_id = job.unit_id;
    record.start_time = job.start_time;
    record.end_time = job.end_time;
    // At least 1, even for a job whose end is not after its start.
    record.duration = std::max<qint64>(job.end_time - job.start_time, 1);
    return record;
}

double TrainingProgressRecord::percent_at(qint64 now_msec) const {
    const qint64 span = std::max<qint64>(duration, 1);
    // Clamped on both sides: a start still ahead gives 0, and 2500 ms into a 10000 ms unit gives
    // 25.
    const qint64 elapsed = std::clamp<qint64>(now_msec - start_time, 0, span);
    return double(elapsed) / double(span) * 100.0;
}

qint64 TrainingProgressRecord::seconds_left_at(qint64 now_msec) const {
    // Rounding up keeps the countdown at 1 until the end is reached: 1 ms left shows 1, 1500 ms
    // shows 2.
    const double left = std::ceil(double(end_time - now_msec) / 1000.0);
    return left > 0.0 ? qint64(left) : 0;
}

void _update_training_progress_controls(QProgressBar *bar, QLabel *time_label,
                                        const TrainingProgressRecord &record, qint64 now_msec) {
    if (bar) {
        // The cast drops the fraction, so 99.9 shows as 99 and the bar fills only at the end.
        const int value = int(record.percent_at(now_msec));
        if (bar->value() != value)
            bar->setValue(value);
    }
    if (time_label) {
        const QString text = DurationText::_format_time(double(record.seconds_left_at(now_msec)));
        if (time_label->text() != text)
            time_label->setText(text);
    }
}
