#pragma once

#include "fixture_game.h"
#include "fixture_json.h"
#include "fixture_session.h"

#include <QDateTime>
#include <QTimeZone>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// A signed-in game whose device clock reads exactly the server time of the
// payloads the tests build, so no resource catch-up runs unless a test
// moves one of the two.
struct MergeFixture : GameFixture {
    FakeSession session;
    qint64 server_seconds = unix_ms / 1000;

    MergeFixture() {
        session.authenticated = true;
        gm->set_online_session(&session);
        gm->init_game();
    }

    static std::string iso(qint64 unix_seconds) {
        return QDateTime::fromSecsSinceEpoch(unix_seconds, QTimeZone::utc())
            .toString(Qt::ISODate)
            .toStdString();
    }
    // Unix ms of the payloads' server time, plus an offset.
    qint64 server_ms(qint64 offset_ms = 0) const { return server_seconds * 1000 + offset_ms; }

    // A payload stamped `offset_seconds` after the fixture's server time.
    Json payload(qint64 offset_seconds = 0) const {
        return Json{{"server_time", iso(server_seconds + offset_seconds)}};
    }
    Json account(const char *username = "sara") const { return Json{{"id", 42}, {"username", username}}; }

    void apply(const Json &village) { gm->apply_online_village(account(), village); }
    qint64 now() { return gm->game_now_msec(); }
};
