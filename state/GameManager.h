#pragma once

#include "rules/ActionResult.h"
#include "rules/FormulaHost.h"
#include "rules/GameFormulas.h"
#include "state/armies/ArmyTarget.h"
#include "state/armies/MissionResolution.h"
#include "state/core/Calendar.h"
#include "state/core/GameClock.h"
#include "state/core/GameEnvironment.h"
#include "state/core/UnitEffectiveData.h"
#include "state/records/GameState.h"
#include "state/records/MerchantTarget.h"
#include "state/records/WorldVillage.h"
#include "state/village/ArmyTotals.h"
#include "state/village/BuildQueues.h"
#include "state/village/CommanderRules.h"
#include "state/village/EconomyFigures.h"
#include "state/village/GameContext.h"
#include "state/village/Hospital.h"
#include "state/village/PowerRatings.h"
#include "state/village/XpLedger.h"
#include "state/world/ChatStamps.h"

#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class GameData;
class OnlineSession;
struct ResearchNode;

// The game-state singleton: owns the one state of the game and its clock, and
// offers every rule and offline action to the screens. It is a facade; each
// concern lives in its own piece under state/.
class GameManager : public QObject, public FormulaHost {
    Q_OBJECT

  public:
    GameManager(const GameData &data, GameEnvironment environment, QObject *parent = nullptr);
    ~GameManager() override;

    // The whole game; none until init_game has run.
    std::optional<GameState> state;
    // Every rule of the economy; it reads the game back through this manager.
    GameFormulas formulas;

    const GameData &data() const { return m_data; }
    const GameEnvironment &environment() const { return m_environment; }

    // The server session, when the app has one; signed out without it.
    void set_online_session(OnlineSession *session) { m_session = session; }
    OnlineSession *online_session() const { return m_session; }
    bool is_authenticated() const;

    // A fresh game; replaces any earlier one whole.
    void init_game();

    // The battle engines against their fixed samples; false (and a loud
    // console line per mismatch) when one differs.
    bool _validate_combat_engine_invariants() const;
    bool _validate_spy_engine_invariants() const;

    // Clock and test switches.
    void advance_game_time(double delta_seconds) { m_clock.advance_game_time(delta_seconds); }
    qint64 game_now_msec() override { return m_clock.game_now_msec(); }
    double time_scale() const { return m_clock.time_scale; }
    void set_test_speed_enabled(bool enabled) { m_clock.set_test_speed_enabled(enabled); }
    bool is_test_speed_enabled() const { return m_clock.is_test_speed_enabled(); }
    void set_test_ignore_building_prerequisites(bool enabled) { m_ignore_building_prerequisites = enabled; }
    bool is_test_ignore_building_prerequisites_enabled() const { return m_ignore_building_prerequisites; }
    GameClock &clock() { return m_clock; }

    // Preferences of the signed-in (or offline) account.
    void save_account_preferences();
    void load_account_preferences();

    int building_max_level(const QString &building_id) const {
        return formulas.building_max_level(building_id);
    }

    // The rules, forwarded unchanged to the formulas.
    bool has_research(const QString &research_id) const { return formulas.has_research(research_id); }
    ResourceAmounts build_cost(const QString &building_id, int level) const {
        return formulas.build_cost(building_id, level);
    }
    int build_time(const QString &building_id, int level) const {
        return formulas.build_time(building_id, level);
    }
    int building_xp_reward(const QString &building_id, int target_level) const {
        return formulas.building_xp_reward(building_id, target_level);
    }
    int resource_storage_cap(const QString &resource_id) const {
        return formulas.resource_storage_cap(resource_id);
    }
    double wall_defense_multiplier() const { return formulas.wall_defense_multiplier(); }
    bool can_dispatch_army() const { return formulas.can_dispatch_army(); }
    int camp_army_capacity() const { return formulas.camp_army_capacity(); }
    int camp_allied_army_capacity() const { return formulas.camp_allied_army_capacity(); }
    static QString format_camp_army_capacity_for_level(int level) {
        return GameFormulas::format_camp_army_capacity_for_level(level);
    }
    QString format_camp_army_capacity() const { return formulas.format_camp_army_capacity(); }
    PrerequisiteStatus building_prerequisite_status(const QString &building_id, int target_level) const {
        return formulas.building_prerequisite_status(building_id, target_level);
    }
    static QString format_resource_amount(double value) {
        return GameFormulas::format_resource_amount(value);
    }
    static QString format_resource_amount_compact(double value) {
        return GameFormulas::format_resource_amount_compact(value);
    }
    double building_production_per_hour(const QString &building_id, int level = -1) const {
        return formulas.building_production_per_hour(building_id, level);
    }
    double resource_production_per_hour(const QString &resource_id) const {
        return formulas.resource_production_per_hour(resource_id);
    }
    static std::optional<ProductionBoosterInfo> production_booster_info(const QString &building_id) {
        return GameFormulas::production_booster_info(building_id);
    }
    double food_consumption_per_hour() const { return formulas.food_consumption_per_hour(); }

