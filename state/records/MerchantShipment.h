#pragma once

#include "rules/ResourceAmounts.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

// One merchant's trip. An outgoing trip carries the player's resources to an
// allied village and back; an incoming one (it has a `source_id`) brings an
// ally's resources to the player. Each arrival moves the trip one phase on:
// "outgoing" -> "returning" -> "done", or "incoming" -> "incoming_returning"
// (when the stores were short) -> "done". Times are on the game clock.
// Signed in the server's rows replace the list; they carry the cells of both
// ends and keep the keys we do not read in `extra`.
struct MerchantShipment {
    QString id; // "merchant_<n>"
    // Which merchant travels, from 1; outgoing trips only (absent counts as 0).
    std::optional<qint64> merchant_id;
    QString phase; // "outgoing", "returning", "incoming", "incoming_returning" or "done"
    QString target_id;
    QString target_name;
    std::optional<QString> source_id; // present only on trips coming to the player
    QString source_name;
    ResourceAmounts cargo;
    std::optional<qint64> repeat_index; // 1 + the trips to the same place in the 24 game hours before
    std::optional<double> distance;     // cells between the two ends
    bool xp_granted = false;            // the delivery has been rewarded (at most once)
    std::optional<qint64> xp_amount;
    bool anti_return = false; // the trip sends back what the destination just sent: no trade XP
    // Set at arrival: what the destination took and what travels back.
    std::optional<ResourceAmounts> delivered_cargo;
    std::optional<ResourceAmounts> returned_cargo;
    std::optional<qint64> departure_time;
    std::optional<qint64> arrival_time; // absent: the trip never arrives
    std::optional<double> duration;     // seconds of one leg; every leg takes as long
    std::optional<QPointF> target_pos;  // server rows only, cells
    std::optional<QPointF> source_pos;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};

// What a computer-run village takes of a delivery and what it sends back.
struct MerchantDeliverySplit {
    ResourceAmounts delivered;
    ResourceAmounts returned;
};
