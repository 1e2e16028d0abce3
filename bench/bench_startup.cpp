#include "kit/Fonts.h"

#include <QGuiApplication>
#include <QRawFont>
#include <benchmark/benchmark.h>

// Registering the fonts happens once per run; what each new screen pays is
// building its fonts and their raw glyph tables.
static void BM_GameFont(benchmark::State &state) {
    register_game_fonts();
    for (auto _ : state) {
        QFont font = game_font(18, QFont::Bold);
        benchmark::DoNotOptimize(QRawFont::fromFont(font).familyName());
    }
}
BENCHMARK(BM_GameFont);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
