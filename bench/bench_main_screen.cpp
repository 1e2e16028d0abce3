#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "kit/TabContainer.h"
#include "main/Main.h"
#include "map/LocalWorld.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "online/SessionFile.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/armies/ArmyTarget.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Singletons of a signed-out run, with a private data folder and no server.
struct Singletons {
    QTemporaryDir dir;
    GameData data;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<OnlineClient> client;

    // Signed in means a stored access token; no server is ever asked.
    explicit Singletons(bool signed_in = false) {
        GameEnvironment env = GameEnvironment::platform();
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 11;
        gm = std::make_unique<GameManager>(data, env);
        OnlineClientOptions options;
        options.session_path = dir.filePath(QStringLiteral("online_session.cfg"));
        if (signed_in)
            SessionFile::write_token(options.session_path, QStringLiteral("bench-token"));
        client = std::make_unique<OnlineClient>(std::make_unique<InMemorySecretStore>(false), options);
        gm->set_online_session(client.get());
    }

    std::unique_ptr<Main> open_main() {
        return std::make_unique<Main>(MainServices{data, *gm, *client}, MainOptions{.frame_timer = false});
    }
};

// Ends the start-up frame: the deferred calls and the new-control hook.
void end_frame(Main &main) {
    QCoreApplication::processEvents();
    main.new_control_hook()->flush();
}

// Every building high, every unit kind in the hundreds, armies on the march
// and a long build, research and training running, so each step of the loop
// has work to look at.
bool fill_village(Singletons &s, const Main &main) {
    VillageState &village = s.gm->state->village;
    for (auto it = village.buildings.begin(); it != village.buildings.end(); ++it)
        it.value().level = 15;
    for (const auto &[unit_id, unit] : s.data.UNITS())
        village.troops[unit_id] = 500;
    village.resources = {1'000'000, 1'000'000, 1'000'000, 1'000'000};
    village.xp_current = 1'000'000;
    s.gm->set_test_ignore_building_prerequisites(true);
    // Ten armies on the road to rebels far out.
    int sent = 0;
    for (auto it = main.local_world()->villages.rbegin();
         it != main.local_world()->villages.rend() && sent < 10; ++it) {
        if ((*it)->rebel() &&
            s.gm->send_army(ArmyTarget::of_site(**it), TroopCounts{{QStringLiteral("takabara"), 10}},
                            QStringLiteral("attack")))
            ++sent;
    }
    return sent == 10 && s.gm->upgrade_existing_building(QStringLiteral("Warehouse")) &&
           s.gm->start_research(QStringLiteral("E1")).ok &&
           s.gm->start_unit_training(QStringLiteral("barracks"), QStringLiteral("takabara"), 1000);
}

} // namespace

// From nothing to the first frame drawn: the singletons, the screen's
// start-up with its new game and generated world, the end of the start-up
// frame and the first frame of the loop.
static void BM_ColdStartToFirstFrame(benchmark::State &state) {
    for (auto _ : state) {
        Singletons singletons;
        std::unique_ptr<Main> main = singletons.open_main();
        main->resize(1280, 720);
        end_frame(*main);
        main->process(0.016);
        benchmark::DoNotOptimize(main->grab());
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of the loop over a full village.
static void BM_FrameWithFullVillage(benchmark::State &state) {
    Singletons singletons;
    std::unique_ptr<Main> main = singletons.open_main();
    end_frame(*main);
    if (!fill_village(singletons, *main)) {
        state.SkipWithError("the full village could not start its jobs");
        return;
    }
    main->process(0.016);
    for (auto _ : state)
        main->process(0.016);
}
BENCHMARK(BM_FrameWithFullVillage)->Unit(benchmark::kMicrosecond);

// The same frame with the village shown again after every tab was opened
// once (argument 1), beside the one where none was (0): the widgets the
// other tabs leave behind must not make a frame dearer.
static void BM_FrameAfterEveryTab(benchmark::State &state) {
    Singletons singletons;
    std::unique_ptr<Main> main = singletons.open_main();
    end_frame(*main);
    if (!fill_village(singletons, *main)) {
        state.SkipWithError("the full village could not start its jobs");
        return;
    }
    // Shown in both, as tabs build what they hold when they first show.
    main->resize(412, 915);
    main->show();
    end_frame(*main);
    if (state.range(0) != 0) {
        for (int tab = 0; tab < main->main_tabs->count(); ++tab) {
            main->main_tabs->set_current_tab(tab);
            main->process(0.016);
            end_frame(*main);
        }
        main->main_tabs->set_current_tab(Main::VILLAGE_TAB);
        end_frame(*main);
    }
    main->process(0.016);
    for (auto _ : state)
        main->process(0.016);
    state.counters["widgets"] = double(main->findChildren<QWidget *>().size());
}
BENCHMARK(BM_FrameAfterEveryTab)->ArgName("tabs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The four timed server refreshes on a signed-in frame where none is due:
// what every frame pays for them. The map page shows, so the world's
// counter moves too; the counters are put back so nothing falls due.
static void BM_OnlineTimersWithNothingDue(benchmark::State &state) {
    Singletons singletons(true);
    std::unique_ptr<Main> main = singletons.open_main();
    end_frame(*main);
    if (!main->is_authenticated()) {
        state.SkipWithError("the stored session was not read");
        return;
    }
    // A server village, so the upload's own counter runs as well.
    singletons.gm->apply_online_village(nlohmann::ordered_json::object(), {{"name", "bench"}});
    main->main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
    for (auto _ : state) {
        main->refresh.online_save_elapsed = 0.0;
        main->refresh.online_live_refresh_elapsed = 0.0;
        main->refresh.online_world_refresh_elapsed = 0.0;
        main->refresh.online_village_refresh_elapsed = 0.0;
        main->_process_online_save(0.016);
        main->_process_online_live_refresh(0.016);
        main->_process_online_world_refresh(0.016);
        main->_process_online_village_refresh(0.016);
        benchmark::DoNotOptimize(main->refresh.online_live_refresh_elapsed);
    }
}
BENCHMARK(BM_OnlineTimersWithNothingDue)->Unit(benchmark::kNanosecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
