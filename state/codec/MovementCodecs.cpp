/*
 * Turns army movements, incoming movements, merchant shipments and camps into JSON records and
 * back. The row readers walk a record once, sort its values into numbered slots, then convert slot
 * by slot; a value of the wrong type becomes a default or an empty optional instead of an error.
 * Writers leave out the key of an empty optional, so absence survives a round trip. Incoming
 * movements and shipments also carry the keys they do not know in `extra` and write them back,
 * while armies and camps drop such keys. The list functions at the end apply these record codecs
 * to whole arrays and hold the results in shared pointers.
 */
#include "state/codec/MovementCodecs.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/codec/RecordLists.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace JsonRead;
using CoreCodecs::troop_counts_from_json;
using CoreCodecs::troop_counts_to_json;

namespace {

// Bound on either coordinate, much tighter than the 1e15 that reading a real allows: an x of 5e12
// passes the reader and is then held at 1e9.
constexpr double MAX_CELL = 1e9;

// Gives a cell for any input: a missing record, a missing coordinate or one that is not a number
// counts as 0, so null reads as (0, 0). Where absence has to stay visible, use `optional_cell`.
QPointF cell_from(const Json &json) {
    const auto coordinate = [&json](const char *key) {
        return std::clamp(real_or(member(json, key), 0.0), -MAX_CELL, MAX_CELL);
    };
    return QPointF(coordinate("x"), coordinate("y"));
}

// Only the outer type decides whether there is a cell: null or a list gives nothing, but an empty
// record gives a cell at (0, 0).
std::optional<QPointF> optional_cell(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    return cell_from(json);
}

// nlohmann reads a braced list of pairs that each start with a string as an object, so this builds
// a record and not a list of lists.
Json cell_json(const QPointF &cell) {
    return Json{{"x", cell.x()}, {"y", cell.y()}};
}

Json resources_json(const ResourceAmounts &amounts) {
    Json json;
    to_json(json, amounts);
    return json;
}

// Empty unless the value is a record, so "no amounts sent" stays distinct from amounts that are
// all at their defaults.
std::optional<ResourceAmounts> optional_resources(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    ResourceAmounts amounts;
    from_json(json, amounts);
    return amounts;
}

// Only null, which is also what an absent key reads as, gives nothing. Any other value gives an id
// that is present: 42 becomes "42", and a value such as true becomes a present but empty text,
// which `put_text` then writes out as "".
std::optional<QString> optional_id(const Json &value) {
    if (value.is_null())
        return std::nullopt;
    return id_text(value);
}

std::optional<TroopCounts> optional_troops(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    return troop_counts_from_json(json);
}

// An empty optional leaves the key out altogether instead of writing null. A text that is present
// but empty is still written.
void put_text(Json &json, const char *key, const std::optional<QString> &value) {
    if (value)
        json[key] = from_text(*value);
}

// For values that Json takes directly, such as whole numbers, reals and booleans. Texts go through
// `put_text`, because a QString has to be converted by `from_text` first.
template <class Value> void put(Json &json, const char *key, const std::optional<Value> &value) {
    if (value)
        json[key] = *value;
}

} // namespace

void to_json(nlohmann::ordered_json &json, const AlliedArmy &army) {
    // Set before any key is added, so an army without troops is written as an empty record and not
    // as null.
    json = Json::object();
    if (army.troops)
        json["troops"] = troop_counts_to_json(*army.troops);
}

void from_json(const nlohmann::ordered_json &json, AlliedArmy &army) {
    army.troops = optional_troops(member(json, "troops"));
}

