/*
 * Owns the game state and is the entry point through which it is read and changed. The rules live
 * elsewhere: the methods check that a state exists, then pass its village or commander on to the
 * ledger, the economy, the commander rules or the battle engines. init_game creates the state.
 * Before that, queries fall back to the plain formulas or a neutral answer such as 0, and commands
 * do nothing or report false.
 */
#include "state/GameManager.h"

#include "rules/GameConstants.h"
#include "rules/GameData.h"
#include "state/combat/CombatEngine.h"
#include "state/combat/SpyEngine.h"
#include "state/core/OnlineSession.h"
#include "state/village/AccountPreferences.h"
#include "state/village/NewGame.h"
#include "state/village/VillageEconomy.h"

#include <algorithm>
#include <cmath>

// The clock and the random generator read m_environment, not the parameter, which has been moved
// from by then. This needs m_environment declared ahead of both in the class, since members are
// built in declaration order. A seed in the environment makes the random sequence repeatable.
GameManager::GameManager(const GameData &data, GameEnvironment environment, QObject *parent)
    : QObject(parent), formulas(*this, data), m_data(data), m_environment(std::move(environment)),
      m_clock(m_environment.monotonic_msec),
      m_random(m_environment.random_seed.value_or(QRandomGenerator::system()->generate())) {
    setObjectName(QStringLiteral("GameManager"));
}

GameManager::~GameManager() = default;

// Dereferences the state, so init_game must have run first.
GameContext GameManager::context() {
    return GameContext{*state,
                       m_data,
                       formulas,
                       m_clock,
                       m_environment,
                       m_ledger,
                       m_random,
                       m_session,
                       m_ignore_building_prerequisites,
                       [this](const QString &rebel_id) { emit rebel_consumed(rebel_id); },
                       &m_reports_memo,
                       &m_rows_memo,
                       &m_economy};
}

// Also starts a game over: the clock and both flags are reset along with the state.
void GameManager::init_game() {
    m_clock.restart();
    m_ignore_building_prerequisites = false;
    m_online_village_applied = false;
    // Assigned into a state in place, never moved into an empty one: the
    // home troops keep counting on the home counter (see TroopCounts).
    if (!state)
        state.emplace();
    *state = new_game_state(0);
    // Stamped only after the clock restart, so it belongs to the new game's time.
    state->last_update = game_now_msec();
    generate_map();
    generate_alliances();
    generate_ranking_players();
    // Loaded into the new state, so it has to come after the assignment above, which would
    // otherwise overwrite what was read.
    load_account_preferences();
#ifndef NDEBUG
    // Debug builds check both battle engines against their fixed samples;
    // a mismatch is written loudly by the checks themselves.
    _validate_combat_engine_invariants();
    _validate_spy_engine_invariants();
#endif
}

bool GameManager::_validate_combat_engine_invariants() const {
    return CombatEngine::_validate_combat_engine_invariants(m_data.UNITS());
}

bool GameManager::_validate_spy_engine_invariants() const {
    return SpyEngine::_validate_spy_engine_invariants(m_data.UNITS());
}

// Writes the account together with the village; without a state the existing file is left alone.
void GameManager::save_account_preferences() {
    if (!state)
        return;
    AccountPreferences::save(m_environment.preferences_file_path, state->account, &state->village);
}

void GameManager::load_account_preferences() {
    if (!state)
        return;
    AccountPreferences::load(m_environment.preferences_file_path, state->account, &state->village,
                             m_environment.asset_exists);
}

// Having no session counts as not signed in.
bool GameManager::is_authenticated() const {
    return m_session && m_session->is_authenticated();
}

// Once a state exists, the answer also depends on whether the player is signed in, which the plain
// formula is not told.
qint64 GameManager::resource_storage_cap_display(const QString &resource_id) const {
    if (!state)
        return formulas.resource_storage_cap(resource_id);
    return VillageEconomy::storage_cap_display(state->village, m_economy.figures(*state, formulas),
                                               is_authenticated(), resource_id);
}

double GameManager::resource_production_per_hour_display(const QString &resource_id) const {
    if (!state)
        return formulas.resource_production_per_hour(resource_id);
    return VillageEconomy::production_per_hour_display(state->village, m_economy.figures(*state, formulas),
                                                       is_authenticated(), resource_id);
}

// A result of 0 means the building is absent or no game has begun.
int GameManager::building_level(const QString &building_id) const {
    if (!state)
        return 0;
    const auto it = state->village.buildings.find(building_id);
    return it == state->village.buildings.end() ? 0 : it->second.level;
}

void GameManager::for_each_building(const std::function<void(const QString &, int)> &visit) const {
    if (!state)
        return;
    for (auto it = state->village.buildings.begin(); it != state->village.buildings.end(); ++it)
        visit(it->first, it->second.level);
}

bool GameManager::research_completed(const QString &research_id) const {
    return state && state->village.completed_researches.contains(research_id);
}

// The leading :: selects the free function of the same name; without it the call would resolve to
// this method.
void GameManager::for_each_fed_troop_group(const std::function<void(const TroopCounts &)> &visit) const {
    if (state)
        ::for_each_fed_troop_group(*state, visit);
}

// An empty result means there is no game yet, which differs from an army that eats nothing.
std::optional<double> GameManager::food_upkeep_per_hour() const {
    if (!state)
        return std::nullopt;
    return m_army_totals.totals(m_data, *state).food_upkeep_per_hour;
}

