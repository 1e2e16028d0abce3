#pragma once

#include "online/ApiResult.h"
#include "online/JsonTransport.h"
#include "online/SecretStore.h"
#include "online/ServerAddress.h"
#include "rules/ResourceAmounts.h"
#include "rules/TroopCounts.h"
#include "state/core/OnlineSession.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

// The longest access token a sign-in may hand over, in UTF-8 bytes: far
// above any bearer token in use, far below the session file's limit.
inline constexpr qsizetype MAX_ACCESS_TOKEN_BYTES = 8 * 1024;

struct OnlineClientOptions {
    // What `base_url` starts as and is reset to whenever the session file is read.
    QString default_base_url = ::default_base_url();
    QString session_path = default_session_path();
    // The limit on one whole call, from the start to the last byte.
    std::chrono::milliseconds request_time_limit = std::chrono::seconds(15);
    // The most bytes an answer may bring; a larger one fails as "answer too large".
    qint64 answer_size_limit = DEFAULT_ANSWER_SIZE_LIMIT;
};

// The game's only client of the game server's JSON API: the session (one
// access token), the transport every operation goes through, and the small
// caches of the last answers that the rest of the game reads.
//
// Every operation that talks to the server is a coroutine: the caller
// co_awaits it while frames go on, and gets the ApiResult as the transport
// made it. Only the sign-in operations and the fetches of the account,
// village, market, alliance, alliance search and unread counts (and the
// rename) store anything themselves; the rest is the caller's to store, with
// store_village_if_present for the village record that write answers carry.
//
// A cache is filled only by an answer of the session it was asked in: calls
// still in flight when the player signs out (or signs in anew) come back to
// their caller but leave every cache alone.
class OnlineClient final : public QObject, public OnlineSession {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    // Reads the session file (and the secret store) at once; see session_ready().
    explicit OnlineClient(std::unique_ptr<SecretStore> secrets, OnlineClientOptions options = {},
                          QObject *parent = nullptr);
    ~OnlineClient() override;

    // ---- the session, as the game state sees it ----
    bool is_authenticated() const override;
    const Json &account() const override { return m_account; }
    const Json &village() const override { return m_village; }
    const Json &alliance_state() const override { return m_alliance_state; }
    void set_alliance_state(Json alliance) override;
    const Json &market_state() const override { return m_market_state; }
    const Json &alliance_search_results() const override { return m_alliance_search_results; }
    Json &alliance_search_results() override { return m_alliance_search_results; }

    // ---- the other caches and the stores the screens make ----
    const Json &message_unread() const { return m_message_unread; }
    void set_message_unread(Json unread);
    void set_market_state(Json market);

    // Stores the answer's `data.village` as `village` when the call succeeded
    // in the current session and the record is a non-empty object; otherwise
    // keeps the village as it was. True when it stored. Every caller of a
    // write operation uses it before it applies the village to the game.
    bool store_village_if_present(const ApiResult &result);

    // Whether the answer belongs to the session now held; a screen storing
    // something of an answer (`data.market`, `data.alliance`) checks it first.
    bool is_current_session(const ApiResult &result) const;

    // ---- settings ----
    const QString &base_url() const { return m_base_url; }
    const QString &session_path() const { return m_options.session_path; }
    std::chrono::milliseconds request_time_limit() const;
    void set_request_time_limit(std::chrono::milliseconds limit);
    qint64 answer_size_limit() const;
    void set_answer_size_limit(qint64 limit);

    // True once the stored session has been read (at once for the session
    // file; a keychain may take a moment). session_ready() is emitted then.
    bool is_session_ready() const { return m_session_ready; }

    // ---- transport ----
    // Every request goes through here. `method` is GET, POST, PUT or PATCH;
    // `path` starts with "/api/v1/"; an empty `payload` (null or {}) sends no
    // body and no Content-Type, and a GET never sends one; `extra_headers`
    // are complete "Name: value" lines.
    QCoro::Task<ApiResult> _json_request(QString method, QString path, Json payload = Json(),
                                         bool authenticated = true, QStringList extra_headers = {});
    static QString _extract_error(const Json &data, int status_code);