// Plain fields are written even at their defaults; optional ones only when they hold a value.
// There is no `extra` here, so keys the reader did not know are not written back.
void to_json(nlohmann::ordered_json &json, const ArmyMovement &army) {
    json = Json::object();
    put_text(json, "id", army.id);
    put_text(json, "origin_camp_id", army.origin_camp_id);
    json["target_id"] = from_text(army.target_id);
    json["target_pos"] = cell_json(army.target_pos);
    json["target_name"] = from_text(army.target_name);
    json["troops"] = troop_counts_to_json(army.troops);
    json["mission"] = from_text(army.mission);
    json["state"] = from_text(army.state);
    json["progress"] = army.progress;
    json["duration"] = army.duration;
    json["distance"] = army.distance;
    json["slowest_speed"] = army.slowest_speed;
    json["has_commander"] = army.has_commander;
    put_text(json, "formation", army.formation);
    json["allied_armies"] = RecordLists::list_to_json(army.allied_armies);
    put(json, "max_allied_armies", army.max_allied_armies);
    if (army.loot)
        json["loot"] = resources_json(*army.loot);
    json["departure_time"] = army.departure_time;
    json["arrival_time"] = army.arrival_time;
    json["wounded_units"] = troop_counts_to_json(army.wounded_units);
    json["captive_units"] = troop_counts_to_json(army.captive_units);
}

// The rows of armies, incoming armies and merchants come by the hundred in
// every live answer, so each is read in one walk over its keys.
namespace ArmyKey {
// Each enumerator is the position of its key in NAMES, so both must change together and in the
// same order. Swapping two names still compiles but fills the wrong fields. COUNT has to stay
// last, since it sizes the arrays. An enumerator added without a name leaves an empty name at the
// end, which no key matches, so that field would read as null.
enum : std::size_t {
    ID,
    ORIGIN_CAMP_ID,
    TARGET_ID,
    TARGET_POS,
    TARGET_NAME,
    TROOPS,
    MISSION,
    STATE,
    PROGRESS,
    DURATION,
    DISTANCE,
    SLOWEST_SPEED,
    HAS_COMMANDER,
    FORMATION,
    ALLIED_ARMIES,
    MAX_ALLIED_ARMIES,
    LOOT,
    DEPARTURE_TIME,
    ARRIVAL_TIME,
    WOUNDED_UNITS,
    CAPTIVE_UNITS,
    COUNT
};
constexpr std::array<std::string_view, COUNT> NAMES = {"id",
                                                       "origin_camp_id",
                                                       "target_id",
                                                       "target_pos",
                                                       "target_name",
                                                       "troops",
                                                       "mission",
                                                       "state",
                                                       "progress",
                                                       "duration",
                                                       "distance",
                                                       "slowest_speed",
                                                       "has_commander",
                                                       "formation",
                                                       "allied_armies",
                                                       "max_allied_armies",
                                                       "loot",
                                                       "departure_time",
                                                       "arrival_time",
                                                       "wounded_units",
                                                       "captive_units"};
// Built at compile time. Looking up "distance" tries only the names of eight letters: "progress"
// fails on its first letter, "duration" on its last, and the third matches, giving slot 10.
constexpr KeyIndex<COUNT> INDEX{NAMES};
} // namespace ArmyKey

void from_json(const nlohmann::ordered_json &json, ArmyMovement &army) {
    using namespace ArmyKey;
    // The slots are pointers into `json`, not copies, so `json` must stay alive and unchanged
    // until the last field is read.
    const Members<COUNT> row(json, INDEX);
    // Clears what an earlier read left behind and restores the struct's own defaults, which serve
    // as fallbacks for `state` and `slowest_speed` below.
    army = ArmyMovement{};
    army.id = optional_id(row[ID]);
    army.origin_camp_id = optional_id(row[ORIGIN_CAMP_ID]);
    army.target_id = id_text(row[TARGET_ID]);
    army.target_pos = cell_from(row[TARGET_POS]);
    army.target_name = recurring_text_or(row[TARGET_NAME]);
    army.troops = troop_counts_from_json(row[TROOPS]);
    army.mission = recurring_text_or(row[MISSION]);
    // The fallback is the default restored by the reset above, not the state the army had before
    // this call.
    army.state = recurring_text_or(row[STATE], army.state);
    army.progress = real_or(row[PROGRESS], 0.0);
    army.duration = real_or(row[DURATION], 0.0);
    army.distance = real_or(row[DISTANCE], 0.0);
    army.slowest_speed = real_or(row[SLOWEST_SPEED], army.slowest_speed);
    army.has_commander = bool_or(row[HAS_COMMANDER], false);
    army.formation = text(row[FORMATION]);
    army.allied_armies = RecordLists::list_from_json<AlliedArmy>(row[ALLIED_ARMIES]);
    // Stays empty when the key is absent or not a number, so writing the army again leaves the key
    // out instead of inventing a 0.
    army.max_allied_armies = whole(row[MAX_ALLIED_ARMIES]);
    army.loot = optional_resources(row[LOOT]);
    // Times are whole numbers: a real is cut toward zero, so 12.9 reads as 12, and an absent time
    // reads as 0.
    army.departure_time = whole_or(row[DEPARTURE_TIME], 0);
    army.arrival_time = whole_or(row[ARRIVAL_TIME], 0);
    army.wounded_units = troop_counts_from_json(row[WOUNDED_UNITS]);
    army.captive_units = troop_counts_from_json(row[CAPTIVE_UNITS]);
}

