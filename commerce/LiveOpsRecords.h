#pragma once

#include "commerce/JsonView.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The live events as the server describes them, read through views that
// give each field the default the screens use.

// The player's standing in one event.
class LiveOpsProgress : public JsonView {
  public:
    using JsonView::JsonView;
    // Score in a leaderboard event, else progress toward the objective.
    qint64 progress() const { return whole("progress", 0); }
    // Sent back with a claim; none means the claim carries no version.
    std::optional<qint64> progress_version() const { return optional_whole("progress_version"); }
    // Only the texts of the list count.
    QStringList claimed_reward_ids() const { return texts("claimed_reward_ids"); }
};

// What the event asks of the player; `action` and `filters` are the server's.
class LiveOpsObjective : public JsonView {
  public:
    using JsonView::JsonView;
    QString action() const { return text("action"); }
    // The goal of the progress bar.
    qint64 target() const { return whole("target", 1); }
};

// One stage of a staged event.
class LiveOpsReward : public JsonView {
  public:
    using JsonView::JsonView;
    QString reward_id() const { return text("reward_id"); }
    // The progress at which the stage is reached.
    qint64 progress() const { return whole("progress", 0); }
    // A resource id ("wood") or another kind ("gold").
    QString type() const { return text("type"); }
    qint64 amount() const { return whole("amount", 0); }
};

// One band of a leaderboard's rank rewards.
class LiveOpsRankReward : public JsonView {
  public:
    using JsonView::JsonView;
    qint64 rank() const { return whole("rank", 0); }
    qint64 rank_to() const { return whole("rank_to", rank()); }
    QString type() const { return text("type"); }
    qint64 amount() const { return whole("amount", 0); }
};

// One event as the server (or the built-in table) gives it.
class LiveOpsEvent : public JsonView {
  public:
    using JsonView::JsonView;
    // Absent counts as 0.
    qint64 schema_version() const { return whole("schema_version", 0); }
    QString event_id() const { return text("event_id"); }
    // "TASK_LIST", "MILESTONE", "LEADERBOARD", "COMMUNITY", "MISSION_CHAIN".
    QString template_name() const { return text("template"); }
    // "EVENT" or "MISSION": which hub lists it.
    QString kind() const { return text("kind", QStringLiteral("EVENT")); }
    QString reset_period() const { return text("reset_period", QStringLiteral("none")); }
    bool visible() const { return flag("visible", true); }
    bool enabled() const { return flag("enabled", true); }
    QString title_key() const { return text("title_key"); }
    QString description_key() const { return text("description_key"); }
    // UTC date-times; an empty end means the event never ends.
    QString start_at() const { return text("start_at"); }
    QString end_at() const { return text("end_at"); }
    QString min_client_version() const { return text("min_client_version"); }
    LiveOpsObjective objective() const {
        return record<LiveOpsObjective>("objective").value_or(LiveOpsObjective());
    }
    std::vector<LiveOpsReward> rewards() const { return list<LiveOpsReward>("rewards"); }
    std::vector<LiveOpsRankReward> rank_rewards() const { return list<LiveOpsRankReward>("rank_rewards"); }
    // None when the event carries no standing.
    std::optional<LiveOpsProgress> progress() const { return record<LiveOpsProgress>("progress"); }
    // The player's place in a leaderboard; none when absent or null.
    std::optional<qint64> rank() const { return optional_whole("rank"); }
};

// One place of an event's leaderboard, as the server ranks them: the list's
// order is the ranking.
class LeaderboardEntry : public JsonView {
  public:
    using JsonView::JsonView;
    qint64 rank() const { return whole("rank", 0); }
    // "" when absent; each place shows its own stand-in.
    QString village_name() const { return text("village_name"); }
    // A fraction is cut toward zero.
    qint64 score() const { return whole("score", 0); }
    bool is_you() const { return flag("is_you", false); }
    // Nothing to show: not a record, or one without a key.
    bool is_empty() const { return !json().is_object() || json().empty(); }
};

// The answer of the events request, and the whole content of the cache file.
class LiveOpsManifest : public JsonView {
  public:
    using JsonView::JsonView;
    QString server_time_utc() const { return text("server_time_utc"); }
    std::vector<LiveOpsEvent> events() const { return list<LiveOpsEvent>("events"); }
};

// The events the client shows. Shared by whoever reads it: the service
// clears and refills this one list, so every holder sees the new content.
using LiveOpsEventList = std::vector<LiveOpsEvent>;
