// The live-events service on a fake game server: which events a manifest
// leaves in the one shared list, the cache read at start and written after
// each fetch, the server clock, refresh signed out and on failure, and the
// claim of an event's rewards.
#include "fixture_liveops.h"

#include "commerce/LiveOpsText.h"
#include "tests/support/HostileFiles.h"

#include <QRegularExpression>
#include <QtTest>

// Lets the enum travel through QVariant, which the test data columns use. It has to stand outside
// any namespace and before the first column of this type.
Q_DECLARE_METATYPE(HostileFile)

namespace {

// The ids of the two built-in events, in the order in which the service appends them. The expected
// lists below depend on that order.
const QString GREAT_BATTLE = QStringLiteral("great_battle_bloodshed_01");
const QString REBEL_HUNT = QStringLiteral("rebel_hunt_01");
// The texts are written out here instead of being read from the service, so a changed character in
// the built-in table makes a test fail.
const QString GREAT_BATTLE_DESCRIPTION =
    QStringLiteral("فرماندهان بزرگ! در این رویداد ۳ روزه، "
                   "با نابودی نیروهای دشمن و شورشیان "
                   "امتیاز کسب کنید. برترین جنگاوران "
                   "پاداش‌های سلطنتی دریافت خواهند کرد!");
const QString REBEL_HUNT_DESCRIPTION =
    QStringLiteral("با شکست دادن شورشیان سطح ۳ و بالاتر، "
                   "آرامش را به استان‌ها برگردانید "
                   "و غنایم نظامی کسب کنید.");

// Returns a pointer into the given list, or null when no event has the id. The pointer must not be
// used once the list's content has been replaced, for example by another refresh.
const LiveOpsEvent *find_event(const LiveOpsEventList &events, const QString &id) {
    for (const LiveOpsEvent &event : events) {
        if (event.event_id() == id)
            return &event;
    }
    return nullptr;
}

} // namespace

