// The game's cold start, to the main screen's first frame, against a bare
// Qt Widgets window started beside it on the same platform. The two run in
// turn, pair by pair, so a machine whose speed drifts moves both alike; the
// ratio is the median of the pairs' ratios.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Milliseconds from the start of `program` to its "painted" line; nothing
// when it never prints it.
std::optional<double> time_to_first_frame(const QString &program, const QStringList &arguments,
                                          const QProcessEnvironment &environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    std::optional<double> painted;
    QByteArray said;
    while (!painted && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(30000))
            break;
        said += process.readAllStandardOutput();
        if (said.contains("painted"))
            painted = double(clock.nsecsElapsed()) / 1e6;
    }
    if (!process.waitForFinished(30000))
        process.kill();
    process.waitForFinished();
    return painted;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

QProcessEnvironment bench_environment(const QTemporaryDir &home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A home of its own: no stored session sends the game to the sign-in
    // screen, and the player's own saves stay untouched.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    return environment;
}

void BM_ColdStartAgainstBareWindow(benchmark::State &state, const char *window_size) {
    const QTemporaryDir home;
    const QProcessEnvironment environment = bench_environment(home);
    const QStringList arguments{QStringLiteral("--window-size"), QString::fromLatin1(window_size)};
    QStringList game_arguments = arguments;
    game_arguments << QStringLiteral("--quit-after-first-frame");
    // Another build of the game may be timed in its place, to set two
    // builds side by side against the same yardstick.
    const QString game = qEnvironmentVariableIsSet("KOHANDEZH_COLD_START_GAME")
                             ? qEnvironmentVariable("KOHANDEZH_COLD_START_GAME")
                             : QStringLiteral(KOHANDEZH_GAME_PROGRAM);
    const QString bare = QStringLiteral(KOHANDEZH_BARE_WINDOW_PROGRAM);
    // The first game run writes its new village; the runs timed read it.
    if (!time_to_first_frame(game, game_arguments, environment) ||
        !time_to_first_frame(bare, arguments, environment)) {
        state.SkipWithError("a program did not print its first frame");
        return;
    }
    std::vector<double> games;
    std::vector<double> bares;
    std::vector<double> ratios;
    for (auto _ : state) {
        const std::optional<double> game_ms = time_to_first_frame(game, game_arguments, environment);
        const std::optional<double> bare_ms = time_to_first_frame(bare, arguments, environment);
        if (!game_ms || !bare_ms) {
            state.SkipWithError("a program did not print its first frame");
            return;
        }
        state.SetIterationTime(*game_ms / 1e3);
        games.push_back(*game_ms);
        bares.push_back(*bare_ms);
        ratios.push_back(*game_ms / *bare_ms);
    }
    state.counters["game_ms"] = median(games);
    state.counters["bare_ms"] = median(bares);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK_CAPTURE(BM_ColdStartAgainstBareWindow, phone, "412x915")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK_CAPTURE(BM_ColdStartAgainstBareWindow, desktop, "1920x1080")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
