#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;
class QProgressBar;
struct TrainingQueueEntry;
struct WeaponUpgradeJob;

// A running unit (or weapon job) as its bar and countdown show it.
struct TrainingProgressRecord {
    QString unit_id;
    qint64 start_time = 0; // game clock, ms
    qint64 end_time = 0;
    qint64 duration = 1000; // ms
    qint64 quantity = 1;

    // The one unit of a queue's head now in training.
    static TrainingProgressRecord of_head(const TrainingQueueEntry &head);
    static TrainingProgressRecord of_weapon_job(const WeaponUpgradeJob &job);

    // 0 to 100 at `now`: full once the end has passed.
    double percent_at(qint64 now_msec) const;
    // Whole seconds left, rounded up, never below 0.
    qint64 seconds_left_at(qint64 now_msec) const;
};

// Fills a bar and its countdown from the record at `now`; either may be
// null. Writes only what changed, since it runs every frame.
void _update_training_progress_controls(QProgressBar *bar, QLabel *time_label,
                                        const TrainingProgressRecord &record, qint64 now_msec);
