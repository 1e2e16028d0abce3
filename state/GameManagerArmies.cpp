// The game manager's armies, camps and missions: each call forwards to the
// file of state/ that holds the rule. Without a game every look-up finds
// nothing and every action is refused.
#include "state/GameManager.h"

#include "rules/GameData.h"
#include "state/armies/ArmyCamps.h"
#include "state/armies/ArmyDispatch.h"
#include "state/armies/ArmyMarches.h"
#include "state/armies/ArmyTravel.h"
#include "state/armies/CampActions.h"
#include "state/armies/MissionResolution.h"
#include "state/armies/SpyMissions.h"
#include "state/core/MissionShares.h"
#include "state/reports/SpyReportText.h"

bool GameManager::send_army(const ArmyTarget &target, const TroopCounts &troops_to_send,
                            const QString &mission, bool include_commander, const QString &formation) {
    // The test has to come before context(), which may only be called while a game exists. The
    // caller gets a bare false here, with no reason attached.
    if (!state)
        return false;
    // The context is built for this one call and dropped at its end. Nothing here keeps one across
    // init_game, which replaces the state whole.
    GameContext game = context();
    return ArmyDispatch::send_army(game, target, troops_to_send, mission, include_commander, formation);
}

bool GameManager::attach_allied_army_to_attack(qsizetype army_index, const AlliedArmy &allied_army) {
    if (!state)
        return false;
    GameContext game = context();
    return ArmyDispatch::attach_allied_army_to_attack(game, army_index, allied_army);
}

void GameManager::update_armies(double delta) {
    if (!state)
        return;
    GameContext game = context();
    ArmyMarches::update_armies(game, delta);
}

// Runs without a state check, so power_ratings() must be able to answer before init_game too.
// Although the method is const, that call first brings the per-kind table up to its weapon levels,
// so a query can refresh the mutable totals. The flag defaults to false, so a caller that wants
// the player's upgrades counted has to ask for them.
double GameManager::_slowest_army_speed(const TroopCounts &troops, bool use_player_upgrades) const {
    return ArmyTravel::_slowest_army_speed(m_data, power_ratings(), troops, use_player_upgrades);
}

// Static: the result depends on the two arguments alone, so it can be asked without a game or a
// manager.
double GameManager::_army_travel_time(double distance, double speed) {
    return ArmyTravel::_army_travel_time(distance, speed);
}

qint64 GameManager::_army_loot_capacity(const TroopCounts &troops, bool use_player_upgrades) const {
    return ArmyTravel::_army_loot_capacity(m_data, power_ratings(), troops, use_player_upgrades);
}

// The caller shares ownership of the camp. A pointer kept for later stays valid even if the state
// has dropped the camp by then, so look it up again by id rather than take a held pointer as proof
// that it still stands.
std::shared_ptr<WorldCamp> GameManager::get_camp(const QString &camp_id) const {
    return state ? ArmyCamps::get_camp(*state, camp_id) : nullptr;
}

std::shared_ptr<WorldCamp> GameManager::camp_at_position(QPointF cell) const {
    return state ? ArmyCamps::camp_at_position(*state, cell) : nullptr;
}

WorldCampList GameManager::visible_camps_at_position(QPointF cell, const QString &viewer) const {
    if (!state)
        return {};
    // The I2 flag is read from this game's own research whichever viewer is passed; has_research
    // knows nothing of viewers.
    return ArmyCamps::visible_camps_at_position(*state, cell, has_research(QStringLiteral("I2")), viewer);
}

std::shared_ptr<WorldCamp> GameManager::visible_camp_at_position(QPointF cell, const QString &viewer) const {
    if (!state)
        return nullptr;
    return ArmyCamps::visible_camp_at_position(*state, cell, has_research(QStringLiteral("I2")), viewer);
}

// Takes the viewer but no I2 flag, unlike the visibility look-ups.
std::shared_ptr<WorldCamp> GameManager::blocking_camp_at_position(QPointF cell, const QString &viewer) const {
    return state ? ArmyCamps::blocking_camp_at_position(*state, cell, viewer) : nullptr;
}

bool GameManager::is_camp_visible_to_player(const WorldCamp *camp, const QString &viewer) const {
    // The && stops at a missing game, so *state is never read from an empty optional and the
    // answer is false whatever camp is, null included.
    return state &&
           ArmyCamps::is_camp_visible_to_player(*state, camp, has_research(QStringLiteral("I2")), viewer);
}

double GameManager::player_watchtower_range() const {
    // Turns the optional into a plain pointer, null when there is no game. Unlike its neighbours
    // this call is made even then, so ArmyCamps has to accept null and choose the range for that
    // case; has_research also runs without a game.
    return ArmyCamps::player_watchtower_range(state ? &*state : nullptr, has_research(QStringLiteral("I2")));
}

bool GameManager::is_position_in_player_watchtower_range(QPointF cell) const {
    return ArmyCamps::is_position_in_player_watchtower_range(state ? &*state : nullptr, cell,
                                                             has_research(QStringLiteral("I2")));
}

TroopCounts GameManager::camp_commandable_troops(const QString &camp_id, const QString &commander_id) const {
    // The type is spelled out because a bare {} cannot be an operand of the conditional operator.
    return state ? ArmyCamps::camp_commandable_troops(*state, camp_id, commander_id) : TroopCounts{};
}

