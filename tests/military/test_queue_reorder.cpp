// The training strip's drag arithmetic and the cards' press tweens, without
// widgets: when a press lifts a card, where the dragged card lands as it
// passes its neighbours, what the drop moves, the wheel's notches, and the
// scale of a pressed and released card along its tween.
#include "military/CardTween.h"
#include "military/QueueReorder.h"

#include <QTest>

#include <cmath>

namespace {

// Four resting cards in a right-to-left row, 96 px wide and 10 px apart:
// the head's centre at the right.
const std::vector<double> CENTRES{400.0, 294.0, 188.0, 82.0};

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, which fills its table. Renaming one without the other leaves the test without rows to
// fetch.
class TestQueueReorder : public QObject {
    Q_OBJECT
  private slots:
    // A swap needs the dragged centre strictly more than 12 px beyond the neighbour's centre. For
    // card 1 the head side is 400 + 12 = 412, so 412.0 stays and 412.5 lands at 0; the tail side
    // is 188 - 12 = 176, so 176.0 stays and 175.5 lands at 2. The column types must match those
    // given to QFETCH exactly, hence the qsizetype casts on plain literals.
    void the_dragged_card_passes_a_neighbour_12_px_past_its_centre_data() {
        QTest::addColumn<qsizetype>("dragged");
        QTest::addColumn<double>("centre");
        QTest::addColumn<qsizetype>("lands");
        QTest::newRow("at rest") << qsizetype(1) << 294.0 << qsizetype(1);
        QTest::newRow("12 px right of the head side: not yet") << qsizetype(1) << 412.0 << qsizetype(1);
        QTest::newRow("past it toward the head") << qsizetype(1) << 412.5 << qsizetype(0);
        QTest::newRow("12 px left of the tail side: not yet") << qsizetype(1) << 176.0 << qsizetype(1);
        QTest::newRow("past it toward the tail") << qsizetype(1) << 175.5 << qsizetype(2);
        QTest::newRow("half way there stays") << qsizetype(2) << 240.0 << qsizetype(2);
        // The centre at -500 lies beyond all three neighbours, yet the card moves from 0 to 1 and
        // not to 3: one call gives at most one swap, and a long drag needs several calls.
        QTest::newRow("one place a frame, however far") << qsizetype(0) << -500.0 << qsizetype(1);
        QTest::newRow("the head has nothing before it") << qsizetype(0) << 900.0 << qsizetype(0);
        QTest::newRow("the tail has nothing after it") << qsizetype(3) << -900.0 << qsizetype(3);
        // Positions outside 0 to 3 come back unchanged, so a caller with no dragged card can pass
        // -1 and get -1 back.
        QTest::newRow("no card dragged") << qsizetype(-1) << 0.0 << qsizetype(-1);
        QTest::newRow("a position past the strip") << qsizetype(4) << 0.0 << qsizetype(4);
    }
    void the_dragged_card_passes_a_neighbour_12_px_past_its_centre() {
        QFETCH(qsizetype, dragged);
        QFETCH(double, centre);
        QFETCH(qsizetype, lands);
        QCOMPARE(QueueReorder::swapped_position(CENTRES, dragged, centre), lands);
    }

    // The hold time is inclusive at 0.25 s, and the second argument must be at least 2. A lone
    // card does not lift even after 5 s, since it has no place to move to.
    void a_press_lifts_its_card_after_a_quarter_second_and_with_a_neighbour() {
        QVERIFY(!QueueReorder::long_press_lifts(0.24, 3));
        QVERIFY(QueueReorder::long_press_lifts(0.25, 3));
        QVERIFY(QueueReorder::long_press_lifts(0.25, 2));
        QVERIFY(!QueueReorder::long_press_lifts(5.0, 1));
        QVERIFY(!QueueReorder::long_press_lifts(5.0, 0));
    }