    // Signed in, the server's caps and hourly figures stand in for the local ones.
    qint64 resource_storage_cap_display(const QString &resource_id) const override;
    double resource_production_per_hour_display(const QString &resource_id) const;
    qint64 get_storage_capacity(const QString &resource_id) const {
        return resource_storage_cap_display(resource_id);
    }

    // XP and gold.
    void add_xp(qint64 amount, const QString &source_type = QString::fromLatin1(XpLedger::DEFAULT_SOURCE),
                const QString &source_id = {},
                const nlohmann::ordered_json &metadata = nlohmann::ordered_json::object());
    bool spend_xp(qint64 amount, const QString &source_type = QString::fromLatin1(XpLedger::DEFAULT_SOURCE),
                  const QString &source_id = {},
                  const nlohmann::ordered_json &metadata = nlohmann::ordered_json::object());
    void add_gold(qint64 amount);
    bool spend_gold(qint64 amount);
    qint64 unit_training_xp_value(const QString &unit_id) const override;

    // The battle engine's version, shown by the battle simulator.
    static constexpr const char *COMBAT_SPEC_VERSION = "1.4";

    // Dates and clock times for the mail, report and chat screens.
    static constexpr const auto &PERSIAN_MONTH_NAMES = Calendar::PERSIAN_MONTH_NAMES;
    static constexpr qint64 IRAN_UTC_OFFSET_SECONDS = Calendar::IRAN_UTC_OFFSET_SECONDS;
    static std::optional<JalaliDate> gregorian_to_jalali(int gy, int gm, int gd) {
        return Calendar::gregorian_to_jalali(gy, gm, gd);
    }
    static QString format_jalali_date(QStringView iso_like) { return Calendar::format_jalali_date(iso_like); }
    static QString format_clock_from_iso(QStringView iso_like) {
        return Calendar::format_clock_from_iso(iso_like);
    }

    // XP prices of researches.
    static int research_xp_tier(const ResearchNode &research);
    qint64 research_xp_cost(const QString &research_id) const override;
    static qint64 research_xp_cost_of(const ResearchNode &research);

    // The commander.
    bool update_commander_status();
    bool commander_is_alive();
    CommanderStats commander_effective_stats() const;
    CommanderRules::Damage _damage_commander(double loss_ratio);
    qint64 commander_xp_cost(int level) const;

    // Battle and spy reports, newest first in the state.
    void _add_battle_report(BattleReport report);
    std::vector<ReportUnitRow> _engine_report_rows(const CombatSideResult &side, qint64 enemy_dead = 0) const;

    // Loot and the XP of battles.
    static ResourceAmounts _take_resources_for_loot(ResourceAmounts &stock, qint64 capacity,
                                                    qint64 protected_per_resource = 0);
    static qint64 _damage_xp(const TroopCounts &dead, const TroopCounts &wounded);
    qint64 calculate_pvp_xp(const QString &enemy_id, double player_start_power, double enemy_start_power,
                            const TroopCounts &enemy_dead, const TroopCounts &enemy_wounded,
                            const QString &result, bool friendly = false);
    double _pvp_repeat_factor(const QString &enemy_id);
    bool _is_friendly_for_xp(const QString &enemy_id);
    static qint64 rebel_battle_xp(qint64 rebel_level, const TroopCounts &rebel_initial,
                                  const TroopCounts &rebel_losses, bool victory);
    qint64 xp_from_kills(const TroopCounts &losses) const;

