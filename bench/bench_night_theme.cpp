#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "kit/style/ThemeRecord.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/ArmoryPage.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A signed-out main screen on singletons of its own, start-up finished.
struct Screen : BenchScreen {
    Screen() : BenchScreen(std::nullopt) {}
};

} // namespace

// The player switches the whole main screen to night and back to day: two
// walks over every control, each recolouring and restoring its sheet.
static void BM_NightAndBackOverTheMainScreen(benchmark::State &state) {
    Screen screen;
    Main &main = *screen.main;
    state.counters["controls"] = static_cast<double>(main.findChildren<QWidget *>().size());
    for (auto _ : state) {
        screen.gm->state->account.theme_mode = QStringLiteral("night");
        main._apply_game_theme();
        screen.gm->state->account.theme_mode = QStringLiteral("day");
        main._apply_game_theme();
    }
}
BENCHMARK(BM_NightAndBackOverTheMainScreen)->Unit(benchmark::kMillisecond);

// The night pass with the armory's nineteen cards open on a shown full-HD
// screen, then the day pass: each iteration is two passes.
static void BM_NightAndBackOverOpenArmory(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    VillageState &village = screen.gm->state->village;
    village.buildings[QStringLiteral("Armory")].level = 10;
    village.trained_unit_types.clear();
    for (const auto &[unit_id, unit] : screen.data.UNITS())
        village.trained_unit_types.append(unit_id);
    Main &main = *screen.main;
    main.armory_page()._open_weapon_upgrade_page();
    screen.end_frame_and_paint();
    for (auto _ : state) {
        screen.gm->state->account.theme_mode = QStringLiteral("night");
        main._apply_game_theme();
        screen.gm->state->account.theme_mode = QStringLiteral("day");
        main._apply_game_theme();
    }
    state.counters["controls"] = static_cast<double>(main.findChildren<QWidget *>().size());
}
BENCHMARK(BM_NightAndBackOverOpenArmory)->Unit(benchmark::kMillisecond);

// The same two passes, each with the paint of the frame it ends.
static void BM_NightAndBackOverOpenArmoryPainted(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    VillageState &village = screen.gm->state->village;
    village.buildings[QStringLiteral("Armory")].level = 10;
    village.trained_unit_types.clear();
    for (const auto &[unit_id, unit] : screen.data.UNITS())
        village.trained_unit_types.append(unit_id);
    Main &main = *screen.main;
    main.armory_page()._open_weapon_upgrade_page();
    screen.end_frame_and_paint();
    for (auto _ : state) {
        screen.gm->state->account.theme_mode = QStringLiteral("night");
        main._apply_game_theme();
        screen.end_frame_and_paint();
        screen.gm->state->account.theme_mode = QStringLiteral("day");
        main._apply_game_theme();
        screen.end_frame_and_paint();
    }
}
BENCHMARK(BM_NightAndBackOverOpenArmoryPainted)->Unit(benchmark::kMillisecond);

// A screen rebuilds a list of 200 controls at night: the new-control hook
// gives each the night look, then the typography and the scroll rule.
static void BM_NewControlHookForTwoHundredControlsAtNight(benchmark::State &state) {
    Screen screen;
    Main &main = *screen.main;
    screen.gm->state->account.theme_mode = QStringLiteral("night");
    main._apply_game_theme();
    for (auto _ : state) {
        state.PauseTiming();
        auto *list = new QWidget;
        for (int row = 0; row < 40; ++row) {
            auto *panel = new QFrame(list);
            MainContext::_apply_gold_panel_theme(panel);
            for (int i = 0; i < 4; ++i) {
                auto *label = new QLabel(QStringLiteral("ردیف %1").arg(row), panel);
                ControlTheme::set_colour(label, ThemeRecord::ColourRole::font_color, QColor(60, 36, 10));
            }
        }
        state.ResumeTiming();
        list->setParent(main.main_vbox);
        screen.end_frame();
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewControlHookForTwoHundredControlsAtNight)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
