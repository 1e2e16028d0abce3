// Signed in: the timed refreshes of the live data, the village and the world,
// the upload of the local state, and the village fetch of a finished build,
// all against the fake game server with the test driving the frames.
#include "fixture_main.h"

#include "kit/TabContainer.h"
#include "kit/WorldMap3DRows.h"
#include "map/LocalWorld.h"
#include "tests/support/TaskRunner.h"

#include <QtTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

const QByteArray LIVE = "GET /api/v1/village/live";
const QByteArray VILLAGE = "GET /api/v1/village";
const QByteArray UPLOAD = "PUT /api/v1/village/state";
const QByteArray WORLD_VILLAGES = "GET /api/v1/world/villages";
const QByteArray WORLD_CAMPS = "GET /api/v1/world/camps";
const QByteArray WORLD_REBELS = "GET /api/v1/world/rebels";

// The fixture's device clock, which the server's times are read against.
constexpr qint64 SERVER_NOW_MS = 1'700'000'000'000;

QByteArray body_of(const Json &json) {
    return QByteArray::fromStdString(json.dump());
}

// The player's village as the server sends it.
Json server_village(int farm_level = 1) {
    return Json{{"id", 42},
                {"name", "دژ سرور"},
                {"position", {{"x", 12}, {"y", -7}}},
                {"buildings", {{"farm", {{"level", farm_level}}}, {"town_hall", {{"level", 1}}}}}};
}

