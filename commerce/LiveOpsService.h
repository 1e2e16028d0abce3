#pragma once

#include "commerce/LiveOpsRecords.h"
#include "online/ApiResult.h"
#include "state/core/GameEnvironment.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QRandomGenerator>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class OnlineClient;

// The live events the player can take part in, for the whole run: the
// supported events of the last manifest, always with the two built-in
// events, an estimate of the server's clock, the last manifest kept in a
// cache file, and the claim of an event's rewards.
//
// It reaches the server through the object named "OnlineClient" among its
// parent's own children (the application's, in the game): without a parent
// or such a sibling there is no server.
class LiveOpsService final : public QObject {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    static constexpr qint64 SUPPORTED_SCHEMA = 1;
    static constexpr std::array<const char *, 5> SUPPORTED_TEMPLATES{"TASK_LIST", "MILESTONE", "LEADERBOARD",
                                                                     "COMMUNITY", "MISSION_CHAIN"};
    // In the per-user data folder, beside the preferences file.
    static constexpr const char *CACHE_FILE_NAME = "liveops_events.json";
    // The two events every list holds, in this order, unless the manifest
    // carries a supported version of its own.
    static const LiveOpsEventList DEFAULT_EVENTS;

    // Where a manifest came from: the clock is set only from the server's
    // answer, since a cached server time says nothing of the moment now.
    enum class ManifestSource { server, cache, built_in };

    // Reads the cache at once (the built-in events without one). The system
    // clock is the environment's Unix clock; the cache lives in the folder
    // of its preferences file. `random` makes the claims' keys.
    LiveOpsService(const GameEnvironment &environment, QRandomGenerator random, QObject *parent = nullptr);

    // The one list, never replaced: cleared and refilled by each manifest.
    std::shared_ptr<const LiveOpsEventList> active_events() const { return m_active_events; }
    // The last manifest's `server_time_utc` as text, "" when none.
    const QString &server_time_utc() const { return m_server_time_utc; }
    // The system clock (Unix seconds) when the last manifest was applied.
    double server_time_received_at_unix() const { return m_server_time_received_at_unix; }
    // The last manifest's server time in Unix seconds; 0 when it could not
    // be read, and after a start from the cache until a fetch succeeds.
    double server_time_base_unix() const { return m_server_time_base_unix; }
    QString cache_path() const { return m_cache_path; }

    // Signed in, fetches the manifest, applies it and caches it. Signed out,
    // or when the fetch fails, nothing changes (the list is never empty).
    QCoro::Task<> refresh();
    // Sends the claim of every reward the event holds for the player with a
    // fresh key; the result as it came, or "CLIENT_NOT_AVAILABLE" without a
    // server client.
    QCoro::Task<ApiResult> claim_all_rewards(QString event_id,
                                             std::optional<qint64> expected_progress_version);
    // The server's time now, estimated from the last manifest: the system
    // clock while no server time is known.
    double get_current_server_unix() const;

    void _apply_manifest(const LiveOpsManifest &manifest, ManifestSource source = ManifestSource::server);
    // Schema at most 1 (absent counts as 0) and one of the five templates.
    static bool _is_supported(const LiveOpsEvent &event);
    void _load_cache();
    // Replaces the cache file with the manifest as received; a file that
    // cannot be written stays as it was, without a word to the player.
    void _save_cache(const Json &manifest);
    OnlineClient *_online_client() const;

  private:
    double system_unix() const;
    void apply_built_in_if_empty();

    std::function<qint64()> m_unix_msec;
    QRandomGenerator m_random;
    QString m_cache_path;
    const std::shared_ptr<LiveOpsEventList> m_active_events = std::make_shared<LiveOpsEventList>();
    QString m_server_time_utc;
    double m_server_time_received_at_unix = 0.0;
    double m_server_time_base_unix = 0.0;
};
