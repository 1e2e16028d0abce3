#pragma once

class GameData;
class GameManager;
class OnlineClient;
class VirtualKeyboard;

// The singletons the main screen works with; the application (or a test)
// owns them and they outlive the screen.
struct MainServices {
    const GameData &game_data;
    GameManager &game_manager;
    OnlineClient &online_client;
    // The on-screen keyboard of touch screens; absent in tests and benchmarks.
    const VirtualKeyboard *keyboard = nullptr;
};

struct MainOptions {
    // The screen's own frame timer. Tests leave it off and call process()
    // with the frame times they choose.
    bool frame_timer = true;
    // The music starts with the screen, or waits for the caller to start it
    // (the application does once the first frame is up: the media back end
    // costs a start as long as the rest of the screen).
    bool soundtrack_at_start = true;
};
