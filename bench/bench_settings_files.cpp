#include "state/core/IniText.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

// A settings file at the 1 MiB a start reads: short keys, one section per
// key or all in one, the worst a hostile file can make the reading pay.
QByteArray largest_file(bool section_per_key) {
    QByteArray text;
    for (int i = 0; text.size() < 1024 * 1024 - 64; ++i) {
        if (section_per_key || i == 0)
            text += "[s" + QByteArray::number(i) + "]\n";
        text += "k" + QByteArray::number(i) + "=v\n";
    }
    return text;
}

} // namespace

// The preferences are read at start and read, changed and written at every save.
static void BM_ReadAndWriteLargestSettings(benchmark::State &state) {
    const QByteArray text = largest_file(state.range(0) != 0);
    for (auto _ : state) {
        std::optional<IniText> settings = IniText::parse(text);
        settings->set_value(QStringLiteral("default/theme_mode"), QStringLiteral("night"));
        benchmark::DoNotOptimize(settings->text().size());
    }
}
BENCHMARK(BM_ReadAndWriteLargestSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
