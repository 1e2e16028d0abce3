/*
 * Prices and carries out resource exchanges, and keeps the dated lists that merchant trips are
 * judged by. Server figures are read from a JSON record with a fallback for absent or mistyped
 * entries, while local figures are computed from levels and research flags. An exchange raises the
 * pressure of its route, which lowers the local rate for later exchanges until time decays it. The
 * history accessors hand out references into the village, so pruning and appending act on the
 * village's own lists.
 */
#include "state/trade/MarketExchange.h"

#include "rules/GameConstants.h"

#include "state/core/JsonWhole.h"
#include "state/core/TroopSum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MarketExchange {

namespace {

using json = nlohmann::ordered_json;

using namespace GameConstants::MarketRates;

constexpr double MSEC_PER_HOUR = 3'600'000.0;

// A number of the record, when the key holds one.
std::optional<double> number_at(const json &record, const char *key) {
    // A record that is not an object counts as one without the key, so the caller's default
    // applies.
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

// A whole number of the record, cut toward zero; past the ends it stops there.
std::optional<qint64> whole_at(const json &record, const char *key) {
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number())
        return std::nullopt;
    return JsonWhole::read(*it, JsonWhole::SATURATING);
}

// The age must be strictly below the window: an entry exactly as old as the window is dropped, one
// a millisecond younger stays. An entry dated after now has a negative age and is kept.
template <class Record> void keep_recent(std::vector<Record> &records, qint64 now_msec, qint64 window_msec) {
    std::erase_if(records, [&](const Record &record) { return !(now_msec - record.time < window_msec); });
}

} // namespace

QString route_key(const QString &from_resource, const QString &to_resource) {
    return from_resource + QStringLiteral("_to_") + to_resource;
}

// The match is exact, case included.
bool is_resource_id(const QString &id) {
    return std::any_of(RESOURCE_IDS.begin(), RESOURCE_IDS.end(),
                       [&](const char *resource) { return id == QLatin1StringView(resource); });
}

qint64 server_merchant_capacity(const json &market) {
    return whole_at(market, "capacity").value_or(0);
}

qint64 server_merchant_count(const json &market) {
    return whole_at(market, "merchant_count").value_or(1);
}

double server_liquidity(const json &market) {
    return number_at(market, "liquidity").value_or(BASE_LIQUIDITY);
}

double server_route_figure(const json &market, const char *table, const QString &route) {
    if (!market.is_object())
        return 0.0;
    const auto it = market.find(table);
    if (it == market.end())
        return 0.0;
    // The temporary string lives until the end of this full expression, so the pointer stays valid
    // throughout the lookup.
    return number_at(*it, route.toStdString().c_str()).value_or(0.0);
}

// Tells a stored figure of 0 from a missing one, which server_route_figure returns alike.
bool server_has_route_figure(const json &market, const char *table, const QString &route) {
    if (!market.is_object())
        return false;
    const auto it = market.find(table);
    return it != market.end() && number_at(*it, route.toStdString().c_str()).has_value();
}

qint64 local_merchant_capacity(int marketplace_level, bool has_e3, bool has_e9) {
    if (marketplace_level < 1)
        return 0;
    // Growth counts from the first level, so level 1 gives a raw 1000, level 3 gives 1000 + 1000 +
    // 300 = 2300. The integer division below then cuts down to a full step.
    const qint64 o = marketplace_level - 1;
    const qint64 raw = 1000 + 500 * o + 75 * o * o;
    const qint64 base = raw / CAPACITY_STEP * CAPACITY_STEP;
    // The bonus in tenths, so that the steps are cut in whole numbers: E9's
    // 30 % replaces E3's 10 %, the two never add.
    const qint64 bonus_tenths = has_e9 ? 3 : (has_e3 ? 1 : 0);
    // The multiplication comes before the division, so the bonus is not lost to integer cutting;
    // the result is again a full step.
    return base * (10 + bonus_tenths) / (10 * CAPACITY_STEP) * CAPACITY_STEP;
}

qint64 local_merchant_count(bool has_e4, bool has_e10) {
    return std::clamp<qint64>(1 + (has_e4 ? 1 : 0) + (has_e10 ? 1 : 0), 1, 3);
}

double local_liquidity(int marketplace_level) {
    return BASE_LIQUIDITY + LIQUIDITY_PER_LEVEL * double(std::max(marketplace_level, 0));
}

// The larger bonus replaces the smaller. The value is an absolute addition to the rate, not a
// percentage of it.
double market_research_rate_bonus(bool has_e6, bool has_e10) {
    if (has_e10)
        return 0.1;
    return has_e6 ? 0.05 : 0.0;
}

double local_route_pressure(VillageState &village, const QString &route, qint64 now_msec) {
    if (!village.market_route_pressure)
        village.market_route_pressure.emplace();
    const auto it = village.market_route_pressure->find(route);
    if (it == village.market_route_pressure->end())
        return 0.0;
    // An entry without a time counts as updated just now and so does not decay.
    const qint64 last = it->second.last_update_time.value_or(now_msec);
    // A clock set back gives no negative hours, which would make the pressure grow.
    const double hours = std::max(double(now_msec - last) / MSEC_PER_HOUR, 0.0);
    // A pressure of 1000 is 500 after one half-life and 250 after two.
    return it->second.pressure * std::pow(0.5, hours / PRESSURE_HALF_LIFE_HOURS);
}