TroopCounts GameManager::recall_allied_camp_troops(const QString &camp_id, const QString &owner_id) {
    if (!state)
        return {};
    GameContext game = context();
    return CampActions::recall_allied_camp_troops(game, camp_id, owner_id);
}

ActionResult GameManager::recall_player_camp(const QString &camp_id) {
    // Without a game the player reads "camp not found" in Persian, so the screen has a message to
    // show in this case too.
    if (!state)
        return ActionResult::failure(QStringLiteral("کمپ پیدا نشد."));
    GameContext game = context();
    return CampActions::recall_player_camp(game, camp_id);
}

bool GameManager::_resolve_camp_arrival(ArmyMovement &army) {
    if (!state)
        return false;
    GameContext game = context();
    return CampActions::_resolve_camp_arrival(game, army);
}

void GameManager::_return_failed_camp_army(ArmyMovement &army) {
    if (!state)
        return;
    GameContext game = context();
    CampActions::_return_failed_camp_army(game, army);
}

void GameManager::_resolve_player_mission(ArmyMovement &army) {
    if (!state)
        return;
    GameContext game = context();
    // The resolver hands back the id of a consumed rebel, or nothing, and the signal is sent from
    // here. It goes out only after the resolver has returned, so directly connected slots see the
    // finished outcome; they run before this method returns.
    if (const std::optional<QString> consumed = MissionResolution::_resolve_player_mission(game, army))
        emit rebel_consumed(*consumed);
}

// Camp missions give back no rebel id, so this path sends no rebel_consumed.
void GameManager::_resolve_player_camp_mission(ArmyMovement &army) {
    if (!state)
        return;
    GameContext game = context();
    MissionResolution::_resolve_player_camp_mission(game, army);
}

// The profile is read-only here, while the army and the rebel's village state are passed as
// writable references: changes made by the mission land in the caller's objects.
void GameManager::_resolve_player_spy_mission(ArmyMovement &army, const PlayerProfile &target_profile,
                                              AiVillageState &rebel_state) {
    if (!state)
        return;
    GameContext game = context();
    SpyMissions::_resolve_player_spy_mission(game, army, target_profile, rebel_state);
}

void GameManager::_resolve_player_camp_spy_mission(ArmyMovement &army, WorldCamp &camp,
                                                   const TroopCounts &camp_defenders) {
    if (!state)
        return;
    GameContext game = context();
    SpyMissions::_resolve_player_camp_spy_mission(game, army, camp, camp_defenders);
}

void GameManager::_resolve_matrix_player_battle(ArmyMovement &army, const PlayerProfile &target_profile,
                                                AiVillageState &rebel_state) {
    if (!state)
        return;
    GameContext game = context();
    // A battle entered here does not pass through _resolve_player_mission above, so this method
    // must send the signal itself; otherwise the world map would not hear that the rebel has to be
    // replaced.
    if (const auto consumed =
            MissionResolution::_resolve_matrix_player_battle(game, army, target_profile, rebel_state))
        emit rebel_consumed(*consumed);
}

// The camp is writable but its defenders are a read-only count, so losses cannot be written back
// through camp_defenders.
void GameManager::_resolve_matrix_camp_battle(ArmyMovement &army, WorldCamp &camp,
                                              const TroopCounts &camp_defenders) {
    if (!state)
        return;
    GameContext game = context();
    MissionResolution::_resolve_matrix_camp_battle(game, army, camp, camp_defenders);
}

void GameManager::_apply_engine_commander_result(const EngineCommanderResult &side) {
    if (!state)
        return;
    GameContext game = context();
    MissionResolution::_apply_engine_commander_result(game, side);
}

TroopCounts GameManager::_combined_troops(const TroopCounts &a, const TroopCounts &b) {
    return MissionShares::_combined_troops(a, b);
}

// Needs the unit table to tell which kinds are spies, hence a member rather than static like
// _combined_troops. The table comes from the game data, not the state, so no game is required.
TroopCounts GameManager::_without_spies(const TroopCounts &troops) const {
    return MissionShares::_without_spies(m_data.UNITS(), troops);
}

TroopCounts GameManager::_replace_spies(const TroopCounts &troops, const TroopCounts &spies) const {
    return MissionShares::_replace_spies(m_data.UNITS(), troops, spies);
}

TroopCounts GameManager::_proportional_share(const TroopCounts &values, const TroopCounts &own_initial,
                                             const TroopCounts &total_initial) {
    return MissionShares::_proportional_share(values, own_initial, total_initial);
}

// The order of the arguments matters: the whole first, then the part taken from it.
TroopCounts GameManager::_dictionary_subtract(const TroopCounts &total, const TroopCounts &part) {
    return MissionShares::_dictionary_subtract(total, part);
}

QString GameManager::_spy_report_body(const TroopCounts &troops,
                                      const std::optional<ResourceAmounts> &resources) const {
    // An empty optional is passed on as it is, which keeps "no resources given" distinct from
    // amounts that are all zero.
    return SpyReportText::_spy_report_body(m_data.UNITS(), troops, resources);
}

QString GameManager::_troop_summary(const TroopCounts &troops) const {
    return SpyReportText::_troop_summary(m_data.UNITS(), troops);
}