void to_json(nlohmann::ordered_json &json, const IncomingMovement &movement) {
    json = Json::object();
    put_text(json, "movement_id", movement.movement_id);
    put_text(json, "id", movement.id);
    json["attacker_id"] = from_text(movement.attacker_id);
    put_text(json, "attacker_name", movement.attacker_name);
    put_text(json, "source_name", movement.source_name);
    put_text(json, "village_name", movement.village_name);
    put_text(json, "mission", movement.mission);
    json["duration"] = movement.duration;
    put(json, "distance", movement.distance);
    put(json, "slowest_speed", movement.slowest_speed);
    if (movement.troops)
        json["troops"] = troop_counts_to_json(*movement.troops);
    put(json, "done", movement.done);
    json["departure_time"] = movement.departure_time;
    json["arrival_time"] = movement.arrival_time;
    json["attacker_pos"] = cell_json(movement.attacker_pos);
    json["target_pos"] = cell_json(movement.target_pos);
    // Comes last because it only adds keys the record still lacks: a field written above wins over
    // a key of the same name in `extra`.
    merge_unknown_keys(json, movement.extra);
}

namespace IncomingKey {
// Same pairing with NAMES as for armies. Names such as ID, MISSION and COUNT occur in several of
// these namespaces with different values, so each reader opens its own namespace inside the
// function body only.
enum : std::size_t {
    MOVEMENT_ID,
    ID,
    ATTACKER_ID,
    ATTACKER_NAME,
    SOURCE_NAME,
    VILLAGE_NAME,
    MISSION,
    DURATION,
    DISTANCE,
    SLOWEST_SPEED,
    TROOPS,
    DONE,
    DEPARTURE_TIME,
    ARRIVAL_TIME,
    ATTACKER_POS,
    TARGET_POS,
    COUNT
};
constexpr std::array<std::string_view, COUNT> NAMES = {
    "movement_id",    "id",           "attacker_id",  "attacker_name", "source_name", "village_name",
    "mission",        "duration",     "distance",     "slowest_speed", "troops",      "done",
    "departure_time", "arrival_time", "attacker_pos", "target_pos"};
// A key that is none of these goes to `extra`: "loot" is compared only with "done", the one name
// of four letters, and then counts as unknown.
constexpr KeyIndex<COUNT> INDEX{NAMES};
} // namespace IncomingKey

