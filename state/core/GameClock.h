#pragma once

#include <QtGlobal>

#include <functional>

inline constexpr double SECONDS_PER_HOUR = 3600.0;

// The one clock every timer of the game is read against. It starts from the
// monotonic clock and afterwards moves only by the frames it is given, so the
// test speed scales every timer alike and nothing reads the wall clock.
class GameClock {
  public:
    explicit GameClock(std::function<qint64()> monotonic_msec);

    double game_clock_msec = 0.0;
    double time_scale = 1.0;
    // Unix ms of the newest server payload applied; survives a new game.
    qint64 _last_synced_server_msec = 0;

    // A new game: the clock restarts from the monotonic clock at real speed.
    void restart();

    // Moves the clock by a frame; a negative frame counts as 0.
    void advance_game_time(double delta_seconds);
    qint64 game_now_msec();

    void set_test_speed_enabled(bool enabled) { time_scale = enabled ? 10.0 : 1.0; }
    bool is_test_speed_enabled() const { return time_scale > 1.0; }

    // The payload watermark: false means the payload is older than one already
    // applied and must be dropped whole. A server time of 0 is always accepted.
    bool accept_server_time(qint64 server_msec);
    // A server end time (Unix ms) on the game clock, given the payload's time.
    qint64 server_end_to_game(qint64 end_unix_msec, qint64 server_msec);
    // A server duration on the game clock.
    double server_duration_to_game(double duration) const { return duration * time_scale; }

  private:
    std::function<qint64()> m_monotonic_msec;
};