// A build the server still runs, ending `seconds_left` from the server's now.
Json with_build(Json village, const char *building_id, qint64 seconds_left) {
    village["queues"]["build_queue"] = {{"building_id", building_id},
                                        {"plot_name", ""},
                                        {"duration", 60'000},
                                        {"end_time", SERVER_NOW_MS + seconds_left * 1000}};
    return village;
}

// Three takabara in training, the first started at `start`.
std::shared_ptr<TrainingQueue> training(qint64 start, qint64 unit_duration) {
    TrainingQueueEntry unit;
    unit.unit_id = QStringLiteral("takabara");
    unit.quantity = 3;
    unit.unit_duration = unit_duration;
    unit.current_unit_start = start;
    return std::make_shared<TrainingQueue>(TrainingQueue{unit});
}

// What the world refresh hands the 3D map, in the order it comes.
struct RecordingWorldMap3D : WorldMap3DRows {
    QStringList calls;
    WorldCampList camps;
    Json villages;
    QString own_village_id;
    Json rebels;

    void apply_world_camps(const WorldCampList &rows) override {
        calls << QStringLiteral("camps");
        camps = rows;
    }
    void apply_online_villages(const Json &rows, const QString &own_id) override {
        calls << QStringLiteral("villages");
        villages = rows;
        own_village_id = own_id;
    }
    void apply_online_rebels(const Json &rows) override {
        calls << QStringLiteral("rebels");
        rebels = rows;
    }
};

// The village screens' node functions, recorded.
class PlotsDouble : public Main {
  public:
    using Main::Main;

    QHash<QString, PictureButton *> plots_by_name;
    QHash<QString, PictureButton *> plots_by_building;
    QList<QPair<QWidget *, int>> town_hall_levels;
    QList<QLabel *> resized_labels;
    int upgrade_ui_refills = 0;

    PictureButton *_find_city_plot_by_name(const QString &name) override { return plots_by_name.value(name); }
    PictureButton *_find_city_plot_by_building_id(const QString &id) override {
        return plots_by_building.value(id);
    }
    void _resize_building_label(QLabel *label) override { resized_labels << label; }
    void _set_town_hall_level_texture(QWidget *town_hall, int level) override {
        town_hall_levels << qMakePair(town_hall, level);
    }
    void _update_upgrade_ui() override { ++upgrade_ui_refills; }
};

// A signed-in main screen whose frames the test runs. Every request is
// stamped with the frame time at which it reached the server; after each
// frame the answers of that frame are waited for (except those the test
// holds back), so each frame sees what a real one would.
struct OnlineScreen {
    RecordingWorldMap3D map3d; // outlives the screen, which points at it
    MainFixture fx{true};
    Main *main = nullptr;
    double now = 0.0;
    QList<QPair<double, QByteArray>> seen;
    QSet<QByteArray> held;

    OnlineScreen() {
        QObject::connect(&fx.server, &FakeGameServer::request_received, [this](int index) {
            const RecordedRequest &request = fx.server.requests()[index];
            seen.append({now, request.method + ' ' + request.path()});
        });
        answer(VILLAGE, ScriptedResponse::json(200, body_of(server_village())));
        for (const QByteArray &world : {WORLD_VILLAGES, WORLD_CAMPS, WORLD_REBELS})
            answer(world, ScriptedResponse::json(200, "[]"));
    }

    void answer(const QByteArray &request, ScriptedResponse response) {
        const qsizetype space = request.indexOf(' ');
        fx.server.route(request.left(space), request.mid(space + 1), std::move(response));
    }
    // The requests of this kind wait for release() with this answer.
    void hold(const QByteArray &request, int status = 200, const QByteArray &body = "{}") {
        held.insert(request);
        answer(request, ScriptedResponse::held_until_released(status, body));
    }
    // Sends the held answers; later requests of the kind get `next`.
    void release(const QByteArray &request, ScriptedResponse next = ScriptedResponse::json(200, "{}")) {
        held.remove(request);
        answer(request, std::move(next));
        fx.server.release_held();
        settle();
    }

    // The client holds the server's village before the screen opens, as
    // after sign-in.
    bool cache_village(const Json &village = server_village()) {
        answer(VILLAGE, ScriptedResponse::json(200, body_of(village)));
        const std::optional<ApiResult> fetched = run_to_completion(fx.client->fetch_village());
        return fetched && fetched->ok;
    }

    template <class Screen = Main> Screen &open() {
        Screen &screen = fx.open_as<Screen>();
        main = &screen;
        main->world_map_3d.world_map_3d_rows = &map3d;
        seen.clear();
        return screen;
    }

    // Waits until `count` world refreshes have handed their rebels on.
    bool world_refreshed(int count = 1) {
        return QTest::qWaitFor([&] { return map3d.calls.count(QStringLiteral("rebels")) >= count; }, 5000);
    }

    bool settle() {
        // A held request must at least have reached the server.
        const auto pending = [this](bool flag, const QByteArray &request) {
            return flag && (!held.contains(request) || fx.server.held_count() == 0);
        };
        return QTest::qWaitFor(
            [&] {
                return !pending(main->refresh.online_save_in_progress, UPLOAD) &&
                       !pending(main->refresh.online_live_refresh_in_progress, LIVE) &&
                       !pending(main->refresh.online_village_refresh_in_progress, VILLAGE) &&
                       !pending(main->refresh.online_build_sync_in_progress, VILLAGE);
            },
            5000);
    }

    void frame(double delta) {
        now += delta;
        main->process(delta);
        settle();
    }
    void run(double seconds, double step = 0.5) {
        for (int frames = qRound(seconds / step); frames > 0; --frames)
            frame(step);
    }

    QList<double> times(const QByteArray &request) const {
        QList<double> at;
        for (const auto &[time, what] : seen)
            if (what == request)
                at << time;
        return at;
    }
    const RecordedRequest *first_request(const QByteArray &request) const {
        for (const RecordedRequest &recorded : fx.server.requests())
            if (recorded.method + ' ' + recorded.path() == request)
                return &recorded;
        return nullptr;
    }

    VillageState &village() { return fx.village(); }
};

QList<double> differences(const QList<double> &times) {
    QList<double> gaps;
    for (qsizetype i = 1; i < times.size(); ++i)
        gaps << times[i] - times[i - 1];
    return gaps;
}

} // namespace

class TestMainOnlineRefresh : public QObject {
    Q_OBJECT

  private slots:
    // ---- the timed loops ----

