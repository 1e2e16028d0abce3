/*
 * Sends direct messages through a started game and checks what lands in the conversation list. A
 * send trims the text, appends the player's own message and then, within the same call, one canned
 * reply picked by the fixture's seeded generator. Conversations are shared lists held in the game
 * state and created on first request, so init_game has to run before anything that should be kept.
 */
#include "fixture_game.h"

#include "state/world/DirectChat.h"

#include <QSet>
#include <QtTest>

class TestDirectChat : public QObject {
    Q_OBJECT

  private slots:
    void a_blank_message_stores_nothing() {
        GameFixture f;
        f.gm->init_game();
        // Spaces and a tab trim down to nothing, and that stops both halves: neither an own
        // message nor a reply is appended.
        f.gm->send_direct_message(QStringLiteral("ai_1"), QStringLiteral("  \t "));
        // Asking for the conversation creates it empty, but nothing was sent.
        QVERIFY(f.gm->get_conversation(QStringLiteral("ai_1"))->empty());
    }

    void a_message_and_its_reply() {
        GameFixture f;
        f.gm->init_game();
        f.gm->send_direct_message(QStringLiteral("ai_1"), QStringLiteral("  سلام  "), QStringLiteral("r1"),
                                  QStringLiteral("دهکده دشمن 2"), QStringLiteral("پیش\u200cتر"));
        // The returned shared pointer dies at the end of this statement. The reference stays valid
        // because the game state holds the same list.
        const Conversation &messages = *f.gm->get_conversation(QStringLiteral("ai_1"));
        QCOMPARE(messages.size(), std::size_t(2));

        const ChatMessage &own = messages.at(0);
        QCOMPARE(own.sender_id, QStringLiteral("player"));
        // An own message is known by its sender_id and leaves the sender name unset; only the
        // partner's message carries a name.
        QVERIFY(!own.sender);
        QCOMPARE(own.text, QStringLiteral("سلام"));
        QCOMPARE(own.time, QStringLiteral("2024-03-09 07:05:03"));
        QVERIFY(!own.unread);
        QCOMPARE(own.reply_to_id, std::optional<QString>(QStringLiteral("r1")));
        QCOMPARE(own.reply_to_sender, std::optional<QString>(QStringLiteral("دهکده دشمن 2")));
        QCOMPARE(own.reply_to_snippet, std::optional<QString>(QStringLiteral("پیش\u200cتر")));

        const ChatMessage &reply = messages.at(1);
        QCOMPARE(reply.sender_id, QStringLiteral("ai_1"));
        QCOMPARE(reply.sender, std::optional<QString>(QStringLiteral("دهکده دشمن 2")));
        // Which text is drawn depends on the seed, so only membership in the list is checked here.
        QVERIFY(DirectChat::canned_replies().contains(reply.text));
        QVERIFY(reply.unread);
        QCOMPARE(reply.time, QStringLiteral("2024-03-09 07:05:03"));
        // The reply target rides on the own message only.
        QVERIFY(!reply.reply_to_id && !reply.reply_to_sender && !reply.reply_to_snippet);
    }

    void the_canned_replies() {
        const QStringList &replies = DirectChat::canned_replies();
        QCOMPARE(replies.size(), 4);
        QCOMPARE(replies.at(0), QStringLiteral("پیامت رسید. اوضاع مرزها را زیر نظر دارم."));
        QCOMPARE(replies.at(1),
                 QStringLiteral("فعلاً مشغول تقویت دهکده\u200cام؛ بعداً دوباره صحبت می\u200cکنیم."));
        QCOMPARE(replies.at(2), QStringLiteral("اگر قصد حمله داری، قدرت دفاعی من را دست\u200cکم نگیر!"));
        QCOMPARE(replies.at(3), QStringLiteral("تجارت و اتحاد همیشه بهتر از جنگ بی\u200cدلیل است."));
    }

