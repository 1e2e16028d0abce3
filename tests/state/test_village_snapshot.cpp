// The state snapshot the client uploads while signed in.
#include "fixture_merge.h"

#include <QtTest>

namespace {

// Returns the names in the order the record iterates them, so comparing with a list checks order
// as well as presence.
std::vector<std::string> keys_of(const Json &record) {
    std::vector<std::string> keys;
    for (auto it = record.begin(); it != record.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

// Each slot builds its own fixture, so no state passes from one test to the next and their order
// does not matter.
class TestVillageSnapshot : public QObject {
    Q_OBJECT

  private slots:
    void without_a_state_it_is_an_empty_record() {
        GameFixture f;
        QCOMPARE(f.gm->online_village_snapshot(), Json::object());
    }

    void a_new_game_sends_nulls_and_empty_records() {
        MergeFixture f;
        const Json snapshot = f.gm->online_village_snapshot();
        // The expected names are not in alphabetical order, so this holds only while Json keeps
        // insertion order and the snapshot writes its keys in this sequence.
        QCOMPARE(keys_of(snapshot), (std::vector<std::string>{"resources", "buildings", "troops", "queues",
                                                              "xp_current", "xp_total", "gold", "stats"}));
        const Json &queues = snapshot["queues"];
        QCOMPARE(keys_of(queues), (std::vector<std::string>{
                                      "build_queue", "training_queues", "research_queue", "research_queues",
                                      "weapon_upgrade_queue", "treatment_queue", "conversion_queue"}));
        // A slot for a single job is present but null when idle, while the two queues keyed by
        // name are empty objects. The slot name doubles as the failure message, so a failing run
        // shows which one was wrong.
        for (const char *slot :
             {"build_queue", "research_queue", "weapon_upgrade_queue", "treatment_queue", "conversion_queue"})
            QVERIFY2(queues[slot].is_null(), slot);
        QCOMPARE(queues["training_queues"], Json::object());
        QCOMPARE(queues["research_queues"], Json::object());
        QCOMPARE(snapshot["resources"],
                 Json({{"wood", 1500.0}, {"clay", 1500.0}, {"iron", 1500.0}, {"food", 800.0}}));
        QCOMPARE(snapshot["buildings"].size(), std::size_t(37));
        QCOMPARE(snapshot["buildings"]["town_hall"], Json({{"level", 1}}));
        QCOMPARE(snapshot["troops"], Json({{"takabara", 15}, {"spearman", 10}, {"short_bow", 8}}));
        QCOMPARE(snapshot["gold"], Json(500));
        // Json compares numbers by value, so 500.0 would pass the comparison above; this line pins
        // the integer type.
        QVERIFY(snapshot["gold"].is_number_integer());
        QCOMPARE(snapshot["stats"]["victories"], Json(0));
        QVERIFY(!snapshot["stats"].contains("avatar"));
        // Saved preferences reach the server through the stats.
        f.gm->save_account_preferences();
        // The earlier snapshot is a separate value and would still lack the avatar, so a fresh one
        // is taken after saving.
        QCOMPARE(f.gm->online_village_snapshot()["stats"]["avatar"], Json("Assets/Images/Avatars/1.png"));
    }

    void jobs_travel_as_the_state_holds_them() {
        MergeFixture f;
        // The values given as {} and -1 have no key in the record expected below. That record is
        // compared whole, so sending a key for either would fail the test.
        f.village().training_queues[QStringLiteral("barracks")] = std::make_shared<TrainingQueue>(
            TrainingQueue{{QStringLiteral("takabara"), 2, 10'000, 1234, {}, -1}});
        ConversionJob conversion;
        conversion.units[QStringLiteral("spearman")] = 4;
        conversion.conversion_rate = 0.25;
        conversion.start_time = 100;
        conversion.end_time = 60'100;
        conversion.duration = 60.0;
        f.village().conversion_queue = conversion;
        const Json queues = f.gm->online_village_snapshot()["queues"];
        // The extra pair of braces makes the value for "barracks" an array holding one job object,
        // not the job itself.
        QCOMPARE(queues["training_queues"], Json({{"barracks",
                                                   {{{"unit_id", "takabara"},
                                                     {"quantity", 2},
                                                     {"unit_duration", 10'000},
                                                     {"current_unit_start", 1234}}}}}));
        QCOMPARE(queues["conversion_queue"]["units"], Json({{"spearman", 4}}));
        QCOMPARE(queues["conversion_queue"]["end_time"], Json(60'100));
        QCOMPARE(queues["conversion_queue"]["conversion_rate"], Json(0.25));
    }

    void server_keys_come_back_unchanged() {
        MergeFixture f;
        Json village = f.payload();
        // The payload mixes in keys such as slot, rank, tier and cost, which must survive the
        // merge into the state and the way back out.
        village["buildings"] = {{"barracks", {{"level", 2}, {"slot", "b4"}}}};
        village["stats"] = {{"victories", 1}, {"rank", 3}};
        village["queues"] = {
            {"build_queue", {{"building_id", "Wall"}, {"end_time", f.server_ms(1'000)}, {"target_level", 2}}},
            {"research_queue",
             {{"research_id", "E3"}, {"duration", 10}, {"end_time", f.server_ms(1'000)}, {"tier", 1}}},
            {"research_queues", {{"secondary", nullptr}}},
            {"weapon_upgrade_queue", {{"unit_id", "spearman"}, {"cost", {{"iron", 5}}}}}};
        f.apply(village);
        const Json snapshot = f.gm->online_village_snapshot();
        QCOMPARE(snapshot["buildings"]["barracks"], Json({{"level", 2}, {"slot", "b4"}}));
        QCOMPARE(snapshot["stats"]["rank"], Json(3));
        QCOMPARE(snapshot["queues"]["build_queue"]["target_level"], Json(2));
        // Times are the exception to coming back unchanged: the job went in as server_ms(1'000)
        // and must come out as the fixture's now() plus 1'000.
        QCOMPARE(snapshot["queues"]["build_queue"]["end_time"], Json(f.now() + 1'000));
        QCOMPARE(snapshot["queues"]["research_queue"]["tier"], Json(1));
        // A named queue that is null must stay as a null entry; dropping the key would leave an
        // empty object and fail here.
        QCOMPARE(snapshot["queues"]["research_queues"], Json({{"secondary", nullptr}}));
        QCOMPARE(snapshot["queues"]["weapon_upgrade_queue"]["cost"], Json({{"iron", 5}}));
    }

    void it_changes_nothing() {
        MergeFixture f;
        const Json before = f.gm->online_village_snapshot();
        // Two snapshots in a row must match, so taking one may not alter anything the next one
        // reads.
        QCOMPARE(f.gm->online_village_snapshot(), before);
        // The optional must still be unset afterwards: reading the queues may not create an empty
        // container in the state.
        QCOMPARE(f.village().build_queues.has_value(), false);
    }
};

// This macro creates no application object. The moc include below is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestVillageSnapshot)
#include "test_village_snapshot.moc"
