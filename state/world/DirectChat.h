#pragma once

#include "state/records/ChatMessage.h"
#include "state/records/GameState.h"
#include "state/village/PowerRatings.h"
#include "state/world/ChatStamps.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <memory>

// Direct conversations with one partner each. Signed out, every message the
// player sends is answered at once with one of four canned replies, which is
// how the offline world seems to talk back.
namespace DirectChat {

// The four replies, in their fixed order.
const QStringList &canned_replies();

// The live list of a partner (changing it changes the state); a partner
// without one gets an empty list stored first.
std::shared_ptr<Conversation> get_conversation(GameState &state, const QString &player_id);

// Stores the trimmed message (read) and a canned reply (unread) signed with
// the partner's profile name, "بازیکن" for a partner without a profile. A
// blank message stores nothing.
void send_direct_message(GameState &state, const PowerRatings &power, ChatStamps &stamps,
                         QRandomGenerator &random, const QString &player_id, const QString &text,
                         const QString &reply_id = {}, const QString &reply_sender = {},
                         const QString &reply_snippet = {});
} // namespace DirectChat
