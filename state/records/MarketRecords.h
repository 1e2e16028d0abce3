#pragma once

#include "rules/ResourceAmounts.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// How hard one exchange route has been used; it decays with a half-life of
// twelve game hours from its last update.
struct RoutePressure {
    double pressure = 0.0; // resource units
    // Game clock, ms. Absent counts as "now": the pressure has not decayed yet.
    std::optional<qint64> last_update_time;
};

// One merchant sent; kept 24 game hours.
struct MarketTripRecord {
    qint64 time = 0; // game clock, ms, at departure
    qint64 merchant_id = 0;
    QString target_id;
    QString trade_id; // the shipment id
};

// One grant of trade XP; kept 24 game hours.
struct MarketTradeXpRecord {
    qint64 time = 0;
    qint64 amount = 0;
    QString trade_id;
};

// One delivery; kept 6 game hours. "player" stands for the own village.
struct MarketDeliveryRecord {
    qint64 time = 0;
    QString sender_id;
    QString destination_id;
    ResourceAmounts cargo; // what actually arrived
};
