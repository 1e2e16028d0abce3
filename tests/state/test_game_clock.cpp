/*
 * Checks a game clock that takes its starting point from an injected monotonic source and from
 * then on moves only by frame times multiplied by the speed scale. Server times are converted onto
 * that clock with the same scale, and a separate watermark decides whether a server payload is new
 * enough to apply. The injected source makes every expected number exact.
 */
#include "state/core/GameClock.h"

#include <QtTest>

class TestGameClock : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs this _data slot first and then calls the test of the same name once per row.
    void frames_move_the_clock_by_the_scale_data() {
        QTest::addColumn<bool>("test_speed");
        QTest::addColumn<double>("delta");
        QTest::addColumn<qint64>("moved");
        QTest::newRow("real speed") << false << 0.5 << qint64(500);
        QTest::newRow("test speed") << true << 0.5 << qint64(5000);
        QTest::newRow("negative frame") << true << -0.2 << qint64(0);
        QTest::newRow("empty frame") << false << 0.0 << qint64(0);
        // NaN compares false with everything, so a plain "delta <= 0" check would let it through
        // to the integer conversion.
        QTest::newRow("not a number") << false << std::nan("") << qint64(0);
    }
    void frames_move_the_clock_by_the_scale() {
        QFETCH(bool, test_speed);
        QFETCH(double, delta);
        QFETCH(qint64, moved);
        // The source stands still, so any movement measured below comes from advance_game_time:
        // 0.5 s is 500 ms, or 5000 ms at x10.
        GameClock clock([] { return qint64(1000); });
        clock.restart();
        clock.set_test_speed_enabled(test_speed);
        QCOMPARE(clock.is_test_speed_enabled(), test_speed);
        const qint64 before = clock.game_now_msec();
        clock.advance_game_time(delta);
        QCOMPARE(clock.game_now_msec() - before, moved);
    }

    void starts_from_the_monotonic_clock_when_unset() {
        qint64 monotonic = 4321;
        // Captured by reference, so the later change to 9999 is visible to the clock and would
        // show if it read the source again.
        GameClock clock([&] { return monotonic; });
        QCOMPARE(clock.game_now_msec(), qint64(4321));
        monotonic = 9999; // once set, only frames move it
        QCOMPARE(clock.game_now_msec(), qint64(4321));
    }

    void switching_speed_keeps_the_remaining_game_time() {
        // A build with 60 game seconds left ends after 6 real seconds at x10.
        GameClock clock([] { return qint64(10'000); });
        clock.restart();
        const qint64 end_time = clock.game_now_msec() + 60'000;
        // The switch may change only the rate. If it also moved the current time, six frames of 1
        // s at x10 would no longer land exactly on 60'000 ms.
        clock.set_test_speed_enabled(true);
        for (int frame = 0; frame < 6; ++frame)
            clock.advance_game_time(1.0);
        QCOMPARE(clock.game_now_msec(), end_time);
    }

    void restart_resets_the_speed_but_not_the_watermark() {
        GameClock clock([] { return qint64(50); });
        clock.set_test_speed_enabled(true);
        QVERIFY(clock.accept_server_time(2'000));
        clock.restart();
        QCOMPARE(clock.time_scale, 1.0);
        QCOMPARE(clock._last_synced_server_msec, qint64(2'000));
    }

    void the_watermark_drops_older_payloads_only() {
        GameClock clock([] { return qint64(1); });
        QVERIFY(clock.accept_server_time(5'000));
        QVERIFY(clock.accept_server_time(5'000)); // equal: applied
        QVERIFY(!clock.accept_server_time(4'999));
        QVERIFY(clock.accept_server_time(0)); // no server time: always applied
        // The payload with time 0 was accepted without lowering the watermark; otherwise older
        // payloads would pass after it.
        QCOMPARE(clock._last_synced_server_msec, qint64(5'000));
    }

    void server_times_convert_onto_the_game_clock() {
        GameClock clock([] { return qint64(100'000); });
        clock.restart();
        // 60 s left at x10 ends 600000 ms after now.
        clock.set_test_speed_enabled(true);
        // The time left is 1'060'000 - 1'000'000 = 60'000 ms on the server, stretched by 10 and
        // added to the game's own now of 100'000.
        QCOMPARE(clock.server_end_to_game(1'060'000, 1'000'000), qint64(100'000 + 600'000));
        QCOMPARE(clock.server_duration_to_game(100'000), 1'000'000.0);
        // An end already past counts as now.
        clock.set_test_speed_enabled(false);
        // The difference is -100'000 ms. Without the clamp to zero the result would be 0, before
        // the current game time.
        QCOMPARE(clock.server_end_to_game(900'000, 1'000'000), qint64(100'000));
    }
};

QTEST_APPLESS_MAIN(TestGameClock)
#include "test_game_clock.moc"
