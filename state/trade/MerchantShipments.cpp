/*
 * Moves merchant trips through their phases, from dispatch to the unloading of whatever comes
 * back. Sending checks the request, pays the cargo out of the stock, logs the trip and appends a
 * shipment; a periodic call to process_merchant_shipments then advances the shipments whose leg
 * has ended. The market histories link the parts: trips limit later dispatches, trade XP entries
 * use up the daily cap, and deliveries reveal goods sent back to their giver. Cargo leaves a stock
 * at departure and enters one on arrival, so in between it exists just in the shipment.
 */
#include "state/trade/MerchantShipments.h"

#include "state/core/GameClock.h"

#include "rules/BuildingTuning.h"
#include "state/core/TroopSum.h"
#include "state/trade/MarketExchange.h"
#include "state/village/JobSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace MerchantShipments {

namespace {

const QString PLAYER_ID = QStringLiteral("player");
// The player's own trips go from outgoing to returning to done. An ally's trip goes from incoming
// to done, or through incoming_returning when something did not fit.
const QString OUTGOING = QStringLiteral("outgoing");
const QString RETURNING = QStringLiteral("returning");
const QString INCOMING = QStringLiteral("incoming");
const QString INCOMING_RETURNING = QStringLiteral("incoming_returning");
const QString DONE = QStringLiteral("done");

constexpr double CELLS_PER_GAME_HOUR = 20.0;
constexpr double E9_TRAVEL_FACTOR = 0.8;
constexpr double XP_PER_THOUSAND = 30.0;
constexpr double MAX_XP_DISTANCE = 60.0;
// Indexed by the trips already made to the destination: the first two earn in full, the third
// half, the fourth and later ones a quarter.
constexpr std::array<double, 4> REPEAT_FACTORS = {1.0, 1.0, 0.5, 0.25};
constexpr double E7_XP_FACTOR = 1.05;
constexpr qint64 BASE_DAILY_XP = 500;
constexpr qint64 DAILY_XP_PER_LEVEL = 100;
constexpr double E2_STORAGE_FACTOR = 1.1;

// The four amounts as a list, in the resources' fixed order.
std::array<double *, 4> fields(ResourceAmounts &amounts) {
    return {&amounts.wood, &amounts.clay, &amounts.iron, &amounts.food};
}
std::array<double, 4> values(const ResourceAmounts &amounts) {
    return {amounts.wood, amounts.clay, amounts.iron, amounts.food};
}

// A whole amount of a cargo value: cut toward zero, nothing below zero.
qint64 whole_amount(double value) {
    return to_troops(std::trunc(value));
}

// Room under a cap: the cap less the whole part of the stock, never below 0.
qint64 room(qint64 cap, double stock) {
    // A cap of 1000 over a stock of 950.7 leaves 50, as the stock counts as 950. A stock above its
    // cap leaves no room.
    qint64 free = 0;
    if (__builtin_sub_overflow(cap, saturating_whole(stock), &free))
        return std::numeric_limits<qint64>::max(); // only a stock far below zero gets here
    return std::max<qint64>(free, 0);
}

void add_to(ResourceAmounts &stock, const ResourceAmounts &added) {
    stock.wood += added.wood;
    stock.clay += added.clay;
    stock.iron += added.iron;
    stock.food += added.food;
}

bool any_positive(const ResourceAmounts &amounts) {
    const auto all = values(amounts);
    return std::any_of(all.begin(), all.end(), [](double value) { return value > 0.0; });
}

ResourceAmounts whole_cargo(const ResourceAmounts &cargo) {
    return {double(whole_amount(cargo.wood)), double(whole_amount(cargo.clay)),
            double(whole_amount(cargo.iron)), double(whole_amount(cargo.food))};
}

// The duration must be set before this call, or the default leg length is used. It stays on the
// shipment, so the way back takes as long as the way out.
void start_leg(MerchantShipment &shipment, const QString &phase, qint64 now_msec) {
    shipment.phase = phase;
    shipment.departure_time = now_msec;
    shipment.arrival_time = leg_end(now_msec, shipment.duration.value_or(DEFAULT_LEG_SECONDS));
}

// An outgoing trip at its destination. A simulated village takes what fits,
// the trip earns its trade XP once, and the delivery is recorded. Any other
// destination (a rebel consumed meanwhile) takes nothing, so the whole cargo
// turns home: no XP, no delivery.
void arrive_at_destination(GameState &state, const Rules &rules, MerchantShipment &shipment) {
    VillageState &village = state.village;
    if (!state.ai_villages.contains(shipment.target_id)) {
        shipment.delivered_cargo = ResourceAmounts{};
        shipment.returned_cargo = whole_cargo(shipment.cargo);
        start_leg(shipment, RETURNING, rules.now_msec);
        return;
    }
    // The split must be computed before the stock is raised, since the room it finds depends on
    // what the site holds.
    const MerchantDeliverySplit split = split_delivery_for_ai(state, shipment.target_id, shipment.cargo);
    add_to(state.ai_villages[shipment.target_id].resources, split.delivered);
    shipment.delivered_cargo = split.delivered;
    shipment.returned_cargo = split.returned;
    // The flag is set below even when the reward is 0, so a trip is judged for XP a single time.
    if (!shipment.xp_granted) {
        // The reward is worked out from what was delivered, not from what was sent, so cargo that
        // found no room earns nothing. Goods going back to their giver are still delivered, but
        // for 0 XP.
        const qint64 reward = shipment.anti_return ? 0
                                                   : market_trade_xp(village, rules, split.delivered,
                                                                     shipment.distance.value_or(0.0),
                                                                     shipment.repeat_index.value_or(1));
        if (reward > 0) {
            if (rules.grant_trade_xp)
                rules.grant_trade_xp(reward, shipment.id);
            // This entry is what daily_xp_remaining adds up, so the next arrival, even in the same
            // pass, sees a smaller remainder.
            MarketExchange::_market_history<MarketTradeXpRecord>(village).push_back(
                {rules.now_msec, reward, shipment.id});
        }
        shipment.xp_granted = true;
        shipment.xp_amount = reward;
    }
    MarketExchange::_market_history<MarketDeliveryRecord>(village).push_back(
        {rules.now_msec, PLAYER_ID, shipment.target_id, split.delivered});
    // The way back is travelled even with nothing left to carry, and the merchant stays busy until
    // it ends.
    start_leg(shipment, RETURNING, rules.now_msec);
}

// An ally's trip at the player's village: the stores take what fits, the
// rest travels back.
void arrive_home(VillageState &village, const Rules &rules, MerchantShipment &shipment) {
    ResourceAmounts accepted;
    ResourceAmounts returned;
    // The source is a copy, while the three lists after it are pointers, so writing through them
    // fills the village's stock and the two local amounts directly.
    const auto sent = values(shipment.cargo);
    const auto stock = fields(village.resources);
    const auto taken = fields(accepted);
    const auto back = fields(returned);
    for (std::size_t i = 0; i < RESOURCE_IDS.size(); ++i) {
        // A negative amount in a trip made elsewhere must not take from the stock.
        const qint64 amount = whole_amount(sent[i]);
        const qint64 cap =
            rules.local_storage_cap ? rules.local_storage_cap(QLatin1String(RESOURCE_IDS[i])) : 0;
        // With room for 50 and 80 sent, 50 are kept and 30 go back.
        const qint64 free = room(cap, *stock[i]);
        const qint64 kept = std::min(amount, free);
        *stock[i] = std::min(double(cap), *stock[i] + double(kept));
        *taken[i] = double(kept);
        *back[i] = double(amount - kept);
    }
    // Just the accepted part is recorded, so a resource that was turned away in full does not
    // count as received when is_anti_return looks here.
    MarketExchange::_market_history<MarketDeliveryRecord>(village).push_back(
        {rules.now_msec, shipment.source_id.value_or(QString()), PLAYER_ID, accepted});
    shipment.returned_cargo = returned;
    // A fully accepted cargo ends the trip at once; the way back exists here for leftovers alone.
    if (any_positive(returned))
        start_leg(shipment, INCOMING_RETURNING, rules.now_msec);
    else
        shipment.phase = DONE;
}

} // namespace

