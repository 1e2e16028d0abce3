/*
 * Checks the arithmetic that keeps an input field visible above an on-screen keyboard: how far to
 * lift the screen, how that lift eases from frame to frame, and how tall the chat spacer has to
 * be. KeyboardRoom is called directly with plain numbers, so no window is opened. Two of the tests
 * are table driven: QtTest runs such a slot once for each row that the matching _data slot adds.
 */
#include "main/KeyboardRoom.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestKeyboardRoom : public QObject {
    Q_OBJECT

  private slots:
    void the_lift_brings_the_field_above_the_keyboard_data() {
        QTest::addColumn<double>("screen");
        QTest::addColumn<double>("keyboard");
        QTest::addColumn<double>("field_bottom");
        QTest::addColumn<double>("shift");
        QTest::addColumn<double>("target");
        // The keyboard's top edge is at 1000 - 400 = 600, so a field ending at 900 rises by 300
        // plus a 24 px margin.
        QTest::newRow("near the bottom") << 1000.0 << 400.0 << 900.0 << 0.0 << 324.0;
        // Drawn already lifted by 100: where it would be unlifted counts.
        QTest::newRow("measured without the lift") << 1000.0 << 400.0 << 800.0 << 100.0 << 324.0;
        QTest::newRow("100 px above the keyboard") << 1000.0 << 400.0 << 500.0 << 0.0 << 0.0;
        QTest::newRow("just at the margin") << 1000.0 << 400.0 << 576.0 << 0.0 << 0.0;
        QTest::newRow("a huge target stops at 0.92") << 1000.0 << 400.0 << 5000.0 << 0.0 << 920.0;
        QTest::newRow("no keyboard") << 1000.0 << 0.0 << 900.0 << 50.0 << 0.0;
        // NaN would otherwise spread through the subtraction into the target.
        QTest::newRow("an unreadable keyboard")
            << 1000.0 << std::numeric_limits<double>::quiet_NaN() << 900.0 << 0.0 << 0.0;
    }
    void the_lift_brings_the_field_above_the_keyboard() {
        QFETCH(double, screen);
        QFETCH(double, keyboard);
        QFETCH(double, field_bottom);
        QFETCH(double, shift);
        QFETCH(double, target);
        QCOMPARE(KeyboardRoom::shift_target(screen, keyboard, field_bottom, shift), target);
    }

    void the_lift_eases_and_lands_exactly() {
        double shift = KeyboardRoom::shift_step(0.0, 324.0);
        // One step covers 35% of the way left: 0.35 * 324 = 113.4. After 30 such steps nearly
        // 0.001 px would remain, so the end has to snap for the loop to finish in time.
        QVERIFY(std::abs(shift - 113.4) < 1e-9);
        int frames = 1;
        while (shift != 324.0 && frames < 100) {
            const double before = shift;
            shift = KeyboardRoom::shift_step(shift, 324.0);
            QVERIFY(shift > before);
            ++frames;
        }
        QCOMPARE(shift, 324.0);
        QVERIFY(frames < 30);
        // And back down once the keyboard goes.
        while (shift != 0.0 && frames < 200) {
            shift = KeyboardRoom::shift_step(shift, 0.0);
            ++frames;
        }
        QCOMPARE(shift, 0.0);
    }

    void the_chat_spacer_follows_the_keyboard_data() {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<double>("keyboard");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("resized_to"); // -1: left alone
        QTest::newRow("focused with a keyboard") << true << 300.0 << 0.0 << 324.0;
        // 300.5 + 24 = 324.5 is only 0.5 from the current height, so no change is reported.
        QTest::newRow("half a pixel taller") << true << 300.5 << 324.0 << -1.0;
        QTest::newRow("a pixel taller") << true << 301.0 << 324.0 << 325.0;
        QTest::newRow("focus lost") << false << 300.0 << 324.0 << 0.0;
        QTest::newRow("keyboard hidden") << true << 0.0 << 324.0 << 0.0;
        QTest::newRow("already none") << false << 0.0 << 0.0 << -1.0;
    }
    void the_chat_spacer_follows_the_keyboard() {
        QFETCH(bool, focused);
        QFETCH(double, keyboard);
        QFETCH(double, current);
        QFETCH(double, resized_to);
        const std::optional<double> change =
            KeyboardRoom::spacer_change(current, KeyboardRoom::spacer_wanted(focused, keyboard));
        // An empty result becomes -1, which no real height in the table uses.
        QCOMPARE(change.value_or(-1.0), resized_to);
    }
};

QTEST_MAIN(TestKeyboardRoom)
#include "test_keyboard_room.moc"