    // Armies, camps and missions while signed out; the rules live in
    // ArmyDispatch, ArmyMarches, ArmyCamps, CampActions, MissionResolution
    // and SpyMissions.
    bool send_army(const ArmyTarget &target, const TroopCounts &troops_to_send, const QString &mission,
                   bool include_commander = false, const QString &formation = QStringLiteral("balanced"));
    bool attach_allied_army_to_attack(qsizetype army_index, const AlliedArmy &allied_army);
    void update_armies(double delta);
    double _slowest_army_speed(const TroopCounts &troops, bool use_player_upgrades = false) const;
    static double _army_travel_time(double distance, double speed);
    qint64 _army_loot_capacity(const TroopCounts &troops, bool use_player_upgrades = false) const;
    std::shared_ptr<WorldCamp> get_camp(const QString &camp_id) const;
    std::shared_ptr<WorldCamp> camp_at_position(QPointF cell) const;
    WorldCampList visible_camps_at_position(QPointF cell,
                                            const QString &viewer = QStringLiteral("player")) const;
    std::shared_ptr<WorldCamp>
    visible_camp_at_position(QPointF cell, const QString &viewer = QStringLiteral("player")) const;
    std::shared_ptr<WorldCamp>
    blocking_camp_at_position(QPointF cell, const QString &viewer = QStringLiteral("player")) const;
    bool is_camp_visible_to_player(const WorldCamp *camp,
                                   const QString &viewer = QStringLiteral("player")) const;
    double player_watchtower_range() const;
    bool is_position_in_player_watchtower_range(QPointF cell) const;
    TroopCounts camp_commandable_troops(const QString &camp_id, const QString &commander_id) const;
    TroopCounts recall_allied_camp_troops(const QString &camp_id, const QString &owner_id);
    ActionResult recall_player_camp(const QString &camp_id);
    bool _resolve_camp_arrival(ArmyMovement &army);
    void _return_failed_camp_army(ArmyMovement &army);
    void _resolve_player_mission(ArmyMovement &army);
    void _resolve_player_camp_mission(ArmyMovement &army);
    void _resolve_player_spy_mission(ArmyMovement &army, const PlayerProfile &target_profile,
                                     AiVillageState &rebel_state);
    void _resolve_player_camp_spy_mission(ArmyMovement &army, WorldCamp &camp,
                                          const TroopCounts &camp_defenders);
    void _resolve_matrix_player_battle(ArmyMovement &army, const PlayerProfile &target_profile,
                                       AiVillageState &rebel_state);
    void _resolve_matrix_camp_battle(ArmyMovement &army, WorldCamp &camp, const TroopCounts &camp_defenders);
    void _apply_engine_commander_result(const EngineCommanderResult &side);
    static TroopCounts _combined_troops(const TroopCounts &a, const TroopCounts &b);
    TroopCounts _without_spies(const TroopCounts &troops) const;
    TroopCounts _replace_spies(const TroopCounts &troops, const TroopCounts &spies) const;
    static TroopCounts _proportional_share(const TroopCounts &values, const TroopCounts &own_initial,
                                           const TroopCounts &total_initial);
    static TroopCounts _dictionary_subtract(const TroopCounts &total, const TroopCounts &part);
    QString _spy_report_body(const TroopCounts &troops,
                             const std::optional<ResourceAmounts> &resources) const;
    QString _troop_summary(const TroopCounts &troops) const;

    // Mastery stars of troop kinds.
    int unit_training_stars(const QString &unit_id) const;
    qint64 unit_training_experience(const QString &unit_id) const;
    qint64 unit_training_experience_required(const QString &unit_id) const;
    bool upgrade_unit_training_star(const QString &unit_id);

