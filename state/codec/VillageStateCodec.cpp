/*
 * Writes a whole VillageState as one JSON object and reads it back, handing the larger parts to
 * their own codecs. Reading starts from a default village and fills it key by key, so a part that
 * is missing or of the wrong kind does not stop the rest. Optional fields keep "not there" apart
 * from "there but empty" in both directions. Keys of the village object that are not read here are
 * dropped, so a new field needs a line in both functions under the same key.
 */
#include "state/codec/VillageStateCodec.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JobCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/codec/MovementCodecs.h"
#include "state/codec/QueueCodecs.h"
#include "state/codec/RecordLists.h"
#include "state/codec/VillageCodecs.h"

#include <algorithm>

using namespace JsonRead;
using namespace CoreCodecs;
using namespace QueueCodecs;
using RecordLists::list_from_json;
using RecordLists::list_to_json;
using RecordLists::optional_from_json;
using RecordLists::optional_to_json;

namespace {

// The overload of to_json is chosen by the record's type, which lets one helper serve resources,
// commander, stats and route pressures.
template <class Record> Json record_json(const Record &record) {
    Json json;
    to_json(json, record);
    return json;
}

// Reads into a fresh record, so the result depends on the JSON alone. That also suits a from_json
// that assigns its fields without a reset of its own.
template <class Record> Record record_from(const Json &json) {
    Record record;
    from_json(json, record);
    return record;
}

Json pressures_to_json(const OrderedMap<QString, RoutePressure> &pressures) {
    Json json = Json::object();
    for (const auto &[route, pressure] : pressures)
        json[route.toStdString()] = record_json(pressure);
    return json;
}

// `json` must be an object, which the caller checks first: key() throws on the iterator of an
// array.
OrderedMap<QString, RoutePressure> pressures_from_json(const Json &json) {
    OrderedMap<QString, RoutePressure> pressures;
    // A route's value may be an object or a bare number, and RoutePressure's own from_json takes
    // both. Values of other kinds are skipped, so {"a": 2, "b": "x"} gives only route a.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it->is_object() || it->is_number())
            pressures[QString::fromStdString(it.key())] = record_from<RoutePressure>(*it);
    return pressures;
}

// Reads `key` only when it holds a value of the wanted kind.
bool holds_object(const Json &json, const char *key) {
    return member(json, key).is_object();
}

bool holds_array(const Json &json, const char *key) {
    return member(json, key).is_array();
}

} // namespace

// Plain fields are written every time, optional ones only when set. The single build_queue is thus
// always present, while build_queues appears only for a village that has it.
void to_json(nlohmann::ordered_json &json, const VillageState &village) {
    json = Json::object();
    json["name"] = from_text(village.name);
    json["resources"] = record_json(village.resources);
    json["buildings"] = VillageCodecs::buildings_to_json(village.buildings);
    json["build_queue"] = build_slot_to_json(village.build_queue);
    if (village.build_queues)
        json["build_queues"] = build_slots_to_json(*village.build_queues);
    if (village.extra_worker_charges)
        json["extra_worker_charges"] = *village.extra_worker_charges;
    json["research_queue"] = research_slot_to_json(village.research_queue);
    if (village.research_queues)
        json["research_queues"] = research_slots_to_json(*village.research_queues);
    json["completed_researches"] = from_text_list(village.completed_researches);
    json["research_choices"] = village.research_choices;
    json["trained_unit_types"] = from_text_list(village.trained_unit_types);
    json["training_queues"] = training_queues_to_json(village.training_queues);
    json["unit_training_stars"] = int_levels_to_json(village.unit_training_stars);
    json["unit_weapon_levels"] = levels_to_json(village.unit_weapon_levels);
    json["wounded_units"] = troop_counts_to_json(village.wounded_units);
    json["captive_units"] = troop_counts_to_json(village.captive_units);
    // These three jobs are optional too, but their keys are written in every case;
    // optional_to_json decides what stands for a job that is not there.
    json["weapon_upgrade_queue"] = optional_to_json(village.weapon_upgrade_queue);
    json["treatment_queue"] = optional_to_json(village.treatment_queue);
    json["conversion_queue"] = optional_to_json(village.conversion_queue);
    if (village.market_route_pressure)
        json["market_route_pressure"] = pressures_to_json(*village.market_route_pressure);
    if (village.market_trip_history)
        json["market_trip_history"] = list_to_json(*village.market_trip_history);
    if (village.market_trade_xp_history)
        json["market_trade_xp_history"] = list_to_json(*village.market_trade_xp_history);
    if (village.market_recent_deliveries)
        json["market_recent_deliveries"] = list_to_json(*village.market_recent_deliveries);
    json["market_exchange_volume"] = village.market_exchange_volume;
    json["merchant_shipments"] = list_to_json(village.merchant_shipments);
    json["alliance_id"] = from_text(village.alliance_id);
    if (village.alliance_name)
        json["alliance_name"] = from_text(*village.alliance_name);
    json["xp_current"] = village.xp_current;
    json["xp_total"] = village.xp_total;
    json["xp_transactions"] = list_to_json(village.xp_transactions);
    json["pvp_xp_history"] = list_to_json(village.pvp_xp_history);
    json["gold"] = village.gold;
    json["commander"] = record_json(village.commander);
    json["stats"] = record_json(village.stats);
    json["troops"] = troop_counts_to_json(village.troops);
    json["allied_troops"] = troop_counts_to_json(village.allied_troops);
    // Held as JSON and not as records, so it is written out just as it was kept.
    if (village.allied_garrisons)
        json["allied_garrisons"] = *village.allied_garrisons;
    json["armies"] = MovementCodecs::armies_to_json(village.armies);
    json["mapX"] = village.mapX;
    json["mapY"] = village.mapY;
    if (village.online_id)
        json["online_id"] = from_text(*village.online_id);
    if (village.server_power)
        json["server_power"] = *village.server_power;
    if (village.server_production_per_hour)
        json["server_production_per_hour"] = figures_to_json(*village.server_production_per_hour);
    if (village.server_capacity)
        json["server_capacity"] = figures_to_json(*village.server_capacity);
}