    void a_partner_without_a_profile_is_a_player() {
        GameFixture f;
        f.gm->init_game();
        f.gm->send_direct_message(QStringLiteral("stranger"), QStringLiteral("کیستی؟"));
        const Conversation &messages = *f.gm->get_conversation(QStringLiteral("stranger"));
        QCOMPARE(messages.size(), std::size_t(2));
        // With no profile to take a name from, the reply still gets a sender: the general word for
        // a player instead of an empty value.
        QCOMPARE(messages.back().sender, std::optional<QString>(QStringLiteral("بازیکن")));
    }

    void ids_stay_unique_within_one_microsecond() {
        GameFixture f; // the microsecond clock stands still
        f.gm->init_game();
        // n % 3 spreads the sends over three partners: 7 to ai_0, 7 to ai_1 and 6 to ai_2. Each
        // send stores two messages, which makes the 40 counted below.
        for (int n = 0; n < 20; ++n)
            f.gm->send_direct_message(QStringLiteral("ai_%1").arg(n % 3), QStringLiteral("پیام"));
        f.village().buildings[QStringLiteral("Embassy")].level = 1;
        QVERIFY(f.gm->request_or_join_alliance(QStringLiteral("alliance_1")).ok);
        QVERIFY(f.gm->send_alliance_message(QStringLiteral("سلام")));

        QSet<QString> ids;
        int count = 0;
        for (const auto &[partner, conversation] : f.gm->state->conversations) {
            for (const ChatMessage &message : *conversation) {
                // All ids share this prefix because the clock does not move, so whatever follows
                // the underscore has to tell them apart.
                QVERIFY2(message.id.startsWith(u"1000000000_"), qPrintable(message.id));
                ids.insert(message.id);
                ++count;
            }
        }
        const AllianceMessage &line =
            f.gm->state->alliances.at(QStringLiteral("alliance_1"))->messages.back();
        // The alliance line goes into the same set as the chat messages: 40 + 1 gives 41 only if
        // ids do not clash between the two kinds of chat either.
        ids.insert(*line.id);
        QCOMPARE(count, 40);
        QCOMPARE(ids.size(), 41);
    }

    void replies_are_drawn_from_the_seeded_generator() {
        auto replies_of = [](quint32 seed) {
            // A new fixture for each call starts the generator again from the seed; reusing one
            // would continue the sequence and the two runs would differ.
            GameFixture f(seed);
            f.gm->init_game();
            QStringList texts;
            for (int n = 0; n < 12; ++n)
                f.gm->send_direct_message(QStringLiteral("ai_0"), QStringLiteral("پیام"));
            for (const ChatMessage &message : *f.gm->get_conversation(QStringLiteral("ai_0"))) {
                if (message.sender_id != u"player")
                    texts.append(message.text);
            }
            return texts;
        };
        const QStringList first = replies_of(5);
        QCOMPARE(first.size(), 12);
        QCOMPARE(replies_of(5), first);
        // Twelve draws from four texts repeat some.
        QVERIFY(QSet<QString>(first.begin(), first.end()).size() < 12);
    }

    void the_conversation_is_the_live_list() {
        GameFixture f;
        QVERIFY(f.gm->get_conversation(QStringLiteral("ai_1"))->empty()); // no game: nothing stored
        f.gm->init_game();
        std::shared_ptr<Conversation> live = f.gm->get_conversation(QStringLiteral("ai_1"));
        // Only the request made after init_game left an entry; the earlier one returned a usable
        // empty list that was not kept.
        QCOMPARE(f.gm->state->conversations.size(), std::size_t(1));
        live->push_back(ChatMessage{});
        QCOMPARE(f.gm->get_conversation(QStringLiteral("ai_1"))->size(), std::size_t(1));
        f.gm->send_direct_message(QStringLiteral("ai_1"), QStringLiteral("باز هم"));
        // One message pushed by hand plus the own message and its reply make 3, seen through the
        // pointer fetched before the send. A getter that returned a copy would leave it at 1.
        QCOMPARE(live->size(), std::size_t(3));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include has to follow the class,
// since Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDirectChat)
#include "test_direct_chat.moc"