    void the_drop_moves_only_a_lifted_card_that_left_its_place() {
        using Move = QueueReorder::Move;
        // drop_move returns an optional, empty when nothing is to be moved. QCOMPARE needs the
        // same type on both sides, so the expected Move is wrapped as well.
        QCOMPARE(QueueReorder::drop_move(true, 0, 2), std::optional<Move>(Move{0, 2}));
        QCOMPARE(QueueReorder::drop_move(true, 3, 1), std::optional<Move>(Move{3, 1}));
        QVERIFY(!QueueReorder::drop_move(true, 1, 1));
        QVERIFY(!QueueReorder::drop_move(false, 0, 2));
        // A negative position at either end also gives no move, even for a lifted card, so -1 does
        // not reach the queue as an index.
        QVERIFY(!QueueReorder::drop_move(true, -1, 2));
        QVERIFY(!QueueReorder::drop_move(true, 0, -1));
    }

    void the_lifted_card_floats_and_the_others_wobble_a_little() {
        // Each call covers 30 percent of the distance left: 100 goes to 70, then 70 to 49. The
        // steps shrink as the target nears, and a card already on its target stays exactly there.
        QCOMPARE(QueueReorder::float_toward(100.0, 0.0), 70.0);
        QCOMPARE(QueueReorder::float_toward(70.0, 0.0), 49.0);
        QCOMPARE(QueueReorder::float_toward(-12.0, -12.0), -12.0);
        // At time 0 the first card stands upright, while its neighbour is 1.8 rad further along
        // the sine, which gives the lean of sin(1.8) * 0.06 checked below.
        QCOMPARE(QueueReorder::wobble_radians(0, 0), 0.0);
        // Neighbours lean apart, never more than 0.06 rad.
        QVERIFY(std::abs(QueueReorder::wobble_radians(0, 1) - std::sin(1.8) * 0.06) < 1e-12);
        // The step of 37 ms samples the swing at uneven points over two seconds instead of hitting
        // the same phase again and again.
        for (qint64 msec = 0; msec < 2000; msec += 37)
            QVERIFY(std::abs(QueueReorder::wobble_radians(msec, 3)) <= 0.06);
    }

    void wheel_parts_add_up_to_whole_notches() {
        // The caller owns the remainder and must pass the same variable each time, because
        // wheel_steps both reads and updates it. Two turns of -60 make one notch only because the
        // first leaves -60 here.
        int rest = 0;
        QCOMPARE(QueueReorder::wheel_steps(-120, rest), -1);
        QCOMPARE(QueueReorder::wheel_steps(-60, rest), 0);
        QCOMPARE(QueueReorder::wheel_steps(-60, rest), -1);
        QCOMPARE(rest, 0);
        // 250 holds two notches of 120 and leaves 10. The next turn of -130 is added to that 10,
        // which gives -120: exactly one notch back, with nothing kept.
        QCOMPARE(QueueReorder::wheel_steps(250, rest), 2);
        QCOMPARE(rest, 10);
        // A turn back first uses up what was kept.
        QCOMPARE(QueueReorder::wheel_steps(-130, rest), -1);
        QCOMPARE(rest, 0);
    }

    void a_card_dragged_to_an_end_of_the_strip_scrolls_it() {
        // The first argument is the position along the strip and the second its width. Near the
        // start the result is negative, near the far end positive, and in the middle zero.
        QCOMPARE(QueueReorder::edge_scroll(10.0, 400.0), -QueueReorder::EDGE_SCROLL_PIXELS);
        QCOMPARE(QueueReorder::edge_scroll(390.0, 400.0), QueueReorder::EDGE_SCROLL_PIXELS);
        QCOMPARE(QueueReorder::edge_scroll(200.0, 400.0), 0.0);
        // A strip too narrow for both ends never scrolls by itself.
        QCOMPARE(QueueReorder::edge_scroll(10.0, 60.0), 0.0);
    }