namespace {

// Shared by the full reader and by `incoming_without_troops`, so both treat the remaining fields
// alike.
void read_incoming(const Json &json, IncomingMovement &movement, bool with_troops) {
    using namespace IncomingKey;
    // Must come before the walk below, which already fills `extra`; resetting afterwards, as the
    // army reader may, would throw the unknown keys away.
    movement = IncomingMovement{};
    // Unknown keys are copied into `extra` during this walk. One whose value nests deeper than the
    // copy limit is left out, and so is also missing when the movement is written again.
    const Members<COUNT> row(json, INDEX, &movement.extra);
    movement.movement_id = optional_id(row[MOVEMENT_ID]);
    movement.id = optional_id(row[ID]);
    movement.attacker_id = id_text(row[ATTACKER_ID]);
    // These names stay optional: a missing name remains empty and is not written back, while an
    // empty text is kept as such.
    movement.attacker_name = recurring_text(row[ATTACKER_NAME]);
    movement.source_name = recurring_text(row[SOURCE_NAME]);
    movement.village_name = recurring_text(row[VILLAGE_NAME]);
    movement.mission = recurring_text(row[MISSION]);
    movement.duration = real_or(row[DURATION], 0.0);
    movement.distance = real(row[DISTANCE]);
    movement.slowest_speed = real(row[SLOWEST_SPEED]);
    // "troops" is in NAMES either way, so when it is skipped here it does not end up in `extra`;
    // the movement simply has no troops.
    if (with_troops)
        movement.troops = optional_troops(row[TROOPS]);
    movement.done = boolean(row[DONE]);
    movement.departure_time = whole_or(row[DEPARTURE_TIME], 0);
    movement.arrival_time = whole_or(row[ARRIVAL_TIME], 0);
    movement.attacker_pos = cell_from(row[ATTACKER_POS]);
    movement.target_pos = cell_from(row[TARGET_POS]);
}

} // namespace

void from_json(const nlohmann::ordered_json &json, IncomingMovement &movement) {
    read_incoming(json, movement, true);
}

// Unlike for armies, the times, duration and distance are optional here, so a shipment that came
// without them is written without them.
void to_json(nlohmann::ordered_json &json, const MerchantShipment &shipment) {
    json = Json::object();
    json["id"] = from_text(shipment.id);
    put(json, "merchant_id", shipment.merchant_id);
    json["phase"] = from_text(shipment.phase);
    json["target_id"] = from_text(shipment.target_id);
    json["target_name"] = from_text(shipment.target_name);
    put_text(json, "source_id", shipment.source_id);
    json["source_name"] = from_text(shipment.source_name);
    json["cargo"] = resources_json(shipment.cargo);
    put(json, "repeat_index", shipment.repeat_index);
    put(json, "distance", shipment.distance);
    json["xp_granted"] = shipment.xp_granted;
    put(json, "xp_amount", shipment.xp_amount);
    json["anti_return"] = shipment.anti_return;
    if (shipment.delivered_cargo)
        json["delivered_cargo"] = resources_json(*shipment.delivered_cargo);
    if (shipment.returned_cargo)
        json["returned_cargo"] = resources_json(*shipment.returned_cargo);
    put(json, "departure_time", shipment.departure_time);
    put(json, "arrival_time", shipment.arrival_time);
    put(json, "duration", shipment.duration);
    if (shipment.target_pos)
        json["target_pos"] = cell_json(*shipment.target_pos);
    if (shipment.source_pos)
        json["source_pos"] = cell_json(*shipment.source_pos);
    // Last for the same reason as for incoming movements: known fields take precedence over
    // `extra`.
    merge_unknown_keys(json, shipment.extra);
}

namespace ShipmentKey {
// The order must match NAMES below, and COUNT must stay last. A key added to both moves out of
// `extra` and into its slot, so the writer has to write it too or it is lost on a round trip.
enum : std::size_t {
    ID,
    MERCHANT_ID,
    PHASE,
    TARGET_ID,
    TARGET_NAME,
    SOURCE_ID,
    SOURCE_NAME,
    CARGO,
    REPEAT_INDEX,
    DISTANCE,
    XP_GRANTED,
    XP_AMOUNT,
    ANTI_RETURN,
    DELIVERED_CARGO,
    RETURNED_CARGO,
    DEPARTURE_TIME,
    ARRIVAL_TIME,
    DURATION,
    TARGET_POS,
    SOURCE_POS,
    COUNT
};
constexpr std::array<std::string_view, COUNT> NAMES = {
    "id",          "merchant_id",     "phase",          "target_id",      "target_name",  "source_id",
    "source_name", "cargo",           "repeat_index",   "distance",       "xp_granted",   "xp_amount",
    "anti_return", "delivered_cargo", "returned_cargo", "departure_time", "arrival_time", "duration",
    "target_pos",  "source_pos"};
constexpr KeyIndex<COUNT> INDEX{NAMES};
} // namespace ShipmentKey