// Shifts map coordinates, which count from a corner, to world coordinates with the middle of the
// map at 0.
QPoint own_village_world_pos(const VillageState &village) {
    return {village.mapX - MAP_SIZE / 2, village.mapY - MAP_SIZE / 2};
}

// Straight-line distance at 20 cells per game hour: 40 cells take 2 hours, or 1.6 with E9.
double travel_seconds(const QPointF &from, const QPointF &to, bool has_e9) {
    const double cells = std::hypot(to.x() - from.x(), to.y() - from.y());
    double seconds = cells / CELLS_PER_GAME_HOUR * SECONDS_PER_HOUR;
    if (has_e9)
        seconds *= E9_TRAVEL_FACTOR;
    // The minimum comes after the E9 factor, so the bonus cannot push a short trip below it.
    return std::max(seconds, MIN_TRAVEL_SECONDS);
}

qint64 leg_end(qint64 now_msec, double duration_seconds) {
    // Seconds become whole milliseconds, and the saturating sum keeps a very long duration from
    // wrapping into the past, which would end the leg at once.
    return JobSupport::saturating_add(now_msec, to_troops(std::trunc(duration_seconds * 1000.0)));
}

// Food counts a quarter, and the reward grows with the square root of the cargo. 3000 wood and
// 4000 food make 4000, so 30 * 2 = 60; a distance of 50 raises that to 90, a third trip halves it
// to 45, and E7 makes 47.25, cut to 47.
qint64 trade_xp_before_cap(const ResourceAmounts &cargo, double distance, qint64 repeat_index, bool has_e7) {
    const double equivalent = std::trunc(cargo.wood) + std::trunc(cargo.clay) + std::trunc(cargo.iron) +
                              std::floor(std::trunc(cargo.food) / 4.0);
    // Written as a negation so that a NaN is refused too; it would fail a plain test for zero or
    // less.
    if (!(equivalent > 0.0))
        return 0;
    // The repeat index counts from 1. Values below 1 use the first factor and values past the
    // table use the last, so the lookup stays inside the array.
    const qint64 repeat = std::clamp<qint64>(repeat_index - 1, 0, qint64(REPEAT_FACTORS.size()) - 1);
    const double distance_factor = 1.0 + std::min(std::max(distance, 0.0), MAX_XP_DISTANCE) / 100.0;
    double reward = std::floor(XP_PER_THOUSAND * std::sqrt(equivalent / 1000.0) * distance_factor *
                               REPEAT_FACTORS[std::size_t(repeat)]);
    if (has_e7)
        reward = std::floor(reward * E7_XP_FACTOR);
    return to_troops(reward);
}