    void press_and_release_tweens_run_through_their_scales_data() {
        QTest::addColumn<int>("curve");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("scale");
        // 0: troop card press, 1: training release, 2: dispatch release,
        // 3: tray minus press, 4: tray minus release, 5: queue minus press,
        // 6: queue minus release (from 0.85).
        QTest::newRow("card press starts where it stands") << 0 << 0.0 << 1.0;
        // Half the time covers three quarters of the way: 1 - 0.08 * 0.75 = 0.94, where a linear
        // tween would stand at 0.96.
        QTest::newRow("card press half way, eased") << 0 << 0.03 << 0.94;
        QTest::newRow("card press done in 0.06 s") << 0 << 0.06 << 0.92;
        QTest::newRow("card press held") << 0 << 5.0 << 0.92;
        // A release has two parts in one curve: 0.92 grows to 1.06 by 0.07 s, then settles to 1.0
        // after 0.12 s more, at 0.19 s in all.
        QTest::newRow("card release grown in 0.07 s") << 1 << 0.07 << 1.06;
        QTest::newRow("card release settled 0.12 s later") << 1 << 0.19 << 1.0;
        QTest::newRow("dispatch release grown in 0.07 s") << 2 << 0.07 << 1.06;
        QTest::newRow("dispatch release settled") << 2 << 0.19 << 1.0;
        QTest::newRow("tray minus pressed in 0.05 s") << 3 << 0.05 << 0.8;
        QTest::newRow("tray minus grown in 0.06 s") << 4 << 0.06 << 1.15;
        QTest::newRow("tray minus settled 0.1 s later") << 4 << 0.16 << 1.0;
        QTest::newRow("queue minus pressed in 0.05 s") << 5 << 0.05 << 0.85;
        QTest::newRow("queue minus back in 0.08 s") << 6 << 0.08 << 1.0;
    }
    void press_and_release_tweens_run_through_their_scales() {
        QFETCH(int, curve);
        QFETCH(double, at);
        QFETCH(double, scale);
        // The order must match the curve numbers used in the table, since the row's number indexes
        // this array directly. The releases start at 0.92, 0.8 and 0.85, the scales at which the
        // matching presses end.
        const CardTween::Curve curves[] = {
            CardTween::troop_card_press(1.0),          CardTween::troop_card_release(0.92, false),
            CardTween::troop_card_release(0.92, true), CardTween::tray_minus_press(1.0),
            CardTween::tray_minus_release(0.8),        CardTween::queue_minus_press(1.0),
            CardTween::queue_minus_release(0.85),
        };
        QVERIFY(std::abs(curves[curve].value_at(at) - scale) < 1e-9);
    }

    void only_the_springing_settles_pass_their_end() {
        // Starting at a given time lets a test skip the growth, which begins at 0.92 and would
        // otherwise count as the lowest scale. The initial 10.0 lies above the scales tested here,
        // so the first sample replaces it.
        const auto lowest = [](const CardTween::Curve &curve, double from) {
            double low = 10.0;
            for (double t = from; t <= curve.seconds(); t += 0.001)
                low = std::min(low, curve.value_at(t));
            return low;
        };
        const auto highest = [](const CardTween::Curve &curve) {
            double high = 0.0;
            for (double t = 0.0; t <= curve.seconds(); t += 0.001)
                high = std::max(high, curve.value_at(t));
            return high;
        };
        // After its growth the dispatch card dips below its size once.
        QVERIFY(lowest(CardTween::troop_card_release(0.92, true), 0.07) < 0.999);
        // The plain release comes down to 1.0 without going under it; the small margin only
        // absorbs rounding.
        QVERIFY(lowest(CardTween::troop_card_release(0.92, false), 0.07) >= 1.0 - 1e-12);
        QVERIFY(highest(CardTween::queue_minus_release(0.85)) > 1.001);
        QVERIFY(highest(CardTween::troop_card_press(1.0)) <= 1.0);
        QVERIFY(std::abs(CardTween::troop_card_release(0.92, false).seconds() - 0.19) < 1e-12);
    }
};

QTEST_APPLESS_MAIN(TestQueueReorder)
#include "test_queue_reorder.moc"
