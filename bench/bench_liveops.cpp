#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "commerce/LiveOpsService.h"
#include "commerce/LiveOpsUI.h"

#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// A live-events service on the real clock, with a cache folder of its own.
struct BenchService {
    QTemporaryDir dir;
    std::unique_ptr<LiveOpsService> service;
    BenchService() {
        GameEnvironment env = GameEnvironment::platform();
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        service = std::make_unique<LiveOpsService>(env, QRandomGenerator(1));
    }
};

// One countdown tick over 60 tracked labels, half of them on screen in
// their pills and half freed since the last tick, as after a rebuild of the
// hub: the live half is updated, the dead half dropped.
void BM_CountdownTickSixtyLabelsHalfDead(benchmark::State &state) {
    BenchScreen screen(QSize(1280, 720), true);
    BenchService service;
    LiveOpsUI ui(*screen.main, LiveOpsServices{service.service.get(), nullptr});
    const LiveOpsEventList &events = LiveOpsService::DEFAULT_EVENTS;
    auto *panel = new QFrame;
    auto *column = new QVBoxLayout(panel);
    for (int i = 0; i < 30; ++i) {
        QFrame *pill =
            ui.create_tag_pill(QStringLiteral("در جریان"), LiveOpsUI::COLOR_SUCCESS, QStringLiteral("⏳"));
        column->addWidget(pill);
        ui._register_time_label(pill->findChild<QLabel *>(QStringLiteral("PillText")), events[i % 2], pill);
    }
    screen.main->add_overlay(panel, 1100);
    screen.end_frame();
    ui._on_time_tick();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QLabel *> rebuilt;
        for (int i = 0; i < 30; ++i) {
            rebuilt.push_back(new QLabel(panel));
            ui._register_time_label(rebuilt.back(), events[i % 2]);
        }
        for (QLabel *label : rebuilt)
            delete label;
        state.ResumeTiming();
        ui._on_time_tick();
        benchmark::DoNotOptimize(ui._tracked_time_nodes().size());
    }
    state.counters["kept"] = static_cast<double>(ui._tracked_time_nodes().size());
    delete panel;
}
BENCHMARK(BM_CountdownTickSixtyLabelsHalfDead)->Unit(benchmark::kMicrosecond);

// A manifest of 50 events, as the server sends them (a tenth of them of a
// newer schema, two replacing the built-in events), applied to the list.
void BM_ApplyManifestFiftyEvents(benchmark::State &state) {
    BenchService service;
    const char *templates[] = {"TASK_LIST", "MILESTONE", "LEADERBOARD", "COMMUNITY", "MISSION_CHAIN"};
    Json events = Json::array();
    for (int i = 0; i < 50; ++i) {
        const std::string id = i == 10   ? "rebel_hunt_01"
                               : i == 20 ? "great_battle_bloodshed_01"
                                         : "event_" + std::to_string(i);
        events.push_back(Json{
            {"schema_version", i % 10 == 9 ? 2 : 1},
            {"event_id", id},
            {"template", templates[i % 5]},
            {"title_key", "رویداد " + std::to_string(i)},
            {"start_at", "2026-09-07T20:30:00Z"},
            {"end_at", "2026-09-10T20:30:00+03:30"},
            {"objective", {{"action", "KILL_TROOPS"}, {"target", 100}}},
            {"rewards",
             Json::array({{{"reward_id", "r1"}, {"progress", 10}, {"type", "wood"}, {"amount", 10000}}})},
            {"progress", {{"progress", i}, {"progress_version", 3}}}});
    }
    const LiveOpsManifest manifest(
        Json{{"server_time_utc", "2026-09-08T12:00:00Z"}, {"events", std::move(events)}});
    for (auto _ : state) {
        service.service->_apply_manifest(manifest);
        benchmark::DoNotOptimize(service.service->active_events()->size());
    }
}
BENCHMARK(BM_ApplyManifestFiftyEvents)->Unit(benchmark::kMicrosecond);

