#pragma once

#include "main/screen/Main.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "tests/support/FakeGameServer.h"

#include <QTemporaryDir>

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
    Main &open(QSize size = QSize(1280, 720));
    // Runs the deferred calls and the new-control hook of the frame.
    void end_frame();
    // `seconds` of game time in frames of at most a second each.
    void run_frames(double seconds, double frame = 1.0);

    VillageState &village() { return gm->state->village; }
};
