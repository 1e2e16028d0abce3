#pragma once

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <optional>

// A player's or a rebel's public figures, as the rankings, the directory and
// the profile look-ups hold them. Each builder sets its own keys; those that
// only some set are optionals.
struct PlayerProfile {
    QString id;
    QString name;
    qint64 power = 0;
    qint64 xp_total = 0;
    qint64 attack_kills = 0;
    qint64 defense_kills = 0;
    qint64 troops_killed = 0;
    qint64 troops_lost = 0;
    qint64 victories = 0;
    int town_hall_level = 1;
    QPoint pos; // cell coordinates, origin at the world's centre
    bool is_player = false;
    std::optional<QString> profile_type; // "player" or "rebel"
    std::optional<bool> is_rebel;
    std::optional<int> rebel_level;
    // Filled by the profile look-ups.
    std::optional<QString> alliance_name;
    std::optional<QString> alliance_id;
    // Chat partners that the mail view adds while signed in.
    std::optional<QString> village_id;
    std::optional<bool> is_real_player;
};
