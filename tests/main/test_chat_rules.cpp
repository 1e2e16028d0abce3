/*
 * Checks the chat's display logic without any widgets: shortening a message for preview, placing
 * day dividers, naming the date above the first visible row, and telling a long press from a drag.
 * The snippet and header checks are plain calls, while dividers and presses go through small
 * objects that remember earlier steps, so the order of calls matters there. Data tables supply the
 * cases at and around each limit.
 */
#include "kit/ChatRules.h"

#include <QtTest>

#include <vector>

namespace {

// The count is of whole units, and a unit may hold several characters, so the length of the result
// is not always the count.
QString repeated(const QString &unit, int count) {
    QString text;
    for (int index = 0; index < count; ++index)
        text += unit;
    return text;
}

} // namespace

class TestChatRules : public QObject {
    Q_OBJECT

  private slots:
    void snippet_counts_code_points_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString sixty = repeated(QStringLiteral("س"), 60);
        QTest::newRow("60 stay whole") << sixty << sixty;
        QTest::newRow("61 are cut") << sixty + QStringLiteral("ت") << sixty + QStringLiteral("…");
        QTest::newRow("70 are cut") << sixty + repeated(QStringLiteral("ت"), 10)
                                    << sixty + QStringLiteral("…");
        // Sixty letters with three blanks before and two after are 65 characters, yet nothing is
        // cut because trimming comes before counting.
        QTest::newRow("blanks trimmed first")
            << QStringLiteral("   ") + sixty + QStringLiteral(" \n") << sixty;
        // Outside the basic plane each is two UTF-16 units but one character.
        const QString emoji = repeated(QStringLiteral("😀"), 60);
        QTest::newRow("60 emoji stay whole") << emoji << emoji;
        QTest::newRow("61 emoji cut between characters")
            << emoji + QStringLiteral("😀") << emoji + QStringLiteral("…");
        // The unit is two letters and a zero-width non-joiner, three code points. 21 of them make
        // 63, and the cut at 60 leaves exactly 20.
        QTest::newRow("half spaces count") << repeated(QStringLiteral("می\u200c"), 21)
                                           << repeated(QStringLiteral("می\u200c"), 20) + QStringLiteral("…");
        // Text that trims to nothing gives an empty snippet, without an ellipsis.
        QTest::newRow("only blanks") << QStringLiteral("  \t ") << QString();
    }

    void snippet_counts_code_points() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ChatRules::snippet(text), expected);
    }

    // Messages shown in order: the divider texts they get, and the shifts of
    // the day through Iran's offset.
    void dividers_follow_the_day_data() {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("dividers");
        // The expected keys come from the function itself, so the table depends on which times
        // share a day and not on how a key is written.
        const QString day1 = ChatRules::date_key(QStringLiteral("2024-03-19T10:00:00Z"));
        const QString day2 = ChatRules::date_key(QStringLiteral("2024-03-20T10:00:00Z"));
        QTest::newRow("three then two")
            << QStringList{"2024-03-19T08:00:00Z", "2024-03-19T09:00:00Z", "2024-03-19T10:00:00Z",
                           "2024-03-20T08:00:00Z", "2024-03-20T09:00:00Z"}
            << QStringList{day1, "", "", day2, ""};
        // An empty or unreadable time gets no divider and leaves the remembered day alone, so the
        // 09:00 message does not repeat the divider shown at 08:00.
        QTest::newRow("untimed neither add nor reset")
            << QStringList{"", "2024-03-19T08:00:00Z", "", "bad", "2024-03-19T09:00:00Z"}
            << QStringList{"", day1, "", "", ""};
        // 21:00 UTC is 00:30 of the next day in Iran.
        QTest::newRow("late UTC is the next day")
            << QStringList{"2024-03-19T20:00:00Z", "2024-03-19T21:00:00Z"} << QStringList{day1, day2};
        // The walk compares with the latest day alone and keeps no list of days already shown.
        QTest::newRow("a day coming back shows again")
            << QStringList{"2024-03-19T08:00:00Z", "2024-03-20T08:00:00Z", "2024-03-19T09:00:00Z"}
            << QStringList{day1, day2, day1};
    }

    void dividers_follow_the_day() {
        QFETCH(QStringList, times);
        QFETCH(QStringList, dividers);
        // If the keys came out empty, the expected and actual dividers could match without proving
        // anything.
        QVERIFY(!ChatRules::date_key(QStringLiteral("2024-03-19T10:00:00Z")).isEmpty());
        // One walk serves the whole list, as it carries the last day from message to message.
        ChatRules::DividerWalk walk;
        QStringList shown;
        for (const QString &time : times)
            shown << walk.next(ChatRules::date_key(time));
        QCOMPARE(shown, dividers);
    }

    // The rows end at 100, 200 and 300, and a row is visible while its bottom lies beyond the
    // offset. At 99 the first row still counts; at 100 the untimed second row takes over and the
    // header is empty.
    void header_names_the_first_visible_row_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("top") << 0 << QStringLiteral("a");
        QTest::newRow("inside the first row") << 99 << QStringLiteral("a");
        QTest::newRow("on the first row's bottom edge") << 100 << QString();
        QTest::newRow("past the untimed row") << 200 << QStringLiteral("b");
        QTest::newRow("past every row") << 1000 << QStringLiteral("b");
    }

    void header_names_the_first_visible_row() {
        QFETCH(int, offset);
        QFETCH(QString, expected);
        const std::vector<ChatRules::DatedRow> rows{
            {100, QStringLiteral("a")}, {200, QString()}, {300, QStringLiteral("b")}};
        int asked = 0;
        const QString date = ChatRules::header_date(
            [&](int index) -> std::optional<ChatRules::DatedRow> {
                // Records how far the walk has asked, as an index plus one.
                asked = std::max(asked, index + 1);
                // No value marks the end of the rows; the walk is given no count beforehand.
                if (index >= int(rows.size()))
                    return std::nullopt;
                return rows[std::size_t(index)];
            },
            offset);
        QCOMPARE(date, expected);
        // The walk stops at the first visible row: one pass, no further.
        if (offset < 300)
            QVERIFY(asked <= 3);
    }

    void header_without_rows_is_empty() {
        QCOMPARE(ChatRules::header_date([](int) { return std::optional<ChatRules::DatedRow>(); }, 0),
                 QString());
    }

    // Steps on one bubble: "p" press, "m" move (x, y), "r" release; then the
    // wait ends.
    void long_press_data() {
        QTest::addColumn<QList<QPointF>>("moves");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("released");
        QTest::addColumn<bool>("opens");
        QTest::newRow("held still") << QList<QPointF>{} << true << false << true;
        QTest::newRow("moved 10 px") << QList<QPointF>{{110, 100}} << true << false << true;
        // The press is at (100, 100), and a drift of up to and including 14 pixels still counts as
        // holding still.
        QTest::newRow("moved exactly 14 px") << QList<QPointF>{{114, 100}} << true << false << true;
        QTest::newRow("moved 15 px") << QList<QPointF>{{115, 100}} << true << false << false;
        // Going too far cancels the press for good, even if the finger returns to where it began.
        QTest::newRow("out and back") << QList<QPointF>{{100, 130}, {100, 100}} << true << false << false;
        // Neither axis passes 14, but the straight distance is the root of 221, about 14.9, which
        // is too far.
        QTest::newRow("diagonal 10 by 11") << QList<QPointF>{{110, 111}} << true << false << false;
        QTest::newRow("released early") << QList<QPointF>{} << true << true << false;
        // Moves without a press have no starting point and must not arm anything.
        QTest::newRow("never pressed") << QList<QPointF>{{400, 400}} << false << false << false;
    }

    void long_press() {
        QFETCH(QList<QPointF>, moves);
        QFETCH(bool, pressed);
        QFETCH(bool, released);
        QFETCH(bool, opens);
        ChatRules::LongPress hold;
        if (pressed)
            hold.press({100, 100});
        for (const QPointF &at : moves)
            hold.move(at);
        if (released)
            hold.release();
        QCOMPARE(hold.fire(), opens);
        // A wait that opened the menu disarmed the bubble: a second one opens nothing.
        QCOMPARE(hold.fire(), false);
    }

    void a_new_press_measures_from_itself() {
        ChatRules::LongPress hold;
        hold.press({0, 0});
        hold.release();
        hold.press({200, 200});
        // From the second press this is about 7 pixels, well within the limit. Measured from the
        // first press at (0, 0) it would be about 290 and cancel the wait.
        hold.move({205, 205});
        QVERIFY(hold.fire());
    }
};

// No widgets are involved, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestChatRules)
#include "test_chat_rules.moc"
