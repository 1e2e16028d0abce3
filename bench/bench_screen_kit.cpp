#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "kit/QuietFill.h"
#include "kit/WrapLabel.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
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

// A page of 200 controls opened over a shown full-HD screen with its first
// paint: 25 cards in a scrolling column, each a gold panel with five labels
// (three of them wrapping) and two gold buttons, filled out of sight.
void BM_OpenTwoHundredControlPagePainted(benchmark::State &state) {
    Screen screen(BenchScreen::FULL_HD, true);
    QWidget *page = nullptr;
    const auto open = [&] {
        // As the pages are built: the frame with its empty list on the
        // screen at its place, then the list filled out of sight.
        page = new QWidget;
        page->setObjectName(QStringLiteral("BenchPage"));
        auto *page_column = new QVBoxLayout(page);
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(list);
        page_column->addWidget(scroll);
        page->setGeometry(360, 40, 1200, 1000);
        screen.main->add_overlay(page, 700);
        const QuietFill quiet(*screen.main, list);
        for (int card = 0; card < 25; ++card) {
            auto *panel = new QFrame(list);
            panel->setObjectName(QStringLiteral("Card_%1").arg(card));
            MainContext::_apply_gold_panel_theme(panel);
            auto *rows = new QVBoxLayout(panel);
            for (int i = 0; i < 5; ++i) {
                // Two of the five wrap, as a card's name and description do,
                // measured once per width as the pages' are.
                const QString text =
                    QStringLiteral(
                        "ردیف %1 از کارت %2؛ متنی که در کارت‌های باریک به "
                        "سطر بعد می‌رود")
                        .arg(i)
                        .arg(card);
                QLabel *label = i % 2 == 0 ? new WrapLabel(text, panel) : new QLabel(text, panel);
                rows->addWidget(label);
            }
            auto *buttons = new QHBoxLayout;
            for (int i = 0; i < 2; ++i) {
                auto *button = new QPushButton(i ? QStringLiteral("لغو") : QStringLiteral("ارتقا"), panel);
                MainContext::_apply_gold_button_theme(button);
                buttons->addWidget(button);
            }
            rows->addLayout(buttons);
            column->addWidget(panel);
        }
    };
    open();
    screen.end_frame_and_paint();
    for (auto _ : state) {
        state.PauseTiming();
        delete page;
        screen.end_frame_and_paint();
        state.ResumeTiming();
        screen.open_and_paint(open);
    }
    delete page;
}
BENCHMARK(BM_OpenTwoHundredControlPagePainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
