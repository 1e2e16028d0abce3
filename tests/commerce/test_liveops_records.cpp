// The views over the server's live-events and missions records: the
// defaults the screens rely on when a field is absent, null or of another
// type, and whole numbers cut toward zero.
#include "fixture_liveops.h"

#include "commerce/DailyMissionsRecords.h"
#include "commerce/LiveOpsRecords.h"

#include <QtTest>

// Each slot parses a JSON text with json_of, wraps it in a view and compares what the getters
// return. No service or server is started.
class TestLiveOpsRecords : public QObject {
    Q_OBJECT
  private slots:
    void an_event_reads_its_defaults() {
        // Every field absent, null, or of the wrong type.
        for (const char *text : {"{}", R"({"schema_version":null,"kind":null,"reset_period":7,"objective":[],
                                         "rewards":{},"rank_rewards":"x","progress":null,"rank":null,
                                         "visible":"no","end_at":5})",
                                 "[1,2]", "17"}) {
            // A list and a bare number are valid JSON but not objects. The view must accept them
            // and answer as if every key were missing.
            const LiveOpsEvent event(json_of(text));
            QCOMPARE(event.schema_version(), 0);
            QCOMPARE(event.event_id(), QString());
            QCOMPARE(event.kind(), QStringLiteral("EVENT"));
            QCOMPARE(event.reset_period(), QStringLiteral("none"));
            // The text "no" is not a boolean, so the default of true holds.
            QVERIFY(event.visible() && event.enabled());
            QCOMPARE(event.end_at(), QString());
            QCOMPARE(event.objective().target(), 1);
            QVERIFY(event.rewards().empty() && event.rank_rewards().empty());
            QVERIFY(!event.progress().has_value());
            QVERIFY(!event.rank().has_value());
        }
    }

    // Cutting is not rounding or flooring: 3.9 gives 3 and -2.7 gives -2, where a floor would give
    // -3. The text "2" is not converted and reads as 0.
    void whole_numbers_are_cut_toward_zero_and_strings_are_no_numbers() {
        const LiveOpsEvent event(json_of(R"({"schema_version":"2","rank":3.9,
            "objective":{"target":-2.7},
            "progress":{"progress":12.99,"progress_version":4.0,"claimed_reward_ids":["r1",2,"r3",null]},
            "rewards":[{"reward_id":"r1","progress":5.5,"type":"wood","amount":"10000"},7],
            "rank_rewards":[{"rank":2,"amount":250000},{"rank":4,"rank_to":10.2}]})"));
        QCOMPARE(event.schema_version(), 0);
        QCOMPARE(event.rank(), std::optional<qint64>(3));
        QCOMPARE(event.objective().target(), -2);
        QCOMPARE(event.progress()->progress(), 12);
        QCOMPARE(event.progress()->progress_version(), std::optional<qint64>(4));
        // Entries that are not strings are skipped and the rest keep their order, so four entries
        // leave two.
        QCOMPARE(event.progress()->claimed_reward_ids(), (QStringList{"r1", "r3"}));
        const std::vector<LiveOpsReward> rewards = event.rewards();
        // Unlike the claimed ids, a reward entry of the wrong type is kept: the bare 7 still
        // counts and reads as a reward with defaults.
        QCOMPARE(rewards.size(), std::size_t(2));
        QCOMPARE(rewards[0].progress(), 5);
        QCOMPARE(rewards[0].amount(), 0);
        QCOMPARE(rewards[1].reward_id(), QString());
        const std::vector<LiveOpsRankReward> bands = event.rank_rewards();
        // A band without rank_to ends at its own rank, so it covers rank 2 alone.
        QCOMPARE(bands[0].rank_to(), 2);
        QCOMPARE(bands[1].rank_to(), 10);
        // A missing version is an empty optional, which keeps it apart from a real version 0.
        QVERIFY(!LiveOpsProgress(json_of("{}")).progress_version().has_value());
    }

    // The manifest is destroyed at the end of the inner block, so the rewards read afterwards must
    // own or share their data rather than point into it.
    void a_view_outlives_the_record_it_was_read_from() {
        std::vector<LiveOpsReward> rewards;
        {
            const LiveOpsManifest manifest(
                json_of(R"({"events":[{"event_id":"e","rewards":[{"reward_id":"r9","amount":3}]}]})"));
            rewards = manifest.events().front().rewards();
        }
        QCOMPARE(rewards.front().reward_id(), QStringLiteral("r9"));
        QCOMPARE(rewards.front().amount(), 3);
    }

    void missions_read_their_defaults() {
        const DailyMissionsState empty;
        QVERIFY(empty.missions().empty() && empty.chests().empty() && empty.chest3_options().empty());
        QVERIFY(!empty.reroll_used());
        QCOMPARE(empty.score(), 0);

        // Here reroll_used is the number 1, which does not count as true.
        const DailyMissionsState state(json_of(R"({"score":45.8,"reroll_used":1,
            "missions":[{"id":"R2"},{"id":"D1a","label":"ساخت","done":true,"hard":true,"points":10,
                         "progress":2,"target":5},{"label":null}],
            "chests":[{"score":30},{"id":"gold","score":60,"claimable":true},"x"],
            "claimed_chests":["chest1",3],
            "chest3_options":[{"family":"shield"},{"family":4}]})"));
        QCOMPARE(state.score(), 45);
        QVERIFY(!state.reroll_used());
        const std::vector<DailyMission> missions = state.missions();
        // A mission without a label shows its id. The third mission has neither, so its label is
        // empty.
        QCOMPARE(missions[0].label(), QStringLiteral("R2"));
        QCOMPARE(missions[0].target(), 1);
        QVERIFY(!missions[0].done() && !missions[0].hard());
        QCOMPARE(missions[1].label(), QStringLiteral("ساخت"));
        QVERIFY(missions[1].done() && missions[1].hard());
        QCOMPARE(missions[1].points(), 10);
        QCOMPARE(missions[2].label(), QString());
        const std::vector<DailyChest> chests = state.chests();
        // A chest without an id is named after its place, counted from one: index 0 gives chest1.
        // The id "gold" is kept as it stands.
        QCOMPARE(chests[0].id(), QStringLiteral("chest1"));
        QCOMPARE(chests[0].score(), 30);
        QVERIFY(!chests[0].claimable());
        QCOMPARE(chests[1].id(), QStringLiteral("gold"));
        QVERIFY(chests[1].claimable());
        // The text "x" is no chest record, yet it keeps its place, so index 2 reads as chest3.
        QCOMPARE(chests[2].id(), QStringLiteral("chest3"));
        QCOMPARE(state.claimed_chests(), QStringList{"chest1"});
        QCOMPARE(state.chest3_options()[0].family(), QStringLiteral("shield"));
        // An option with a family of the wrong type stays in the list with an empty family, while
        // the 3 in claimed_chests is left out.
        QCOMPARE(state.chest3_options()[1].family(), QString());
    }
};

QTEST_GUILESS_MAIN(TestLiveOpsRecords)
#include "test_liveops_records.moc"
