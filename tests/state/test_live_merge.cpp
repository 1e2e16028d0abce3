// The five-second live payload over the local state.
#include "fixture_merge.h"

#include "state/codec/JsonRead.h"
#include "state/codec/MovementCodecs.h"
#include "state/merges/LiveMerge.h"

#include <QtTest>

namespace {

// The id also sets the target position and the arrival time, so rows with different ids differ in
// several fields: army 2 heads for (2, -2) and arrives at 1,700,000,300,002. No target_name is
// sent, which a later test relies on.
Json army(int id, int spearmen) {
    return Json{{"id", id},
                {"mission", "attack"},
                {"state", "marching"},
                {"target_id", "rebel_1"},
                {"target_pos", {{"x", id}, {"y", -id}}},
                {"troops", {{"spearman", spearmen}}},
                {"duration", 600},
                {"arrival_time", 1'700'000'300'000 + id}};
}

// The mission decides the list the row ends in: "attack" goes to the incoming attacks, "support"
// to the incoming supports.
Json incoming(const char *id, const char *mission) {
    return Json{{"movement_id", id},
                {"origin_id", "u5"},
                {"attacker_name", "مهاجم"},
                {"mission", mission},
                {"troops", {{"takabara", 40}}},
                {"duration", 900},
                {"arrival_time", 1'700'000'200'000}};
}

Json shipment(const char *id, int wood) {
    return Json{{"id", id},
                {"phase", "outgoing"},
                {"cargo", {{"wood", wood}}},
                {"duration", 300},
                {"arrival_time", 1'700'000'100'000},
                {"surprise", {{"kept", true}}}};
}

// The moving lists as the state holds them, written out.
Json moving_lists(GameManager &gm) {
    // The armies are held through pointers, so each is written out by content. With no armies the
    // "armies" key is missing altogether, while the other three keys are always set; two states
    // compare alike as both are written here.
    Json lists = Json::object();
    for (const auto &army : gm.state->village.armies)
        lists["armies"].push_back(Json(*army));
    lists["attacks"] = gm.state->incoming_attacks;
    lists["supports"] = gm.state->incoming_supports;
    lists["shipments"] = gm.state->village.merchant_shipments;
    return lists;
}

} // namespace

// Each test makes its own MergeFixture, sets up the local village, sends a payload through
// apply_online_live and looks at the state left behind. The recurring question is what a missing
// key means: some fields keep their local value, others are cleared.
class TestLiveMerge : public QObject {
    Q_OBJECT