void from_json(const nlohmann::ordered_json &json, MerchantShipment &shipment) {
    using namespace ShipmentKey;
    // Reset first, because the next line writes into `shipment.extra`.
    shipment = MerchantShipment{};
    const Members<COUNT> row(json, INDEX, &shipment.extra);
    shipment.id = id_text(row[ID]);
    shipment.merchant_id = whole(row[MERCHANT_ID]);
    shipment.phase = recurring_text_or(row[PHASE]);
    shipment.target_id = id_text(row[TARGET_ID]);
    shipment.target_name = recurring_text_or(row[TARGET_NAME]);
    shipment.source_id = optional_id(row[SOURCE_ID]);
    shipment.source_name = recurring_text_or(row[SOURCE_NAME]);
    // Called even when the key is absent, in which case it is handed JSON null. The two optional
    // cargoes below are instead checked to be records first.
    from_json(row[CARGO], shipment.cargo);
    shipment.repeat_index = whole(row[REPEAT_INDEX]);
    shipment.distance = real(row[DISTANCE]);
    shipment.xp_granted = bool_or(row[XP_GRANTED], false);
    shipment.xp_amount = whole(row[XP_AMOUNT]);
    shipment.anti_return = bool_or(row[ANTI_RETURN], false);
    shipment.delivered_cargo = optional_resources(row[DELIVERED_CARGO]);
    shipment.returned_cargo = optional_resources(row[RETURNED_CARGO]);
    shipment.departure_time = whole(row[DEPARTURE_TIME]);
    shipment.arrival_time = whole(row[ARRIVAL_TIME]);
    // A real, while the two times above are whole numbers: a duration of 2.5 keeps its fraction.
    shipment.duration = real(row[DURATION]);
    shipment.target_pos = optional_cell(row[TARGET_POS]);
    shipment.source_pos = optional_cell(row[SOURCE_POS]);
}

// Has no optional fields, so the five keys are written whatever their values.
void to_json(nlohmann::ordered_json &json, const CampContingent &contingent) {
    json = Json{{"owner_id", from_text(contingent.owner_id)},
                {"owner_name", from_text(contingent.owner_name)},
                {"troops", troop_counts_to_json(contingent.troops)},
                {"can_recall", contingent.can_recall},
                {"has_commander", contingent.has_commander}};
}

void from_json(const nlohmann::ordered_json &json, CampContingent &contingent) {
    // The slots are used by bare number below, so reordering or inserting a key here means
    // renumbering the `row[...]` reads. The number 5 has to follow the count in both places.
    static constexpr KeyIndex<5> KEYS{{"owner_id", "owner_name", "troops", "can_recall", "has_commander"}};
    const Members<5> row(json, KEYS);
    contingent = CampContingent{};
    contingent.owner_id = id_text(row[0]);
    contingent.owner_name = text_or(row[1]);
    contingent.troops = troop_counts_from_json(row[2]);
    contingent.can_recall = bool_or(row[3], false);
    contingent.has_commander = bool_or(row[4], false);
}

// Only the optional fields may be missing from the result; `alliance_id` is plain text and is
// written even when empty.
void to_json(nlohmann::ordered_json &json, const WorldCamp &camp) {
    json = Json::object();
    json["id"] = from_text(camp.id);
    if (camp.pos)
        json["pos"] = cell_json(*camp.pos);
    put_text(json, "founder_id", camp.founder_id);
    put_text(json, "founder_name", camp.founder_name);
    put_text(json, "player_name", camp.player_name);
    put_text(json, "village_name", camp.village_name);
    json["alliance_id"] = from_text(camp.alliance_id);
    json["troops"] = troop_counts_to_json(camp.troops);
    json["has_commander"] = camp.has_commander;
    json["allied_contingents"] = RecordLists::list_to_json(camp.allied_contingents);
    put(json, "created_at", camp.created_at);
    if (camp.wounded_spies)
        json["wounded_spies"] = troop_counts_to_json(*camp.wounded_spies);
}

