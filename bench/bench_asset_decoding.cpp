#include "rules/GameData.h"

#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <benchmark/benchmark.h>

// What the main screen's start-up decodes from the resource: the two village
// views' grounds and every building's picture; and what a redraw of the
// commander tab or the profile's commander stage decodes: the portrait and
// the worn layers (all 63, the most a catalogue browse can ask for).

static QStringList building_pictures() {
    const GameData data;
    QStringList paths;
    for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
        if (it->first != u"town_hall")
            paths << QStringLiteral(":/Assets/Images/Buildings/%1.png").arg(it->first);
    return paths;
}

static void BM_DecodeVillageBackgrounds(benchmark::State &state) {
    const QStringList paths = {QStringLiteral(":/Assets/Images/Village/ResourceBackground.png"),
                               QStringLiteral(":/Assets/Images/Village/CityBackground.png")};
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(QImage(path).width());
}
BENCHMARK(BM_DecodeVillageBackgrounds)->Unit(benchmark::kMillisecond);

static void BM_DecodeBuildingPictures(benchmark::State &state) {
    const QStringList paths = building_pictures();
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(QImage(path).width());
    state.counters["pictures"] = double(paths.size());
}
BENCHMARK(BM_DecodeBuildingPictures)->Unit(benchmark::kMillisecond);

static QStringList commander_layers() {
    const GameData data;
    QStringList paths = {QStringLiteral(":/Assets/Images/Commander/Commander_Portrait.png")};
    for (auto it = data.COMMANDER_ITEMS().begin(); it != data.COMMANDER_ITEMS().end(); ++it)
        paths << QStringLiteral(":/") + it->second.overlay;
    return paths;
}

static void BM_DecodeCommanderLayers(benchmark::State &state) {
    const QStringList paths = commander_layers();
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(QImage(path).width());
    state.counters["pictures"] = double(paths.size());
}
BENCHMARK(BM_DecodeCommanderLayers)->Unit(benchmark::kMillisecond);

// One tab redraw: the portrait and one full set of seven worn layers.
static void BM_DecodeDressedPortrait(benchmark::State &state) {
    const GameData data;
    QStringList paths = {QStringLiteral(":/Assets/Images/Commander/Commander_Portrait.png")};
    for (const char *slot : {"horse", "helmet", "armor", "bracer", "boots", "weapon", "shield"})
        paths << QStringLiteral(":/") +
                     data.commander_item(QLatin1String(slot) + QStringLiteral("_king")).overlay;
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(QImage(path).width());
}
BENCHMARK(BM_DecodeDressedPortrait)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