  private slots:
    // With 360 wood an hour the tolerance is 7. A drop up to and including 7 keeps the local 1000,
    // a larger one takes the server's figure, and a rise is always taken.
    void a_small_drop_is_taken_for_drift_data() {
        QTest::addColumn<double>("server_wood");
        QTest::addColumn<double>("wood");
        QTest::newRow("drop of 5 within 7") << 995.0 << 1000.0;
        QTest::newRow("drop of 7 exactly") << 993.0 << 1000.0;
        QTest::newRow("drop of 10 beyond 7") << 990.0 << 990.0;
        QTest::newRow("a rise") << 1200.0 << 1200.0;
    }
    void a_small_drop_is_taken_for_drift() {
        QFETCH(double, server_wood);
        QFETCH(double, wood);
        MergeFixture f;
        f.village().resources.wood = 1000.0;
        f.village().server_production_per_hour = OrderedMap<QString, double>{{QStringLiteral("wood"), 360.0}};
        f.village().server_capacity = OrderedMap<QString, double>{{QStringLiteral("wood"), 10'000.0}};
        Json live = f.payload();
        live["resources"] = {{"wood", server_wood}};
        // The tolerance uses the hourly figure known before this payload.
        live["production_per_hour"] = {{"wood", 360'000.0}};
        // Were the payload's own 360,000 an hour used, the tolerance would be 2,005 and the drop
        // of 10 would be ignored, leaving 1000 where the row expects 990.
        f.gm->apply_online_live(live);
        QCOMPARE(f.village().resources.wood, wood);
    }

    void the_tolerance_is_twenty_seconds_of_production_and_five() {
        // 360 an hour is 0.1 a second, so twenty seconds make 2, and the fixed 5 brings it to 7.
        // Without production the 5 remains.
        QCOMPARE(LiveMerge::drift_tolerance(360.0), 7.0);
        QCOMPARE(LiveMerge::drift_tolerance(0.0), 5.0);
    }

    // A missing key keeps the local troops and allies, while a key that is present but empty
    // clears them. The two must not be treated alike.
    void absent_troops_and_allies_are_kept() {
        MergeFixture f;
        f.village().allied_troops[QStringLiteral("spearman")] = 3;
        f.village().allied_garrisons = Json::array({Json{{"id", "g1"}}});
        f.gm->apply_online_live(f.payload());
        QCOMPARE(f.village().troops.at(QStringLiteral("takabara")), qint64(15));
        QCOMPARE(f.village().allied_troops.at(QStringLiteral("spearman")), qint64(3));
        QCOMPARE(f.village().allied_garrisons->size(), std::size_t(1));

        Json live = f.payload();
        // A negative count becomes 0 and still gets its entry, which is why two kinds of troops
        // are expected.
        live["troops"] = {{"takabara", 2}, {"spearman", -1}};
        live["allied_troops"] = Json::object();
        live["allied_garrisons"] = Json::array();
        live["xp_total"] = 4000;
        live["power"] = 88;
        f.gm->apply_online_live(live);
        QCOMPARE(f.village().troops.size(), std::size_t(2));
        QCOMPARE(f.village().troops.at(QStringLiteral("spearman")), qint64(0));
        QVERIFY(f.village().allied_troops.empty());
        QVERIFY(f.village().allied_garrisons->empty());
        QCOMPARE(f.village().xp_total, qint64(4000));
        QCOMPARE(f.village().xp_current, qint64(1000));
        QCOMPARE(f.village().server_power, std::optional<qint64>(88));
    }

    // For moving things a missing list means that nothing is moving any more, the opposite of the
    // rule for troops. The army and the shipment set by the village merge go because the live
    // payload does not name them.
    void moving_things_are_replaced_and_incoming_troops_dropped() {
        MergeFixture f;
        Json village = f.payload();
        // The outer braces are the list, the next pair the one record in it, and the innermost its
        // key and value.
        village["armies"] = {{{"duration", 10}}};
        village["merchant_shipments"] = {{{"id", "m1"}}};
        f.apply(village);
        QCOMPARE(f.village().armies.size(), std::size_t(1));

        Json live = f.payload();
        // This row has no mission and is still counted among the attacks; its origin_id is read as
        // the attacker's id.
        live["incoming_armies"] = {{{"origin_id", "u5"}, {"troops", {{"takabara", 40}}}, {"duration", 30}}};
        f.gm->apply_online_live(live);
        QVERIFY(f.village().armies.empty());
        QVERIFY(f.village().merchant_shipments.empty());
        QCOMPARE(f.gm->state->incoming_attacks.size(), std::size_t(1));
        QVERIFY(!f.gm->state->incoming_attacks.front().troops);
        // The troops must be missing from the leftover keys as well as from the typed field, or
        // the numbers would still be held in the state.
        QVERIFY(!f.gm->state->incoming_attacks.front().extra.contains("troops"));
        QCOMPARE(f.gm->state->incoming_attacks.front().attacker_id, QStringLiteral("u5"));
    }

    void a_payload_without_queues_clears_every_queue() {
        MergeFixture f;
        // This refers to the village inside the state and is read again after the merge, so it
        // shows the merge's own result.
        VillageState &v = f.village();
        v.build_queue = BuildQueueEntry{};
        v.build_queues = BuildSlotMap{{QStringLiteral("extra"), BuildQueueEntry{}}};
        v.research_queue = ResearchQueueEntry{};
        v.research_queues = ResearchSlotMap{{QStringLiteral("secondary"), ResearchQueueEntry{}}};
        v.weapon_upgrade_queue = WeaponUpgradeJob{};
        v.treatment_queue = TreatmentJob{};
        v.conversion_queue = ConversionJob{};
        f.gm->apply_online_live(f.payload());
        QVERIFY(!v.build_queue);
        QVERIFY(!v.research_queue);
        QVERIFY(!v.weapon_upgrade_queue);
        QVERIFY(!v.treatment_queue);
        QVERIFY(!v.conversion_queue);
        // The slot maps stay set and become empty, unlike the single queues, which lose their
        // value.
        QVERIFY(v.build_queues && v.build_queues->empty());
        QVERIFY(v.research_queues && v.research_queues->empty());
    }

    // The payload gives an end and a duration but no start, so the start is worked out. The end is
    // 20 seconds from now and the duration 60 seconds, which puts the start 40 seconds in the
    // past.
    void the_conversion_job_comes_in_the_progress_form() {
        MergeFixture f;
        Json live = f.payload();
        live["queues"]["conversion_queue"] = {{"units", {{"spearman", 6}}},
                                              {"conversion_rate", 0.5},
                                              {"duration", 60},
                                              {"end_time", f.server_ms(20'000)},
                                              {"priest", "موبد"}};
        f.gm->apply_online_live(live);
        const ConversionJob &job = *f.village().conversion_queue;
        // The end is sent in the server's time and must come out on the local clock, which is why
        // it is compared with f.now().
        QCOMPARE(job.end_time, f.now() + 20'000);
        QCOMPARE(job.start_time, job.end_time - 60'000);
        // The duration stays in seconds, while the start and end are in milliseconds.
        QCOMPARE(job.duration, 60.0);
        QCOMPARE(job.units.at(QStringLiteral("spearman")), qint64(6));
        // Only the key that the job has no field for is left over; units, rate and times must not
        // appear here a second time.
        QCOMPARE(job.extra, Json({{"priest", "موبد"}}));
    }

    // The progression comes before the queues, and the local value stays when neither has the key.
    // The last row shows that completed researches and choices are settled apart: P1 wins over M3,
    // while the choices, sent by neither, stay local.
    void researches_come_from_the_progression_or_else_the_queues_data() {
        QTest::addColumn<Json>("live");
        QTest::addColumn<QStringList>("completed");
        QTest::addColumn<Json>("choices");
        const QStringList local{QStringLiteral("E1")};
        QTest::newRow("neither has them") << Json::object() << local << Json({{"local", 1}});
        QTest::newRow("only the queues")
            << Json{{"queues", {{"completed_researches", {"M3"}}, {"research_choices", {{"q", 2}}}}}}
            << QStringList{QStringLiteral("M3")} << Json({{"q", 2}});
        QTest::newRow("the progression first") << Json{{"progression", {{"completed_researches", {"P1"}}}},
                                                       {"queues", {{"completed_researches", {"M3"}}}}}
                                               << QStringList{QStringLiteral("P1")} << Json({{"local", 1}});
    }
    void researches_come_from_the_progression_or_else_the_queues() {
        QFETCH(Json, live);
        QFETCH(QStringList, completed);
        QFETCH(Json, choices);
        MergeFixture f;
        // These local values differ from every sent one, so a row that expects them proves that
        // they were kept.
        f.village().completed_researches = QStringList{QStringLiteral("E1")};
        f.village().research_choices = Json{{"local", 1}};
        live["server_time"] = MergeFixture::iso(f.server_seconds);
        f.gm->apply_online_live(live);
        QCOMPARE(f.village().completed_researches, completed);
        QCOMPARE(f.village().research_choices, choices);
    }

    // Either merge raises the mark for both. After a village payload of 5, a live one of 4 is
    // ignored and xp_current stays 1000; a live one of 5 applies, since equal is not older; then a
    // village payload of 4 is ignored and the 2 stays.
    void the_watermark_is_shared_with_the_village_merge() {
        MergeFixture f;
        f.apply(f.payload(5));
        Json live = f.payload(4);
        live["xp_current"] = 1;
        f.gm->apply_online_live(live);
        QCOMPARE(f.village().xp_current, qint64(1000));
        live = f.payload(5);
        live["xp_current"] = 2;
        f.gm->apply_online_live(live);
        QCOMPARE(f.village().xp_current, qint64(2));
        Json village = f.payload(4);
        village["xp_current"] = 3;
        f.apply(village);
        QCOMPARE(f.village().xp_current, qint64(2));
    }

    // These keys are present in the payload with other values, and the live merge must still pass
    // over them. The figures compared below are the fixture's own.
    void the_live_merge_leaves_the_village_records() {
        MergeFixture f;
        Json live = f.payload();
        live["name"] = "نام دیگر";
        live["gold"] = 1;
        live["buildings"] = {{"barracks", {{"level", 9}}}};
        live["test_settings"] = {{"speed_10x", true}};
        live["position"] = {{"x", 50}, {"y", 50}};
        f.gm->apply_online_live(live);
        QCOMPARE(f.village().name, QStringLiteral("امبرمارک"));
        QCOMPARE(f.village().gold, qint64(500));
        QCOMPARE(f.village().buildings.at(QStringLiteral("barracks")).level, 0);
        QVERIFY(!f.gm->is_test_speed_enabled());
        QCOMPARE(f.village().mapX, 500);
    }

    // Answers repeat most of their rows; what was read of a row before must
    // never stand in for a row that changed, moved, came twice or went.
    void repeated_rows_read_as_rows_seen_for_the_first_time() {
        // Each push_back stores a copy, so later edits to live do not reach the answers already
        // gathered. The edits add up, and each answer starts from the one before.
        std::vector<Json> answers;
        Json live = Json::object();
        live["armies"] = {army(1, 10), army(2, 20), army(3, 30)};
        live["incoming_armies"] = {incoming("a", "attack"), incoming("b", "support")};
        live["merchant_shipments"] = {shipment("m1", 5), shipment("m2", 6)};
        answers.push_back(live);
        answers.push_back(live); // all repeated
        answers.push_back(live); // kept readings used
        live["armies"][1]["troops"]["spearman"] = 21;
        // nlohmann's == holds 5 and 5.0 to be equal, so a plain comparison would take this row for
        // unchanged.
        live["merchant_shipments"][0]["cargo"]["wood"] = 5.0; // a number of another kind
        answers.push_back(live);
        // Army 2 now stands where army 1 stood, so the place in the list alone cannot tell which
        // row was read before.
        live["armies"].erase(live["armies"].begin()); // the first gone
        live["incoming_armies"].insert(live["incoming_armies"].begin(), incoming("c", "attack"));
        answers.push_back(live);
        std::swap(live["armies"][0], live["armies"][1]);                     // the order turned
        // The shipments are now m1, m2, m2, two rows with one id and the same content.
        live["merchant_shipments"].push_back(live["merchant_shipments"][1]); // a row twice
        answers.push_back(live);
        answers.push_back(live);
        // With c put in front the order is c, a, b, so this is row a. It has to leave the attacks
        // and join b among the supports, although its id is already known.
        live["incoming_armies"][1]["mission"] = "support"; // from the attacks to the supports
        answers.push_back(live);
        // Every row changed in place, further on than its id; then as before.
        for (Json &row : live["incoming_armies"])
            row["duration"] = 901;
        for (Json &row : live["merchant_shipments"])
            row["cargo"]["food"] = 1;
        answers.push_back(live);
        answers.push_back(live);
        // Only the armies go; the incoming rows and shipments repeat unchanged in this last
        // answer.
        live["armies"] = Json::array();
        answers.push_back(live);

        // This one takes all the answers in turn and so meets each with whatever it remembers of
        // earlier ones. The fresh fixture in the loop sees a single answer, which makes it the
        // reference.
        MergeFixture through;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            Json answer = answers[i];
            // The server time moves on by one second per answer, and both fixtures are given the
            // same stamped payload.
            answer["server_time"] = MergeFixture::iso(through.server_seconds + qint64(i));
            through.gm->apply_online_live(answer);
            MergeFixture fresh;
            fresh.gm->apply_online_live(answer);
            QVERIFY2(JsonRead::identical(moving_lists(*through.gm), moving_lists(*fresh.gm)),
                     qPrintable(QStringLiteral("answer %1").arg(i)));
        }
        QVERIFY(through.village().armies.empty());
        // The doubled m2 is kept as two shipments, which makes three with m1.
        QCOMPARE(through.village().merchant_shipments.size(), std::size_t(3));
    }

    // The state's records are its own: what the game does to them does not
    // reach what the next answer takes from the last one.
    void a_record_changed_in_the_state_comes_back_as_sent() {
        MergeFixture f;
        Json live = f.payload();
        live["armies"] = {army(1, 10)};
        live["incoming_armies"] = {incoming("a", "attack")};
        live["merchant_shipments"] = {shipment("m1", 5)};
        f.gm->apply_online_live(live);
        // The second pass is one of repeated rows, so the edits below fall on records that may
        // come from an earlier reading.
        f.gm->apply_online_live(live);
        // One field is changed in each kind of record: an army, an incoming attack and a shipment.
        // The same payload then has to undo all of it.
        f.village().armies.front()->troops[QStringLiteral("spearman")] = 1;
        f.village().armies.front()->target_name = QStringLiteral("دیگر");
        f.gm->state->incoming_attacks.front().attacker_name = QStringLiteral("دیگر");
        f.village().merchant_shipments.front().cargo.wood = 99;
        f.gm->apply_online_live(live);
        QCOMPARE(f.village().armies.front()->troops.at(QStringLiteral("spearman")), qint64(10));
        // The payload never names target_name, so an empty text here shows that the record was
        // replaced whole and not just overwritten field by field.
        QVERIFY(f.village().armies.front()->target_name.isEmpty());
        QCOMPARE(f.gm->state->incoming_attacks.front().attacker_name, std::optional(QStringLiteral("مهاجم")));
        QCOMPARE(f.village().merchant_shipments.front().cargo.wood, 5.0);
    }

    // A list or a text leaves the state alone, so the upgrade job is still there. An empty record
    // is a real payload, and because it names no queues it clears the job.
    void an_empty_payload_applies_and_a_non_record_is_ignored() {
        MergeFixture f;
        f.village().weapon_upgrade_queue = WeaponUpgradeJob{};
        f.gm->apply_online_live(Json::array({1, 2}));
        f.gm->apply_online_live(Json("text"));
        QVERIFY(f.village().weapon_upgrade_queue);
        f.gm->apply_online_live(Json::object());
        QVERIFY(!f.village().weapon_upgrade_queue);
    }
};

// The tests run without any Qt application object.
QTEST_APPLESS_MAIN(TestLiveMerge)
#include "test_live_merge.moc"
