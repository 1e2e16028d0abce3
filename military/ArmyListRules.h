#pragma once

#include "rules/TroopCounts.h"
#include "state/records/ArmyMovement.h"
#include "state/records/IncomingMovement.h"
#include "state/records/WorldCamp.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class GameData;
struct GameState;

// The army tab's lists free of widgets: which record goes to which list, in
// what order, the texts of their lines and the signature they are built for.
namespace ArmyListRules {

// The lists' ids: "home", "allied", "outgoing", "returning", "hostile".
QString empty_text(const QString &list_id);

struct UnitCount {
    QString unit_id;
    qint64 count = 0;
    friend bool operator==(const UnitCount &, const UnitCount &) = default;
};

// The troops at home or the allies' in the village: units the unit table
// knows with a count above 0, by their names.
std::vector<UnitCount> stationed_units(const TroopCounts &troops, const GameData &data);
// An army's units with a count above 0 by unit id; unknown units included.
std::vector<UnitCount> army_units(const TroopCounts &troops);
// Every count of the army, negative ones as none, never wrapping.
qint64 army_total(const TroopCounts &troops);
// A camp's own units in their order, then those only its contingents bring,
// summed, each with a total above 0.
std::vector<UnitCount> camp_units(const WorldCamp &camp);

// Returning armies and the own supports go to the returning list, every
// other army (camp founding and reinforcing among them) to the outgoing one.
bool in_returning_list(const ArmyMovement &army);
// The camps the player founded, in their order.
std::vector<std::shared_ptr<WorldCamp>> own_camps(const WorldCampList &camps);

// The key an army's open details are kept under across rebuilds.
QString army_key(const ArmyMovement &army);

QString army_title(const ArmyMovement &army);
QString details_button_text(bool expanded);
QString army_total_text(qint64 total);
QString camp_heading(const WorldCamp &camp);
QString incoming_title(const IncomingMovement &attack);
QString support_title(const IncomingMovement &support);

// Whole seconds left, at least 0. Signed in an outgoing army counts down to
// its leg's arrival on the game clock, since the server's refreshes replace
// its progress rather than move it; a record without an arrival time, and
// every army signed out (whose progress the local game moves), counts its
// duration less its progress.
qint64 outgoing_remaining(const ArmyMovement &army, bool signed_in, qint64 now_msec);
qint64 arrival_remaining(qint64 arrival_time, qint64 now_msec);

QString outgoing_line(qint64 remaining, double distance, double slowest_speed);
QString incoming_line(qint64 remaining, double distance, double slowest_speed);
QString support_line(qint64 remaining);

// Empty without a game state. Covers the home and allied counts, each
// army's target, state, troops and departure, the incoming attacks' and
// supports' senders and arrivals, and every camp's id, cell and troops.
QString signature(const GameState *state);

} // namespace ArmyListRules
