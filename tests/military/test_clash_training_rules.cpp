// The training modal's rules without widgets: the troop locks, the queue's
// time and count lines, the grid's columns, the repeating holds and the one
// line of server requests.
#include "military/ClashTrainingRules.h"
#include "rules/GameData.h"
#include "rules/UnitDefinition.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cmath>

// Checks plain functions and two small stateful types by feeding them literal inputs and comparing
// exact strings or numbers. Building levels and names arrive as lambdas and the current time as an
// argument, which keeps the results independent of the clock. RepeatHold is stepped by hand with
// frame times, while RequestQueue is the one part that needs a running event loop. The declaration
// below lets a whole queue travel through a data table's column.
Q_DECLARE_METATYPE(TrainingQueue)

using namespace ClashTrainingRules;

namespace {

// Builds one queue row with its times in milliseconds. A start of 0, the default, stands for a
// unit that has not begun, which the time text counts in full from `now`.
TrainingQueueEntry entry(const QString &unit_id, qint64 quantity, qint64 duration, qint64 start = 0) {
    TrainingQueueEntry row;
    row.unit_id = unit_id;
    row.quantity = quantity;
    row.unit_duration = duration;
    row.current_unit_start = start;
    return row;
}

// The units a hold queues at a steady frame rate, the press's own included;
// `budget` is how many steps succeed before the stocks run out.
int units_held(RepeatHold::Pace pace, double seconds, double fps, int budget = 1 << 30) {
    RepeatHold hold(pace);
    hold.start();
    // The count begins at 1 because the press itself queues a unit; advance() reports only the
    // repeats after it.
    int units = 1;
    const int frames = int(std::lround(seconds * fps));
    for (int frame = 0; frame < frames && hold.active(); ++frame) {
        // One frame may owe several steps, so they are paid one by one against the budget.
        // Stopping the hold ends the outer loop too, through its active() test.
        for (int due = hold.advance(1.0 / fps); due > 0; --due) {
            if (units >= budget) {
                hold.stop();
                break;
            }
            ++units;
        }
    }
    return units;
}

} // namespace

class TestClashTrainingRules : public QObject {
    Q_OBJECT
  private slots:
    void a_barracks_locks_its_units_above_its_level() {
        GameData data;
        QStringList listed;
        QHash<QString, QString> locks;
        // The level lookup answers 3 for any building, so only requirements of 4 and up can lock.
        // Research is off, yet three of the six listed units stay open.
        const LockInputs in{QStringLiteral("barracks"), [](const QString &) { return 3; },
                            [](const QString &) { return QString(); }, false};
        for (const auto &[unit_id, unit] : data.UNITS()) {
            if (!troop_listed(unit, in.modal_building_id))
                continue;
            listed << unit_id;
            const TroopLock lock = troop_lock(unit_id, unit, in);
            if (lock.locked)
                locks.insert(unit_id, lock.text);
        }
        QCOMPARE(listed.size(), 6);
        QCOMPARE(locks.value(QStringLiteral("pigan_zarrin")), QStringLiteral("🔒 سطح 4"));
        QCOMPARE(locks.value(QStringLiteral("javidan_piade")), QStringLiteral("🔒 سطح 5"));
        QCOMPARE(locks.value(QStringLiteral("war_elephant")), QStringLiteral("🔒 سطح 10"));
        QCOMPARE(locks.size(), 3);
    }

