#pragma once

#include "state/merges/ServerTime.h"
#include "state/records/CommanderState.h"

#include <nlohmann/json.hpp>

// The server's commander over the local one: every key the server sends
// wins, except that an empty `equipped` does not unequip local items and an
// unselected server commander does not undo a local choice (and its gender).
// Local keys the server does not send survive. A dead commander's
// `revive_at` from the server (Unix seconds) moves onto the game clock; a
// server record without one leaves the local revival time.
namespace CommanderMerge {

CommanderState merged(const CommanderState &local, const nlohmann::ordered_json &server,
                      const ServerTime::Conversion &conversion);

// After an equip answer the answer's `equipped` is the truth, an empty one
// included (taking off the last worn item): the merge above would keep the
// local items. Nothing when the answer's commander has no `equipped`.
void take_answer_equipped(CommanderState &commander, const nlohmann::ordered_json &server);

} // namespace CommanderMerge
