#pragma once

#include <QString>

#include <optional>
#include <vector>

// One message of a direct conversation. The player's own messages have
// `sender_id` "player", in both modes.
struct ChatMessage {
    QString id;
    QString sender_id;
    std::optional<QString> sender; // the partner's name, on their messages only
    QString text;
    QString time; // "yyyy-MM-dd HH:mm:ss", the device's local time
    bool unread = false;
    // What the message answers ("" when nothing); absent on replies.
    std::optional<QString> reply_to_id;
    std::optional<QString> reply_to_sender;
    std::optional<QString> reply_to_snippet;
};

// The messages with one partner, oldest first.
using Conversation = std::vector<ChatMessage>;
