#pragma once

#include "state/records/PlayerProfile.h"

#include <QPointF>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

// A village the player's merchants may go to. The market page lists it by
// `name` and sends its `id`. Signed in with the server's market figures it
// comes from the server's `targets` (a copy of the row is in `server_row`);
// otherwise it is the profile of a member of the player's alliance.
struct MerchantTarget {
    QString id;
    QString name;
    QPointF pos; // cells
    std::optional<PlayerProfile> profile;
    nlohmann::ordered_json server_row = nlohmann::ordered_json::object();
};