// Level 5 allows 500 + 500 = 1000 XP.
qint64 daily_trade_xp_cap(int marketplace_level) {
    return BASE_DAILY_XP + DAILY_XP_PER_LEVEL * qint64(marketplace_level);
}

// The day is a sliding window of 24 game hours, not a calendar day: XP becomes available again as
// old entries expire. Pruning first is what makes the plain sum below correct.
qint64 daily_xp_remaining(VillageState &village, int marketplace_level, qint64 now_msec) {
    MarketExchange::_prune_market_histories(village, now_msec);
    qint64 granted = 0;
    for (const MarketTradeXpRecord &record : MarketExchange::_market_history<MarketTradeXpRecord>(village))
        granted = JobSupport::saturating_add(granted, record.amount);
    // The sum can exceed the cap, for instance when the level passed in is lower than before, so
    // the remainder is held at 0.
    return std::max<qint64>(0, daily_trade_xp_cap(marketplace_level) - granted);
}

qint64 market_trade_xp(VillageState &village, const Rules &rules, const ResourceAmounts &cargo,
                       double distance, qint64 repeat_index) {
    const qint64 reward = trade_xp_before_cap(cargo, distance, repeat_index, rules.has_e7);
    // A reward above the remainder is cut to it: 47 with 20 left gives 20.
    return std::min(reward, daily_xp_remaining(village, rules.marketplace_level, rules.now_msec));
}

