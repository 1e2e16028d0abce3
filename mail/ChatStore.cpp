/*
 * Turns decoded JSON answers into the conversations and player directory held in GameState, and
 * works out the order and the tap test of the conversation list. Both take functions use the small
 * helpers at the top, which turn missing or wrongly typed values into null, empty text or zero. A
 * list answer leaves one summary message for a partner, and a thread answer puts the full messages
 * in its place. conversation_order looks at the last message alone, so it works alike on both
 * forms.
 */
#include "mail/ChatStore.h"

#include "state/codec/WorldCodecs.h"
#include "state/records/GameState.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ChatStore {

namespace {

using Json = nlohmann::ordered_json;

// A missing key or a parent that is no object gives a shared null, so lookups can be nested
// without checks between them. The result refers into `object`, which must outlive it.
const Json &member(const Json &object, const char *key) {
    static const Json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

QString text_of(const Json &value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

double number_of(const Json &value) {
    if (!value.is_number())
        return 0.0;
    const double number = value.get<double>();
    return std::isfinite(number) ? number : 0.0;
}

std::shared_ptr<PlayerProfile> partner_entry(const QString &id, const Json &record, QPoint pos) {
    auto profile = std::make_shared<PlayerProfile>();
    profile->id = id;
    const QString name = text_of(member(record, "name"));
    profile->name = name.isEmpty() ? UNNAMED_PARTNER : name;
    profile->village_id = id_text(member(record, "village_id"));
    profile->pos = pos;
    profile->is_real_player = true;
    return profile;
}

int cell_of(const Json &value) {
    const double number = number_of(value);
    // A cell far outside any map is no cell: the origin, as for none.
    if (std::abs(number) > 1.0e6)
        return 0;
    // The bound above keeps the rounded value well inside an int. Halves go away from zero: 12.5
    // gives 13 and -12.5 gives -13.
    return static_cast<int>(std::lround(number));
}

} // namespace

bool is_card_tap(std::optional<QPointF> pressed, QPointF released) {
    if (!pressed)
        return true;
    // The distance is the straight line: 12 across and 9 down is 15, a tap, while 16 across and 12
    // down is 20, a drag.
    return QLineF(*pressed, released).length() <= CARD_TAP_DRAG_THRESHOLD_PX;
}

QString id_text(const Json &value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // A float counts as an id when it is whole: 42.0 gives "42", 42.5 gives "". Below 9.0e15 a
        // double still holds each whole number exactly, so the digits are the true ones.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9.0e15)
            return QString::number(static_cast<qint64>(number));
    }
    return {};
}

void take_conversation_list(GameState &state, const Json &items,
                            const std::function<bool(const QString &partner)> &keep_thread) {
    // The old store is set aside before `items` is looked at, so kept threads survive even an
    // answer that is no array.
    auto kept = std::move(state.conversations);
    state.conversations = {};
    if (keep_thread) {
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (keep_thread(it.key()))
                state.conversations[it.key()] = it.value();
    }
    if (!items.is_array())
        return;
    for (const Json &summary : items) {
        if (!summary.is_object())
            continue;
        const QString id = id_text(member(summary, "player_id"));
        if (id.isEmpty())
            continue;
        state.player_directory[id] = partner_entry(id, summary, QPoint(0, 0));
        // A partner can be marked to keep while the store holds nothing for it, as when its thread
        // is asked for but not yet answered. The summary then fills the gap.
        if (keep_thread && keep_thread(id) && state.conversations.find(id) != state.conversations.end())
            continue;
        ChatMessage message;
        message.sender_id = id;
        message.text = text_of(member(summary, "last_message"));
        message.time = text_of(member(summary, "last_time"));
        message.unread = number_of(member(summary, "unread_count")) > 0;
        state.conversations[id] = std::make_shared<Conversation>(Conversation{message});
    }
}

QString take_conversation_thread(GameState &state, const QString &asked_id, const Json &data) {
    const Json &player = member(data, "player");
    QString canonical = id_text(member(player, "id"));
    if (canonical.isEmpty())
        canonical = asked_id;
    // Asked for "a" and answered as "b", the entries under "a" go, or the list would show the
    // partner twice.
    if (canonical != asked_id) {
        state.conversations.erase(asked_id);
        state.player_directory.erase(asked_id);
    }
    auto thread = std::make_shared<Conversation>();
    const Json &messages = member(data, "messages");
    if (messages.is_array()) {
        for (const Json &record : messages) {
            if (!record.is_object())
                continue;
            ChatMessage message;
            from_json(record, message);
            thread->push_back(std::move(message));
        }
    }
    state.conversations[canonical] = thread;
    const Json &position = member(player, "position");
    state.player_directory[canonical] = partner_entry(
        canonical, player, QPoint(cell_of(member(position, "x")), cell_of(member(position, "y"))));
    return canonical;
}

QStringList conversation_order(const GameState &state) {
    struct Entry {
        QString id;
        QString time;
    };
    std::vector<Entry> entries;
    for (auto it = state.conversations.begin(); it != state.conversations.end(); ++it) {
        const std::shared_ptr<Conversation> &conversation = it.value();
        entries.push_back(
            {it.key(), conversation && !conversation->empty() ? conversation->back().time : QString()});
    }
    // Times are compared as text, so they follow the clock when they share one format with the
    // largest unit first. Empty text sorts below all else and lands last.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.time > b.time; });
    QStringList order;
    order.reserve(static_cast<qsizetype>(entries.size()));
    for (const Entry &entry : entries)
        order << entry.id;
    return order;
}

} // namespace ChatStore
