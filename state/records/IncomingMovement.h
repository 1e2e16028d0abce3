#pragma once

#include "rules/TroopCounts.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

// A foreign army on its way to the player's village: an attack, or allied
// troops coming to support it. Only the server reports them, so they exist
// only while signed in. The keys the game reads are typed; every other key of
// the server's row (`origin_id` among them) rides along in `extra` as sent.
struct IncomingMovement {
    std::optional<QString> movement_id;
    std::optional<QString> id;
    QString attacker_id; // the text of the row's `origin_id`, "" when it has none
    std::optional<QString> attacker_name;
    std::optional<QString> source_name;
    std::optional<QString> village_name;
    std::optional<QString> mission;      // "support", or any other kind of attack; absent counts as hostile
    double duration = 0.0;               // seconds of the march
    std::optional<double> distance;      // cells
    std::optional<double> slowest_speed; // cells per hour
    std::optional<TroopCounts> troops;   // the village payload's rows only
    std::optional<bool> done;            // an attack that is over
    qint64 departure_time = 0;           // game clock, ms
    qint64 arrival_time = 0;             // game clock, ms
    QPointF attacker_pos;                // cells
    QPointF target_pos;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};
