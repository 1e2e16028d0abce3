/*
 * Appends to the conversation lists held in the game state: one send stores the player's message
 * and then a randomly picked answer from the partner. The player's message takes its id first, so
 * its running number is the lower of the two. The partner's name comes from the player profiles, a
 * look-up that can also write refreshed power values into the state.
 */
#include "state/world/DirectChat.h"

#include "state/world/PlayerProfiles.h"

namespace DirectChat {

const QStringList &canned_replies() {
    static const QStringList replies = {
        QStringLiteral("پیامت رسید. اوضاع مرزها را زیر نظر دارم."),
        QStringLiteral("فعلاً مشغول تقویت دهکده\u200cام؛ بعداً دوباره صحبت می\u200cکنیم."),
        QStringLiteral("اگر قصد حمله داری، قدرت دفاعی من را دست\u200cکم نگیر!"),
        QStringLiteral("تجارت و اتحاد همیشه بهتر از جنگ بی\u200cدلیل است."),
    };
    return replies;
}

std::shared_ptr<Conversation> get_conversation(GameState &state, const QString &player_id) {
    auto it = state.conversations.find(player_id);
    // A stored null pointer counts as missing and is replaced, so callers may use the result
    // unchecked.
    if (it == state.conversations.end() || !it->second)
        it = state.conversations.insert_or_assign(player_id, std::make_shared<Conversation>()).first;
    return it->second;
}

void send_direct_message(GameState &state, const PowerRatings &power, ChatStamps &stamps,
                         QRandomGenerator &random, const QString &player_id, const QString &text,
                         const QString &reply_id, const QString &reply_sender, const QString &reply_snippet) {
    const QString trimmed = text.trimmed();
    // Tested before the conversation is fetched, because fetching stores a new list; a text of
    // spaces alone must not leave an empty conversation behind.
    if (trimmed.isEmpty())
        return;
    const std::shared_ptr<Conversation> conversation = get_conversation(state, player_id);

    ChatMessage own;
    own.id = stamps.next_message_id();
    own.sender_id = QStringLiteral("player");
    own.text = trimmed;
    own.time = stamps.local_time_text();
    own.unread = false;
    own.reply_to_id = reply_id;
    own.reply_to_sender = reply_sender;
    own.reply_to_snippet = reply_snippet;
    conversation->push_back(std::move(own));

    const std::optional<PlayerProfile> partner = PlayerProfiles::get_player_profile(state, power, player_id);
    ChatMessage reply;
    reply.id = stamps.next_message_id();
    reply.sender_id = player_id;
    reply.sender = partner && !partner->name.isEmpty() ? partner->name : QStringLiteral("بازیکن");
    const QStringList &replies = canned_replies();
    // bounded(n) yields 0 to n - 1, here 0 to 3 for four replies, so the index fits the list even
    // if replies are added.
    reply.text = replies.at(qsizetype(random.bounded(int(replies.size()))));
    reply.time = stamps.local_time_text();
    reply.unread = true;
    conversation->push_back(std::move(reply));
}

} // namespace DirectChat
