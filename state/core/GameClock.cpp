/*
 * Keeps game time in fractional milliseconds, seeded from the injected monotonic clock and then
 * moved by scaled frame times.
 */
#include "state/core/GameClock.h"

#include <algorithm>
#include <cmath>

GameClock::GameClock(std::function<qint64()> monotonic_msec) : m_monotonic_msec(std::move(monotonic_msec)) {}

void GameClock::restart() {
    game_clock_msec = static_cast<double>(m_monotonic_msec());
    time_scale = 1.0;
}

void GameClock::advance_game_time(double delta_seconds) {
    if (!(delta_seconds > 0.0)) // also refuses NaN
        return;
    game_clock_msec += delta_seconds * 1000.0 * time_scale;
}

qint64 GameClock::game_now_msec() {
    // Zero or less counts as not started, so the first reading seeds the clock.
    if (game_clock_msec <= 0.0)
        game_clock_msec = static_cast<double>(m_monotonic_msec());
    return static_cast<qint64>(std::trunc(game_clock_msec));
}

bool GameClock::accept_server_time(qint64 server_msec) {
    // An equal time passes; zero or less passes without lowering the mark.
    if (server_msec > 0 && server_msec < _last_synced_server_msec)
        return false;
    _last_synced_server_msec = std::max(_last_synced_server_msec, server_msec);
    return true;
}

qint64 GameClock::server_end_to_game(qint64 end_unix_msec, qint64 server_msec) {
    // An end already past gives now; at scale 10, 5000 ms left become 50000.
    const double left = static_cast<double>(std::max<qint64>(end_unix_msec - server_msec, 0));
    return game_now_msec() + static_cast<qint64>(std::trunc(left * time_scale));
}
