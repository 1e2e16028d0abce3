#pragma once

#include "rules/ResearchQueueEntry.h"
#include "state/codec/RowMemo.h"
#include "state/merges/ServerTime.h"
#include "state/records/GameState.h"
#include "state/records/VillageState.h"

#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

class GameClock;
struct GameContext;

// The steps the village merge and the live merge share.
namespace MergeSteps {

using Json = nlohmann::ordered_json;

// A record the merges can read. Its depth is not walked beforehand: each
// value a merge keeps is copied with its depth checked on the way, and one
// too deep to copy is left out (a row's timed form becomes none).
bool readable_payload(const Json &payload);

// The staleness watermark: false when the payload is older than the newest
// one applied, which drops it whole. `server_seconds` receives its time.
bool accept_payload(GameClock &clock, const Json &payload, qint64 &server_seconds);

// The conversion of this payload's times. Without a server time the device's
// Unix clock stands in for the server's, the closest guess of "now" there.
ServerTime::Conversion conversion_for(GameContext &context, qint64 server_seconds);
// The conversion at a server time given in Unix ms.
ServerTime::Conversion conversion_at(GameContext &context, qint64 server_now_msec);

// The payload's `queues.training_queues` into the village's queues; a
// server time of 0 counts every remaining span as 0.
void sync_training_queues(GameContext &context, const Json &raw_online_training, qint64 server_now_msec);
// The production since the server took its figures (Unix seconds), up to now.
void catch_up_resources(GameContext &context, qint64 payload_server_seconds);

// Troops replaced by the record's counts (none when it is not a record).
void replace_troops(TroopCounts &troops, const Json &counts);

// `xp_current`, `xp_total` and the server's `power`, `production_per_hour`
// and `capacity`, each only when present with a usable value.
void apply_xp_and_server_figures(VillageState &village, const Json &payload);

// The queue slots of a payload's `queues` on the game clock; a slot that is
// absent, empty or not a record is none.
BuildSlot timed_build_slot(const Json &raw, const ServerTime::Conversion &conversion);
BuildSlotMap timed_build_slots(const Json &raw, const ServerTime::Conversion &conversion);
ResearchSlot progress_research_slot(const Json &raw, const ServerTime::Conversion &conversion);
ResearchSlotMap progress_research_slots(const Json &raw, const ServerTime::Conversion &conversion);
std::optional<TreatmentJob> timed_treatment(const Json &raw, const ServerTime::Conversion &conversion);
std::optional<WeaponUpgradeJob> progress_weapon_upgrade(const Json &raw,
                                                        const ServerTime::Conversion &conversion);
std::optional<ConversionJob> progress_conversion(const Json &raw, const ServerTime::Conversion &conversion);

// The server's rows of the moving things, each on the game clock in the
// arrival form: the armies (with their `progress`), the merchants and the
// camps (whose rows carry no times). Not a list: none. With a memo, rows
// the last answer sent alike are not read again.
ArmyList server_armies(const Json &rows, const ServerTime::Conversion &conversion,
                       RowMemo<ArmyMovement> *memo = nullptr);
// The merchants replace those of `shipments`, in the same list.
void replace_shipments(std::vector<MerchantShipment> &shipments, const Json &rows,
                       const ServerTime::Conversion &conversion, RowMemo<MerchantShipment> *memo = nullptr);
WorldCampList server_camps(const Json &rows);
// Both incoming lists replaced by the rows: "support" rows to the supports,
// all others (a missing mission too) to the attacks. Without `keep_troops`
// each row's troops are dropped.
void apply_incoming_armies(GameState &state, const Json &rows, const ServerTime::Conversion &conversion,
                           bool keep_troops, RowMemo<IncomingMovement> *memo = nullptr);

} // namespace MergeSteps
