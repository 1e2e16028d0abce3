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

#include <memory>
#include <optional>

struct BenchScreen {
    QTemporaryDir dir;
    GameData data;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<OnlineClient> client;
    std::unique_ptr<Main> main;

    // Without a size the screen keeps the size it opens at.
    explicit BenchScreen(std::optional<QSize> size = QSize(1280, 720)) {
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
        end_frame();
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
};
