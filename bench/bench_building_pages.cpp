#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/ArmoryPage.h"
#include "village/HospitalPage.h"
#include "village/TemplePage.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A signed-out main screen whose village has every unit kind trained,
// wounded and captive, and its Armory, Hospital and Temple built.
struct Screen : BenchScreen {
    explicit Screen(std::optional<QSize> size = QSize(1280, 720), bool shown = false)
        : BenchScreen(size, shown) {
        VillageState &village = gm->state->village;
        for (const char *building : {"Armory", "Hospital", "Temple"})
            village.buildings[QLatin1StringView(building)].level = 10;
        village.trained_unit_types.clear();
        for (const auto &[unit_id, unit] : data.UNITS()) {
            village.trained_unit_types.append(unit_id);
            village.wounded_units[unit_id] = 40;
            village.captive_units[unit_id] = 40;
        }
        village.resources = {1'000'000, 1'000'000, 1'000'000, 1'000'000};
    }
};

} // namespace

// Opening a page and ending its frame (the new controls' typography and
// the touch set-up included): 19 armory cards, 22 hospital or temple rows.
static void BM_OpenArmoryPage(benchmark::State &state) {
    Screen screen;
    for (auto _ : state) {
        screen.main->armory_page()._open_weapon_upgrade_page();
        screen.end_frame();
    }
    state.counters["cards"] = double(screen.main->armory_page().listed_unit_ids().size());
}
BENCHMARK(BM_OpenArmoryPage)->Unit(benchmark::kMillisecond);

static void BM_OpenHospitalPage(benchmark::State &state) {
    Screen screen;
    for (auto _ : state) {
        screen.main->hospital_page()._open_treatment_page();
        screen.end_frame();
    }
    state.counters["rows"] = double(screen.main->hospital_page().rows().size());
}
BENCHMARK(BM_OpenHospitalPage)->Unit(benchmark::kMillisecond);

static void BM_OpenTemplePage(benchmark::State &state) {
    Screen screen;
    for (auto _ : state) {
        screen.main->temple_page()._open_conversion_page();
        screen.end_frame();
    }
    state.counters["rows"] = double(screen.main->temple_page().rows().size());
}
BENCHMARK(BM_OpenTemplePage)->Unit(benchmark::kMillisecond);

// The same openings on a shown full-HD screen, each with its first paint:
// the layouts run and every card is drawn.
static void BM_OpenArmoryPagePainted(benchmark::State &state) {
    Screen screen(BenchScreen::FULL_HD, true);
    screen.run_painted(state, [&] { screen.main->armory_page()._open_weapon_upgrade_page(); });
    state.counters["cards"] = double(screen.main->armory_page().listed_unit_ids().size());
}
BENCHMARK(BM_OpenArmoryPagePainted)->Unit(benchmark::kMillisecond);

static void BM_OpenHospitalPagePainted(benchmark::State &state) {
    Screen screen(BenchScreen::FULL_HD, true);
    screen.run_painted(state, [&] { screen.main->hospital_page()._open_treatment_page(); });
}
BENCHMARK(BM_OpenHospitalPagePainted)->Unit(benchmark::kMillisecond);

static void BM_OpenTemplePagePainted(benchmark::State &state) {
    Screen screen(BenchScreen::FULL_HD, true);
    screen.run_painted(state, [&] { screen.main->temple_page()._open_conversion_page(); });
}
BENCHMARK(BM_OpenTemplePagePainted)->Unit(benchmark::kMillisecond);

// The open armory rebuilt at the end of a frame, as a started upgrade or a
// changed level asks for, with its paint.
static void BM_ArmoryRefreshPainted(benchmark::State &state) {
    Screen screen(BenchScreen::FULL_HD, true);
    screen.main->armory_page()._open_weapon_upgrade_page();
    screen.end_frame_and_paint();
    screen.run_painted(state, [&] { screen.main->armory_page()._rebuild_weapon_upgrade_list(); });
}
BENCHMARK(BM_ArmoryRefreshPainted)->Unit(benchmark::kMillisecond);

// The three pages' per-frame steps while all three are open and idle: the
// signatures are built every frame.
static void BM_OpenPagesFrameSteps(benchmark::State &state) {
    Screen screen;
    screen.main->armory_page()._open_weapon_upgrade_page();
    screen.main->hospital_page()._open_treatment_page();
    screen.main->temple_page()._open_conversion_page();
    screen.end_frame();
    for (auto _ : state) {
        screen.main->armory_page()._update_weapon_upgrade_ui();
        screen.main->hospital_page()._update_treatment_ui();
        screen.main->temple_page()._update_conversion_ui();
    }
}
BENCHMARK(BM_OpenPagesFrameSteps)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
