#pragma once

#include "kit/PictureButton.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "tests/support/FakeGameServer.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A main screen on singletons of its own: a game manager on a clock the test
// moves by hand (seeded, with its own preferences file) and a server client
// pointed at a fake game server. The screen has no frame timer; tests call
// process() with the frame times they choose.
struct MainFixture {
    QTemporaryDir dir;
    qint64 monotonic = 1'000'000;
    FakeGameServer server;
    GameData data;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<OnlineClient> client;
    std::unique_ptr<Main> main;

    // Signed in means the client starts with a stored access token.
    explicit MainFixture(bool signed_in = false);
    ~MainFixture();

    // Opens the main screen (start-up runs) and ends its start-up frame.
    Main &open(QSize size = QSize(1280, 720)) { return open_as<Main>(size); }
    // The same with a test double of the screen.
    template <class Screen> Screen &open_as(QSize size = QSize(1280, 720)) {
        auto screen =
            std::make_unique<Screen>(MainServices{data, *gm, *client}, MainOptions{.frame_timer = false});
        Screen &opened = *screen;
        main = std::move(screen);
        main->resize(size);
        end_frame();
        return opened;
    }
    // Runs the deferred calls and the new-control hook of the frame.
    void end_frame();
    // `seconds` of game time in frames of at most a second each.
    void run_frames(double seconds, double frame = 1.0);

    VillageState &village() { return gm->state->village; }

    // Which packed pictures the game sees; tests may widen it before open().
    std::function<bool(const QString &asset_path)> assets = [](const QString &path) {
        return path.startsWith(u"Assets/Images/Avatars/");
    };
};

// A construction site as the build progress overlays make it. On a button
// that already has labels (the town hall, a placed building) it takes those.
struct Site {
    PictureButton *button;
    QProgressBar *progress;
    QLabel *countdown;
    QLabel *time_label;
    QLabel *level_label;

    explicit Site(QWidget *parent) : Site(new PictureButton(parent), true) {}
    // The overlay and labels on a button of the screen.
    static Site on(PictureButton *button) { return Site(button, true); }

  private:
    Site(PictureButton *site, bool) : button(site) {
        progress = child<QProgressBar>(QStringLiteral("BuildProgress"));
        progress->setRange(0, 100);
        countdown = child<QLabel>(QStringLiteral("BuildCountdownLabel"));
        time_label = child<QLabel>(QStringLiteral("TimeLabel"));
        level_label = child<QLabel>(QStringLiteral("LevelLabel"));
    }
    template <class T> T *child(const QString &name) {
        if (auto *found = button->findChild<T *>(name, Qt::FindDirectChildrenOnly))
            return found;
        auto *made = new T(button);
        made->setObjectName(name);
        return made;
    }
};
