#pragma once

#include "rules/RevisedVector.h"
#include "rules/TroopCounts.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

// The troops one player stationed in another player's camp.
struct CampContingent {
    QString owner_id; // "player" for the player's own
    QString owner_name;
    TroopCounts troops;
    bool can_recall = false; // true for the player's own
    // The commander went with these troops and comes home with them.
    bool has_commander = false;
};

// An army camp on a map cell. Camps founded here carry every key; the
// server's rows may lack any of them.
struct WorldCamp {
    QString id;                 // "camp_<n>"; empty when a row has none
    std::optional<QPointF> pos; // none never matches a cell
    // "player" for the player's own camps. Set when the camp is made: the
    // header's power reads it behind the army revision, which a later
    // change of it alone would not move.
    std::optional<QString> founder_id;
    std::optional<QString> founder_name;
    std::optional<QString> player_name; // server rows
    std::optional<QString> village_name;
    QString alliance_id; // "" without an alliance
    TroopCounts troops;
    bool has_commander = false;
    RevisedVector<CampContingent> allied_contingents;
    std::optional<qint64> created_at; // game clock, ms
    // Added by the first spy fight at the camp.
    std::optional<TroopCounts> wounded_spies;
};

// The camps of the map in order of founding; the map and the lists hold the
// entries themselves. Behind the army revision, like the armies.
using WorldCampList = RevisedVector<std::shared_ptr<WorldCamp>>;
