// The mail page's rules without a screen: the body's signature, the unread
// counts and badge texts, the poll's counter, the Jalali date and clock, and
// what a report card says.
#include "kit/ProfileRows.h"
#include "kit/ReportRows.h"
#include "mail/MailSignature.h"
#include "mail/ReportCardText.h"
#include "mail/ShamsiDateTime.h"
#include "mail/UnreadCounts.h"
#include "state/records/GameState.h"

#include <QtTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using Json = nlohmann::ordered_json;

namespace {

BattleReport report(bool unread = false) {
    BattleReport made;
    made.unread = unread;
    return made;
}

ChatMessage message(bool unread, const QString &text = QStringLiteral("سلام")) {
    ChatMessage made;
    made.text = text;
    made.unread = unread;
    return made;
}

// A conversation of `count` read messages with `partner`.
void converse(GameState &state, const QString &partner, int count, int unread = 0) {
    auto conversation = std::make_shared<Conversation>();
    for (int n = 0; n < count; ++n)
        conversation->push_back(message(n < unread));
    state.conversations[partner] = conversation;
}

} // namespace

class TestMailRules : public QObject {
    Q_OBJECT

  private slots:
    void body_signature_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("expected");
        // Three reports; conversations with P7 (12 messages), a10 (1), a2 (2)
        // and b (4), made in that order.
        QTest::newRow("reports, none open") << "reports"
                                            << ""
                                            << "reports:3:";
        QTest::newRow("an open chat") << "chat"
                                      << "P7"
                                      << "chat:3:P7:12";
        QTest::newRow("the chat list, by id as text") << "chat"
                                                      << ""
                                                      << "chat:3::P7=12:a10=1:a2=2:b=4";
        QTest::newRow("an open chat the state lacks") << "chat"
                                                      << "nobody"
                                                      << "chat:3:nobody:0";
        // The chat Parts may keep a partner open across the reports mode.
        QTest::newRow("reports with a partner kept") << "reports"
                                                     << "b"
                                                     << "reports:3:b:4";
    }
    void body_signature() {
        QFETCH(QString, mode);
        QFETCH(QString, partner);
        QFETCH(QString, expected);
        GameState state;
        state.battle_reports = {report(), report(true), report()};
        converse(state, QStringLiteral("P7"), 12);
        converse(state, QStringLiteral("b"), 4);
        converse(state, QStringLiteral("a2"), 2);
        converse(state, QStringLiteral("a10"), 1);
        QCOMPARE(mail_body_signature(mode, state, partner), expected);
    }

    void body_signature_ignores_flags_and_texts() {
        GameState state;
        state.battle_reports = {report(true), report(true)};
        converse(state, QStringLiteral("P7"), 3, 3);
        for (const QString &partner : {QString(), QStringLiteral("P7")}) {
            const QString before = mail_body_signature(QStringLiteral("chat"), state, partner);
            state.battle_reports[0].unread = false;
            state.battle_reports[1].title = QStringLiteral("نبرد تازه");
            (*state.conversations[QStringLiteral("P7")])[0].unread = false;
            (*state.conversations[QStringLiteral("P7")])[1].text = QStringLiteral("متن دیگر");
            QCOMPARE(mail_body_signature(QStringLiteral("chat"), state, partner), before);
            state.conversations[QStringLiteral("P7")]->push_back(message(false));
            QVERIFY(mail_body_signature(QStringLiteral("chat"), state, partner) != before);
        }
    }

    void unread_counts_by_source_data() {
        QTest::addColumn<bool>("signed_in");
        QTest::addColumn<QString>("server");
        QTest::addColumn<qint64>("reports");
        QTest::addColumn<qint64>("messages");
        // The local flags: two unread reports of three, one unread message.
        QTest::newRow("signed out, the flags") << false << R"({"reports":9,"messages":9})" << 2ll << 1ll;
        QTest::newRow("signed in before any counts") << true << "{}" << 2ll << 1ll;
        QTest::newRow("the server's counts") << true << R"({"reports":60,"messages":50})" << 60ll << 50ll;
        QTest::newRow("a key missing") << true << R"({"messages":4})" << 0ll << 4ll;
        QTest::newRow("counts of the wrong kind") << true << R"({"reports":"7","messages":-3})" << 0ll << 0ll;
        QTest::newRow("real counts cut") << true << R"({"reports":2.9,"messages":1e300})" << 2ll << 0ll;
    }
    void unread_counts_by_source() {
        QFETCH(bool, signed_in);
        QFETCH(QString, server);
        QFETCH(qint64, reports);
        QFETCH(qint64, messages);
        GameState state;
        state.battle_reports = {report(true), report(false), report(true)};
        // The conversation a summary of three unread messages brought holds
        // one message: the flags count it once.
        converse(state, QStringLiteral("P7"), 1, 1);
        converse(state, QStringLiteral("P8"), 2, 0);
        const UnreadCounts counts = unread_counts(signed_in, Json::parse(server.toStdString()), state);
        QCOMPARE(counts.reports, reports);
        QCOMPARE(counts.messages, messages);
    }

    void badge_steps_data() {
        QTest::addColumn<bool>("was_visible");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("pop");
        QTest::addColumn<QString>("text");
        QTest::newRow("99") << false << 99ll << true << true << "99";
        QTest::newRow("100") << false << 100ll << true << true << "99+";
        QTest::newRow("60 reports and 50 messages") << true << 110ll << true << false << "99+";
        QTest::newRow("3 to 0 hides") << true << 0ll << false << false << "0";
        QTest::newRow("0 to 2 pops") << false << 2ll << true << true << "2";
        QTest::newRow("2 to 5 changes the text only") << true << 5ll << true << false << "5";
        QTest::newRow("hidden stays hidden") << false << 0ll << false << false << "0";
    }
    void badge_steps() {
        QFETCH(bool, was_visible);
        QFETCH(qint64, count);
        QFETCH(bool, visible);
        QFETCH(bool, pop);
        QFETCH(QString, text);
        const BadgeStep step = badge_step(was_visible, count);
        QCOMPARE(step.visible, visible);
        QCOMPARE(step.pop, pop);
        QCOMPARE(step.text, text);
    }

    void unread_poll_counter() {
        double elapsed = 0.0;
        bool waiting = false;
        const double frame = 1.0 / 60.0;
        // The first poll 10 s after the first frame, not one frame earlier.
        int frames = 0;
        while (!advance_unread_poll(elapsed, waiting, frame))
            ++frames;
        QCOMPARE(frames + 1, 600);
        QCOMPARE(elapsed, 0.0);
        waiting = true;
        // Never a second while one waits, however long it takes; the
        // counter runs on meanwhile.
        for (int n = 0; n < 12 * 60; ++n)
            QVERIFY(!advance_unread_poll(elapsed, waiting, frame));
        QVERIFY(elapsed >= 11.9);
        // The 12-second poll ended: the next starts on the next frame.
        waiting = false;
        QVERIFY(advance_unread_poll(elapsed, waiting, frame));
        // A frame without time, or a clock that went back, moves nothing.
        QVERIFY(!advance_unread_poll(elapsed, waiting, 0.0));
        QVERIFY(!advance_unread_poll(elapsed, waiting, -50.0));
        QCOMPARE(elapsed, 0.0);
    }

    void shamsi_date_and_clock_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        QTest::newRow("UTC late at night is the next day") << "2024-03-20T22:00:00Z"
                                                           << "01:30"
                                                           << "1403/01/02";
        QTest::newRow("UTC at noon") << "2024-03-20T12:00:00Z"
                                     << "15:30"
                                     << "1403/01/01";
        QTest::newRow("an offset") << "2024-03-20T20:00:00+00:00"
                                   << "23:30"
                                   << "1403/01/01";
        QTest::newRow("no zone keeps its clock") << "2024-03-20 23:59:00"
                                                 << "23:59"
                                                 << "1403/01/01";
        QTest::newRow("the year's last day") << "2025-03-20 08:05:00"
                                             << "08:05"
                                             << "1403/12/30";
        QTest::newRow("15 characters") << "2024-03-20 23:5"
                                       << "2024-03-20 23:5"
                                       << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("a month that is none") << "2024-13-01 10:00:00"
                                              << "2024-13-01 10:00:00"
                                              << "";
    }
    void shamsi_date_and_clock() {
        QFETCH(QString, text);
        QFETCH(QString, time);
        QFETCH(QString, date);
        const ShamsiDateTime shown = _format_shamsi_datetime(text);
        QCOMPARE(shown.time, time);
        QCOMPARE(shown.date, date);
    }

    void report_card_texts_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("victory");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QColor>("colour");
        const QColor blue = QColor::fromRgbF(0.08f, 0.45f, 0.72f);
        const QColor green = QColor::fromRgbF(0.08f, 0.52f, 0.18f);
        const QColor red = QColor::fromRgbF(0.72f, 0.12f, 0.12f);
        QTest::newRow("spy, failed") << "spy"
                                     << "attack" << false << "جاسوسی" << blue;
        QTest::newRow("spy, whatever the victory") << "spy"
                                                   << "defense" << true << "جاسوسی" << blue;
        QTest::newRow("attack won") << "battle"
                                    << "attack" << true << "پیروزی" << green;
        QTest::newRow("defence won") << "battle"
                                     << "defense" << true << "دفاع پیروز" << green;
        QTest::newRow("attack lost") << "battle"
                                     << "attack" << false << "شکست" << red;
        QTest::newRow("defence lost, any side") << "battle"
                                                << "" << false << "شکست دفاع" << red;
        QTest::newRow("a kind of the server's") << "camp"
                                                << "attack" << true << "پیروزی" << green;
    }
    void report_card_texts() {
        QFETCH(QString, kind);
        QFETCH(QString, side);
        QFETCH(bool, victory);
        QFETCH(QString, badge);
        QFETCH(QColor, colour);
        BattleReport made;
        made.kind = kind;
        made.side = side;
        made.victory = victory;
        const ReportOutcomeBadge shown = report_outcome_badge(made);
        QCOMPARE(shown.text, badge);
        QCOMPARE(shown.colour, colour);
    }

    void report_names_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("target_id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opens");
        // Attacker A (a1) and defender D (d1) are named on every report.
        QTest::newRow("attack, the target") << "attack"
                                            << "هدف"
                                            << "t1"
                                            << "به هدف"
                                            << "t1";
        QTest::newRow("attack, the defender") << "attack"
                                              << ""
                                              << ""
                                              << "به D"
                                              << "d1";
        QTest::newRow("defence, the attacker") << "defense"
                                               << ""
                                               << ""
                                               << "از طرف A"
                                               << "a1";
        QTest::newRow("defence, the target first") << "defense"
                                                   << "هدف"
                                                   << ""
                                                   << "از طرف هدف"
                                                   << "a1";
    }
    void report_names() {
        QFETCH(QString, side);
        QFETCH(QString, target);
        QFETCH(QString, target_id);
        QFETCH(QString, text);
        QFETCH(QString, opens);
        BattleReport made;
        made.side = side;
        made.target_name = target;
        made.target_id = target_id;
        made.attacker_name = QStringLiteral("A");
        made.attacker_id = QStringLiteral("a1");
        made.defender_name = QStringLiteral("D");
        made.defender_id = QStringLiteral("d1");
        QCOMPARE(report_name_button_text(made), text);
        QCOMPARE(report_other_side_id(made), opens);
    }

    void a_report_naming_nobody_reads_village() {
        BattleReport attack;
        QCOMPARE(report_name_button_text(attack), QStringLiteral("به دهکده"));
        QCOMPARE(report_shown_name(attack), QStringLiteral("دهکده"));
        // The name looked up for the profile stays empty.
        QCOMPARE(report_other_side_name(attack), QString());
        BattleReport defence;
        defence.side = QStringLiteral("defense");
        QCOMPARE(report_name_button_text(defence), QStringLiteral("از طرف دهکده"));
    }

    void kind_titles() {
        QCOMPARE(_report_kind_title(QStringLiteral("spy")), QStringLiteral("جاسوسی"));
        QCOMPARE(_report_kind_title(QStringLiteral("battle")), QStringLiteral("نبرد"));
        QCOMPARE(_report_kind_title(QStringLiteral("camp")), QStringLiteral("گزارش نظامی"));
        QCOMPARE(_report_kind_title(QString()), QStringLiteral("گزارش نظامی"));
    }

    void profile_numbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.9") << 12.9 << "12";
        QTest::newRow("-3.5") << -3.5 << "-3";
        QTest::newRow("2.99") << 2.99 << "2";
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("-0.4 has no sign") << -0.4 << "0";
        QTest::newRow("no grouping") << 1234567.0 << "1234567";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0";
        QTest::newRow("beyond whole numbers") << 1e300 << "0";
    }
    void profile_numbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(_format_profile_number(value), text);
    }

    void whole_profile_numbers_stay_exact() {
        QCOMPARE(_format_profile_number(qint64(9007199254740993)), QStringLiteral("9007199254740993"));
        QCOMPARE(_format_profile_number(42), QStringLiteral("42"));
    }
};

QTEST_GUILESS_MAIN(TestMailRules)
#include "test_mail_rules.moc"
