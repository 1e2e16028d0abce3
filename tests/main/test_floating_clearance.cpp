// The room a page part keeps from a control floating over it: in from its
// right or left where they overlap, down from its top where they share
// columns.
#include "kit/FloatingClearance.h"

#include <QtTest>

using FloatingClearance::Insets;

Q_DECLARE_METATYPE(Insets)

namespace {

// The events button as the main screen floats it: 100 px square, its right
// edge 109 px in from the window's and its top 84 px down.
QRect events_button(int window_width) {
    return {window_width - 109 - 100, 84, 100, 100};
}

} // namespace

class TestFloatingClearance : public QObject {
    Q_OBJECT

  private slots:
    void insets_of_a_part_data() {
        QTest::addColumn<QRect>("floating");
        QTest::addColumn<QRect>("part");
        QTest::addColumn<int>("gap");
        QTest::addColumn<Insets>("expected");
        // The chat header below the mail header on a wide screen: the button
        // covers the top of its right end. It runs to the tab page's right
        // edge, 99 px in from the window's.
        QTest::newRow("1280 wide, header under the button")
            << events_button(1280) << QRect(0, 150, 1181, 50) << 6 << Insets{116, 1177, 40};
        QTest::newRow("1920 wide, header under the button")
            << events_button(1920) << QRect(0, 150, 1821, 50) << 6 << Insets{116, 1817, 40};
        // On a phone the mode buttons stack and the header starts below.
        QTest::newRow("412 wide, header below the button")
            << events_button(412) << QRect(0, 190, 313, 50) << 6 << Insets{0, 0, 0};
        // One pixel row shared: the last row of the button is 183.
        QTest::newRow("touching by one row")
            << events_button(1280) << QRect(0, 183, 1181, 50) << 6 << Insets{116, 1177, 7};
        QTest::newRow("just below") << events_button(1280) << QRect(0, 184, 1181, 50) << 6 << Insets{0, 0, 6};
        // Beside it, no column shared: nothing to keep clear of.
        QTest::newRow("left of the button")
            << events_button(1280) << QRect(0, 84, 1071, 100) << 6 << Insets{0, 0, 0};
        QTest::newRow("first shared column")
            << events_button(1280) << QRect(0, 84, 1072, 100) << 6 << Insets{7, 1177, 106};
        QTest::newRow("no gap") << events_button(1280) << QRect(0, 84, 1181, 20) << 0
                                << Insets{110, 1171, 100};
        // A part wholly above the button shares columns but needs no room.
        QTest::newRow("above the button")
            << events_button(1280) << QRect(0, 0, 1181, 40) << 6 << Insets{0, 0, 0};
        // The activity drawer's tab on the left edge, over a list.
        QTest::newRow("drawer tab over a list")
            << QRect(0, 460, 42, 85) << QRect(0, 152, 1181, 568) << 6 << Insets{1187, 48, 399};
        QTest::newRow("no button") << QRect() << QRect(0, 150, 1181, 50) << 6 << Insets{0, 0, 0};
        QTest::newRow("no part") << events_button(1280) << QRect(0, 150, 0, 0) << 6 << Insets{0, 0, 0};
    }

    void insets_of_a_part() {
        QFETCH(QRect, floating);
        QFETCH(QRect, part);
        QFETCH(int, gap);
        QFETCH(Insets, expected);
        const Insets room = FloatingClearance::insets(floating, part, gap);
        QCOMPARE(room.right, expected.right);
        QCOMPARE(room.left, expected.left);
        QCOMPARE(room.top, expected.top);
        // What gives way then lies clear of the button: the columns inside
        // the side insets, the row the content starts on below the top one.
        if (room.right > 0 && room.right < part.width())
            QVERIFY(
                !floating.intersects(QRect(part.x(), part.y(), part.width() - room.right, part.height())));
        if (room.left > 0 && room.left < part.width())
            QVERIFY(!floating.intersects(
                QRect(part.x() + room.left, part.y(), part.width() - room.left, part.height())));
        if (room.top > 0)
            QVERIFY(!floating.intersects(QRect(part.x(), part.y() + room.top, part.width(), 1)));
    }
};

QTEST_GUILESS_MAIN(TestFloatingClearance)
#include "test_floating_clearance.moc"
