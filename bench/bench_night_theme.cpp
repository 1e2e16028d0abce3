#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "kit/style/ThemeRecord.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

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