    void the_camp_locks_by_each_units_own_building_data() {
        QTest::addColumn<int>("armory_level");
        QTest::addColumn<bool>("research");
        QTest::addColumn<QString>("text");
        // Level 0 counts as a missing building and gets its own text, though it is also below 15.
        // The research row meets the level, so only the research can lock it.
        QTest::newRow("no armory") << 0 << true << QStringLiteral("🔒 نیاز به زرادخانه");
        QTest::newRow("armory too low") << 14 << true << QStringLiteral("🔒 سطح 15");
        QTest::newRow("no siege research") << 15 << false << QStringLiteral("🔒 پژوهش M10");
        QTest::newRow("open") << 15 << true << QString();
    }
    void the_camp_locks_by_each_units_own_building() {
        QFETCH(int, armory_level);
        QFETCH(bool, research);
        QFETCH(QString, text);
        UnitDefinition catapult;
        catapult.building = QStringLiteral("Armory");
        catapult.req_level = 15;
        // Other buildings report level 20, above the catapult's 15, so reading the modal's own
        // building instead of the Armory would wrongly open the first two rows.
        const LockInputs in{
            QStringLiteral("CampGround"),
            [&](const QString &id) { return id == QLatin1String("Armory") ? armory_level : 20; },
            [](const QString &id) {
                return id == QLatin1String("Armory") ? QStringLiteral("زرادخانه") : QString();
            },
            research};
        QVERIFY(troop_listed(catapult, in.modal_building_id));
        const TroopLock lock = troop_lock(QStringLiteral("catapult"), catapult, in);
        QCOMPARE(lock.locked, !text.isEmpty());
        QCOMPARE(lock.text, text);
    }

    void a_missing_building_takes_the_default_name() {
        UnitDefinition rider;
        rider.building = QStringLiteral("stable");
        // The level is 0 and the name lookup is left empty, so the text has to come from the
        // fallback name without a lookup.
        const LockInputs in{QStringLiteral("CampGround"), [](const QString &) { return 0; }, {}, true};
        QCOMPARE(troop_lock(QStringLiteral("rider"), rider, in).text,
                 QStringLiteral("🔒 نیاز به ساختمان مربوطه"));
    }

    void the_queue_time_adds_every_entry_data() {
        QTest::addColumn<TrainingQueue>("queue");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("shown");
        const qint64 start = 1'000'000;
        // 3 x 25 s less the 10 s already trained is 65 s; the second entry adds 2 x 60 s, making
        // 185 s or 00:03:05.
        QTest::newRow("head in progress, then another")
            << TrainingQueue{entry("a", 3, 25'000, start), entry("b", 2, 60'000)} << start + 10'000
            << QStringLiteral("00:03:05");
        // The 1 ms left rounds up to a full second, not down to zero.
        QTest::newRow("one millisecond left")
            << TrainingQueue{entry("a", 1, 1000, start)} << start + 999 << QStringLiteral("00:00:01");
        QTest::newRow("not started counts from now")
            << TrainingQueue{entry("a", 2, 30'000, 0)} << start << QStringLiteral("00:01:00");
        // The head was due 55 s ago and the later row has no quantity or duration; the total must
        // neither go negative nor show zero.
        QTest::newRow("overdue head, bad later entry")
            << TrainingQueue{entry("a", 1, 5000, start), entry("b", 0, 0)} << start + 60'000
            << QStringLiteral("00:00:01");
        QTest::newRow("empty") << TrainingQueue{} << start << QStringLiteral("۰۰:۰۰");
    }
    void the_queue_time_adds_every_entry() {
        QFETCH(TrainingQueue, queue);
        QFETCH(qint64, now);
        QFETCH(QString, shown);
        QCOMPARE(queue_time_text(queue, now),
                 QStringLiteral("⏱️ زمان باقی‌مانده کل صف: ") + shown);
    }

    void the_count_ignores_bad_quantities() {
        const TrainingQueue queue{entry("a", 2, 1000), entry("b", -4, 1000), entry("c", 1, 1000)};
        QCOMPARE(queue_count_text(queue), QStringLiteral("تعداد کل: 3"));
        QCOMPARE(queue_count_text({}), QStringLiteral("تعداد کل: 0"));
    }

    void the_grid_fits_its_columns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("phone") << 380 << 2;
        QTest::newRow("very narrow") << 150 << 1;
        QTest::newRow("560") << 560 << 3;
        QTest::newRow("900") << 900 << 5;
        // A width of 0, as before the first layout, gives 3 columns, not the single column that a
        // narrow 150 gets.
        QTest::newRow("not laid out") << 0 << 3;
    }
    void the_grid_fits_its_columns() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(troop_grid_columns(width), columns);
    }