void GameManager::add_xp(qint64 amount, const QString &source_type, const QString &source_id,
                         const nlohmann::ordered_json &metadata) {
    if (!state)
        return;
    m_ledger.add_xp(state->village, game_now_msec(), amount, source_type, source_id, metadata);
}

// False covers both a missing state and a refusal by the ledger, so callers must not hand out
// anything before seeing true.
bool GameManager::spend_xp(qint64 amount, const QString &source_type, const QString &source_id,
                           const nlohmann::ordered_json &metadata) {
    if (!state)
        return false;
    return m_ledger.spend_xp(state->village, game_now_msec(), amount, source_type, source_id, metadata);
}

// Zero and negative amounts are ignored, so this can never be used to take gold away.
void GameManager::add_gold(qint64 amount) {
    if (state && amount > 0)
        state->village.gold += amount;
}

// All or nothing: with 50 gold, a price of 60 is refused and the 50 stay. A price of 0 is refused
// as well.
bool GameManager::spend_gold(qint64 amount) {
    if (!state || amount <= 0 || state->village.gold < amount)
        return false;
    state->village.gold -= amount;
    return true;
}

qint64 GameManager::unit_training_xp_value(const QString &unit_id) const {
    return GameConstants::unit_training_xp(unit_id);
}

// The stored value is clamped, so a count outside the range cannot push the cost lookup past its
// table.
int GameManager::unit_training_stars(const QString &unit_id) const {
    if (!state)
        return 0;
    const auto &stars = state->village.unit_training_stars;
    const auto it = stars.find(unit_id);
    return it == stars.end() ? 0 : std::clamp(it->second, 0, GameConstants::UNIT_MAX_STAR);
}

// The unit does not matter: all units draw on the village's one pool of experience.
qint64 GameManager::unit_training_experience(const QString &) const {
    return state ? std::max<qint64>(state->village.xp_current, 0) : 0;
}

qint64 GameManager::unit_training_experience_required(const QString &unit_id) const {
    const int stars = unit_training_stars(unit_id);
    // A unit with full stars has no next price; returning here keeps the index below inside the
    // row.
    if (stars >= GameConstants::UNIT_MAX_STAR)
        return 1;
    // Tiers count from 1 and rows from 0: a tier 3 unit with 2 stars reads row 2, column 2, the
    // price of its third star.
    const int tier = std::clamp(GameConstants::unit_star_tier(unit_id), 1, 6);
    return GameConstants::STAR_COSTS[static_cast<std::size_t>(tier - 1)][static_cast<std::size_t>(stars)];
}

bool GameManager::upgrade_unit_training_star(const QString &unit_id) {
    if (!state)
        return false;
    const int stars = unit_training_stars(unit_id);
    if (stars >= GameConstants::UNIT_MAX_STAR)
        return false;
    const qint64 required = unit_training_experience_required(unit_id);
    if (unit_training_experience(unit_id) < required)
        return false;
    // The star is written only after the payment succeeds, so a refused payment leaves the unit
    // unchanged.
    if (!spend_xp(required, QStringLiteral("UNIT_STAR_UPGRADE"), unit_id, {{"star", stars + 1}}))
        return false;
    state->village.unit_training_stars[unit_id] = stars + 1;
    return true;
}

// Four levels share a tier: 1 to 4 give tier 1, 5 gives tier 2, and 17 or more gives tier 5. A
// missing level counts as 1.
int GameManager::research_xp_tier(const ResearchNode &research) {
    const int level = research.required_level > 0 ? research.required_level : 1;
    return std::clamp((level - 1) / 4 + 1, 1, 5);
}

// An unknown id gives 0, so a cost of 0 does not show that the research exists.
qint64 GameManager::research_xp_cost(const QString &research_id) const {
    const ResearchNode *node = m_data.find_research(research_id);
    return node ? research_xp_cost_of(*node) : 0;
}

qint64 GameManager::research_xp_cost_of(const ResearchNode &research) {
    // A node without a price of its own pays its tier's price.
    if (research.xp_cost > 0)
        return research.xp_cost;
    return GameConstants::RESEARCH_XP_COSTS[static_cast<std::size_t>(research_xp_tier(research) - 1)];
}

// The current game time is passed in, so the commander rules need no clock of their own.
bool GameManager::update_commander_status() {
    if (!state)
        return false;
    return CommanderRules::update_commander_status(state->village.commander, game_now_msec());
}

bool GameManager::commander_is_alive() {
    if (!state)
        return false;
    return CommanderRules::commander_is_alive(state->village.commander, game_now_msec());
}

CommanderStats GameManager::commander_effective_stats() const {
    if (!state)
        return {};
    return CommanderRules::commander_effective_stats(state->village.commander, m_data);
}

// Without a state it reports no damage and true as the second value.
CommanderRules::Damage GameManager::_damage_commander(double loss_ratio) {
    if (!state)
        return {0, true};
    return CommanderRules::_damage_commander(state->village.commander, loss_ratio, game_now_msec());
}

// The level comes from the caller, not the stored commander, so the cost of another level can be
// asked for.
qint64 GameManager::commander_xp_cost(int level) const {
    return CommanderRules::commander_xp_cost(level, has_research(QStringLiteral("P6")));
}