// The tests share one pattern: set up the fixture's cache, clock and scripted answers, take a
// service from live_ops(), run a refresh or a claim to its end, then compare the event list, the
// clock, the cache file or the recorded request. The cache has to be written before live_ops(),
// because the service reads it at its start.
class TestLiveOpsService : public QObject {
    Q_OBJECT
  private slots:
    // The ids column fixes the order as well as the content: the server's events come first in
    // their own order, then whichever built-in events the server did not supply.
    void a_manifest_leaves_its_supported_events_and_both_built_ins_data() {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QStringList>("ids");
        // The progress of the rebel hunt in the list, -1 for none.
        QTest::addColumn<int>("rebel_hunt_progress");
        const QStringList built_ins{GREAT_BATTLE, REBEL_HUNT};
        QTest::newRow("no events") << QByteArray("{}") << built_ins << -1;
        QTest::newRow("events that are no list")
            << QByteArray(R"({"events":{"event_id":"a"}})") << built_ins << -1;
        // Event a fails on its schema 2, b on an unknown template and e because template names are
        // case-sensitive. Event c has no schema version and f has a text for one; both read as 0
        // and pass, as does d with 1. The bare 7 has no template and is dropped.
        QTest::newRow("newer schemas and unknown templates are dropped") << QByteArray(R"({"events":[
                   {"event_id":"a","template":"TASK_LIST","schema_version":2},
                   {"event_id":"b","template":"RAFFLE"},
                   {"event_id":"c","template":"COMMUNITY"},
                   {"event_id":"d","template":"MISSION_CHAIN","schema_version":1},
                   {"event_id":"e","template":"task_list"},
                   {"event_id":"f","template":"LEADERBOARD","schema_version":"9"},
                   7]})") << QStringList{"c", "d", "f", GREAT_BATTLE, REBEL_HUNT}
                                                                         << -1;
        // The server's own rebel hunt stands in for the built-in one, so just the great battle is
        // appended. Its progress of 7 shows which of the two is in the list.
        QTest::newRow("the server's rebel hunt keeps its place")
            << QByteArray(R"({"events":[
                   {"event_id":"x","template":"TASK_LIST"},
                   {"event_id":"rebel_hunt_01","template":"MILESTONE","progress":{"progress":7}},
                   {"event_id":"y","template":"MILESTONE"}]})")
            << QStringList{"x", REBEL_HUNT, "y", GREAT_BATTLE} << 7;
        // Unsupported events have to be dropped before the service looks for missing built-ins. In
        // the other order the dropped rebel hunt would count as present and the list would end up
        // without one.
        QTest::newRow("an unsupported rebel hunt gives way to the built-in one") << QByteArray(R"({"events":[
                   {"event_id":"rebel_hunt_01","template":"MILESTONE","schema_version":2,"progress":{"progress":7}},
                   {"event_id":"x","template":"TASK_LIST"}]})") << QStringList{"x", GREAT_BATTLE, REBEL_HUNT}
                                                                                 << -1;
    }
    void a_manifest_leaves_its_supported_events_and_both_built_ins() {
        QFETCH(QByteArray, manifest);
        QFETCH(QStringList, ids);
        QFETCH(int, rebel_hunt_progress);
        LiveOpsFixture fx;
        LiveOpsService &service = fx.live_ops();
        // The hub holds the list itself: it sees every new content.
        const std::shared_ptr<const LiveOpsEventList> held = service.active_events();
        fx.serve_manifest(manifest);
        QVERIFY(finish(service.refresh()));

        // This compares pointers, not contents: a refresh must refill the same list object. With a
        // new list, whoever holds the old pointer would go on showing the old events.
        QCOMPARE(service.active_events(), held);
        QCOMPARE(ids_of(*held), ids);
        // Each row expects the rebel hunt among its ids, and a failed comparison above leaves the
        // test, so the pointer is not null here.
        const LiveOpsEvent *rebel_hunt = find_event(*held, REBEL_HUNT);
        // The value -1 stands for an event without a progress record, which a plain 0 could not
        // tell from progress that is still zero.
        QCOMPARE(rebel_hunt->progress() ? int(rebel_hunt->progress()->progress()) : -1, rebel_hunt_progress);
        // A built-in event that stands is the table's, whole.
        if (rebel_hunt_progress < 0)
            QCOMPARE(rebel_hunt->json(), LiveOpsService::DEFAULT_EVENTS.back().json());
    }

    void the_built_in_events_carry_their_table() {
        const LiveOpsEvent &battle = LiveOpsService::DEFAULT_EVENTS.front();
        const LiveOpsEvent &hunt = LiveOpsService::DEFAULT_EVENTS.back();
        QCOMPARE(battle.template_name(), QStringLiteral("LEADERBOARD"));
        QCOMPARE(battle.title_key(), QStringLiteral("کشتار بزرگ: نبرد ۳ روزه امپراتوری"));
        QCOMPARE(battle.description_key(), GREAT_BATTLE_DESCRIPTION);
        // The title and the description both promise three days, so the two dates have to stay
        // exactly 3 × 86400 = 259200 seconds apart.
        QCOMPARE(LiveOpsText::parse_iso_to_unix(battle.end_at()) -
                     LiveOpsText::parse_iso_to_unix(battle.start_at()),
                 3.0 * 86400);
        QVERIFY(battle.rewards().empty());
        QCOMPARE(battle.rank_rewards().size(), std::size_t(5));
        // The second band runs up to rank 3, so it covers more than one rank.
        QCOMPARE(battle.rank_rewards()[1].rank_to(), 3);
        QCOMPARE(battle.rank_rewards()[0].amount(), 500000);
        QCOMPARE(hunt.template_name(), QStringLiteral("MILESTONE"));
        QCOMPARE(hunt.objective().target(), 20);
        QCOMPARE(hunt.title_key(), QStringLiteral("سرکوب شورشیان مرزی"));
        QCOMPARE(hunt.description_key(), REBEL_HUNT_DESCRIPTION);
        QCOMPARE(hunt.rewards().size(), std::size_t(3));
        QCOMPARE(hunt.rewards()[2].type(), QStringLiteral("gold"));
        for (const LiveOpsEvent &event : LiveOpsService::DEFAULT_EVENTS) {
            // The built-in events must meet the same test as the server's events. A table entry
            // with a newer schema or an unknown template fails here.
            QVERIFY(LiveOpsService::_is_supported(event));
            QCOMPARE(event.kind(), QStringLiteral("EVENT"));
            // Progress and rank stay empty in the table. The manifest test relies on this when it
            // takes -1 as the sign of the built-in rebel hunt.
            QVERIFY(!event.progress() && !event.rank());
        }
    }

    void the_cache_read_at_start_data() {
        // A null array and an empty one mean different things here: QByteArray() writes no file,
        // while QByteArray("") writes a file of zero bytes.
        QTest::addColumn<QByteArray>("cache"); // null: no file
        QTest::addColumn<QStringList>("ids");
        const QStringList built_ins{GREAT_BATTLE, REBEL_HUNT};
        QTest::newRow("no file") << QByteArray() << built_ins;
        // The event inside would be supported, but the outer value is a list and not an object
        // with "events", so nothing is taken from it.
        QTest::newRow("a JSON list") << QByteArray(R"([{"event_id":"c","template":"TASK_LIST"}])")
                                     << built_ins;
        QTest::newRow("broken text") << QByteArray(R"({"events":[{"event_id":"c")") << built_ins;
        QTest::newRow("a number") << QByteArray("7") << built_ins;
        QTest::newRow("an empty file") << QByteArray("") << built_ins;
        // The row carries a server time as well, which lets the test show that a cached time does
        // not set the clock.
        QTest::newRow("a manifest") << QByteArray(R"({"server_time_utc":"2026-09-01T00:00:00Z",
                              "events":[{"event_id":"c","template":"TASK_LIST"}]})")
                                    << QStringList{"c", GREAT_BATTLE, REBEL_HUNT};
    }
    void the_cache_read_at_start() {
        QFETCH(QByteArray, cache);
        QFETCH(QStringList, ids);
        LiveOpsFixture fx;
        // With isEmpty() the row for an empty file would write nothing and merely repeat the row
        // without a file.
        if (!cache.isNull())
            fx.write_cache(cache);
        LiveOpsService &service = fx.live_ops();
        QCOMPARE(ids_of(*service.active_events()), ids);
        // A cached server time is days old: the system clock stands in
        // until a fetch succeeds.
        QCOMPARE(service.get_current_server_unix(), fx.system_seconds);
        // Moving the clock after the first reading shows that the service reads it anew on each
        // call and keeps no value from its start.
        fx.system_seconds += 30;
        QCOMPARE(service.get_current_server_unix(), fx.system_seconds);
    }

    // Each kind harms a careless reader or writer in its own way: opening a FIFO can block until
    // the other end is opened, and writing through a dangling link can create its target.
    void a_cache_that_is_no_file_is_left_alone_data() {
        QTest::addColumn<HostileFile>("kind");
        QTest::newRow("a directory") << HostileFile::Directory;
        QTest::newRow("a FIFO") << HostileFile::Fifo;
        QTest::newRow("a link to a FIFO") << HostileFile::LinkToFifo;
        QTest::newRow("a link to nothing") << HostileFile::DanglingLink;
    }
    void a_cache_that_is_no_file_is_left_alone() {
        QFETCH(HostileFile, kind);
        LiveOpsFixture fx;
        QVERIFY(make_hostile_file(kind, fx.cache_path(), R"({"events":[]})"));
        // Taken before the service exists, so the final comparison covers both the read at the
        // start and the write after the fetch.
        const QByteArray before = fingerprint(fx.cache_path());
        // Each call stands for one expected message and fails the test if that message never
        // comes. It must precede live_ops(), since reading the cache gives the first warning; the
        // second call below is for the write after the fetch.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("live-events cache"));
        LiveOpsService &service = fx.live_ops();
        QCOMPARE(ids_of(*service.active_events()), (QStringList{GREAT_BATTLE, REBEL_HUNT}));
        fx.serve_manifest(R"({"events":[{"event_id":"c","template":"TASK_LIST"}]})");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("live-events cache"));
        QVERIFY(finish(service.refresh()));
        // The fetched events are in use even though they could not be stored: a failed cache write
        // does not undo a refresh.
        QCOMPARE(ids_of(*service.active_events()), (QStringList{"c", GREAT_BATTLE, REBEL_HUNT}));
        QCOMPARE(fingerprint(fx.cache_path()), before);
    }

    void a_fetch_applies_the_manifest_and_caches_it_as_received() {
        LiveOpsFixture fx;
        LiveOpsService &service = fx.live_ops();
        // The manifest holds an event with a newer schema and a key named "extra", so a cache
        // built from the filtered list would differ from it.
        const QByteArray manifest = R"({"server_time_utc":"2026-09-07T20:30:00Z","extra":{"k":1},
            "events":[{"event_id":"old","template":"TASK_LIST","schema_version":3},
                      {"event_id":"c","template":"COMMUNITY","end_at":"2026-09-30T00:00:00Z"}]})";
        fx.serve_manifest(manifest);
        QVERIFY(finish(service.refresh()));

        const RecordedRequest &request = fx.server.last_request();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path(), QByteArray("/api/v1/liveops/events"));
        QCOMPARE(request.header("X-Client-Version"), QByteArray("1.0.0"));
        QCOMPARE(ids_of(*service.active_events()), (QStringList{"c", GREAT_BATTLE, REBEL_HUNT}));
        QCOMPARE(service.server_time_utc(), QStringLiteral("2026-09-07T20:30:00Z"));
        // Unsupported events and unknown keys too: the next version may read them.
        QCOMPARE(json_of(fx.read_cache()), json_of(manifest));

        // The next start reads it back, with the system clock.
        LiveOpsService &next = fx.live_ops();
        QCOMPARE(ids_of(*next.active_events()), (QStringList{"c", GREAT_BATTLE, REBEL_HUNT}));
        // A base of 0 means that no server time drives the clock. The cached manifest does hold a
        // server_time_utc, but a new start does not turn it into a base.
        QCOMPARE(next.server_time_base_unix(), 0.0);
    }

    // One successful refresh comes first, so that the events, the clock and the cache each hold
    // something a failure could destroy.
    void a_failed_fetch_keeps_the_events_the_clock_and_the_cache() {
        LiveOpsFixture fx;
        LiveOpsService &service = fx.live_ops();
        fx.serve_manifest(R"({"server_time_utc":"2026-09-07T20:30:00Z",
                              "events":[{"event_id":"c","template":"TASK_LIST"}]})");
        QVERIFY(finish(service.refresh()));
        const QByteArray cached = fx.read_cache();
        // The fixture's clock is not moved after this, so an equal reading later means that the
        // server time and the moment of its receipt are both unchanged.
        const double clock = service.get_current_server_unix();

        // A server error, and an answer that holds no manifest at all.
        for (const ScriptedResponse &failure :
             {ScriptedResponse::json(500, R"({"detail":"down"})"), ScriptedResponse::text(200, "<html>"),
              ScriptedResponse::json(200, R"([{"event_id":"z","template":"TASK_LIST"}])")}) {
            // The last of these answers has status 200 and a supported event, but in a bare list.
            // The status alone must not be enough to replace the events or the cache.
            fx.server.enqueue(failure);
            QVERIFY(finish(service.refresh()));
            QCOMPARE(ids_of(*service.active_events()), (QStringList{"c", GREAT_BATTLE, REBEL_HUNT}));
            QCOMPARE(service.get_current_server_unix(), clock);
            QCOMPARE(fx.read_cache(), cached);
        }
        // A server that cannot be reached at all.
        fx.server.stop();
        QVERIFY(finish(service.refresh()));
        QCOMPARE(ids_of(*service.active_events()), (QStringList{"c", GREAT_BATTLE, REBEL_HUNT}));
        QCOMPARE(fx.read_cache(), cached);
    }

    void signed_out_a_refresh_sends_nothing_and_changes_nothing() {
        // The argument false gives a fixture that is signed out.
        LiveOpsFixture fx(false);
        fx.write_cache(R"({"server_time_utc":"2026-09-01T00:00:00Z",
                           "events":[{"event_id":"c","template":"TASK_LIST"}]})");
        LiveOpsService &service = fx.live_ops();
        // The clock is moved on by 100 seconds after this reading, so a refresh that stamped a new
        // time of receipt would show up as a difference.
        const double received = service.server_time_received_at_unix();
        fx.system_seconds += 100;
        QVERIFY(finish(service.refresh()));
        QCOMPARE(fx.server.request_count(), 0);
        QCOMPARE(ids_of(*service.active_events()), (QStringList{"c", GREAT_BATTLE, REBEL_HUNT}));
        QCOMPARE(service.server_time_received_at_unix(), received);
        // The text of the cached server time can still be read, although the clock does not run
        // from it.
        QCOMPARE(service.server_time_utc(), QStringLiteral("2026-09-01T00:00:00Z"));

        // Without a client beside it, the same.
        LiveOpsService lone(fx.environment(), QRandomGenerator(1));
        // This service uses the same environment and so reads the same cache. Its refresh has to
        // finish by itself with no client to ask.
        QVERIFY(finish(lone.refresh()));
        QCOMPARE(ids_of(*lone.active_events()), (QStringList{"c", GREAT_BATTLE, REBEL_HUNT}));
        QCOMPARE(fx.server.request_count(), 0);
    }

    // The order matters: the request must have reached the server before the sign-out, and the
    // answer must come after it. Otherwise the test would repeat the signed-out case or an
    // ordinary refresh.
    void an_answer_after_sign_out_is_dropped() {
        LiveOpsFixture fx;
        LiveOpsService &service = fx.live_ops();
        fx.server.enqueue(ScriptedResponse::held_until_released(
            200, R"({"events":[{"event_id":"theirs","template":"TASK_LIST"}]})"));
        PendingTask<bool> refresh(as_finished(service.refresh()));
        // The refresh is started but not waited for. Without this wait the logout could come
        // before the request was sent.
        QVERIFY(fx.server.wait_for_requests(1));
        fx.client->logout();
        fx.server.release_held();
        QVERIFY(refresh.wait());
        QCOMPARE(ids_of(*service.active_events()), (QStringList{GREAT_BATTLE, REBEL_HUNT}));
        // The dropped answer must not reach the cache either, or the next start would show events
        // fetched under the session that has ended.
        QVERIFY(!QFile::exists(fx.cache_path()));
    }

    void the_server_clock_runs_from_the_manifest_data() {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<double>("server_then"); // 0: the system clock
        QTest::newRow("UTC") << QByteArray(R"({"server_time_utc":"2026-09-07T20:30:00Z"})")
                             << utc(2026, 9, 7, 20, 30);
        // The fraction is cut off and not rounded: 20:30:00.999 stays 20:30:00.
        QTest::newRow("with a fraction")
            << QByteArray(R"({"server_time_utc":"2026-09-07T20:30:00.999Z"})") << utc(2026, 9, 7, 20, 30);
        // The offset is subtracted to reach UTC: 20:30 less 3:30 is 17:00.
        QTest::newRow("Tehran time") << QByteArray(R"({"server_time_utc":"2026-09-07T20:30:00+03:30"})")
                                     << utc(2026, 9, 7, 17);
        QTest::newRow("empty") << QByteArray(R"({"server_time_utc":""})") << 0.0;
        QTest::newRow("absent") << QByteArray("{}") << 0.0;
        QTest::newRow("unreadable") << QByteArray(R"({"server_time_utc":"yesterday"})") << 0.0;
        // A number is not read as a time, even where it could pass for seconds. The system clock
        // stands in, as for a missing value.
        QTest::newRow("not a text") << QByteArray(R"({"server_time_utc":1757277000})") << 0.0;
    }
    void the_server_clock_runs_from_the_manifest() {
        QFETCH(QByteArray, manifest);
        QFETCH(double, server_then);
        LiveOpsFixture fx;
        LiveOpsService &service = fx.live_ops();
        // The system clock reads an hour later than the server.
        fx.system_seconds = utc(2026, 9, 7, 21, 30);
        fx.serve_manifest(manifest);
        QVERIFY(finish(service.refresh()));
        // The column's 0 selects the system clock, so the last four rows expect the time the
        // fixture was set to.
        const double expected = server_then > 0 ? server_then : fx.system_seconds;
        QCOMPARE(service.get_current_server_unix(), expected);
        // The service adds the time passed since receipt to the server's time: 20:30:00 becomes
        // 20:31:30.5. In the fallback rows the system clock itself moves by the same amount, so
        // one check serves both.
        fx.system_seconds += 90.5;
        QCOMPARE(service.get_current_server_unix(), expected + 90.5);
    }

    void a_claim_sends_a_fresh_key_and_the_version_only_when_known() {
        LiveOpsFixture fx;
        LiveOpsService &service = fx.live_ops();
        // The quarter second shows how the key writes the time: .25 becomes .250, always three
        // decimals in the pattern below.
        fx.system_seconds = 1757280600.25;
        fx.server.set_default_response(ScriptedResponse::json(200, R"({"village":{"id":"v1"},"count":2})"));

        // The id holds a blank and a slash on purpose. They must be sent as %20 and %2F, since a
        // bare slash would split the id into two parts of the path.
        const std::optional<ApiResult> first = run(service.claim_all_rewards("spring 2/x", std::nullopt));
        QVERIFY(first && first->ok);
        QCOMPARE(first->integer_at("count"), 2);
        // Taken as a copy, so it does not depend on what the server records for the second claim.
        const RecordedRequest sent = fx.server.last_request();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.target, QByteArray("/api/v1/liveops/events/spring%202%2Fx/claim_all"));
        const Json body = json_of(sent.body);
        // With no known version the key is the whole body: expected_progress_version is left out
        // and not sent as null.
        QCOMPARE(body.size(), std::size_t(1));
        const QString key = QString::fromStdString(body.value("idempotency_key", ""));
        const QRegularExpressionMatch parts = QRegularExpression("^1757280600\\.250-(\\d+)$").match(key);
        QVERIFY2(parts.hasMatch(), qPrintable(key));
        // The service's generator in the fixture starts from seed 7, so a second one with that
        // seed gives the same first number. Any extra draw in the service before the first claim
        // would break this comparison.
        QCOMPARE(parts.captured(1).toULongLong(), quint64(QRandomGenerator(7).generate()));

        QVERIFY(run(service.claim_all_rewards("ev1", 7)));
        const Json second = json_of(fx.server.last_request().body);
        QCOMPARE(second.value("expected_progress_version", Json()), Json(7));
        // The system clock has not moved between the claims, so the two keys share their time part
        // and differ by the random number alone.
        QVERIFY(QString::fromStdString(second.value("idempotency_key", "")) != key);
    }

    // A refusal is handed back to the caller as a result with the status and the text from
    // "detail", here 409 and VERSION_CONFLICT.
    void a_claim_comes_back_as_the_server_answered() {
        LiveOpsFixture fx;
        LiveOpsService &service = fx.live_ops();
        fx.server.enqueue(ScriptedResponse::json(409, R"({"detail":"VERSION_CONFLICT"})"));
        const std::optional<ApiResult> refused = run(service.claim_all_rewards("ev1", 3));
        QVERIFY(refused && !refused->ok);
        QCOMPARE(refused->status, 409);
        QCOMPARE(refused->error, QStringLiteral("VERSION_CONFLICT"));
    }

    void without_a_client_a_claim_sends_nothing() {
        LiveOpsFixture fx;
        LiveOpsService lone(fx.environment(), QRandomGenerator(1));
        const std::optional<ApiResult> result = run(lone.claim_all_rewards("ev1", 3));
        QVERIFY(result && !result->ok);
        // No server is asked, so this code comes from the service itself. The claim still
        // completes with a result that a caller can handle like any other refusal.
        QCOMPARE(result->error, QStringLiteral("CLIENT_NOT_AVAILABLE"));
        QCOMPARE(fx.server.request_count(), 0);
    }
};

// Runs the slots with an application object but no GUI. The moc file has to be included as well,
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestLiveOpsService)
#include "test_liveops_service.moc"