void from_json(const nlohmann::ordered_json &json, VillageState &village) {
    // Everything below may rely on this reset: fallbacks such as village.name are the defaults of
    // a new village, and optionals not assigned stay empty. Input that is not an object gives that
    // default village.
    village = VillageState{};
    if (!json.is_object())
        return;
    village.name = text_or(member(json, "name"), village.name);
    // The test keeps the default village's resources when none were sent. Once an object is there
    // it is read into a fresh ResourceAmounts, so a resource missing from it does not take the
    // village's default.
    if (holds_object(json, "resources"))
        village.resources = record_from<ResourceAmounts>(member(json, "resources"));
    if (holds_object(json, "buildings"))
        village.buildings = VillageCodecs::buildings_from_json(member(json, "buildings"));
    // Passed on without a test of its kind, so the slot reader also has to deal with a missing
    // key.
    village.build_queue = build_slot_from_json(member(json, "build_queue"));
    // An empty object still sets the optional and is written back as an object; a missing key
    // leaves it unset, and to_json then leaves the key out.
    if (holds_object(json, "build_queues"))
        village.build_queues = build_slots_from_json(member(json, "build_queues"));
    // whole() gives an optional, so a missing count stays unset and does not turn into 0.
    village.extra_worker_charges = whole(member(json, "extra_worker_charges"));
    village.research_queue = research_slot_from_json(member(json, "research_queue"));
    if (holds_object(json, "research_queues"))
        village.research_queues = research_slots_from_json(member(json, "research_queues"));
    if (holds_array(json, "completed_researches"))
        village.completed_researches = text_list(member(json, "completed_researches"));
    if (holds_object(json, "research_choices"))
        village.research_choices = bounded_copy(member(json, "research_choices"));
    // Checked again after the copy, because neither the default nor what bounded_copy returns is
    // taken for granted. From here on the choices are an object, possibly an empty one.
    if (!village.research_choices.is_object())
        village.research_choices = Json::object();
    if (holds_array(json, "trained_unit_types"))
        village.trained_unit_types = text_list(member(json, "trained_unit_types"));
    village.training_queues = training_queues_from_json(member(json, "training_queues"));
    village.unit_training_stars = int_levels_from_json(member(json, "unit_training_stars"));
    village.unit_weapon_levels = levels_from_json(member(json, "unit_weapon_levels"));
    village.wounded_units = troop_counts_from_json(member(json, "wounded_units"));
    village.captive_units = troop_counts_from_json(member(json, "captive_units"));
    village.weapon_upgrade_queue = optional_from_json<WeaponUpgradeJob>(member(json, "weapon_upgrade_queue"));
    village.treatment_queue = optional_from_json<TreatmentJob>(member(json, "treatment_queue"));
    village.conversion_queue = optional_from_json<ConversionJob>(member(json, "conversion_queue"));
    if (holds_object(json, "market_route_pressure"))
        village.market_route_pressure = pressures_from_json(member(json, "market_route_pressure"));
    // The market histories are optional lists: [] gives a list with no entries, a missing key
    // gives no list at all, and the difference survives writing.
    if (holds_array(json, "market_trip_history"))
        village.market_trip_history = list_from_json<MarketTripRecord>(member(json, "market_trip_history"));
    if (holds_array(json, "market_trade_xp_history"))
        village.market_trade_xp_history =
            list_from_json<MarketTradeXpRecord>(member(json, "market_trade_xp_history"));
    if (holds_array(json, "market_recent_deliveries"))
        village.market_recent_deliveries =
            list_from_json<MarketDeliveryRecord>(member(json, "market_recent_deliveries"));
    if (holds_object(json, "market_exchange_volume"))
        village.market_exchange_volume = bounded_copy(member(json, "market_exchange_volume"));
    // The same rule as for research_choices: whatever was sent, the field ends as an object.
    if (!village.market_exchange_volume.is_object())
        village.market_exchange_volume = Json::object();
    village.merchant_shipments = list_from_json<MerchantShipment>(member(json, "merchant_shipments"));
    village.alliance_id = id_text(member(json, "alliance_id"));
    village.alliance_name = text(member(json, "alliance_name"));
    village.xp_current = whole_or(member(json, "xp_current"), village.xp_current);
    village.xp_total = whole_or(member(json, "xp_total"), village.xp_total);
    // The ledger is kept in a deque, so the container is named as the second template argument;
    // the other lists here use the default one.
    village.xp_transactions =
        list_from_json<XpTransaction, std::deque<XpTransaction>>(member(json, "xp_transactions"));
    village.pvp_xp_history = list_from_json<PvpXpRecord>(member(json, "pvp_xp_history"));
    village.gold = whole_or(member(json, "gold"), village.gold);
    // Laid over the commander that the default village starts with, not read through record_from,
    // which would start from CommanderState's own defaults. From {"level": 4} only the level
    // changes.
    if (holds_object(json, "commander"))
        VillageCodecs::overlay_commander(village.commander, member(json, "commander"));
    if (holds_object(json, "stats"))
        village.stats = record_from<VillageStats>(member(json, "stats"));
    // Missing troops keep the default village's troops, whereas allied_troops below are replaced
    // by whatever the reader returns, even when nothing was sent.
    if (holds_object(json, "troops"))
        village.troops = troop_counts_from_json(member(json, "troops"));
    village.allied_troops = troop_counts_from_json(member(json, "allied_troops"));
    // The depth is tested before the copy, so garrisons nested too deeply leave the optional unset
    // and the key is not written later.
    if (holds_array(json, "allied_garrisons") && within_depth(member(json, "allied_garrisons")))
        village.allied_garrisons = bounded_copy(member(json, "allied_garrisons"));
    village.armies = MovementCodecs::armies_from_json(member(json, "armies"));
    // The bound fits in an int, so the casts below keep the value. A position of 5000000000
    // becomes 1000000000, and a missing one keeps the default village's.
    constexpr qint64 MAX_POSITION = 1'000'000'000;
    village.mapX = static_cast<int>(
        std::clamp<qint64>(whole_or(member(json, "mapX"), village.mapX), -MAX_POSITION, MAX_POSITION));
    village.mapY = static_cast<int>(
        std::clamp<qint64>(whole_or(member(json, "mapY"), village.mapY), -MAX_POSITION, MAX_POSITION));
    // Set by the presence of the key, unlike server_power below, which is set only when a whole
    // number can be read.
    if (has(json, "online_id"))
        village.online_id = id_text(member(json, "online_id"));
    village.server_power = whole(member(json, "server_power"));
    // Figures from the server stay unset until an object is sent, so a village without them can be
    // told from one whose figures are empty.
    if (holds_object(json, "server_production_per_hour"))
        village.server_production_per_hour = figures_from_json(member(json, "server_production_per_hour"));
    if (holds_object(json, "server_capacity"))
        village.server_capacity = figures_from_json(member(json, "server_capacity"));
}
