#pragma once

// A signed-out main screen on singletons of its own, start-up finished, for
// the screen benchmarks. Members are declared in the order they must be
// built; the screen goes first on the way out.
#include "kit/NewControlHook.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSize>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

struct BenchScreen {
    QTemporaryDir dir;
    GameData data;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<OnlineClient> client;
    std::unique_ptr<Main> main;

    // The size of the painted benchmarks: a full-HD screen.
    static constexpr QSize FULL_HD{1920, 1080};

    // Without a size the screen keeps the size it opens at. `shown`: the
    // screen is shown (on the offscreen platform), so layouts run and
    // paint() draws it as a frame would.
    explicit BenchScreen(std::optional<QSize> size = QSize(1280, 720), bool shown = false) {
        GameEnvironment env = GameEnvironment::platform();
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 11;
        gm = std::make_unique<GameManager>(data, env);
        OnlineClientOptions options;
        options.session_path = dir.filePath(QStringLiteral("online_session.cfg"));
        client = std::make_unique<OnlineClient>(std::make_unique<InMemorySecretStore>(false), options);
        gm->set_online_session(client.get());
        main = std::make_unique<Main>(MainServices{data, *gm, *client}, MainOptions{.frame_timer = false});
        if (size)
            main->resize(*size);
        if (shown)
            main->show();
        end_frame();
        if (shown)
            paint();
    }
    ~BenchScreen() { main.reset(); }
    BenchScreen(const BenchScreen &) = delete;
    BenchScreen &operator=(const BenchScreen &) = delete;

    // What the end of a frame does: queued calls, the new-control pass and
    // the deletions scheduled during it, so closed pages do not pile up.
    void end_frame() {
        QCoreApplication::processEvents();
        main->new_control_hook()->flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The frame's paint, at once: the layouts still pending run first.
    void paint() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        main->repaint();
    }

    // What a frame shows after an opening: its end, then its one paint.
    // The event loop's own paint request is held back until the frame's
    // work is done, so the frame is painted once, as on screen, and not a
    // second time after the new controls' typography.
    void end_frame_and_paint() {
        QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        main->new_control_hook()->flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
        paint();
    }

    // One measured opening: `open`, then the end of its frame and its
    // paint. Out of line, so a profiler can count this call alone
    // (valgrind --tool=callgrind --collect-atstart=no
    // --toggle-collect='BenchScreen::open_and_paint*').
    [[gnu::noinline]] void open_and_paint(const std::function<void()> &open) {
        open();
        end_frame_and_paint();
    }

    // The painted benchmarks' loop: one opening before it, so pictures and
    // fonts are warm as in play, then one measured opening per iteration.
    void run_painted(benchmark::State &state, const std::function<void()> &open) {
        open();
        end_frame_and_paint();
        for (auto _ : state)
            open_and_paint(open);
    }
};
