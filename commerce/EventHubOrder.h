#pragma once

#include "commerce/LiveOpsRecords.h"

#include <vector>

// The order of the events hub: its first event is the featured one.
//
// Events not yet over come first, then those that ended. Within each group:
// upcoming before running, leaderboards before the other templates, then
// the fewest seconds left (to the start, or to the end; an event without
// end counts 999999). Each event's timing is taken once, against the one
// clock reading `now`, so the order cannot shift while it is being sorted;
// events equal in every key keep their list order.
std::vector<LiveOpsEvent> event_hub_order(const std::vector<LiveOpsEvent> &events, double now);
