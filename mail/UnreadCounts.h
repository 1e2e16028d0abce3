#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

struct GameState;

// The unread reports and direct messages the mail badges show.
struct UnreadCounts {
    qint64 reports = 0;
    qint64 messages = 0;
    qint64 total() const { return reports + messages; }
    friend bool operator==(const UnreadCounts &, const UnreadCounts &) = default;
};

// The server's counts while signed in and it has sent some (a missing or
// non-numeric key reads 0); otherwise the local unread flags of the reports
// and of every conversation's messages.
UnreadCounts unread_counts(bool signed_in, const nlohmann::ordered_json &server_counts,
                           const GameState &state);

// The unread flags of the state alone.
UnreadCounts local_unread_counts(const GameState &state);

// A badge's text: the count, or "99+" above 99.
QString count_badge_text(qint64 count);

// What a badge does for a new count: shown above 0, and popping in only
// when it was hidden before.
struct BadgeStep {
    bool visible = false;
    bool pop = false;
    QString text;
    friend bool operator==(const BadgeStep &, const BadgeStep &) = default;
};
BadgeStep badge_step(bool was_visible, qint64 count);

// The signed-in poll's counter: the frame's seconds are added, waiting or
// not, so a poll slower than the period is followed at once. True when a
// poll is to start now (the counter is then back at 0).
inline constexpr double UNREAD_POLL_SECONDS = 10.0;
bool advance_unread_poll(double &elapsed, bool poll_waiting, double delta_seconds);
