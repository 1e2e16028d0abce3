// The game manager's armory, hospital, temple and market exchange: each
// operation reads the village and forwards to the piece that holds its rules.

#include "state/GameManager.h"
#include "state/core/OnlineSession.h"
#include "state/trade/MarketExchange.h"
#include "state/village/Armory.h"
#include "state/village/Hospital.h"
#include "state/village/JobSupport.h"
#include "state/village/Temple.h"

#include "rules/GameData.h"

ResourceAmounts GameManager::armory_weapon_upgrade_cost(const QString &unit_id) const {
    // Without a game the weapon counts as level 0, so the cost shown is that of an upgrade from
    // level 0. The upgrade time below makes the same choice, which keeps the two figures in step.
    const qint64 level = state ? Armory::weapon_level(state->village, unit_id) : 0;
    return Armory::weapon_upgrade_cost(level, m_data.unit_power(unit_id));
}

qint64 GameManager::armory_weapon_upgrade_time(const QString &unit_id) const {
    const qint64 level = state ? Armory::weapon_level(state->village, unit_id) : 0;
    return Armory::weapon_upgrade_time(level, m_data.unit_power(unit_id));
}

ActionResult GameManager::upgrade_unit_weapon(const QString &unit_id) {
    if (!state)
        return ActionResult::failure({});
    // The unit's power is taken from the game data, as in the cost and time methods above, and not
    // from player_unit_power. Use one source in all three, or the price shown and the upgrade
    // started would rest on different powers.
    return Armory::upgrade_unit_weapon(state->village, unit_id, m_data.unit_power(unit_id), game_now_msec());
}

std::optional<WeaponUpgradeJob> GameManager::process_weapon_upgrade_queue() {
    if (!state)
        return std::nullopt;
    return Armory::process_weapon_upgrade_queue(state->village, game_now_msec());
}

// Takes the level as an argument, so the capacity of a level not yet reached can be shown too.
// Research M7 is read as it stands now, whatever level is asked for.
qint64 GameManager::hospital_capacity_for_level(int level) const {
    return Hospital::hospital_capacity_for_level(level, has_research(QStringLiteral("M7")));
}

qint64 GameManager::hospital_capacity() const {
    return hospital_capacity_for_level(building_level(QStringLiteral("Hospital")));
}

QString GameManager::format_hospital_capacity_for_level(int level) const {
    return Hospital::format_capacity(hospital_capacity_for_level(level));
}

qint64 GameManager::hospital_occupancy() const {
    return state ? Hospital::hospital_occupancy(state->village) : 0;
}

Hospital::Admission GameManager::_deposit_wounded(const TroopCounts &wounded_units) {
    if (!state)
        return {};
    // The limit is worked out at the moment of admission from the current Hospital level and
    // research, so an upgrade counts for the next wounded without any stored capacity to refresh.
    return Hospital::_deposit_wounded(state->village, hospital_capacity(), wounded_units);
}

TroopCounts GameManager::_add_player_wounded(const TroopCounts &losses) {
    // Works in two steps: the losses are first turned into wounded, then offered to the hospital.
    // The result holds the accepted troops alone, so it can be smaller than the number wounded;
    // the rest of the admission is dropped here.
    return _deposit_wounded(_wounded_from_losses(losses)).accepted;
}

qint64 GameManager::treatment_time(const TroopCounts &selected_units) const {
    return Hospital::treatment_time(m_data.UNITS(), selected_units, has_research(QStringLiteral("M3")),
                                    has_research(QStringLiteral("P9")));
}

ResourceAmounts GameManager::treatment_cost(const TroopCounts &selected_units) const {
    return Hospital::treatment_cost(m_data.UNITS(), selected_units);
}

ActionResult GameManager::start_treatment(const TroopCounts &selected_units) {
    if (!state)
        return ActionResult::failure({});
    // The same inputs in the same order as in treatment_time, so the time shown beforehand and the
    // treatment started rest on the same research. The two flags are both plain booleans matched
    // by position: swapping M3 and P9 would compile without a warning.
    const Hospital::TreatmentRules rules{m_data.UNITS(), has_research(QStringLiteral("M3")),
                                         has_research(QStringLiteral("P9"))};
    return Hospital::start_treatment(state->village, rules, selected_units, game_now_msec());
}

std::optional<TreatmentJob> GameManager::process_treatment_queue() {
    if (!state)
        return std::nullopt;
    return Hospital::process_treatment_queue(state->village, game_now_msec());
}

void GameManager::_deposit_captives(const TroopCounts &captives) {
    if (state)
        Temple::_deposit_captives(state->village, captives);
}

double GameManager::temple_conversion_rate() const {
    return Temple::temple_conversion_rate(building_level(QStringLiteral("Temple")));
}

qint64 GameManager::temple_conversion_estimate(const TroopCounts &selected_units) const {
    // Uses the rate for the Temple's level now, so the estimate for the same troops can change
    // after an upgrade.
    return Temple::conversion_estimate(selected_units, temple_conversion_rate());
}

qint64 GameManager::conversion_time(const TroopCounts &selected_units) const {
    return Temple::conversion_time(m_data.UNITS(), selected_units, building_level(QStringLiteral("Temple")));
}

ResourceAmounts GameManager::conversion_cost(const TroopCounts &selected_units) const {
    return Temple::conversion_cost(m_data.UNITS(), selected_units);
}