    // Research queues, forwarded to the formulas.
    ResearchNode get_research(const QString &research_id) const { return formulas.get_research(research_id); }
    std::vector<ResearchQueueEntry> active_research_queues() const {
        return formulas.active_research_queues();
    }
    int research_queue_capacity() const { return formulas.research_queue_capacity(); }
    ResearchStatus research_status(const QString &research_id) const {
        return formulas.research_status(research_id);
    }
    ActionResult start_research(const QString &research_id) { return formulas.start_research(research_id); }
    std::vector<CompletedResearch> process_research_queues() { return formulas.process_research_queues(); }
    std::optional<CompletedResearch> process_research_queue() { return formulas.process_research_queue(); }
    ActionResult cancel_research(const QString &queue_slot = QStringLiteral("primary")) {
        return formulas.cancel_research(queue_slot);
    }
    QString _research_category_for(const QString &research_id) const {
        return formulas._research_category_for(research_id);
    }

    // Training, forwarded to the formulas.
    qint64 calculate_unit_training_time_msec(const QString &building_id, const QString &unit_id) const {
        return formulas.calculate_unit_training_time_msec(building_id, unit_id);
    }
    qint64 temple_prison_capacity(int temple_level = -1) const {
        return formulas.temple_prison_capacity(temple_level);
    }
    std::shared_ptr<TrainingQueue> get_building_training_queue(const QString &building_id) {
        return formulas.get_building_training_queue(building_id);
    }
    bool start_unit_training(const QString &building_id, const QString &unit_id, qint64 quantity = 1) {
        return formulas.start_unit_training(building_id, unit_id, quantity);
    }
    bool cancel_training_entry(const QString &building_id, qsizetype queue_idx, qint64 quantity = 1) {
        return formulas.cancel_training_entry(building_id, queue_idx, quantity);
    }
    bool reorder_training_queue(const QString &building_id, qsizetype from_idx, qsizetype to_idx) {
        return formulas.reorder_training_queue(building_id, from_idx, to_idx);
    }
    std::vector<TrainedUnit> process_training_queues() { return formulas.process_training_queues(); }

    // Build slots. The three actions run signed out only; signed in the
    // server decides every build.
    std::vector<BuildQueueEntry> active_build_queues() const;
    int max_build_queues_capacity() const;
    bool has_free_build_slot() const;
    bool _enqueue_build(BuildQueueEntry entry);
    bool start_plot_build(const QString &plot_name, const QString &building_id);
    bool upgrade_existing_building(const QString &building_id);
    // At most one finished job per call.
    std::optional<BuildCompletion> process_build_queue();

    // One frame of production and upkeep up to the game clock.
    void update_resources();
    // Armory, hospital, temple and market exchange; the rules live in
    // Armory, Hospital, Temple and MarketExchange.
    ResourceAmounts armory_weapon_upgrade_cost(const QString &unit_id) const;
    qint64 armory_weapon_upgrade_time(const QString &unit_id) const;
    ActionResult upgrade_unit_weapon(const QString &unit_id);
    std::optional<WeaponUpgradeJob> process_weapon_upgrade_queue();
    qint64 hospital_capacity_for_level(int level) const;
    qint64 hospital_capacity() const;
    QString format_hospital_capacity_for_level(int level) const;
    qint64 hospital_occupancy() const;
    Hospital::Admission _deposit_wounded(const TroopCounts &wounded_units);
    static TroopCounts _wounded_from_losses(const TroopCounts &losses) {
        return Hospital::_wounded_from_losses(losses);
    }
    TroopCounts _add_player_wounded(const TroopCounts &losses);
    static void _reclassify_hospital_overflow(CombatSideResult &side, const TroopCounts &overflow) {
        Hospital::_reclassify_hospital_overflow(side, overflow);
    }
    qint64 treatment_time(const TroopCounts &selected_units) const;
    ResourceAmounts treatment_cost(const TroopCounts &selected_units) const;
    ActionResult start_treatment(const TroopCounts &selected_units);
    std::optional<TreatmentJob> process_treatment_queue();
    void _deposit_captives(const TroopCounts &captives);
    double temple_conversion_rate() const;
    qint64 temple_conversion_estimate(const TroopCounts &selected_units) const;
    qint64 conversion_time(const TroopCounts &selected_units) const;
    ResourceAmounts conversion_cost(const TroopCounts &selected_units) const;
    ActionResult start_captive_conversion(const TroopCounts &selected_units);
    std::optional<FinishedConversion> process_conversion_queue();
    qint64 market_merchant_capacity() const;
    qint64 market_merchant_count() const;
    double market_liquidity() const;
    double market_route_pressure(const QString &from_resource, const QString &to_resource);
    double market_exchange_rate(const QString &from_resource, const QString &to_resource);
    // Signed in, whether the server's market record gives this route a rate
    // (without one the rate shows 0, and only the server can judge).
    bool market_rate_is_servers(const QString &from_resource, const QString &to_resource) const;
    double market_research_rate_bonus() const;
    QString market_pressure_label(double pressure) const;
    ActionResult exchange_market_resources(const QString &from_resource, const QString &to_resource,
                                           qint64 amount);
    void _prune_market_histories();
    // Merchant shipments; the rules live in MerchantShipments. Signed in the
    // server owns the trips and the send; the figures still answer.
    std::vector<MerchantTarget> get_allied_merchant_targets();
    std::set<qint64> market_busy_merchant_ids() const;
    qint64 market_trip_count_for_destination(const QString &target_id);
    qint64 _available_merchant_id(const QString &target_id);
    qint64 market_daily_xp_remaining();
    qint64 _market_trade_xp(const ResourceAmounts &cargo, double distance, qint64 repeat_index);
    ActionResult send_merchant_resources(const QString &target_player_id, const ResourceAmounts &cargo);
    QString _next_merchant_shipment_id();
    QPoint own_village_world_pos() const;
    double _merchant_travel_seconds(const QPointF &target_position) const;
    qint64 _ai_resource_capacity(const QString &target_id, const QString &resource_id) const;
    MerchantDeliverySplit _split_delivery_for_ai(const QString &target_id,
                                                 const ResourceAmounts &cargo) const;
    bool create_incoming_merchant_shipment(const QString &source_player_id, const ResourceAmounts &cargo);
    void process_merchant_shipments();

