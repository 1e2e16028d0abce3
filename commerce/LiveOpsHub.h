#pragma once

#include "commerce/LiveOpsRecords.h"
#include "commerce/LiveOpsServices.h"
#include "commerce/LiveOpsUI.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class MainContext;
class QVBoxLayout;

// The main screen's full-screen modal of live content, in two kinds: the
// missions hub ("MISSION": the daily missions with their chests, seasonal
// missions, the daily login reward) and the events hub ("EVENT"). It
// shows what the two services hold and forwards the views' actions to the
// server; every answer builds the hub again with fresh data, but only
// while the player still has it open.
//
// The screen's members it works on are its `liveops` group and
// `modals.liveops_modal`; it fills the screen's `open_liveops_hub` hook.
class LiveOpsHub final : public QObject {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    LiveOpsHub(MainContext &main, LiveOpsServices services, QObject *parent = nullptr);

    // Made under the screen's root and bound to the screen's hook; by
    // default on the services of the screen's view builder.
    static LiveOpsHub *install(MainContext &main, std::optional<LiveOpsServices> services = std::nullopt);

    // The event challenge modal (claim-all and leaderboard actions given),
    // and the leaderboard modal of an event (its id, title and entries).
    // They open the view builder's modals unless a test puts its own here.
    using ClaimAll = LiveOpsUI::ClaimAll;
    std::function<void(const LiveOpsEvent &event, ClaimAll claim_all, LiveOpsUI::OpenLeaderboard leaderboard)>
        open_event_challenge;
    std::function<void(const QString &event_id, const QString &title, const Json &entries)>
        open_event_leaderboard;

    // Signed in: refreshes the events (and, for "MISSION", the missions),
    // then builds. A hub on screen stays until the new one replaces it.
    QCoro::Task<> _open_liveops_hub(QString kind);
    // Builds from the screen's members without asking the server.
    void _build_liveops_hub();

    QCoro::Task<> _reroll_daily_mission(QString mission_id);
    QCoro::Task<> _claim_daily_chest(QString chest_id, std::optional<qint64> choice_index);
    QCoro::Task<> _claim_all_liveops_rewards(QString event_id,
                                             std::optional<qint64> expected_progress_version);
    QCoro::Task<> _show_liveops_leaderboard(QString event_id);

    static qint64 _safe_int(const Json &value, qint64 fallback = 0) {
        return LiveOpsUI::_safe_int(value, fallback);
    }

  private:
    // Refresh and build; a reopening after an answer builds only while the
    // hub is still open when the refresh is over.
    QCoro::Task<> open(QString kind, bool only_if_open);
    QCoro::Task<> reopen_if_open();
    bool hub_is_open() const;
    LiveOpsUI &view_builder();
    // Stores and applies the village a successful answer carries.
    void take_village(const ApiResult &result);
    void build_body(QVBoxLayout *body);
    QWidget *build_tabs();

    MainContext &m_main;
    QPointer<QWidget> m_root;
    LiveOpsServices m_services;
};
