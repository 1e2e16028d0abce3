#pragma once

class GameData;
class GameManager;
class OnlineClient;

// The singletons the main screen works with; the application (or a test)
// owns them and they outlive the screen.
struct MainServices {
    const GameData &game_data;
    GameManager &game_manager;
    OnlineClient &online_client;
};

struct MainOptions {
    // The screen's own frame timer. Tests leave it off and call process()
    // with the frame times they choose.
    bool frame_timer = true;
};