    // Signed in, the server owns the village: its village and live payloads
    // merge into the state (a payload older than the newest one applied is
    // dropped whole), and the snapshot carries the local part back.
    void apply_online_village(const nlohmann::ordered_json &account_payload,
                              const nlohmann::ordered_json &village_payload);
    void apply_online_live(const nlohmann::ordered_json &payload);
    nlohmann::ordered_json online_village_snapshot() const;
    // True once a non-empty server village has been merged since init_game.
    // Until then the state is a fresh local game, not the player's village,
    // and nothing may upload it over the one on the server.
    bool has_applied_online_village() const { return m_online_village_applied; }
    // Sign-in and sign-out forget the newest server time applied, so the
    // payloads of the next account are not dropped against the last one's.
    void reset_server_time_watermark() { m_clock._last_synced_server_msec = 0; }
    qint64 last_synced_server_msec() const { return m_clock._last_synced_server_msec; }
    // One server queue record on the game clock, null when it is not a filled
    // record: the timed form (duration in ms, or seconds when
    // `duration_is_msec` is false) and the progress form (duration in seconds).
    nlohmann::ordered_json _online_timed_queue_to_local(const nlohmann::ordered_json &raw_queue,
                                                        qint64 server_now_msec, bool duration_is_msec = true);
    nlohmann::ordered_json _online_progress_queue_to_local(const nlohmann::ordered_json &raw_queue,
                                                           qint64 server_now_msec);
    // The payload's `queues.training_queues` into the village's queues; a
    // server time of 0 counts every remaining span as 0.
    void _sync_online_training_queues_to_local(const nlohmann::ordered_json &raw_online_training,
                                               qint64 server_now_msec);
    // The production since the server took its figures (Unix seconds), up to now.
    void _catch_up_resources_since_server_snapshot(qint64 payload_server_seconds);

