#pragma once

#include "commerce/LiveOpsRecords.h"

#include <QString>

#include <vector>

// What the live-events hub decides without a widget: which events each hub
// and tab lists, and what the player reads when the server refuses one of
// the hub's actions.
namespace LiveOpsHubRules {

// The three actions the server may refuse.
enum class Action { mission_swap, chest_claim, claim_all };

// The message of a refusal. Only known codes get their own text: the
// server's own wording (and any transport failure) never reaches the player.
QString failure_message(Action action, const QString &error);

// The events of `events` that the hub of `kind` lists, in list order: their
// `kind` equals the hub's. On the missions hub the tab narrows them too:
// "daily" keeps the daily ones, "seasonal" the others, and
// "daily_missions" keeps none, since that tab shows the daily state.
std::vector<LiveOpsEvent> hub_events(const LiveOpsEventList &events, const QString &kind,
                                     const QString &mission_tab);

} // namespace LiveOpsHubRules
