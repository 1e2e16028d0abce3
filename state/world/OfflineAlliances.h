#pragma once

#include "rules/ActionResult.h"
#include "state/records/AllianceRecord.h"
#include "state/records/GameState.h"
#include "state/village/PowerRatings.h"
#include "state/world/ChatStamps.h"

#include <QString>

#include <memory>
#include <vector>

// The alliance tab's rules while signed out: the Embassy requirement, joining
// or asking to join, founding, join requests, roles, the alliance chat and
// leaving. The player is the member with id "player". Each action checks in
// a fixed order; the first check that fails changes nothing.
namespace OfflineAlliances {

inline constexpr qint64 FOUNDING_GOLD = 5000;
inline constexpr int MAX_ALLIANCE_MESSAGES = 100;

int embassy_level(const GameState &state);
// The stored alliance of the village; null without one.
std::shared_ptr<AllianceRecord> get_player_alliance(const GameState &state);
// The player's role in it; "" without an alliance or membership.
QString get_player_alliance_role(const GameState &state);
// Alliances whose lower-cased name or tag holds the trimmed, lower-cased
// query (all for an empty one), the most members first.
std::vector<std::shared_ptr<AllianceRecord>> search_alliances(const GameState &state, const QString &query);

ActionResult request_or_join_alliance(GameState &state, const PowerRatings &power,
                                      const QString &alliance_id);
ActionResult create_alliance(GameState &state, const PowerRatings &power, const QString &alliance_name,
                             const QString &alliance_tag, const QString &join_policy);
// A full alliance refuses to accept and keeps the request for a later answer.
ActionResult handle_alliance_request(GameState &state, const QString &player_id, bool accept);
ActionResult set_alliance_member_role(GameState &state, const QString &player_id, const QString &new_role);
ActionResult leave_alliance(GameState &state);

// True when the message joined the chat; the chat keeps its last 100.
bool send_alliance_message(GameState &state, ChatStamps &stamps, const QString &text,
                           const QString &reply_to_id = {}, const QString &reply_to_sender = {},
                           const QString &reply_to_snippet = {});

} // namespace OfflineAlliances
