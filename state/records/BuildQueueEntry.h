#pragma once

#include "rules/OrderedMap.h"
#include "rules/QueueSlot.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

// One running build job: it ends by raising a building one level.
struct BuildQueueEntry {
    QString building_id;
    QString plot_name;     // the city plot of a new building; empty for an upgrade
    qint64 start_time = 0; // game clock, ms
    qint64 end_time = 0;   // game clock, ms
    qint64 duration = 0;   // ms, end_time - start_time
    // An empty record from the server: the slot counts as free.
    bool empty_record = false;
    // Only on the copies active_build_queues hands out: "primary" or the
    // slot id. Empty in the stored slots.
    QString queue_slot;
    // Keys a server entry carries that the game does not read (such as
    // `target_level`); they travel back unchanged.
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    // How much is done at `now`, 0 to 1; a job without length counts as done.
    double progress_at(qint64 now_msec) const { return progress_fraction(start_time, duration, now_msec); }
};

// A build slot: null, an empty record or a running job.
using BuildSlot = std::optional<BuildQueueEntry>;
// The further build slots, slot id to slot, in the order they were added.
using BuildSlotMap = OrderedMap<QString, BuildSlot>;
