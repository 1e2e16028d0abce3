// The start-up set-up of the village buttons with every building standing:
// the plots arranged, each building put back on its plot with its picture
// and labels, the town hall's stage and the sixteen fields with their
// labels; one frame of the city view drawn with all of them; and the lookup
// of the building a tap lands on among them.
#include "BenchScreen.h"
#include "OffscreenBenchMain.h"

#include "kit/PictureButton.h"
#include "rules/VillageLayout.h"
#include "village/BuildingButton.h"
#include "village/BuildingHitTest.h"
#include "village/CityPlots.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void every_building_standing(BenchScreen &screen) {
    BuildingMap &buildings = screen.gm->state->village.buildings;
    for (auto it = buildings.begin(); it != buildings.end(); ++it)
        it.value().level = 3;
}

void BM_VillageButtonSetup(benchmark::State &state) {
    BenchScreen screen;
    every_building_standing(screen);
    Main &main = *screen.main;
    CityPlots &plots = main.city_plots();
    for (auto _ : state) {
        QList<PictureButton *> sorted = plots.city_plots();
        for (PictureButton *plot : sorted)
            plot->setProperty(BuildingButton::BUILDING_ID_MARK, QVariant());
        CityPlots::_arrange_city_plots_around_town_hall(sorted);
        plots._restore_built_plots(sorted);
        QWidget *town_hall = main.city_view->findChild<QWidget *>(QStringLiteral("TownHall"));
        main._set_town_hall_level_texture(town_hall, 12);
        main._setup_building_labels(town_hall, QStringLiteral("town_hall"));
        for (const village_layout::FieldNode &field : village_layout::RESOURCE_FIELDS) {
            QWidget *button = main.resource_view->findChild<QWidget *>(QLatin1StringView(field.node));
            plots._apply_resource_layout_position(button);
            main._setup_building_labels(button, QLatin1StringView(field.building_id));
        }
        benchmark::DoNotOptimize(sorted.size());
    }
}
BENCHMARK(BM_VillageButtonSetup)->Unit(benchmark::kMillisecond);

void BM_CityViewFrameAllStanding(benchmark::State &state) {
    BenchScreen screen(QSize(1920, 1080));
    every_building_standing(screen);
    Main &main = *screen.main;
    CityPlots &plots = main.city_plots();
    plots._restore_built_plots(plots.city_plots());
    main._on_village_center_pressed();
    screen.end_frame();
    QImage frame(main.city_view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        main.city_view->render(&painter);
    }
}
BENCHMARK(BM_CityViewFrameAllStanding)->Unit(benchmark::kMillisecond);

// A tap on every 16th pixel of the city's middle, every building standing:
// each asks the buttons under it, labels first, then their pictures' masks
// (made at the first pass, then kept).
void BM_CityTapLookup(benchmark::State &state) {
    BenchScreen screen(QSize(1920, 1080));
    every_building_standing(screen);
    Main &main = *screen.main;
    CityPlots &plots = main.city_plots();
    plots._restore_built_plots(plots.city_plots());
    main._on_village_center_pressed();
    screen.end_frame();
    const QRect middle(300, 100, 960, 640);
    qint64 taps = 0;
    for (auto _ : state) {
        for (int y = middle.top(); y < middle.bottom(); y += 16) {
            for (int x = middle.left(); x < middle.right(); x += 16) {
                benchmark::DoNotOptimize(building_hit::building_at(main.city_background, QPoint(x, y)));
                ++taps;
            }
        }
    }
    state.SetItemsProcessed(taps);
}
BENCHMARK(BM_CityTapLookup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