std::set<qint64> busy_merchant_ids(const VillageState &village) {
    std::set<qint64> busy;
    for (const MerchantShipment &shipment : village.merchant_shipments) {
        // Incoming trips are run by the ally's merchants and occupy none of the player's.
        if (shipment.phase == OUTGOING || shipment.phase == RETURNING)
            busy.insert(shipment.merchant_id.value_or(0));
    }
    return busy;
}

// Counts departures in the last 24 game hours, whether or not those trips have ended.
qint64 trip_count_for_destination(VillageState &village, const QString &target_id, qint64 now_msec) {
    MarketExchange::_prune_market_histories(village, now_msec);
    const auto &trips = MarketExchange::_market_history<MarketTripRecord>(village);
    return std::count_if(trips.begin(), trips.end(),
                         [&](const MarketTripRecord &trip) { return trip.target_id == target_id; });
}

// Returns the lowest numbered merchant that is at home and under its own trip limit, or 0 when
// there is none. The destination's limit is tested first, as it rules out every merchant alike.
qint64 available_merchant_id(VillageState &village, const QString &target_id, qint64 merchant_count,
                             qint64 now_msec) {
    if (trip_count_for_destination(village, target_id, now_msec) >= MAX_TRIPS_PER_DESTINATION)
        return 0;
    const std::set<qint64> busy = busy_merchant_ids(village);
    // The count above has already pruned this list, so it holds recent trips alone.
    const auto &trips = MarketExchange::_market_history<MarketTripRecord>(village);
    for (qint64 merchant = 1; merchant <= merchant_count; ++merchant) {
        if (busy.contains(merchant))
            continue;
        // A merchant's trips count towards its limit whatever their destination.
        const qint64 own_trips = std::count_if(trips.begin(), trips.end(), [&](const MarketTripRecord &trip) {
            return trip.merchant_id == merchant;
        });
        if (own_trips < MAX_TRIPS_PER_MERCHANT)
            return merchant;
    }
    return 0;
}

// True when the cargo shares at least one resource with a recent delivery from the same target to
// the player; the amounts do not matter. After an ally delivered clay, sending clay and wood back
// is a match, sending wood alone is not.
bool is_anti_return(VillageState &village, const QString &target_id, const ResourceAmounts &cargo,
                    qint64 now_msec) {
    MarketExchange::_prune_market_histories(village, now_msec);
    const auto sent = values(cargo);
    for (const MarketDeliveryRecord &delivery :
         MarketExchange::_market_history<MarketDeliveryRecord>(village)) {
        // The player's own deliveries are in the same list, so both ends of the delivery have to
        // be compared.
        if (delivery.sender_id != target_id || delivery.destination_id != PLAYER_ID)
            continue;
        const auto delivered = values(delivery.cargo);
        for (std::size_t i = 0; i < delivered.size(); ++i) {
            if (delivered[i] > 0.0 && sent[i] > 0.0)
                return true;
        }
    }
    return false;
}

QString next_shipment_id(GameState &state) {
    // Outgoing and incoming trips draw from the same counter, which keeps their ids distinct.
    return QStringLiteral("merchant_%1").arg(state.next_merchant_id++);
}