// A pressure equal to the liquidity halves the base rate. The floor applies before the research
// bonus and the ceiling after it, so research still helps on a worn route but cannot pass the
// highest rate. The liquidity is a divisor and must not be zero.
double local_exchange_rate(double pressure, double liquidity, double research_bonus) {
    const double dynamic = std::max(LOWEST_RATE, BASE_RATE / (1.0 + pressure / liquidity));
    return std::min(HIGHEST_RATE, dynamic + research_bonus);
}

QString market_pressure_label(double pressure, double liquidity) {
    // The lower bound of 1 keeps the division defined for an empty liquidity. A ratio exactly on a
    // limit takes the higher label: 2500 against 10000 is 0.25 and no longer the lowest.
    const double ratio = pressure / std::max(liquidity, 1.0);
    if (ratio < 0.25)
        return QStringLiteral("کم");
    if (ratio < 0.75)
        return QStringLiteral("متوسط");
    if (ratio < 1.5)
        return QStringLiteral("زیاد");
    return QStringLiteral("بسیار زیاد");
}

ActionResult exchange_market_resources(VillageState &village, const ExchangeRules &rules,
                                       const QString &from_resource, const QString &to_resource,
                                       qint64 amount, qint64 now_msec) {
    if (!is_resource_id(from_resource) || !is_resource_id(to_resource) || from_resource == to_resource ||
        amount < 1)
        return ActionResult::failure(QStringLiteral("انتخاب منابع معتبر نیست."));
    // The stocks are read as doubles and may hold fractions, while the amount traded is whole.
    const double source_stock = resource_amount(village.resources, from_resource).value_or(0.0);
    if (source_stock < double(amount))
        return ActionResult::failure(QStringLiteral("منبع کافی برای مبادله ندارید."));
    // The rate is asked for before the route's pressure is raised, so an exchange does not worsen
    // its own price.
    const double rate = rules.exchange_rate(from_resource, to_resource);
    // An exchange that rounds to nothing is refused: crediting a unit anyway
    // would trade one for one against any rate.
    const qint64 received = to_troops(std::floor(double(amount) * rate));
    if (received < 1)
        return ActionResult::failure(QStringLiteral("انتخاب منابع معتبر نیست."));
    const double target_stock = resource_amount(village.resources, to_resource).value_or(0.0);
    // The room is cut to whole units: a cap of 1000 over a stock of 990.5 leaves 9. A larger
    // receipt is refused outright, not filled in part.
    const qint64 free_space =
        to_troops(std::trunc(double(rules.local_storage_cap(to_resource)) - target_stock));
    if (free_space < received)
        return ActionResult::failure(QStringLiteral("ظرفیت انبار مقصد کافی نیست."));

    // The writes start here, after the last refusal. Both new amounts come from stocks read
    // earlier, which is sound because the two resources are known to differ.
    set_resource_amount(village.resources, from_resource, source_stock - double(amount));
    set_resource_amount(village.resources, to_resource, target_stock + double(received));
    const QString route = route_key(from_resource, to_resource);
    // The old pressure is decayed to now before the amount is added, and the entry is then stamped
    // with now, so no time is decayed twice. The call also creates the optional map that the next
    // line dereferences. The amount given counts, not the amount received.
    const double pressure = local_route_pressure(village, route, now_msec) + double(amount);
    (*village.market_route_pressure)[route] = RoutePressure{pressure, now_msec};

    ActionResult result = ActionResult::success(QStringLiteral("%1 واحد منبع دریافت شد.").arg(received));
    result.received = received;
    result.rate = rate;
    return result;
}

// The reference points into the village. Appending to the list or pruning it can invalidate
// references and iterators to its elements.
template <> std::vector<MarketTripRecord> &_market_history<MarketTripRecord>(VillageState &village) {
    if (!village.market_trip_history)
        village.market_trip_history.emplace();
    return *village.market_trip_history;
}

template <> std::vector<MarketTradeXpRecord> &_market_history<MarketTradeXpRecord>(VillageState &village) {
    if (!village.market_trade_xp_history)
        village.market_trade_xp_history.emplace();
    return *village.market_trade_xp_history;
}

template <> std::vector<MarketDeliveryRecord> &_market_history<MarketDeliveryRecord>(VillageState &village) {
    if (!village.market_recent_deliveries)
        village.market_recent_deliveries.emplace();
    return *village.market_recent_deliveries;
}

// Callers that count entries run this first, since the counts rely on expired entries being gone
// and check no times themselves.
void _prune_market_histories(VillageState &village, qint64 now_msec) {
    keep_recent(_market_history<MarketTripRecord>(village), now_msec, TRIP_WINDOW_MSEC);
    keep_recent(_market_history<MarketTradeXpRecord>(village), now_msec, TRIP_WINDOW_MSEC);
    keep_recent(_market_history<MarketDeliveryRecord>(village), now_msec, DELIVERY_WINDOW_MSEC);
}

} // namespace MarketExchange
