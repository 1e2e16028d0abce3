#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

// Battle figures of the village and the mirrored avatar and theme, which reach
// the server inside the state snapshot. A record from the server replaces this
// one whole; keys we do not know ride along in `extra`.
struct VillageStats {
    qint64 troops_killed = 0;
    qint64 troops_lost = 0;
    qint64 victories = 0;
    qint64 attack_kills = 0;
    qint64 defense_kills = 0;
    std::optional<QString> avatar;
    std::optional<QString> theme_mode;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};