    void the_first_requests_go_at_5_30_and_60_seconds_data() {
        QTest::addColumn<bool>("test_speed");
        QTest::newRow("real speed") << false;
        QTest::newRow("test speed") << true;
    }
    void the_first_requests_go_at_5_30_and_60_seconds() {
        QFETCH(bool, test_speed);
        OnlineScreen s;
        Json village = server_village();
        village["test_settings"] = {{"speed_10x", test_speed}};
        QVERIFY(s.cache_village(village));
        s.open();
        QVERIFY(s.world_refreshed());
        QCOMPARE(s.fx.gm->is_test_speed_enabled(), test_speed);

        s.run(60.0);
        QCOMPARE(s.times(LIVE), (QList<double>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}));
        QCOMPARE(s.times(VILLAGE), (QList<double>{30, 60}));
        QCOMPARE(s.times(UPLOAD), QList<double>{60});
        // The upload carries the state's snapshot; off the map page the world
        // is not asked again.
        QVERIFY(s.first_request(UPLOAD)->body.contains("\"resources\""));
        QCOMPARE(s.times(WORLD_VILLAGES), QList<double>{0});
    }

    void a_pending_request_holds_its_loop_still_data() {
        QTest::addColumn<bool>("focus_regained");
        QTest::addColumn<double>("next_at");
        // Released at 20 s: either due at once, or a full period after.
        QTest::newRow("counter still") << false << 25.0;
        QTest::newRow("focus regained meanwhile") << true << 20.5;
    }
    void a_pending_request_holds_its_loop_still() {
        QFETCH(bool, focus_regained);
        QFETCH(double, next_at);
        OnlineScreen s;
        QVERIFY(s.cache_village());
        Main &main = s.open();
        QVERIFY(s.world_refreshed());
        s.hold(LIVE);
        s.run(12.0);
        QCOMPARE(s.times(LIVE), QList<double>{5});
        QVERIFY(main.refresh.online_live_refresh_in_progress);
        QCOMPARE(main.refresh.online_live_refresh_elapsed, 0.0);
        if (focus_regained)
            main._notification(Qt::ApplicationActive);
        s.run(8.0);
        QCOMPARE(s.times(LIVE), QList<double>{5});

        s.release(LIVE);
        QVERIFY(!main.refresh.online_live_refresh_in_progress);
        s.run(5.0);
        QCOMPARE(s.times(LIVE), (QList<double>{5, next_at}));
    }

    void failed_live_refreshes_are_silent_and_keep_their_period() {
        OnlineScreen s;
        QVERIFY(s.cache_village());
        Main &main = s.open();
        QVERIFY(s.world_refreshed());
        s.answer(LIVE, ScriptedResponse::json(500, R"({"detail": "down"})"));
        const QString name = s.village().name;
        s.run(30.0);
        QCOMPARE(s.times(LIVE), (QList<double>{5, 10, 15, 20, 25, 30}));
        QVERIFY(!main.resource_details_popup);
        QCOMPARE(s.village().name, name);
        QVERIFY(!main.refresh.online_live_refresh_in_progress);
    }

    void the_upload_waits_for_a_server_village() {
        OnlineScreen s;
        s.answer(VILLAGE, ScriptedResponse::json(503, "{}"));
        Main &main = s.open();
        // The fetches fail: the state is still the fresh local game.
        s.run(130.0);
        QCOMPARE(s.times(VILLAGE), (QList<double>{30, 60, 90, 120}));
        QCOMPARE(s.times(UPLOAD), QList<double>{});
        QCOMPARE(main.refresh.online_save_elapsed, 0.0);
        QVERIFY(!main._online_state_upload_allowed());

        // An empty answer is no village either.
        s.answer(VILLAGE, ScriptedResponse::json(200, "{}"));
        s.run(20.0);
        QVERIFY(!main._online_state_upload_allowed());

        s.answer(VILLAGE, ScriptedResponse::json(200, body_of(server_village())));
        s.run(90.0);
        QCOMPARE(s.village().name, QStringLiteral("دژ سرور"));
        QVERIFY(main._online_state_upload_allowed());
        // The village came at 180 s; the upload follows a full period later.
        QCOMPARE(s.times(UPLOAD), QList<double>{240});
    }

    void jobs_ending_on_the_server_make_the_live_refresh_due_data() {
        QTest::addColumn<QString>("job");
        QTest::newRow("research") << QStringLiteral("research");
        QTest::newRow("extra research slot") << QStringLiteral("extra research");
        QTest::newRow("training") << QStringLiteral("training");
    }
    void jobs_ending_on_the_server_make_the_live_refresh_due() {
        QFETCH(QString, job);
        OnlineScreen s;
        QVERIFY(s.cache_village());
        s.open();
        QVERIFY(s.world_refreshed());
        const qint64 now = s.fx.gm->game_now_msec();
        ResearchQueueEntry research;
        research.research_id = QStringLiteral("P3");
        research.start_time = now;
        research.end_time = now + 2000;
        if (job == u"research") {
            s.village().research_queue = research;
        } else if (job == u"extra research") {
            s.village().research_queues = ResearchSlotMap{{QStringLiteral("secondary"), research}};
        } else {
            s.village().training_queues[QStringLiteral("barracks")] = training(now, 2000);
        }
        // Its end passes at 2 s; the next frame asks for the live data.
        s.run(2.5);
        QCOMPARE(s.times(LIVE), QList<double>{2.5});
    }

    // A server a moment behind still shows the job as running (or does not
    // answer): one early live refresh for the job, then the next ones wait
    // 1, 2, 4, 8 s after the last answer, while the 5 s loop goes on.
    void a_job_that_stays_ended_asks_ever_later_data() {
        QTest::addColumn<QString>("job");
        QTest::newRow("research the server still shows") << QStringLiteral("research");
        QTest::newRow("extra research slot") << QStringLiteral("extra research");
        QTest::newRow("trained unit, the server down") << QStringLiteral("training");
    }
    void a_job_that_stays_ended_asks_ever_later() {
        QFETCH(QString, job);
        OnlineScreen s;
        QVERIFY(s.cache_village());
        Main &main = s.open();
        QVERIFY(s.world_refreshed());
        // The village refresh would bring the server's queues: kept away.
        main.refresh.online_village_refresh_elapsed = -1000.0;
        const Json ended = {{"research_id", "P3"}, {"duration", 60}, {"end_time", SERVER_NOW_MS - 1000}};
        const auto start_job = [&](qint64 end) {
            ResearchQueueEntry research;
            research.research_id = QStringLiteral("P3");
            research.start_time = end - 60'000;
            research.end_time = end;
            if (job == u"research")
                s.village().research_queue = research;
            else if (job == u"extra research")
                s.village().research_queues = ResearchSlotMap{{QStringLiteral("secondary"), research}};
            else
                s.village().training_queues[QStringLiteral("barracks")] = training(end - 2000, 2000);
        };
        if (job == u"research")
            s.answer(LIVE, ScriptedResponse::json(200, body_of({{"queues", {{"research_queue", ended}}}})));
        else if (job == u"extra research")
            s.answer(LIVE, ScriptedResponse::json(
                               200, body_of({{"queues", {{"research_queues", {{"secondary", ended}}}}}})));
        else
            s.answer(LIVE, ScriptedResponse::json(503, "{}"));
        start_job(s.fx.gm->game_now_msec() + 2000);

        // It ends at 2 s. Early at 2.5, 3.5, 5.5, 9.5 and 17.5 s (the next
        // would be at 33.5); the loop's own at 14.5, 22.5 and 27.5 s.
        s.run(32.0);
        QCOMPARE(s.times(LIVE), (QList<double>{2.5, 3.5, 5.5, 9.5, 14.5, 17.5, 22.5, 27.5}));

        // Once the job is gone, the next one to end is asked for at once.
        s.village().research_queue.reset();
        s.village().research_queues.reset();
        s.village().training_queues.clear();
        s.frame(0.5);
        const qsizetype asked = s.times(LIVE).size();
        start_job(s.fx.gm->game_now_msec());
        s.frame(0.5);
        s.frame(0.5);
        QCOMPARE(s.times(LIVE).size(), asked + 1);
        QCOMPARE(s.times(LIVE).back(), s.now);
    }

    void a_unit_trained_during_a_live_refresh_waits_for_its_answer_data() {
        QTest::addColumn<QString>("job");
        QTest::newRow("training") << QStringLiteral("training");
        QTest::newRow("research") << QStringLiteral("research");
    }
    void a_unit_trained_during_a_live_refresh_waits_for_its_answer() {
        QFETCH(QString, job);
        OnlineScreen s;
        QVERIFY(s.cache_village());
        Main &main = s.open();
        QVERIFY(s.world_refreshed());
        // A failed answer, so the job is still there afterwards.
        s.hold(LIVE, 500);
        s.run(5.0);
        const qint64 now = s.fx.gm->game_now_msec();
        if (job == u"training") {
            s.village().training_queues[QStringLiteral("barracks")] = training(now, 1000);
        } else {
            ResearchQueueEntry research;
            research.research_id = QStringLiteral("P3");
            research.start_time = now - 60'000;
            research.end_time = now + 1000;
            s.village().research_queue = research;
        }
        s.run(3.0);
        QCOMPARE(main.refresh.online_live_refresh_elapsed, 0.0);
        s.release(LIVE);
        s.run(1.0);
        QCOMPARE(s.times(LIVE), (QList<double>{5, 9}));
    }

    // ---- focus and the map page ----

    void regained_focus_asks_at_once_for_what_the_page_shows_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("map page") << int(Main::WORLD_MAP_TAB);
        QTest::newRow("village page") << int(Main::VILLAGE_TAB);
    }
    void regained_focus_asks_at_once_for_what_the_page_shows() {
        QFETCH(int, page);
        OnlineScreen s;
        QVERIFY(s.cache_village());
        Main &main = s.open();
        QVERIFY(s.world_refreshed());
        main.main_tabs->set_current_tab(page);
        // Coming to the map page refreshes the world at once.
        const int refreshed = page == Main::WORLD_MAP_TAB ? 2 : 1;
        QVERIFY(s.world_refreshed(refreshed));
        s.run(2.0);
        s.seen.clear();

        main._notification(Qt::ApplicationActive);
        s.frame(0.016);
        QCOMPARE(s.times(LIVE).size(), 1);
        QCOMPARE(s.times(VILLAGE).size(), 1);
        if (page == Main::WORLD_MAP_TAB) {
            QVERIFY(s.world_refreshed(refreshed + 1));
            QCOMPARE(s.times(WORLD_VILLAGES).size(), 1);
            return;
        }
        QVERIFY(!s.world_refreshed(2));
        QCOMPARE(s.times(WORLD_VILLAGES).size(), 0);
        // Off the map page the world's counter keeps its value: the world
        // follows on the first frame of the map page.
        main.main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
        s.frame(0.016);
        QVERIFY(s.world_refreshed(2));
    }

    void the_world_refreshes_every_30_seconds_on_the_map_page_only() {
        OnlineScreen s;
        QVERIFY(s.cache_village());
        Main &main = s.open();
        QVERIFY(s.world_refreshed());
        s.run(20.0); // village page: the counter stands still
        // The map page refreshes as it comes into view and counts afresh.
        main.main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
        s.run(30.0);
        QVERIFY(s.world_refreshed(3));
        // The one on coming to the page is asked for as the frames go on.
        const QList<double> asked = s.times(WORLD_VILLAGES);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0], 0.0);
        QVERIFY2(asked[1] >= 20.0 && asked[1] < 30.0, qPrintable(QString::number(asked[1])));
        QCOMPARE(asked[2], 50.0);
    }

    void without_a_village_the_world_waits_for_the_first_one() {
        OnlineScreen s;
        s.answer(VILLAGE, ScriptedResponse::json(500, "{}"));
        Main &main = s.open();
        main.main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
        main._refresh_online_world();
        s.run(30.0); // the village fetch at 30 s fails
        s.answer(VILLAGE, ScriptedResponse::json(200, body_of(server_village())));
        s.run(30.0); // the one at 60 s brings it, after that frame's world turn
        QCOMPARE(s.times(WORLD_VILLAGES), QList<double>{});
        QVERIFY(s.fx.client->village().contains("position"));

        s.run(30.0);
        QVERIFY(s.world_refreshed());
        QCOMPARE(s.times(WORLD_VILLAGES), QList<double>{90});
        QCOMPARE(s.first_request(WORLD_VILLAGES)->query(), QByteArray("center_x=12&center_y=-7&radius=100"));
    }

    // ---- what the world refresh brings ----

    void the_world_comes_in_order_and_camps_become_points() {
        OnlineScreen s;
        s.answer(WORLD_VILLAGES,
                 ScriptedResponse::json(200, R"([{"id": 42, "name": "دژ سرور", "x": 12, "y": -7},
                     {"id": "v7", "name": "همسایه", "x": 20, "y": -3, "power": 900}])"));
        s.answer(WORLD_CAMPS, ScriptedResponse::json(200, R"([
                     {"id": "c1", "pos": {"x": 3, "y": -7}, "player_name": "آرش", "troops": {"takabara": 5}},
                     {"id": "c2", "founder_name": "بی‌جا"}, {"id": "c3", "pos": {"x": 2.5}}, "not a camp"])"));
        QVERIFY(s.cache_village());
        Main &main = s.open();
        const auto rebel_count = [&] {
            return std::count_if(main.local_world()->villages.begin(), main.local_world()->villages.end(),
                                 [](const auto &site) { return site->rebel(); });
        };
        const auto rebels_before = rebel_count();
        QVERIFY(s.world_refreshed());

        const QList<RecordedRequest> &requests = s.fx.server.requests();
        QCOMPARE(requests.size(), 4); // the cached village, then the world
        QCOMPARE(requests[1].target, QByteArray("/api/v1/world/villages?center_x=12&center_y=-7&radius=100"));
        QCOMPARE(requests[2].target, QByteArray("/api/v1/world/camps?center_x=0&center_y=0&radius=100"));
        QCOMPARE(requests[3].target, QByteArray("/api/v1/world/rebels?center_x=12&center_y=-7&radius=100"));
        QCOMPARE(s.map3d.calls, (QStringList{"camps", "villages", "rebels"}));

        const WorldCampList &camps = s.fx.gm->state->world_camps;
        QCOMPARE(camps.size(), std::size_t(3));
        QCOMPARE(camps[0]->pos, std::optional<QPointF>(QPointF(3.0, -7.0)));
        QCOMPARE(camps[0]->player_name, std::optional<QString>(QStringLiteral("آرش")));
        QCOMPARE(camps[0]->troops.at(QStringLiteral("takabara")), qint64(5));
        QCOMPARE(camps[1]->pos, std::optional<QPointF>(QPointF(0.0, 0.0)));
        QCOMPARE(camps[1]->founder_name, std::optional<QString>(QStringLiteral("بی‌جا")));
        QCOMPARE(camps[2]->pos, std::optional<QPointF>(QPointF(2.5, 0.0)));
        // The 3D map holds the very entries the state does.
        QCOMPARE(s.map3d.camps.size(), camps.size());
        QCOMPARE(s.map3d.camps[0].get(), camps[0].get());

        QCOMPARE(s.map3d.own_village_id, QStringLiteral("42"));
        const WorldVillageList &sites = main.local_world()->villages;
        QVERIFY(std::any_of(sites.begin(), sites.end(), [](const auto &site) { return site->id == u"v7"; }));
        // The empty rebel list is handed on as it is, and both maps take it:
        // the 2D map's generated rebels, with their local ids, are gone.
        QCOMPARE(s.map3d.rebels, Json::array());
        QVERIFY(rebels_before > 0);
        QCOMPARE(int(rebel_count()), 0);
    }

    void each_part_of_the_world_is_applied_on_its_own_data() {
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<QStringList>("applied");
        QTest::newRow("villages fail") << WORLD_VILLAGES << QStringList{"camps", "rebels"};
        QTest::newRow("camps fail") << WORLD_CAMPS << QStringList{"villages", "rebels"};
        QTest::newRow("rebels fail") << WORLD_REBELS << QStringList{"camps", "villages"};
    }
    void each_part_of_the_world_is_applied_on_its_own() {
        QFETCH(QByteArray, failing);
        QFETCH(QStringList, applied);
        OnlineScreen s;
        Json village = server_village();
        village["world_camps"] = Json::array({{{"id", "known"}, {"pos", {{"x", 1}, {"y", 1}}}}});
        QVERIFY(s.cache_village(village));
        s.answer(WORLD_CAMPS, ScriptedResponse::json(200, R"([{"id": "fresh"}])"));
        s.answer(failing, ScriptedResponse::json(502, R"({"detail": "busy"})"));
        s.open();
        QVERIFY(s.fx.server.wait_for_requests(4));
        QVERIFY(QTest::qWaitFor([&] { return s.map3d.calls.size() >= applied.size(); }, 5000));
        QTest::qWait(50);
        QCOMPARE(s.map3d.calls, applied);
        QCOMPARE(s.fx.gm->state->world_camps.front()->id,
                 failing == WORLD_CAMPS ? QStringLiteral("known") : QStringLiteral("fresh"));
    }

    // ---- a build that ends on the server ----

    void a_finished_build_fetches_the_village_once() {
        OnlineScreen s;
        QVERIFY(s.cache_village(with_build(server_village(1), "farm", 10)));
        PlotsDouble &main = s.open<PlotsDouble>();
        QVERIFY(s.world_refreshed());
        QVERIFY(s.village().build_queue);
        // The live data would carry the build too; here it stays away.
        s.answer(LIVE, ScriptedResponse::json(503, "{}"));
        Site farm(main.resource_background);
        main.active_node = farm.button;
        main.current_upgrade_building_id = QStringLiteral("farm");

        s.hold(VILLAGE, 200, body_of(server_village(2)));
        s.run(9.5);
        QCOMPARE(s.times(VILLAGE), QList<double>{});
        s.run(5.0);
        QCOMPARE(s.times(VILLAGE), QList<double>{10});
        QVERIFY(main.refresh.online_build_sync_in_progress);

        // Meanwhile the player starts a build on another node.
        Site wall(main.city_view);
        main.active_node = wall.button;
        s.release(VILLAGE);
        QVERIFY(!main.refresh.online_build_sync_in_progress);
        QCOMPARE(s.fx.gm->building_level(QStringLiteral("farm")), 2);
        QVERIFY(!s.village().build_queue);
        // The server's level on the node that showed the build.
        QCOMPARE(farm.level_label->text(), QStringLiteral("2"));
        QVERIFY(!farm.button->findChild<QProgressBar *>(QStringLiteral("BuildProgress")));
        QVERIFY(!farm.button->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel")));
        QCOMPARE(farm.time_label->text(), s.fx.data.find_building(QStringLiteral("farm"))->name);
        // Both labels took new texts, so both are fitted to them again.
        QCOMPARE(main.resized_labels, (QList<QLabel *>{farm.time_label, farm.level_label}));
        QVERIFY(!farm.button->property("building_id").isValid());
        QCOMPARE(main.active_node.data(), static_cast<QWidget *>(wall.button));
        QCOMPARE(main.upgrade_ui_refills, 1);
        QVERIFY(wall.button->findChild<QProgressBar *>(QStringLiteral("BuildProgress")));
    }

    void the_finished_build_finds_its_node_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<QString>("plot_name");
        QTest::addColumn<int>("server_level"); // 0: not in the server's village
        QTest::addColumn<QString>("level_shown");
        QTest::newRow("new building on its plot") << "Warehouse"
                                                  << "EmptyPlot3" << 1 << "1";
        QTest::newRow("town hall upgrade") << "town_hall"
                                           << "" << 6 << "6";
        // Neither this game nor the server's village has it: no name, no level.
        QTest::newRow("building nobody lists") << "Lighthouse"
                                               << "" << 0 << "?";
    }
    void the_finished_build_finds_its_node() {
        QFETCH(QString, building_id);
        QFETCH(QString, plot_name);
        QFETCH(int, server_level);
        QFETCH(QString, level_shown);
        OnlineScreen s;
        Json village = server_village();
        if (server_level > 0)
            village["buildings"][building_id.toStdString()] = {{"level", server_level}};
        QVERIFY(s.cache_village());
        PlotsDouble &main = s.open<PlotsDouble>();
        QVERIFY(s.world_refreshed());
        Site site(main.city_view);
        site.level_label->setText(QStringLiteral("?"));
        site.time_label->setText(QStringLiteral("?"));
        Site decoy(main.city_view);
        main.plots_by_name.insert(plot_name, plot_name.isEmpty() ? decoy.button : site.button);
        main.plots_by_building.insert(building_id, plot_name.isEmpty() ? site.button : decoy.button);
        main.current_upgrade_building_id = QStringLiteral("farm"); // another building: no refill
        s.answer(VILLAGE, ScriptedResponse::json(200, body_of(village)));

        BuildQueueEntry q;
        q.building_id = building_id;
        q.plot_name = plot_name;
        main._finish_online_build(q);
        QVERIFY(main.refresh.online_build_sync_in_progress);
        QVERIFY(QTest::qWaitFor([&] { return !main.refresh.online_build_sync_in_progress; }, 5000));

        QCOMPARE(s.times(VILLAGE).size(), 1);
        QCOMPARE(site.level_label->text(), level_shown);
        const BuildingDefinition *building = s.fx.data.find_building(building_id);
        QCOMPARE(site.time_label->text(), building ? building->name : QStringLiteral("?"));
        QVERIFY(!site.button->findChild<QProgressBar *>(QStringLiteral("BuildProgress")));
        QVERIFY(decoy.button->findChild<QProgressBar *>(QStringLiteral("BuildProgress")));
        QCOMPARE(site.button->property("building_id").toString(),
                 plot_name.isEmpty() ? QString() : building_id);
        using Stage = QPair<QWidget *, int>;
        const QList<Stage> stages =
            building_id == u"town_hall" ? QList<Stage>{{site.button, 6}} : QList<Stage>{};
        QCOMPARE(main.town_hall_levels, stages);
        QCOMPARE(main.upgrade_ui_refills, 0);
    }

    // Each try waits longer after the last one ended: 1 s, then 2, 4, 8 and
    // 16 s at most, whether the fetch failed or the server still builds.
    void a_build_completion_is_retried_ever_later_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("failed fetch") << 500 << QByteArray(R"({"detail": "down"})");
        QTest::newRow("the server still builds") << 200 << body_of(with_build(server_village(), "farm", 0));
    }
    void a_build_completion_is_retried_ever_later() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        OnlineScreen s;
        QVERIFY(s.cache_village(with_build(server_village(), "farm", 1)));
        Main &main = s.open();
        QVERIFY(s.world_refreshed());
        s.answer(VILLAGE, ScriptedResponse::json(status, answer));
        // Only the build's fetches count: the timed village refresh stays
        // away, and the live data (which would carry the build too) fails.
        main.refresh.online_village_refresh_elapsed = -1000.0;
        s.answer(LIVE, ScriptedResponse::json(503, "{}"));
        s.run(64.0, 0.125);

        const QList<double> tries = s.times(VILLAGE);
        QCOMPARE(tries.size(), 7);
        QCOMPARE(tries.front(), 1.0); // the first at once
        const QList<double> waits{1, 2, 4, 8, 16, 16};
        const QList<double> gaps = differences(tries);
        for (qsizetype i = 0; i < waits.size(); ++i)
            QVERIFY2(gaps[i] >= waits[i] && gaps[i] <= waits[i] + 0.25, qPrintable(QString::number(gaps[i])));

        // A frame without an overdue build clears the wait: the next end is
        // fetched at once.
        s.village().build_queue->end_time = s.fx.gm->game_now_msec() + 60'000;
        s.frame(0.125);
        s.village().build_queue->end_time = s.fx.gm->game_now_msec();
        s.frame(0.125);
        QCOMPARE(s.times(VILLAGE).size(), 8);
        QCOMPARE(s.times(VILLAGE).back(), s.now);
    }

    void the_screen_may_go_while_a_request_waits() {
        OnlineScreen s;
        QVERIFY(s.cache_village());
        s.open();
        QVERIFY(s.world_refreshed());
        s.hold(LIVE);
        s.run(5.0);
        QCOMPARE(s.times(LIVE).size(), 1);
        s.fx.main.reset();
        s.fx.server.release_held();
        QTest::qWait(50);
    }
};

QTEST_MAIN(TestMainOnlineRefresh)
#include "test_main_online_refresh.moc"