// The events hub's body for 30 events of every template, laid out in a
// panel of the hub's width: the order, the banner and 30 cards.
void BM_EventHubViewThirtyEvents(benchmark::State &state) {
    BenchScreen screen(QSize(1280, 720), true);
    BenchService service;
    LiveOpsUI ui(*screen.main, LiveOpsServices{service.service.get(), nullptr});
    const char *templates[] = {"TASK_LIST", "MILESTONE", "LEADERBOARD", "COMMUNITY", "MISSION_CHAIN"};
    std::vector<LiveOpsEvent> events;
    for (int i = 0; i < 30; ++i)
        events.emplace_back(Json{{"event_id", "event_" + std::to_string(i)},
                                 {"template", templates[i % 5]},
                                 {"title_key", "رویداد " + std::to_string(i)},
                                 {"description_key", "با دشمنان بجنگید و جایزه بگیرید."},
                                 {"start_at", i % 7 == 0 ? "2099-01-01T00:00:00Z" : "2026-01-01T00:00:00Z"},
                                 {"end_at", "2099-06-0" + std::to_string(1 + i % 9) + "T00:00:00Z"},
                                 {"objective", {{"target", 100}}},
                                 {"rank", i * 10},
                                 {"rewards", Json::array({{{"type", "wood"}, {"amount", 1000}},
                                                          {{"type", "gold"}, {"amount", 5}}})},
                                 {"progress", {{"progress", i}}}});
    for (auto _ : state) {
        auto *panel = new QFrame(screen.main.get());
        panel->resize(1150, 640);
        auto *column = new QVBoxLayout(panel);
        ui.build_event_hub_view(column, events, {}, {});
        panel->show();
        column->activate();
        benchmark::DoNotOptimize(panel->sizeHint());
        delete panel;
    }
}
BENCHMARK(BM_EventHubViewThirtyEvents)->Unit(benchmark::kMillisecond);

// The daily missions view of 10 missions and 3 chests, laid out likewise.
void BM_DailyMissionsViewTenMissionsThreeChests(benchmark::State &state) {
    BenchScreen screen(QSize(1280, 720), true);
    LiveOpsUI ui(*screen.main, LiveOpsServices{});
    Json missions = Json::array();
    for (int i = 0; i < 10; ++i) {
        // Appended, not joined with +: GCC 12 warns falsely on a literal
        // joined to a temporary string at -O3.
        std::string id(i % 3 == 0 ? "R" : "D");
        id.append(std::to_string(1 + i % 4));
        std::string label("ماموریت شماره ");
        label.append(std::to_string(i));
        missions.push_back({{"id", id},
                            {"label", label},
                            {"progress", i},
                            {"target", 10},
                            {"points", 10},
                            {"done", i % 4 == 0}});
    }
    const DailyMissionsState missions_state(Json{
        {"score", 45},
        {"missions", std::move(missions)},
        {"claimed_chests", Json::array({"chest1"})},
        {"chests", Json::array({{{"score", 20}}, {{"score", 50}, {"claimable", true}}, {{"score", 90}}})},
        {"chest3_options", Json::array({{{"family", "shield"}}, {{"family", "wood_chest"}}})}});
    for (auto _ : state) {
        auto *panel = new QFrame(screen.main.get());
        panel->resize(1150, 640);
        auto *column = new QVBoxLayout(panel);
        ui.build_daily_missions_view(column, missions_state, {}, {});
        panel->show();
        column->activate();
        benchmark::DoNotOptimize(panel->sizeHint());
        delete panel;
    }
}
BENCHMARK(BM_DailyMissionsViewTenMissionsThreeChests)->Unit(benchmark::kMillisecond);

// The leaderboard modal of a listed event opened over the screen with 100
// entries, to its first layout: the podium, 97 rows and the time pill.
void BM_EventLeaderboardHundredEntries(benchmark::State &state) {
    BenchScreen screen(QSize(1280, 720), true);
    BenchService service;
    LiveOpsUI ui(*screen.main, LiveOpsServices{service.service.get(), nullptr});
    std::vector<LeaderboardEntry> entries;
    for (int i = 0; i < 100; ++i) {
        std::string name("دژ شماره ");
        name.append(std::to_string(i + 1));
        entries.emplace_back(
            Json{{"rank", i + 1}, {"village_name", name}, {"score", 250000 - i * 1234}, {"is_you", i == 41}});
    }
    for (auto _ : state) {
        ui.open_event_leaderboard_modal(QStringLiteral("great_battle_bloodshed_01"),
                                        QStringLiteral("کشتار بزرگ"), entries);
        screen.end_frame();
        benchmark::DoNotOptimize(ui.leaderboard_modal->sizeHint());
        delete ui.leaderboard_modal.data();
    }
}
BENCHMARK(BM_EventLeaderboardHundredEntries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