    void the_sweep_eases_but_jumps_after_a_unit() {
        // A lower target means the next unit has begun, so the result is 0.05 at once; easing
        // would make the sweep run backwards.
        QCOMPARE(smooth_progress(0.9, 0.05, 1.0 / 60), 0.05);
        const double eased = smooth_progress(0.2, 0.4, 1.0 / 60);
        QVERIFY(eased > 0.2 && eased < 0.4);
        QCOMPARE(smooth_progress(0.2, 0.4, 1.0), 0.4);
    }

    void a_held_card_recruits_faster_and_faster_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("units");
        QTest::newRow("a tap") << 0.1 << 60.0 << 1;
        // The first second adds 10 repeats to the press and the next one adds 22, so the repeats
        // come faster as the hold goes on.
        QTest::newRow("one second") << 1.0 << 60.0 << 11;
        QTest::newRow("two seconds") << 2.0 << 60.0 << 33;
    }
    void a_held_card_recruits_faster_and_faster() {
        QFETCH(double, seconds);
        QFETCH(double, fps);
        QFETCH(int, units);
        QCOMPARE(units_held(RepeatHold::RECRUIT, seconds, fps), units);
    }

    void a_long_frame_takes_several_steps_and_keeps_the_rest() {
        RepeatHold hold(RepeatHold::RECRUIT);
        hold.start();
        QCOMPARE(hold.advance(0.22), 0);
        // The earlier 0.22 s still counts, so 0.57 s have built up and three steps fall due in one
        // call.
        QCOMPARE(hold.advance(0.35), 3);
        // 0.05 s was left over: this frame completes the next interval.
        QCOMPARE(hold.advance(0.05), 1);
        hold.stop();
        QCOMPARE(hold.advance(1.0), 0);
    }

    void a_hold_stops_when_the_stocks_run_out() {
        QCOMPARE(units_held(RepeatHold::RECRUIT, 3.0, 60.0, 5), 5);
    }

    void requests_go_out_one_at_a_time_in_order() {
        RequestQueue queue;
        QStringList log;
        int in_flight = 0;
        int most_in_flight = 0;
        auto send = [&](QString name, int wait_ms) {
            // The captured name and wait live in the lambda, not in the coroutine's frame, and
            // `name` is read again after the wait, so the queue must keep the callable until its
            // task has finished.
            return [&, name, wait_ms]() -> QCoro::Task<ApiResult> {
                log << name + QStringLiteral(" sent");
                // Raised before the wait and lowered after it, so two overlapping requests would
                // record 2 here.
                most_in_flight = std::max(most_in_flight, ++in_flight);
                QTimer timer;
                timer.start(std::chrono::milliseconds(wait_ms));
                co_await timer;
                --in_flight;
                ApiResult result;
                result.ok = name != QLatin1String("move");
                co_return result;
            };
        };
        auto answer = [&](QString name) {
            return [&, name](const ApiResult &result) {
                log << name + (result.ok ? QStringLiteral(" ok") : QStringLiteral(" failed"));
            };
        };
        // The slow first request must not let the quick ones overtake it.
        queue.push(send(QStringLiteral("train"), 40), answer(QStringLiteral("train")));
        queue.push(send(QStringLiteral("cancel"), 1), answer(QStringLiteral("cancel")));
        queue.push(send(QStringLiteral("move"), 1), answer(QStringLiteral("move")));
        QVERIFY(queue.busy());
        QTRY_VERIFY(!queue.busy());
        // An answer is logged before the next request is sent, and the failed one still reaches
        // its own callback.
        QCOMPARE(log, (QStringList{"train sent", "train ok", "cancel sent", "cancel ok", "move sent",
                                   "move failed"}));
        QCOMPARE(most_in_flight, 1);
    }
};

QTEST_GUILESS_MAIN(TestClashTrainingRules)
#include "test_clash_training_rules.moc"
