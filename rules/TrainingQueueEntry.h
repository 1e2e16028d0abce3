#pragma once

#include "rules/OrderedMap.h"
#include "rules/QueueSlot.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// Units of one kind waiting in a training building, trained one after another.
struct TrainingQueueEntry {
    QString unit_id;
    qint64 quantity = 1;         // units still to train, 1 or more while queued
    qint64 unit_duration = 1000; // ms per unit, fixed when the entry is made
    // When the unit in progress started (game clock, ms). Entries behind the
    // head hold 0; only the head's value counts.
    qint64 current_unit_start = 0;

    // Only on the copies of the camp's combined view: the building whose
    // queue holds the entry and its index there.
    QString building_id;
    qsizetype orig_idx = -1;

    // The length one unit takes. An entry without a positive length (bad
    // data) takes the default second rather than finishing every unit at once.
    static constexpr qint64 DEFAULT_UNIT_DURATION = 1000;
    qint64 unit_length() const { return unit_duration > 0 ? unit_duration : DEFAULT_UNIT_DURATION; }

    // How much of the unit in progress is done at `now`, 0 to 1; 0 while the
    // entry has not started.
    double unit_progress_at(qint64 now_msec) const {
        return current_unit_start > 0 ? progress_fraction(current_unit_start, unit_length(), now_msec) : 0.0;
    }

    friend bool operator==(const TrainingQueueEntry &, const TrainingQueueEntry &) = default;
};

// One building's queue, head first.
using TrainingQueue = std::vector<TrainingQueueEntry>;

// Building id to its queue, in the order the queues were started. The
// training screen works on a building's live queue, so the queues are
// shared: a screen's handle stays valid when another building's key goes. A
// null handle stands for a value that was not a queue, read as an empty one.
// A copy of the map shares its queues; copy the lists to split them.
using TrainingQueues = OrderedMap<QString, std::shared_ptr<TrainingQueue>>;

// One unit finished by the training step.
struct TrainedUnit {
    QString unit_id;
    QString building_id;
    qint64 xp_earned = 0;

    friend bool operator==(const TrainedUnit &, const TrainedUnit &) = default;
};
