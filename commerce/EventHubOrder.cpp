/*
 * Sorts small key-and-pointer entries, then copies the events out in that order, so the sort
 * itself moves no event records.
 */
#include "commerce/EventHubOrder.h"

#include "commerce/EventTiming.h"

#include <algorithm>
#include <tuple>

namespace {

struct Keyed {
    // Each key sorts its preferred value first.
    std::tuple<bool, bool, bool, qint64> key;
    // Points into the caller's list, which must stay unchanged until the copies are made.
    const LiveOpsEvent *event;
};

} // namespace

std::vector<LiveOpsEvent> event_hub_order(const std::vector<LiveOpsEvent> &events, double now) {
    std::vector<Keyed> keyed;
    keyed.reserve(events.size());
    for (const LiveOpsEvent &event : events) {
        const EventTimingInfo timing = event_timing_info(event, now);
        // False sorts before true: a leaderboard with 50 seconds left precedes another running
        // event with 10.
        keyed.push_back({{timing.is_ended, !timing.is_upcoming, event.template_name() != u"LEADERBOARD",
                          timing.seconds_remaining},
                         &event});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    std::vector<LiveOpsEvent> ordered;
    ordered.reserve(keyed.size());
    for (const Keyed &entry : keyed)
        ordered.push_back(*entry.event);
    return ordered;
}
