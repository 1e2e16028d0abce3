#pragma once

#include "rules/OrderedMap.h"
#include "rules/QueueSlot.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// One running research.
struct ResearchQueueEntry {
    QString research_id;
    QString name;          // the node's name, "پژوهش" when it has none
    QString category;      // the tree category holding the node; empty when not found
    qint64 xp_cost = 0;    // XP paid, kept for the refund
    qint64 start_time = 0; // game clock, ms
    qint64 end_time = 0;   // game clock, ms
    double duration = 0.0; // seconds; whole offline, with a fraction from the server
    // An empty record from the server: the slot counts as free.
    bool empty_record = false;
    // Only on the copies active_research_queues hands out: "primary" or the
    // slot id. Empty in the stored slots.
    QString queue_slot;
    // Keys a server entry carries that the game does not read, as the JSON
    // text of a record (empty when none); they travel back unchanged. Text,
    // because the rules link QtCore alone.
    QByteArray extra_json;

    // How much is done at `now`, 0 to 1; a research without length counts as done.
    double progress_at(qint64 now_msec) const {
        return progress_fraction(start_time, end_time - start_time, now_msec);
    }
};

// A research slot: null, an empty record or a running research.
using ResearchSlot = std::optional<ResearchQueueEntry>;
// The further slots, slot id to slot, in the order they were added. Offline
// only "secondary" is used; the server may send any slot id.
using ResearchSlotMap = OrderedMap<QString, ResearchSlot>;

// What a research card shows: `state` is "locked", "completed", "researching"
// or "available", `reason` the hint of a card that cannot be started.
struct ResearchStatus {
    QString state;
    QString reason;

    friend bool operator==(const ResearchStatus &, const ResearchStatus &) = default;
};

// A research finished by the queue step.
struct CompletedResearch {
    QString research_id;
    QString name;

    friend bool operator==(const CompletedResearch &, const CompletedResearch &) = default;
};