    // ---- sign-in and account ----
    QCoro::Task<ApiResult> register_account(QString username, QString password, QString village_name);
    QCoro::Task<ApiResult> login(QString username, QString password);
    QCoro::Task<ApiResult> login_telegram(QString init_data);
    QCoro::Task<ApiResult> login_bale(QString init_data);
    QCoro::Task<ApiResult> fetch_account();
    // Checks the stored token with the server; only a 401 signs out.
    QCoro::Task<bool> restore_session();
    // Signs out locally: no request. Calls in flight are not waited for.
    void logout();

    // ---- village, queues and progress ----
    QCoro::Task<ApiResult> fetch_village();
    QCoro::Task<ApiResult> fetch_village_live();
    QCoro::Task<ApiResult> save_village_state(Json snapshot);
    QCoro::Task<ApiResult> rename_village(QString new_name);
    QCoro::Task<ApiResult> update_test_settings(bool speed_10x, bool ignore_building_prerequisites);
    QCoro::Task<ApiResult> start_building(QString building_id, QString plot_name);
    QCoro::Task<ApiResult> start_training(QString building_id, QString unit_id, qint64 quantity);
    QCoro::Task<ApiResult> cancel_training(QString building_id, qint64 quantity = 0, qint64 queue_index = 0);
    QCoro::Task<ApiResult> reorder_training(QString building_id, qint64 from_index, qint64 to_index);
    QCoro::Task<ApiResult> start_research(QString research_id);
    QCoro::Task<ApiResult> cancel_research(QString queue_slot = QStringLiteral("primary"));
    QCoro::Task<ApiResult> start_weapon_upgrade(QString unit_id);
    QCoro::Task<ApiResult> start_treatment(TroopCounts units);
    QCoro::Task<ApiResult> upgrade_unit_star(QString unit_id);

    // ---- world and armies ----
    QCoro::Task<ApiResult> fetch_world_villages(qint64 center_x, qint64 center_y, qint64 radius);
    QCoro::Task<ApiResult> fetch_world_rebels(qint64 center_x, qint64 center_y, qint64 radius);
    QCoro::Task<ApiResult> fetch_world_camps(qint64 center_x, qint64 center_y, qint64 radius);
    QCoro::Task<ApiResult> preview_rebel(qint64 x, qint64 y);
    QCoro::Task<ApiResult> dispatch_army(QString target_village_id, TroopCounts troops, QString mission,
                                         bool include_commander = false,
                                         std::optional<QPointF> target_position = std::nullopt,
                                         QString origin_camp_id = QString(), double retreat_threshold = 22.0,
                                         QString formation = QStringLiteral("balanced"));
    QCoro::Task<ApiResult> recall_movement(QString movement_id);
    QCoro::Task<ApiResult> recall_camp(QString camp_id);
    QCoro::Task<ApiResult> recall_shipment(QString shipment_id);

    // ---- market ----
    QCoro::Task<ApiResult> fetch_market();
    QCoro::Task<ApiResult> exchange_market(QString source, QString target, qint64 amount);
    QCoro::Task<ApiResult> send_merchant(QString target_village_id, ResourceAmounts cargo);

    // ---- commander ----
    QCoro::Task<ApiResult> upgrade_commander();
    QCoro::Task<ApiResult> equip_commander_item(QString item_id);
    QCoro::Task<ApiResult> fetch_commander_market();
    QCoro::Task<ApiResult> list_commander_item_for_sale(QString item_id, qint64 price);
    QCoro::Task<ApiResult> buy_commander_listing(QString listing_id);
    QCoro::Task<ApiResult> cancel_commander_listing(QString listing_id);