qint64 ai_storage_cap(int storage_level, bool has_e2) {
    const qint64 cap = BuildingTuning::storage_capacity(storage_level);
    // A cap of 1000 becomes 1100 with E2.
    return has_e2 ? qint64(std::floor(double(cap) * E2_STORAGE_FACTOR)) : cap;
}

// The resource parameter is unnamed because the four resources share one cap. An unknown site gets
// 0, which leaves no room for anything.
qint64 ai_resource_capacity(const GameState &state, const QString &target_id, const QString &) {
    if (!state.ai_villages.contains(target_id))
        return 0;
    // The sites hold no stores and no researches: level 0, which holds 1000.
    return ai_storage_cap(0, false);
}

// For each resource the two parts add up to the whole amount sent: with a cap of 1000, 900 held
// and 250 sent, 100 are delivered and 150 returned. The state is read but not changed; the caller
// adds the delivered part.
MerchantDeliverySplit split_delivery_for_ai(const GameState &state, const QString &target_id,
                                            const ResourceAmounts &cargo) {
    MerchantDeliverySplit split;
    const auto site = state.ai_villages.find(target_id);
    const ResourceAmounts stock =
        site == state.ai_villages.end() ? ResourceAmounts{} : site->second.resources;
    const auto sent = values(cargo);
    const auto held = values(stock);
    const auto delivered = fields(split.delivered);
    const auto returned = fields(split.returned);
    for (std::size_t i = 0; i < RESOURCE_IDS.size(); ++i) {
        const qint64 amount = whole_amount(sent[i]);
        const qint64 cap = ai_resource_capacity(state, target_id, QLatin1String(RESOURCE_IDS[i]));
        const qint64 free = room(cap, held[i]);
        const qint64 taken = std::min(amount, free);
        *delivered[i] = double(taken);
        *returned[i] = double(amount - taken);
    }
    return split;
}

ActionResult send_merchant_resources(GameState &state, const Rules &rules, const QString &target_id,
                                     bool target_is_allied,
                                     const std::optional<PlayerProfile> &target_profile,
                                     const ResourceAmounts &cargo) {
    VillageState &village = state.village;
    // The caller decides who is allied; this flag is the sole test of the target here.
    if (!target_is_allied)
        return ActionResult::failure(QStringLiteral("این دهکده مقصد معتبر هم\u200cاتحادی نیست."));
    // Fractions are cut before anything else, so the checks, the payment and the stored cargo use
    // the same whole amounts.
    const ResourceAmounts validated = whole_cargo(cargo);
    const auto amounts = values(validated);
    const auto stock = values(village.resources);
    qint64 total = 0;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        // Saturating, so that huge amounts cannot wrap round to a small total and slip under the
        // merchant's capacity.
        total = JobSupport::saturating_add(total, qint64(amounts[i]));
        if (stock[i] < amounts[i])
            return ActionResult::failure(QStringLiteral("منابع کافی برای ارسال ندارید."));
    }
    if (total < 1)
        return ActionResult::failure(QStringLiteral("مقدار منابع ارسالی را مشخص کنید."));
    if (total > rules.merchant_capacity)
        return ActionResult::failure(QStringLiteral("ظرفیت تاجر کافی نیست."));
    // This check can prune the histories, so a refusal here may still remove expired entries. The
    // stock and the shipments are untouched.
    const qint64 merchant = available_merchant_id(village, target_id, rules.merchant_count, rules.now_msec);
    if (merchant == 0)
        return ActionResult::failure(QStringLiteral("تاجر آزاد یا سهمیه سفر باقی\u200cمانده ندارید."));

    // From here on nothing is refused. The stock is paid at departure, so cargo on the road cannot
    // be spent twice.
    pay(village.resources, validated);
    const QPointF own = own_village_world_pos(village);
    // Without a profile the destination is the world's origin, and the time and distance are
    // measured to that point.
    const QPointF destination = target_profile ? QPointF(target_profile->pos) : QPointF();
    MerchantShipment shipment;
    shipment.duration = travel_seconds(own, destination, rules.has_e9);
    shipment.id = next_shipment_id(state);
    // Must run before the trip is logged below: the count covers earlier trips, and the 1 stands
    // for this one. In the other order the first trip would already be number 2.
    shipment.repeat_index = trip_count_for_destination(village, target_id, rules.now_msec) + 1;
    // Decided at departure and stored, so deliveries that arrive while the merchant is travelling
    // do not change the verdict.
    shipment.anti_return = is_anti_return(village, target_id, validated, rules.now_msec);
    MarketExchange::_market_history<MarketTripRecord>(village).push_back(
        {rules.now_msec, merchant, target_id, shipment.id});

    shipment.merchant_id = merchant;
    shipment.target_id = target_id;
    shipment.target_name = target_profile && !target_profile->name.isEmpty()
                               ? target_profile->name
                               : QStringLiteral("دهکده هم\u200cاتحادی");
    shipment.cargo = validated;
    // Kept for the XP worked out on arrival, when the target's profile is no longer at hand.
    shipment.distance = std::hypot(destination.x() - own.x(), destination.y() - own.y());
    shipment.xp_granted = false;
    // Comes after the duration is set, since the arrival time is derived from it.
    start_leg(shipment, OUTGOING, rules.now_msec);
    village.merchant_shipments.push_back(std::move(shipment));
    return ActionResult::success(QStringLiteral("تاجر با %1 واحد منابع اعزام شد.").arg(total));
}