namespace CampKey {
// Positions of the keys listed in INDEX below, in the same order, with COUNT last.
enum : std::size_t {
    ID,
    POS,
    FOUNDER_ID,
    FOUNDER_NAME,
    PLAYER_NAME,
    VILLAGE_NAME,
    ALLIANCE_ID,
    TROOPS,
    HAS_COMMANDER,
    ALLIED_CONTINGENTS,
    CREATED_AT,
    WOUNDED_SPIES,
    COUNT
};
// The names are given directly, as nothing else needs them as a list.
constexpr KeyIndex<COUNT> INDEX{{"id", "pos", "founder_id", "founder_name", "player_name", "village_name",
                                 "alliance_id", "troops", "has_commander", "allied_contingents", "created_at",
                                 "wounded_spies"}};
} // namespace CampKey

void from_json(const nlohmann::ordered_json &json, WorldCamp &camp) {
    using namespace CampKey;
    const Members<COUNT> row(json, INDEX);
    camp = WorldCamp{};
    camp.id = id_text(row[ID]);
    // A camp without a position record has no position, instead of standing at (0, 0) as an army's
    // target would.
    camp.pos = optional_cell(row[POS]);
    camp.founder_id = optional_id(row[FOUNDER_ID]);
    camp.founder_name = text(row[FOUNDER_NAME]);
    camp.player_name = text(row[PLAYER_NAME]);
    camp.village_name = text(row[VILLAGE_NAME]);
    camp.alliance_id = id_text(row[ALLIANCE_ID]);
    camp.troops = troop_counts_from_json(row[TROOPS]);
    camp.has_commander = bool_or(row[HAS_COMMANDER], false);
    // The contingents are read from their own list by the CampContingent reader above.
    camp.allied_contingents = RecordLists::list_from_json<CampContingent>(row[ALLIED_CONTINGENTS]);
    camp.created_at = whole(row[CREATED_AT]);
    camp.wounded_spies = optional_troops(row[WOUNDED_SPIES]);
}

namespace MovementCodecs {

// For callers that do not need the troops: the counts are not converted, and `troops` is empty
// even when the record has them.
IncomingMovement incoming_without_troops(const Json &json) {
    IncomingMovement movement;
    read_incoming(json, movement, false);
    return movement;
}

namespace {

// Reads the rows of a list in order, choosing the reader by the Record type. Anything but a list
// gives an empty result, and elements that are not records are skipped, so positions in the result
// can differ from those in the JSON. An empty record still yields an entry, filled with defaults.
template <class Record> std::vector<std::shared_ptr<Record>> shared_list(const Json &json) {
    std::vector<std::shared_ptr<Record>> records;
    // Has to precede the loop: a number index into a constant Json that is not a list throws.
    if (!json.is_array())
        return records;
    records.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Works in two stages: row 8 has its block requested while row 0 is read, and its contents
        // while row 5 is. Near the end of the list it requests nothing.
        fetch_rows_ahead(json, i);
        const Json &element = json[i];
        if (!element.is_object())
            continue;
        auto record = std::make_shared<Record>();
        from_json(element, *record);
        records.push_back(std::move(record));
    }
    return records;
}

template <class Record> Json shared_list_json(const std::vector<std::shared_ptr<Record>> &records) {
    // Starts as a list, so no records give [] and not null.
    Json json = Json::array();
    for (const auto &record : records) {
        // A null pointer is left out, not written as null, so the output may be shorter than the
        // input.
        if (!record)
            continue;
        Json element;
        to_json(element, *record);
        json.push_back(std::move(element));
    }
    return json;
}

} // namespace

ArmyList armies_from_json(const Json &json) {
    return shared_list<ArmyMovement>(json);
}

Json armies_to_json(const ArmyList &armies) {
    // The record type is deduced from the list, which therefore has to be a vector of shared
    // pointers to a type that has a `to_json`.
    return shared_list_json(armies);
}

WorldCampList camps_from_json(const Json &json) {
    return shared_list<WorldCamp>(json);
}

Json camps_to_json(const WorldCampList &camps) {
    return shared_list_json(camps);
}

} // namespace MovementCodecs
