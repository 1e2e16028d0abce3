#pragma once

// A started offline game with a signed-in session whose caches the fuzz
// targets fill, shared by every target and by both of their entries (the
// libFuzzer one and the replay of the committed corpus).
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/core/OnlineSession.h"

#include <QTemporaryDir>

#include <memory>

namespace fuzz {

using Json = nlohmann::ordered_json;

struct Session : OnlineSession {
    Json empty = Json::object();
    Json list = Json::array();
    Json alliance = Json::object();
    Json market = Json::object();
    bool is_authenticated() const override { return true; }
    const Json &account() const override { return empty; }
    const Json &village() const override { return empty; }
    const Json &alliance_state() const override { return alliance; }
    void set_alliance_state(Json value) override { alliance = std::move(value); }
    const Json &market_state() const override { return market; }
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

    // A fresh game now and then, so one odd state does not shadow the rest.
    void next_run() {
        if (++runs % 256 == 0)
            gm->init_game();
        session.alliance = Json::object();
        session.market = Json::object();
        session.list = Json::array();
    }
};

// The member `key` of an object; any other value stands for every member,
// so input of any shape reaches every reader.
inline const Json &member_or_all(const Json &payload, const char *key) {
    if (payload.is_object()) {
        const auto it = payload.find(key);
        if (it != payload.end())
            return *it;
    }
    return payload;
}

} // namespace fuzz
