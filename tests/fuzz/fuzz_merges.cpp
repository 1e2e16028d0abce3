// Feeds arbitrary bytes, read as JSON, to both server merges, then builds
// the snapshot and runs a frame on what they left. Any crash, sanitizer
// report or escaping exception is a finding.
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/core/OnlineSession.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using Json = nlohmann::ordered_json;

struct Session : OnlineSession {
    Json empty = Json::object();
    Json list = Json::array();
    Json alliance = Json::object();
    bool is_authenticated() const override { return true; }
    const Json &account() const override { return empty; }
    const Json &village() const override { return empty; }
    const Json &alliance_state() const override { return alliance; }
    void set_alliance_state(Json value) override { alliance = std::move(value); }
    const Json &market_state() const override { return empty; }
    const Json &alliance_search_results() const override { return list; }
    Json &alliance_search_results() override { return list; }
};

struct Game {
    QTemporaryDir dir;
    GameData data;
    Session session;
    std::unique_ptr<GameManager> gm;
    int runs = 0;

    Game() {
        GameEnvironment env;
        env.monotonic_msec = [] { return qint64(1'000'000); };
        env.unix_msec = [] { return qint64(1'700'000'000'000); };
        env.asset_exists = [](const QString &) { return true; };
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 3;
        gm = std::make_unique<GameManager>(data, env);
        gm->set_online_session(&session);
        gm->init_game();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Game game;
    // A fresh game now and then, so one odd state does not shadow the rest.
    if (++game.runs % 256 == 0)
        game.gm->init_game();
    const Json payload = Json::parse(data, data + size, nullptr, false);
    game.gm->reset_server_time_watermark();
    game.gm->apply_online_village(Json{{"id", 1}, {"username", "fuzz"}}, payload);
    game.gm->apply_online_live(payload);
    (void)game.gm->online_village_snapshot().dump();
    game.session.alliance = Json::object();
    game.gm->advance_game_time(1.0);
    game.gm->update_resources();
    game.gm->update_armies(1.0);
    game.gm->process_merchant_shipments();
    (void)game.gm->process_training_queues();
    (void)game.gm->process_build_queue();
    return 0;
}
