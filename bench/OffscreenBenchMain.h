#pragma once

// The main of a screen benchmark: the widgets on Qt's offscreen platform,
// then the benchmarks asked for on the command line.
#include <QApplication>
#include <benchmark/benchmark.h>

inline int run_offscreen_benchmarks(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The main screen's music needs no sound device on GStreamer.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
