// The server's training batches over the local queues.
#include "fixture_json.h"

#include "state/merges/TrainingMerge.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

// The local clock and the server's clock are far apart, so a time that was not converted stands
// out at once. The local unit time, 8 s, differs from the 10 s the batches send, which shows which
// of the two a merge used.
constexpr qint64 NOW = 5'000'000;
constexpr qint64 SERVER_NOW = 1'700'000'000'000;
constexpr qint64 LOCAL_UNIT_MS = 8'000;

// Pairs the local moment with the server moment it corresponds to; the scale stretches server
// spans into local ones.
ServerTime::Conversion conversion(double time_scale = 1.0) {
    return ServerTime::Conversion{NOW, time_scale, SERVER_NOW};
}

// The rules' time of one unit, the same for every unit in these cases.
qint64 local_unit_time(const QString &, const QString &) {
    return LOCAL_UNIT_MS;
}

// A start of 0 stands for a unit that has not begun, as with entries waiting behind the head.
TrainingQueueEntry entry(const char *unit, qint64 quantity, qint64 start = 0, qint64 unit_ms = 10'000) {
    return TrainingQueueEntry{QString::fromLatin1(unit), quantity, unit_ms, start, {}, -1};
}

// The queue is held by a shared pointer, which matters to the last test: others may hold the same
// queue while a merge runs.
TrainingQueues queues_with(const char *building, TrainingQueue queue) {
    TrainingQueues queues;
    queues[QString::fromLatin1(building)] = std::make_shared<TrainingQueue>(std::move(queue));
    return queues;
}