ActionResult GameManager::start_captive_conversion(const TroopCounts &selected_units) {
    if (!state)
        return ActionResult::failure({});
    // Besides the troops and the clock, the temple rules are told whether the player is signed in;
    // start_treatment passes no such flag.
    return Temple::start_captive_conversion(state->village, m_data.UNITS(), selected_units, game_now_msec(),
                                            is_authenticated());
}

std::optional<FinishedConversion> GameManager::process_conversion_queue() {
    if (!state)
        return std::nullopt;
    return Temple::process_conversion_queue(state->village, game_now_msec());
}

// Decides which market is in force. The market figures below ask here first: a pointer means the
// server's record answers, null means the local formulas do. The pointer is borrowed from the
// session, so use it at once and do not keep it across a call that may change the session's market
// state.
const nlohmann::ordered_json *GameManager::_server_market_state() const {
    if (!m_session || !m_session->is_authenticated())
        return nullptr;
    const nlohmann::ordered_json &market = m_session->market_state();
    // An empty object counts as no market, so a player who is signed in but has no market record
    // yet gets local figures instead of lookups in an empty record.
    return market.is_object() && !market.empty() ? &market : nullptr;
}

qint64 GameManager::market_merchant_capacity() const {
    if (const auto *market = _server_market_state())
        return MarketExchange::server_merchant_capacity(*market);
    // The local capacity rests on the Marketplace level and on research E3 and E9, while the local
    // count below rests on research E4 and E10 alone and does not change with the building.
    return MarketExchange::local_merchant_capacity(building_level(QStringLiteral("Marketplace")),
                                                   has_research(QStringLiteral("E3")),
                                                   has_research(QStringLiteral("E9")));
}

qint64 GameManager::market_merchant_count() const {
    if (const auto *market = _server_market_state())
        return MarketExchange::server_merchant_count(*market);
    return MarketExchange::local_merchant_count(has_research(QStringLiteral("E4")),
                                                has_research(QStringLiteral("E10")));
}

double GameManager::market_liquidity() const {
    if (const auto *market = _server_market_state())
        return MarketExchange::server_liquidity(*market);
    return MarketExchange::local_liquidity(building_level(QStringLiteral("Marketplace")));
}

double GameManager::market_route_pressure(const QString &from_resource, const QString &to_resource) {
    const QString route = MarketExchange::route_key(from_resource, to_resource);
    if (const auto *market = _server_market_state())
        return MarketExchange::server_route_figure(*market, "pressures", route);
    // Tested after the server branch, because a server market can answer without a loaded game.
    // The local figure needs the village's own history, so without a game there is no pressure,
    // 0.0.
    if (!state)
        return 0.0;
    return MarketExchange::local_route_pressure(state->village, route, game_now_msec());
}

double GameManager::market_exchange_rate(const QString &from_resource, const QString &to_resource) {
    if (const auto *market = _server_market_state())
        return MarketExchange::server_route_figure(*market, "rates",
                                                   MarketExchange::route_key(from_resource, to_resource));
    // Locally a resource has no rate against itself, so wood for wood would give 0.0. The test
    // comes after the server branch, so with a server market its own figure for the route is
    // returned instead.
    if (from_resource == to_resource)
        return 0.0;
    // Reached when no server market is in force, so the pressure and liquidity asked for here are
    // the local ones too, and the rate does not mix the two sources.
    return MarketExchange::local_exchange_rate(market_route_pressure(from_resource, to_resource),
                                               market_liquidity(), market_research_rate_bonus());
}

bool GameManager::market_rate_is_servers(const QString &from_resource, const QString &to_resource) const {
    const auto *market = _server_market_state();
    // A server market may lack a figure for a single route, so the question is asked per route. It
    // looks under the same "rates" key and with the same route key as market_exchange_rate; change
    // them together, or the answer would no longer describe the rate in use. The && keeps the null
    // pointer from being followed.
    return market && MarketExchange::server_has_route_figure(
                         *market, "rates", MarketExchange::route_key(from_resource, to_resource));
}

double GameManager::market_research_rate_bonus() const {
    return MarketExchange::market_research_rate_bonus(has_research(QStringLiteral("E6")),
                                                      has_research(QStringLiteral("E10")));
}

QString GameManager::market_pressure_label(double pressure) const {
    // The label depends on the liquidity as well as the pressure, so the same pressure can be
    // worded differently in another market.
    return MarketExchange::market_pressure_label(pressure, market_liquidity());
}

ActionResult GameManager::exchange_market_resources(const QString &from_resource, const QString &to_resource,
                                                    qint64 amount) {
    if (!state)
        return ActionResult::failure({});
    // The rate goes through market_exchange_rate, so an exchange uses the rate the player can be
    // shown, the server's when there is one. Both callbacks capture this, and the rules last no
    // longer than this call.
    const MarketExchange::ExchangeRules rules{
        [this](const QString &from, const QString &to) { return market_exchange_rate(from, to); },
        [this](const QString &resource_id) { return qint64(resource_storage_cap(resource_id)); }};
    return MarketExchange::exchange_market_resources(state->village, rules, from_resource, to_resource,
                                                     amount, game_now_msec());
}

void GameManager::_prune_market_histories() {
    if (state)
        MarketExchange::_prune_market_histories(state->village, game_now_msec());
}