    // What the formulas read back of the game.
    bool has_state() const override { return state.has_value(); }
    int building_level(const QString &building_id) const override;
    void for_each_building(const std::function<void(const QString &, int)> &visit) const override;
    bool research_completed(const QString &research_id) const override;
    bool building_prerequisites_ignored() const override { return m_ignore_building_prerequisites; }
    void for_each_fed_troop_group(const std::function<void(const TroopCounts &)> &visit) const override;
    std::optional<double> food_upkeep_per_hour() const override;
    // Power ratings of units, troops and players.
    // The ratings over the game as it stands, with the per-kind table brought
    // up to its weapon levels first.
    PowerRatings power_ratings() const;
    qint64 troop_dictionary_power(const TroopCounts &troops, bool use_player_upgrades = false) const;
    qint64 calc_player_power() const;
    qint64 calc_ai_power(const QString &player_id) const;
    void _sync_ai_profile_power(const QString &player_id);
    void _refresh_all_ai_power_values();
    int unit_weapon_level(const QString &unit_id) const;
    UnitEffectiveData unit_effective_data(const QString &unit_id) const;
    double player_unit_power(const QString &unit_id) const;
    double player_unit_power_out_of_100(const QString &unit_id) const;

    // The offline world: seeds, rankings, directory and rebels.
    void generate_map();
    void generate_alliances();
    void generate_ranking_players();
    void sync_world_players(const WorldVillageList &world_villages);
    void register_world_rebel(const WorldVillage &rebel_data,
                              const std::optional<PlayerProfile> &prepared_profile = std::nullopt);
    void _rebuild_player_directory();
    void _link_seed_alliance_members_to_world_players();

    // Profiles and rankings; none / null when nothing matches.
    std::optional<PlayerProfile> get_player_profile(const QString &player_id);
    std::optional<PlayerProfile> get_player_profile_by_name(const QString &player_name);
    std::shared_ptr<AllianceRecord> get_alliance_profile(const QString &alliance_id_or_name) const;
    std::vector<PlayerProfile> get_player_rankings(const QString &category);
    std::vector<AllianceRankingEntry> get_alliance_rankings();

    // Offline alliances.
    int embassy_level() const;
    std::shared_ptr<AllianceRecord> get_player_alliance() const;
    QString get_player_alliance_role() const;
    std::vector<std::shared_ptr<AllianceRecord>> search_alliances(const QString &query) const;
    ActionResult request_or_join_alliance(const QString &alliance_id);
    ActionResult create_alliance(const QString &alliance_name, const QString &alliance_tag,
                                 const QString &join_policy);
    ActionResult handle_alliance_request(const QString &player_id, bool accept);
    ActionResult set_alliance_member_role(const QString &player_id, const QString &new_role);
    ActionResult leave_alliance();
    bool send_alliance_message(const QString &text, const QString &reply_to_id = {},
                               const QString &reply_to_sender = {}, const QString &reply_to_snippet = {});

    // Direct conversations.
    std::shared_ptr<Conversation> get_conversation(const QString &player_id);
    void send_direct_message(const QString &player_id, const QString &text, const QString &reply_id = {},
                             const QString &reply_sender = {}, const QString &reply_snippet = {});
    std::optional<VillageQueueRecords> village_queue_records() override;
    void ledger_add_xp(qint64 amount, const QString &source_type, const QString &source_id,
                       const XpMetadata &metadata) override;
    bool ledger_spend_xp(qint64 amount, const QString &source_type, const QString &source_id,
                         const XpMetadata &metadata) override;
    int research_tier(const ResearchNode &research) const override { return research_xp_tier(research); }

  signals:
    // After every local battle against a rebel; the world map replaces it.
    void rebel_consumed(const QString &rebel_id);

  private:
    // What the pieces work on; only while a game exists.
    GameContext context();
    // The server's market record while signed in and holding a non-empty one.
    const nlohmann::ordered_json *_server_market_state() const;

    const GameData &m_data;
    GameEnvironment m_environment;
    GameClock m_clock;
    XpLedger m_ledger;
    OnlineSession *m_session = nullptr;
    bool m_online_village_applied = false;
    // The offline world's and the canned replies' random numbers.
    QRandomGenerator m_random;
    ChatStamps m_stamps{m_environment};
    bool m_ignore_building_prerequisites = false;
    // Each kind's weight and upkeep at its weapon level, and the power and
    // upkeep totals over them; refreshed on use.
    mutable ArmyTotals m_army_totals;
    // The village's production and storage caps, kept until a building
    // level or the completed researches change.
    mutable EconomyFigures m_economy;
    ServerReportsMemo m_reports_memo;
    ServerRowsMemo m_rows_memo;
};
