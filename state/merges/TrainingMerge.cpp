/*
 * Merges the server's training batches into the local queues in two passes. The first empties
 * local queues the payload does not list, sparing those `recently_started` accepts; the second
 * builds a queue per listed building with `merged_queue` and stores it through `write_queue`. The
 * `CAMP` key is erased up front and skipped in the second pass, so it holds no queue afterwards.
 */
#include "state/merges/TrainingMerge.h"

#include "state/codec/JsonRead.h"

#include <algorithm>
#include <cstdlib>

using namespace JsonRead;

namespace TrainingMerge {

namespace {

const QString CAMP = QStringLiteral("CampGround");

// Assigns into the existing object so that holders of its shared pointer see the new entries; a
// new object is made only where there is none. `merged_queue` has already copied the local entries
// it keeps, so overwriting their source loses nothing.
void write_queue(TrainingQueues &queues, const QString &building_id, TrainingQueue queue) {
    auto it = queues.find(building_id);
    if (it != queues.end() && it->second)
        *it.value() = std::move(queue);
    else
        queues[building_id] = std::make_shared<TrainingQueue>(std::move(queue));
}

// A start of 0 means the head has not begun. The distance counts both ways: a start 4000 ms ahead
// is recent, one 12000 ms ago is not.
bool recently_started(const TrainingQueue *queue, qint64 now) {
    if (!queue || queue->empty())
        return false;
    const qint64 start = queue->front().current_unit_start;
    return start > 0 && std::llabs(now - start) < UNLISTED_GRACE_MS;
}

// A server entry's unit length: its own x k, or the local rules' time.
qint64 unit_length(const Json &entry, const QString &building_id, const QString &unit_id,
                   const ServerTime::Conversion &conversion, const UnitTime &unit_time) {
    const qint64 server = whole_or(member(entry, "unit_duration"), 0);
    // A short unit could be cut to 0, as 5 ms at k = 0.1 would be, so the length is held at 1 or
    // more.
    if (server > 0)
        return std::max<qint64>(conversion.stretch(static_cast<double>(server)), 1);
    return unit_time ? unit_time(building_id, unit_id) : TrainingQueueEntry::DEFAULT_UNIT_DURATION;
}

// The millisecond key wins; when it is missing or 0 the seconds key is used, so 90.5 s becomes
// 90500.
qint64 server_batch_msec(const Json &item, const char *msec_key, const char *seconds_key) {
    const qint64 msec = whole_or(member(item, msec_key), 0);
    if (msec != 0)
        return msec;
    return ServerTime::cut_ms(real_or(member(item, seconds_key), 0.0) * 1000.0);
}

TrainingQueue merged_queue(const QString &building_id, const Json &item, const TrainingQueue *local,
                           const ServerTime::Conversion &conversion, qint64 payload_server_msec,
                           const UnitTime &unit_time) {
    // An unusable item gives an empty queue, which `sync` writes over the local one; the grace for
    // unlisted queues does not apply to a listed building.
    if (!is_filled_record(item))
        return {};
    const QString unit_id = text_or(member(item, "unit_id"));
    qint64 quantity = whole_or(member(item, "quantity"), 0);
    if (quantity <= 0 || unit_id.isEmpty())
        return {};

    const qint64 length = unit_length(item, building_id, unit_id, conversion, unit_time);
    const qint64 end = server_batch_msec(item, "end_time", "end_at");
    const qint64 batch = server_batch_msec(item, "duration", "duration_seconds");
    const qint64 remaining =
        payload_server_msec == 0
            ? 0
            : conversion.stretch(static_cast<double>(std::max<qint64>(end - payload_server_msec, 0)));
    // Held at 0 because a remaining span longer than the batch would otherwise put the start in
    // the future.
    const qint64 elapsed = std::max<qint64>(conversion.stretch(static_cast<double>(batch)) - remaining, 0);
    // Only the part of the current unit counts. With a batch of 300000, 130000 remaining and a
    // unit length of 60000, 170000 has elapsed, so the unit began 50000 ms ago. The divisor is
    // held at 1 since the local rules' length is not checked.
    qint64 start = conversion.now - elapsed % std::max<qint64>(length, 1);

    if (local && !local->empty() && local->front().unit_id == unit_id) {
        const TrainingQueueEntry &head = local->front();
        if (head.current_unit_start > 0 && std::llabs(head.current_unit_start - start) < START_TOLERANCE_MS)
            start = head.current_unit_start;
        // The larger count wins, so units added locally survive a server count that does not
        // include them yet.
        quantity = std::max(quantity, head.quantity);
    }

    TrainingQueue queue;
    queue.push_back(TrainingQueueEntry{unit_id, quantity, length, start, {}, -1});
    const Json &waiting = member(item, "sub_queue");
    if (waiting.is_array())
        for (const auto &entry : waiting) {
            const QString waiting_unit = text_or(member(entry, "unit_id"));
            const qint64 waiting_quantity = whole_or(member(entry, "quantity"), 0);
            if (waiting_unit.isEmpty() || waiting_quantity <= 0)
                continue;
            queue.push_back(
                TrainingQueueEntry{waiting_unit,
                                   waiting_quantity,
                                   unit_length(entry, building_id, waiting_unit, conversion, unit_time),
                                   0,
                                   {},
                                   -1});
        }
    // Matched by position, not by unit: with two merged entries and four local ones, the last two
    // local entries are appended.
    if (local && local->size() > queue.size())
        queue.insert(queue.end(), local->begin() + static_cast<std::ptrdiff_t>(queue.size()), local->end());
    return queue;
}

} // namespace

void sync(TrainingQueues &queues, const Json &raw_online_training, const ServerTime::Conversion &conversion,
          qint64 payload_server_msec, const UnitTime &unit_time) {
    queues.erase(CAMP);
    const Json &listed = raw_online_training.is_object() ? raw_online_training : empty_object();

    // Queues are emptied rather than erased, which keeps the iterator valid and the shared queue
    // objects in place.
    for (auto it = queues.begin(); it != queues.end(); ++it) {
        if (listed.contains(it->first.toStdString()))
            continue;
        if (recently_started(it->second.get(), conversion.now))
            continue;
        if (it->second)
            it.value()->clear();
        else
            it.value() = std::make_shared<TrainingQueue>();
    }

    for (auto it = listed.begin(); it != listed.end(); ++it) {
        const QString building_id = QString::fromStdString(it.key());
        if (building_id == CAMP)
            continue;
        const auto local_it = queues.find(building_id);
        const TrainingQueue *local = local_it == queues.end() ? nullptr : local_it->second.get();
        write_queue(queues, building_id,
                    merged_queue(building_id, *it, local, conversion, payload_server_msec, unit_time));
    }
}

} // namespace TrainingMerge
