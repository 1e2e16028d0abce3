#pragma once

#include "state/records/ChatMessage.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

struct GameState;

// How the server's conversation answers become the local store, and the
// order and tap rule of the conversation list, without a widget.
namespace ChatStore {

// The viewer's own messages carry this sender id, signed in as signed out.
inline const QString OWN_SENDER = QStringLiteral("player");
// A name the server left out.
inline const QString UNNAMED_PARTNER = QStringLiteral("بازیکن");

// A card released this far from its press (or nearer) opens its conversation.
inline constexpr double CARD_TAP_DRAG_THRESHOLD_PX = 18.0;
// A release without a press counts as one on the spot.
bool is_card_tap(std::optional<QPointF> pressed, QPointF released);

// A server id as text: a string as it is, a whole number in digits, else "".
QString id_text(const nlohmann::ordered_json &value);

// The list answer's `items` replace the store: one summary message per
// partner (unread when the server counts any) and the partner's directory
// entry. A partner for whom `keep_thread` answers true keeps the thread it
// holds, since that thread was loaded after the list was asked for.
// Anything but an array of objects empties the store.
void take_conversation_list(GameState &state, const nlohmann::ordered_json &items,
                            const std::function<bool(const QString &partner)> &keep_thread = {});

// A thread answer for the partner asked for: the thread and the directory
// entry go under the answer's own id for the partner (the canonical one,
// the asked id when it names none), and the asked id's entries go. Gives
// the canonical id.
QString take_conversation_thread(GameState &state, const QString &asked_id,
                                 const nlohmann::ordered_json &data);

// The partners newest last message first (by the time text; an empty
// conversation counts as ""); equal times keep the store's order.
QStringList conversation_order(const GameState &state);

} // namespace ChatStore
