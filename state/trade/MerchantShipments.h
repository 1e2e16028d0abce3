#pragma once

#include "rules/ActionResult.h"
#include "rules/ResourceAmounts.h"
#include "state/records/GameState.h"
#include "state/records/MerchantShipment.h"
#include "state/records/PlayerProfile.h"
#include "state/records/VillageState.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <set>

// Merchants carry the player's resources to allied villages and come back.
// Trips are limited by the merchants there are, what one of them carries and
// two quotas over 24 game hours (per destination and per merchant), counted
// in the market's trip history. A delivery earns trade XP under a daily cap;
// repeated trips to one place earn less, and a trip that sends back what
// that village just delivered earns none. Signed in the server owns the
// trips; these rules run the offline game.
namespace MerchantShipments {

inline constexpr qint64 MAX_TRIPS_PER_DESTINATION = 4;
inline constexpr qint64 MAX_TRIPS_PER_MERCHANT = 8;
inline constexpr double MIN_TRAVEL_SECONDS = 30.0;
// A leg whose record lost its length takes the shortest trip's time.
inline constexpr double DEFAULT_LEG_SECONDS = 30.0;
inline constexpr int MAP_SIZE = 1000;

// The figures the rules read of the rest of the game.
struct Rules {
    qint64 now_msec = 0;
    int marketplace_level = 0;
    bool has_e7 = false; // trade XP +5 %
    bool has_e9 = false; // travel time × 0.8
    qint64 merchant_capacity = 0;
    qint64 merchant_count = 1;
    // The village's own storage cap of a resource.
    std::function<qint64(const QString &resource_id)> local_storage_cap;
    // Books trade XP in the ledger, with the trip's id as its source.
    std::function<void(qint64 amount, const QString &trade_id)> grant_trade_xp;
};

// The village's cell: its map position less half the map.
QPoint own_village_world_pos(const VillageState &village);
// One leg's seconds at 20 cells per game hour (× 0.8 with E9), at least 30.
double travel_seconds(const QPointF &from, const QPointF &to, bool has_e9);
// The end of a leg that starts now: now plus the whole milliseconds of the leg.
qint64 leg_end(qint64 now_msec, double duration_seconds);

// Trade XP of one delivery before the daily cap: 30 × √(equivalent ÷ 1000)
// × (1 + min(distance, 60) ÷ 100) × the repeat factor, cut to a whole
// number, then × 1.05 with E7 and cut again. Food counts a quarter.
qint64 trade_xp_before_cap(const ResourceAmounts &cargo, double distance, qint64 repeat_index, bool has_e7);
// XP the trades of 24 game hours may earn: 500 + 100 per Marketplace level.
qint64 daily_trade_xp_cap(int marketplace_level);
// What is left of today's trade XP (prunes the histories first).
qint64 daily_xp_remaining(VillageState &village, int marketplace_level, qint64 now_msec);
// One delivery's trade XP with the daily cap applied.
qint64 market_trade_xp(VillageState &village, const Rules &rules, const ResourceAmounts &cargo,
                       double distance, qint64 repeat_index);

// Merchants on one of the two legs of an outgoing trip, server rows included.
std::set<qint64> busy_merchant_ids(const VillageState &village);
// Trips to the destination in the last 24 game hours (prunes the histories first).
qint64 trip_count_for_destination(VillageState &village, const QString &target_id, qint64 now_msec);
// The first merchant that is home and has trips left, when the destination
// has trips left; 0 when none.
qint64 available_merchant_id(VillageState &village, const QString &target_id, qint64 merchant_count,
                             qint64 now_msec);
// Whether the cargo sends back a resource the destination delivered to the
// player in the last 6 game hours.
bool is_anti_return(VillageState &village, const QString &target_id, const ResourceAmounts &cargo,
                    qint64 now_msec);
// "merchant_<n>"; outgoing and incoming trips share the counter.
QString next_shipment_id(GameState &state);

// A storage cap of a computer-run village: the table's capacity at the
// level of its store (FoodWarehouse for food, Warehouse for the rest),
// × 1.1 cut down with E2.
qint64 ai_storage_cap(int storage_level, bool has_e2);
// The cap for a delivery into a simulated village; 0 for any other id.
// The offline sites carry neither buildings nor researches, so each holds 1000.
qint64 ai_resource_capacity(const GameState &state, const QString &target_id, const QString &resource_id);
// Of each resource the village takes what fits under its cap; the rest goes back.
MerchantDeliverySplit split_delivery_for_ai(const GameState &state, const QString &target_id,
                                            const ResourceAmounts &cargo);

// The offline send. Refuses, changing nothing, for a destination that is not
// allied, a short stock, an empty cargo, more than one merchant carries, or
// no merchant or quota left, in that order. The cargo counts whole units, a
// negative amount as none.
ActionResult send_merchant_resources(GameState &state, const Rules &rules, const QString &target_id,
                                     bool target_is_allied,
                                     const std::optional<PlayerProfile> &target_profile,
                                     const ResourceAmounts &cargo);
// An ally's merchant on its way to the player.
void add_incoming_shipment(GameState &state, const Rules &rules, const PlayerProfile &source,
                           const ResourceAmounts &cargo);

// Moves every trip whose leg has ended one phase on, then drops the finished
// ones. A merchant's cargo is never lost: a destination that is no longer a
// simulated village takes nothing, and all of it comes home.
void process_merchant_shipments(GameState &state, const Rules &rules);

} // namespace MerchantShipments
