#pragma once

#include "rules/ActionResult.h"
#include "state/records/MarketRecords.h"
#include "state/records/VillageState.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

// The market: turning one resource into another at a rate that worsens the
// more a route is used and recovers by itself (a half-life of twelve game
// hours), the size of the village's merchants, and the market's histories.
// Every figure has two sources: the server's market record while signed in
// and holding one, else the local rules over the Marketplace level and the
// researches. The facade picks the source; these are the rules of each.
namespace MarketExchange {

inline constexpr qint64 TRIP_WINDOW_MSEC = 86'400'000;     // 24 game hours
inline constexpr qint64 DELIVERY_WINDOW_MSEC = 21'600'000; // 6 game hours

// "wood_to_clay": a route and its reverse are separate routes.
QString route_key(const QString &from_resource, const QString &to_resource);
bool is_resource_id(const QString &id);

// The server's figures; each has its default when the record lacks it.
qint64 server_merchant_capacity(const nlohmann::ordered_json &market); // 0
qint64 server_merchant_count(const nlohmann::ordered_json &market);    // 1
double server_liquidity(const nlohmann::ordered_json &market);         // 10000
// An entry of the record's `pressures` or `rates` by route key; 0 when absent.
double server_route_figure(const nlohmann::ordered_json &market, const char *table, const QString &route);
// Whether the record's `pressures` or `rates` holds a number for the route.
bool server_has_route_figure(const nlohmann::ordered_json &market, const char *table, const QString &route);

// The local rules.
qint64 local_merchant_capacity(int marketplace_level, bool has_e3, bool has_e9);
qint64 local_merchant_count(bool has_e4, bool has_e10);
double local_liquidity(int marketplace_level);
double market_research_rate_bonus(bool has_e6, bool has_e10);
// The route's stored pressure decayed to now; reading writes nothing back,
// but creates the village's (empty) pressure record the first time.
double local_route_pressure(VillageState &village, const QString &route, qint64 now_msec);
double local_exchange_rate(double pressure, double liquidity, double research_bonus);

// "کم", "متوسط", "زیاد" or "بسیار زیاد" for a pressure against the liquidity.
QString market_pressure_label(double pressure, double liquidity);

struct ExchangeRules {
    // The rate of a route, as the market shows it.
    std::function<double(const QString &from, const QString &to)> exchange_rate;
    // A resource's local storage cap.
    std::function<qint64(const QString &resource_id)> local_storage_cap;
};
// The offline exchange; refuses (changing nothing) for a bad choice of
// resources or amount, a short stock, an amount that receives less than one
// unit, or too little room for what would be received, in that order. Only the direction used gains pressure.
ActionResult exchange_market_resources(VillageState &village, const ExchangeRules &rules,
                                       const QString &from_resource, const QString &to_resource,
                                       qint64 amount, qint64 now_msec);

// The village's history lists, created empty the first time they are used.
template <class Record> std::vector<Record> &_market_history(VillageState &village);
template <> std::vector<MarketTripRecord> &_market_history<MarketTripRecord>(VillageState &village);
template <> std::vector<MarketTradeXpRecord> &_market_history<MarketTradeXpRecord>(VillageState &village);
template <> std::vector<MarketDeliveryRecord> &_market_history<MarketDeliveryRecord>(VillageState &village);

// Drops trips and trade XP older than 24 game hours and deliveries older
// than 6; the rest keep their order.
void _prune_market_histories(VillageState &village, qint64 now_msec);

} // namespace MarketExchange
