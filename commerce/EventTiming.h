#pragma once

#include "commerce/LiveOpsRecords.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

// Where an event stands against the server clock; worked out afresh on
// every use, never stored.
struct EventTimingInfo {
    // The countdown text the player sees.
    QString text;
    bool is_upcoming = false;
    bool is_ended = false;
    // The state colour of pills and badges: orange before the start, green
    // while running, grey once over.
    QColor badge_color;
    // Whole seconds to the start (upcoming), to the end (running), 999999
    // without an end, 0 once over. Only the hub's order reads it.
    qint64 seconds_remaining = 0;
};

// The timing of `event` at `now` (Unix seconds). A missing or unreadable
// start counts as started, and a start less than a second ahead too; an
// event without `end_at` runs without end; an unreadable end, or one at
// `now`, is over.
EventTimingInfo event_timing_info(const LiveOpsEvent &event, double now);
