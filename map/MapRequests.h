#pragma once

#include "state/records/PlayerProfile.h"
#include "state/records/WorldVillage.h"

#include <QString>

#include <memory>
#include <variant>

// What a map's details request names: a site of the map's list (the entry
// itself, so a receiver that keeps it sees later changes), or the profile of
// a camp's founder as the local game knows it (an empty record, without an
// id, for a founder it does not know).
using MapDetailsTarget = std::variant<std::shared_ptr<WorldVillage>, PlayerProfile>;

// The missions the maps' requests carry.
namespace MapMissions {
inline const QString ATTACK = QStringLiteral("attack");
inline const QString SPY = QStringLiteral("spy");
inline const QString CAMP_SPY = QStringLiteral("camp_spy");
inline const QString CAMP_ATTACK = QStringLiteral("camp_attack");
} // namespace MapMissions