// Registers the trip without touching the player's stock or charging the source. The cargo is
// stored as given; fractions and negative amounts are dealt with on arrival.
void add_incoming_shipment(GameState &state, const Rules &rules, const PlayerProfile &source,
                           const ResourceAmounts &cargo) {
    MerchantShipment shipment;
    shipment.id = next_shipment_id(state);
    shipment.source_id = source.id;
    shipment.source_name = source.name.isEmpty() ? QStringLiteral("دهکده دوست") : source.name;
    shipment.cargo = cargo;
    shipment.duration = travel_seconds(own_village_world_pos(state.village), source.pos, rules.has_e9);
    start_leg(shipment, INCOMING, rules.now_msec);
    state.village.merchant_shipments.push_back(std::move(shipment));
}

// A shipment advances by one phase at most per call. After a long pause the next leg starts from
// now, not from the moment the last one should have ended, so a trip out and back needs at least
// two calls.
void process_merchant_shipments(GameState &state, const Rules &rules) {
    VillageState &village = state.village;
    // The handlers hold references into this vector, so nothing called from the loop, the XP
    // callback included, may add or remove shipments.
    for (MerchantShipment &shipment : village.merchant_shipments) {
        // A shipment without an arrival time is left waiting.
        if (!shipment.arrival_time || *shipment.arrival_time > rules.now_msec)
            continue;
        if (shipment.phase == OUTGOING) {
            arrive_at_destination(state, rules, shipment);
        } else if (shipment.phase == RETURNING) {
            // The resource tick holds the stock under its caps afterwards.
            if (shipment.returned_cargo)
                add_to(village.resources, *shipment.returned_cargo);
            shipment.phase = DONE;
        } else if (shipment.phase == INCOMING) {
            arrive_home(village, rules, shipment);
        } else if (shipment.phase == INCOMING_RETURNING) {
            auto sender =
                shipment.source_id ? state.ai_villages.find(*shipment.source_id) : state.ai_villages.end();
            // If the sender no longer exists the leftovers go nowhere, but the trip still ends.
            if (sender != state.ai_villages.end() && shipment.returned_cargo)
                add_to(sender.value().resources, *shipment.returned_cargo);
            shipment.phase = DONE;
        }
    }
    // Finished trips are removed after the loop, because erasing inside it would invalidate the
    // iteration.
    std::erase_if(village.merchant_shipments,
                  [](const MerchantShipment &shipment) { return shipment.phase == DONE; });
}

} // namespace MerchantShipments