// A batch of `unit`: 10 s units, 30 s in all, `left_ms` of it still to run.
Json batch(const char *unit, qint64 quantity, qint64 left_ms = 30'000) {
    // The total stays 30 s whatever the quantity, so the time already done depends on left_ms
    // alone: 30 s less what is left.
    return Json{{"unit_id", unit},
                {"quantity", quantity},
                {"unit_duration", 10'000},
                {"end_time", SERVER_NOW + left_ms},
                {"duration", 30'000}};
}

// The payload's own server time is passed apart from the clock pair, so that a test can leave it
// out while the conversion stays valid.
void sync(TrainingQueues &queues, const Json &raw, const ServerTime::Conversion &at = conversion(),
          qint64 payload_server_msec = SERVER_NOW) {
    TrainingMerge::sync(queues, raw, at, payload_server_msec, local_unit_time);
}

// at() throws for an absent building, so a check for an empty queue also proves that the queue is
// still in the map.
const TrainingQueue &queue_of(const TrainingQueues &queues, const char *building) {
    return *queues.at(QString::fromLatin1(building));
}

} // namespace

class TestTrainingMerge : public QObject {
    Q_OBJECT

  private slots:
    // A batch just started here may not have reached the server's list yet, so its queue is kept
    // for a short while. The rows place the limit between 9 and 11 s. A start slightly ahead of
    // the clock also counts as fresh, while the last row works out to a start of 0 and does not.
    void an_unlisted_queue_survives_only_a_fresh_start_data() {
        QTest::addColumn<qint64>("started_ms_ago");
        QTest::addColumn<bool>("survives");
        QTest::newRow("9 s ago") << qint64(9'000) << true;
        QTest::newRow("11 s ago") << qint64(11'000) << false;
        QTest::newRow("9 s ahead") << qint64(-9'000) << true;
        QTest::newRow("never started") << qint64(NOW) << false;
    }
    void an_unlisted_queue_survives_only_a_fresh_start() {
        QFETCH(qint64, started_ms_ago);
        QFETCH(bool, survives);
        TrainingQueues queues = queues_with("barracks", {entry("takabara", 4, NOW - started_ms_ago)});
        sync(queues, Json{{"stable", batch("light_cav", 2)}});
        QCOMPARE(queue_of(queues, "barracks").size(), std::size_t(survives ? 1 : 0));
        QCOMPARE(queue_of(queues, "stable").size(), std::size_t(1));
    }

    void the_unit_in_progress_starts_where_the_server_is() {
        TrainingQueues queues;
        // 30 s batch with 5 s left: 25 s done, 5 s into the third unit.
        sync(queues, Json{{"barracks", batch("takabara", 3, 5'000)}});
        const TrainingQueueEntry &head = queue_of(queues, "barracks").front();
        QCOMPARE(head.current_unit_start, NOW - 5'000);
        QCOMPARE(head.unit_duration, qint64(10'000));
        // The time of two units has passed, yet the head keeps the batch's full quantity of 3; the
        // merge only moves the start of the current unit.
        QCOMPARE(head.quantity, qint64(3));
    }

    void test_speed_stretches_the_server_spans() {
        TrainingQueues queues;
        sync(queues, Json{{"barracks", batch("takabara", 3, 5'000)}}, conversion(10.0));
        const TrainingQueueEntry &head = queue_of(queues, "barracks").front();
        QCOMPARE(head.unit_duration, qint64(100'000));
        QCOMPARE(head.current_unit_start, NOW - 50'000); // 250 s done, 50 s into the third unit
    }

    void without_a_server_time_nothing_is_left() {
        TrainingQueues queues;
        // The final 0 means the payload has no server time. The 5 s left can then not be worked
        // out and count as 0, so all 30 s are done and 30 modulo 10 leaves nothing of a unit in
        // progress.
        sync(queues, Json{{"barracks", batch("takabara", 3, 5'000)}}, conversion(), 0);
        QCOMPARE(queue_of(queues, "barracks").front().current_unit_start, NOW); // 30 s done: a unit boundary
    }

    void seconds_fields_stand_in_for_missing_milliseconds() {
        TrainingQueues queues;
        // A unit duration of 0 counts as not given and falls back to the local 8 s. The end and
        // the total are in seconds here: 4 s left of 10, which at x10 become 40 s of 100.
        Json item{{"unit_id", "takabara"},
                  {"quantity", 2},
                  {"unit_duration", 0},
                  {"end_at", SERVER_NOW / 1000 + 4},
                  {"duration_seconds", 10}};
        sync(queues, Json{{"barracks", item}}, conversion(10.0));
        const TrainingQueueEntry &head = queue_of(queues, "barracks").front();
        // The local time of a unit is not stretched; 60 s of 100 s done.
        QCOMPARE(head.unit_duration, LOCAL_UNIT_MS);
        // 60 s modulo 8 s is 4 s, so the current unit began 4 s ago.
        QCOMPARE(head.current_unit_start, NOW - 60'000 % LOCAL_UNIT_MS);
    }

    // If the local start is close to the computed one it stays, which keeps small clock
    // differences from making the progress jump at each merge. The limit lies between 2 and 4 s
    // and holds in both directions.
    void a_close_local_start_is_kept_data() {
        QTest::addColumn<qint64>("offset_ms");
        QTest::addColumn<bool>("kept");
        QTest::newRow("2 s away") << qint64(2'000) << true;
        QTest::newRow("4 s away") << qint64(4'000) << false;
        QTest::newRow("2 s the other way") << qint64(-2'000) << true;
    }
    void a_close_local_start_is_kept() {
        QFETCH(qint64, offset_ms);
        QFETCH(bool, kept);
        const qint64 computed = NOW - 5'000;
        TrainingQueues queues = queues_with("barracks", {entry("takabara", 3, computed + offset_ms)});
        sync(queues, Json{{"barracks", batch("takabara", 3, 5'000)}});
        QCOMPARE(queue_of(queues, "barracks").front().current_unit_start,
                 kept ? computed + offset_ms : computed);
    }

    // Only the head is compared, and only when both sides train the same unit: 12 against 10 stays
    // 12, and 8 against 10 becomes 10.
    void the_larger_local_quantity_wins() {
        TrainingQueues queues = queues_with("barracks", {entry("takabara", 12, NOW)});
        sync(queues, Json{{"barracks", batch("takabara", 10)}});
        QCOMPARE(queue_of(queues, "barracks").front().quantity, qint64(12));
        queues = queues_with("barracks", {entry("takabara", 8, NOW)});
        sync(queues, Json{{"barracks", batch("takabara", 10)}});
        QCOMPARE(queue_of(queues, "barracks").front().quantity, qint64(10));
        // Another unit at the head is not compared.
        queues = queues_with("barracks", {entry("spearman", 12, NOW)});
        sync(queues, Json{{"barracks", batch("takabara", 10)}});
        QCOMPARE(queue_of(queues, "barracks").front().quantity, qint64(10));
    }

    // The merge goes by position. The server gives two usable entries, the batch and five
    // spearmen, and these replace the first two local ones; the local third and fourth follow
    // unchanged. Entries with an empty unit or a quantity of 0 are left out and take up no
    // position.
    void local_entries_beyond_the_server_ones_stay_behind_them() {
        TrainingQueues queues = queues_with("barracks", {entry("takabara", 1, NOW), entry("spearman", 2),
                                                         entry("swordsman", 3), entry("takabara", 4)});
        Json item = batch("takabara", 1);
        item["sub_queue"] = {{{"unit_id", "spearman"}, {"quantity", 5}, {"unit_duration", 2'000}},
                             {{"unit_id", ""}, {"quantity", 1}},
                             {{"unit_id", "archer"}, {"quantity", 0}}};
        sync(queues, Json{{"barracks", item}});
        const TrainingQueue &queue = queue_of(queues, "barracks");
        QCOMPARE(queue.size(), std::size_t(4));
        QCOMPARE(queue[1], entry("spearman", 5, 0, 2'000));
        QCOMPARE(queue[2], entry("swordsman", 3));
        QCOMPARE(queue[3], entry("takabara", 4));
    }

    // A building that is listed with an unusable batch is treated differently from one that is not
    // listed. The local head started this very moment and would survive if unlisted, but here the
    // whole queue goes, the waiting spearman included.
    void a_batch_that_is_no_batch_empties_the_queue_data() {
        QTest::addColumn<Json>("item");
        QTest::newRow("empty record") << Json::object();
        QTest::newRow("not a record") << Json(5);
        QTest::newRow("no quantity") << Json{{"unit_id", "takabara"}, {"quantity", 0}};
        QTest::newRow("no unit") << Json{{"unit_id", ""}, {"quantity", 3}};
        QTest::newRow("unit not a text") << Json{{"unit_id", 7}, {"quantity", 3}};
    }
    void a_batch_that_is_no_batch_empties_the_queue() {
        QFETCH(Json, item);
        TrainingQueues queues = queues_with("barracks", {entry("takabara", 4, NOW), entry("spearman", 1)});
        sync(queues, Json{{"barracks", item}});
        QVERIFY(queue_of(queues, "barracks").empty());
    }

    // This key is refused from the payload and also removed when it is already in the local map.
    void the_camp_view_is_never_stored() {
        TrainingQueues queues = queues_with("CampGround", {entry("takabara", 4, NOW)});
        sync(queues, Json{{"CampGround", batch("takabara", 2)}});
        QVERIFY(!queues.contains(QStringLiteral("CampGround")));
    }

    // The merge must change the queue object in place. Were a new one put into the map, whoever
    // holds the old pointer would go on showing the old units.
    void a_screen_handle_sees_the_merged_queue() {
        TrainingQueues queues = queues_with("barracks", {entry("takabara", 4, NOW - 60'000)});
        const std::shared_ptr<TrainingQueue> handle = queues.at(QStringLiteral("barracks"));
        sync(queues, Json{{"barracks", batch("spearman", 2)}});
        QCOMPARE(handle->front().unit_id, QStringLiteral("spearman"));
        // Twenty seconds on, the server no longer lists it.
        sync(queues, Json::object(), ServerTime::Conversion{NOW + 20'000, 1.0, SERVER_NOW + 20'000});
        QVERIFY(handle->empty());
        QCOMPARE(queues.at(QStringLiteral("barracks")), handle);
    }
};

// Runs the slots without creating an application object; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestTrainingMerge)
#include "test_training_merge.moc"