    // ---- item store and test gold ----
    QCoro::Task<ApiResult> fetch_shop_catalog();
    QCoro::Task<ApiResult> fetch_inventory();
    QCoro::Task<ApiResult> buy_item(QString family, qint64 tier);
    QCoro::Task<ApiResult> buy_resource_package(QString resource_id, qint64 tier);
    QCoro::Task<ApiResult> use_item(QString family, qint64 tier,
                                    std::optional<qint64> target_x = std::nullopt,
                                    std::optional<qint64> target_y = std::nullopt);
    QCoro::Task<ApiResult> transfer_inventory_resource(QString resource_id, qint64 amount);
    QCoro::Task<ApiResult> purchase_test_gold(qint64 amount);

    // ---- live events and daily missions ----
    QCoro::Task<ApiResult> fetch_liveops_events();
    QCoro::Task<ApiResult> fetch_liveops_leaderboard(QString event_id);
    QCoro::Task<ApiResult>
    claim_all_liveops_rewards(QString event_id, QString idempotency_key,
                              std::optional<qint64> expected_progress_version = std::nullopt);
    QCoro::Task<ApiResult> fetch_daily_missions();
    QCoro::Task<ApiResult> reroll_daily_mission(QString mission_id);
    QCoro::Task<ApiResult> claim_daily_chest(QString chest_id,
                                             std::optional<qint64> choice_index = std::nullopt);

    // ---- alliances ----
    QCoro::Task<ApiResult> fetch_alliances(QString query = QString());
    QCoro::Task<ApiResult> fetch_alliance();
    QCoro::Task<ApiResult> create_alliance(QString name, QString tag, QString join_policy);
    QCoro::Task<ApiResult> join_alliance(QString alliance_id);
    QCoro::Task<ApiResult> handle_alliance_request(QString applicant_id, bool accept);
    QCoro::Task<ApiResult> set_alliance_role(QString member_id, QString role);
    QCoro::Task<ApiResult> send_alliance_message(QString text, QString reply_to_id = QString());
    QCoro::Task<ApiResult> leave_alliance();
    QCoro::Task<ApiResult> update_alliance(std::optional<QString> description,
                                           std::optional<QString> join_policy,
                                           std::optional<QString> announcement,
                                           std::optional<QString> emblem);
    QCoro::Task<ApiResult> kick_alliance_member(QString player_id);
    QCoro::Task<ApiResult> transfer_alliance_leadership(QString player_id);
    QCoro::Task<ApiResult> recall_alliance_support(QString contingent_id);
    QCoro::Task<ApiResult> request_alliance_branch(QString parent_alliance_id, qint64 branch_number);
    QCoro::Task<ApiResult> handle_alliance_branch_request(QString request_id, bool accept);

    // ---- messages, reports, rankings and profiles ----
    QCoro::Task<ApiResult> fetch_conversations(qint64 page = 1);
    QCoro::Task<ApiResult> fetch_conversation(QString player_id, qint64 page = 1);
    QCoro::Task<ApiResult> send_direct_message(QString recipient_id, QString text,
                                               QString reply_to_id = QString());
    QCoro::Task<ApiResult> fetch_message_unread();
    QCoro::Task<ApiResult> mark_report_read(QString report_id);
    QCoro::Task<ApiResult> fetch_rankings(QString category, qint64 limit = 50, qint64 offset = 0);
    QCoro::Task<ApiResult> fetch_player_profile(QString player_id);

  signals:
    void session_ready();
    // A sign-in (name and password, registration or messenger) succeeded.
    void signed_in();
    // The player signed out (logout, or a stored token the server refused).
    void logged_out();

  private:
    QCoro::Task<ApiResult> _sign_in(QString path, Json payload);
    QCoro::Task<void> _load_session();
    QCoro::Task<void> _save_session();

    OnlineClientOptions m_options;
    std::unique_ptr<SecretStore> m_secrets;
    JsonTransport *m_transport;
    QString m_base_url;
    QString m_access_token; // never logged, never shown
    quint64 m_generation = 1;
    bool m_session_ready = false;

    Json m_account = Json::object();
    Json m_village = Json::object();
    Json m_market_state = Json::object();
    Json m_alliance_state = Json::object();
    Json m_alliance_search_results = Json::array();
    Json m_message_unread = Json::object();
};
