// The server's conversation answers written into the local store, the
// list's order and the card tap, without a screen.
#include "mail/ChatStore.h"
#include "state/records/GameState.h"

#include <QtTest>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The messages all carry one sender and one time, so a test that depends on order or on dates has
// to set its own times afterwards.
std::shared_ptr<Conversation> thread_of(const QStringList &texts,
                                        const QString &sender = QStringLiteral("p")) {
    auto conversation = std::make_shared<Conversation>();
    for (const QString &text : texts) {
        ChatMessage message;
        message.sender_id = sender;
        message.text = text;
        message.time = QStringLiteral("2024-05-01T10:00:00Z");
        conversation->push_back(message);
    }
    return conversation;
}

// Lists the partners in the store's own order. The list test expects "a" before "7", the order of
// the answer, so the store must keep insertion order and not sort its keys.
QStringList partners(const GameState &state) {
    QStringList ids;
    for (auto it = state.conversations.begin(); it != state.conversations.end(); ++it)
        ids << it->first;
    return ids;
}

} // namespace

class TestChatStore : public QObject {
    Q_OBJECT

  private slots:
    void a_list_answer_replaces_the_store_data() {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QStringList>("partners");
        QTest::addColumn<QList<bool>>("unread");
        QTest::newRow("no items") << QByteArray("[]") << QStringList() << QList<bool>();
        // An answer that is no list still empties the store, just as an empty list does.
        QTest::newRow("not a list") << QByteArray("{\"player_id\":\"a\"}") << QStringList() << QList<bool>();
        // The list knows only the last message of a conversation, so it is stored as one message,
        // unread when the count is above 0. The numeric id 7 becomes the text "7".
        QTest::newRow("three unread are one message")
            << QByteArray(R"([{"player_id":"a","name":"آرش","last_message":"سلام","unread_count":3},
                              {"player_id":7,"last_message":"x","unread_count":0}])")
            << QStringList{QStringLiteral("a"), QStringLiteral("7")} << QList<bool>{true, false};
        // A bare number and a record with a null id are dropped without losing the good record
        // after them. An unread count that is no number is read as none unread.
        QTest::newRow("bad records are skipped")
            << QByteArray(R"([5, {"player_id":null}, {"player_id":"b","unread_count":"many"}])")
            << QStringList{QStringLiteral("b")} << QList<bool>{false};
    }
    void a_list_answer_replaces_the_store() {
        QFETCH(QByteArray, items);
        QFETCH(QStringList, partners);
        QFETCH(QList<bool>, unread);
        GameState state;
        // This partner is in none of the answers, so it must be gone afterwards: the list replaces
        // the store and does not merge into it.
        state.conversations[QStringLiteral("old")] = thread_of({QStringLiteral("قدیمی")});
        ChatStore::take_conversation_list(state, Json::parse(items.toStdString()));
        // The leading :: is needed because the fetched column named partners hides the function of
        // that name.
        QCOMPARE(::partners(state), partners);
        for (int index = 0; index < partners.size(); ++index) {
            const Conversation &conversation = *state.conversations[partners[index]];
            QCOMPARE(conversation.size(), size_t(1));
            QCOMPARE(conversation[0].unread, unread[index]);
            QCOMPARE(conversation[0].sender_id, partners[index]);
            const PlayerProfile &entry = *state.player_directory[partners[index]];
            QCOMPARE(entry.id, partners[index]);
            QCOMPARE(entry.is_real_player, std::optional<bool>(true));
            QVERIFY(!entry.name.isEmpty());
        }
    }

    void a_late_list_keeps_threads_asked_for_after_it() {
        GameState state;
        state.conversations[QStringLiteral("a")] = thread_of({QStringLiteral("1"), QStringLiteral("2")});
        state.conversations[QStringLiteral("b")] = thread_of({QStringLiteral("1"), QStringLiteral("2")});
        const Json items = Json::parse(R"([{"player_id":"a","last_message":"خلاصه"},
                                           {"player_id":"b","last_message":"خلاصه"}])");
        // The callback tells which partners' threads were asked for after this list was. Those
        // threads are newer than the list, so "a" keeps its two messages while "b" is cut down to
        // its summary.
        ChatStore::take_conversation_list(
            state, items, [](const QString &partner) { return partner == QLatin1String("a"); });
        QCOMPARE(state.conversations[QStringLiteral("a")]->size(), size_t(2));
        QCOMPARE(state.conversations[QStringLiteral("b")]->size(), size_t(1));
        QCOMPARE(state.conversations[QStringLiteral("b")]->front().text, QStringLiteral("خلاصه"));
    }

    void a_thread_moves_to_the_partners_own_id_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("name");
        // The thread is asked for as "X" but the answer calls the partner "C". Messages and
        // directory entry must both move to "C", leaving nothing under "X".
        QTest::newRow("another id") << QByteArray(
                                           R"({"player":{"id":"C","name":"کاوه","position":{"x":4,"y":-2}},
                                                       "messages":[{"id":1,"sender_id":"player","text":"سلام"},
                                                                   {"id":2,"sender_id":"C","text":"درود"}]})")
                                    << "C" << 2 << QPoint(4, -2) << QStringLiteral("کاوه");
        QTest::newRow("the same id") << QByteArray(R"({"player":{"id":"X"},"messages":[]})") << "X" << 0
                                     << QPoint(0, 0) << QStringLiteral("بازیکن");
        QTest::newRow("no player record") << QByteArray(R"({"messages":[{"text":"a"}]})") << "X" << 1
                                          << QPoint(0, 0) << QStringLiteral("بازیکن");
        // Values of the wrong kind act like missing ones: the id asked for stays, the thread ends
        // empty, and the entry gets the position 0, 0 and the common name.
        QTest::newRow("nonsense") << QByteArray(R"({"player":[1],"messages":"x"})") << "X" << 0
                                  << QPoint(0, 0) << QStringLiteral("بازیکن");
    }
    void a_thread_moves_to_the_partners_own_id() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, canonical);
        QFETCH(int, messages);
        QFETCH(QPoint, pos);
        QFETCH(QString, name);
        GameState state;
        // This summary must be replaced by the thread, not added to: the row with an empty
        // messages list expects 0 messages.
        state.conversations[QStringLiteral("X")] = thread_of({QStringLiteral("خلاصه")});
        state.player_directory[QStringLiteral("X")] = std::make_shared<PlayerProfile>();
        // The returned id is the one the conversation is now stored under. A caller must go on
        // with it, since the id it asked with may be gone from the store.
        QCOMPARE(ChatStore::take_conversation_thread(state, QStringLiteral("X"),
                                                     Json::parse(answer.toStdString())),
                 canonical);
        QCOMPARE(partners(state), QStringList{canonical});
        QCOMPARE(state.player_directory.size(), size_t(1));
        QCOMPARE(state.conversations[canonical]->size(), size_t(messages));
        const PlayerProfile &entry = *state.player_directory[canonical];
        QCOMPARE(entry.id, canonical);
        QCOMPARE(entry.pos, pos);
        QCOMPARE(entry.name, name);
    }

    void the_newest_conversation_comes_first() {
        GameState state;
        const auto at = [](const QString &time) {
            auto conversation = thread_of({QStringLiteral("x")});
            conversation->back().time = time;
            return conversation;
        };
        // The two threads of equal time keep the order in which they were stored, so the sort must
        // be stable. The empty thread has no time to compare and goes last.
        state.conversations[QStringLiteral("older")] = at(QStringLiteral("2024-04-30T23:00:00Z"));
        state.conversations[QStringLiteral("empty")] = std::make_shared<Conversation>();
        state.conversations[QStringLiteral("newer")] = at(QStringLiteral("2024-05-01T10:00:00Z"));
        state.conversations[QStringLiteral("also older")] = at(QStringLiteral("2024-04-30T23:00:00Z"));
        QCOMPARE(ChatStore::conversation_order(state),
                 (QStringList{QStringLiteral("newer"), QStringLiteral("older"), QStringLiteral("also older"),
                              QStringLiteral("empty")}));
    }

    void a_card_opens_within_eighteen_pixels_data() {
        QTest::addColumn<QPointF>("released");
        QTest::addColumn<bool>("opens");
        QTest::newRow("on the spot") << QPointF(100, 100) << true;
        QTest::newRow("18 px") << QPointF(118, 100) << true;
        QTest::newRow("19 px") << QPointF(119, 100) << false;
        // The distance is measured in a straight line: 13 px each way makes about 18.4 px, past
        // the limit although each axis alone is within it.
        QTest::newRow("diagonal past 18") << QPointF(113, 113) << false;
    }
    void a_card_opens_within_eighteen_pixels() {
        QFETCH(QPointF, released);
        QFETCH(bool, opens);
        QCOMPARE(ChatStore::is_card_tap(QPointF(100, 100), released), opens);
        // Without a known press position there is no distance to measure, and the release counts
        // as a tap even at the points refused above.
        QVERIFY(ChatStore::is_card_tap(std::nullopt, released));
    }
};

QTEST_MAIN(TestChatStore)
#include "test_chat_store.moc"
