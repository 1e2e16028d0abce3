#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A signed-out main screen on singletons of its own.
using Screen = BenchScreen;

// The build list's twenty items each carry one cost row with the first
// level's XP; this builds them into a list, as the list does on opening,
// typeset at the end of the frame.
void BM_TwentyCostRowsOfABuildList(benchmark::State &state) {
    Screen screen;
    QStringList buildings;
    for (auto it = screen.gm->state->village.buildings.begin();
         it != screen.gm->state->village.buildings.end(); ++it)
        buildings << it->first;
    for (auto _ : state) {
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        for (int i = 0; i < 20; ++i) {
            const QString id = buildings.value(i % buildings.size());
            column->addWidget(screen.main->_create_resource_cost_row(
                resource_costs(screen.gm->build_cost(id, 1)), QStringLiteral("هزینه:"), 34, 25, true));
        }
        screen.main->add_overlay(list, 700);
        screen.end_frame();
        delete list;
    }
}
BENCHMARK(BM_TwentyCostRowsOfABuildList)->Unit(benchmark::kMicrosecond);

// One simple message, replacing the one before, through the end of its frame.
void BM_SimpleMessage(benchmark::State &state) {
    Screen screen;
    for (auto _ : state) {
        screen.main->_show_simple_message(QStringLiteral("منابع کافی برای ارتقا وجود ندارد."));
        screen.end_frame();
    }
}
BENCHMARK(BM_SimpleMessage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
