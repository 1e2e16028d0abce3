/*
 * Converts timed jobs, route pressures and market histories to JSON and back, using the core
 * codecs for troop counts and resource amounts. Each job reader puts the keys it does not know
 * into `extra`, and the matching writer adds them again after its own fields. The pressure and
 * market records have no such store, so unknown keys in them are dropped on reading.
 */
#include "state/codec/JobCodecs.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JsonRead.h"

using namespace JsonRead;
using CoreCodecs::troop_counts_from_json;
using CoreCodecs::troop_counts_to_json;

namespace {

Json resources_json(const ResourceAmounts &amounts) {
    Json json;
    to_json(json, amounts);
    return json;
}

// A missing cost or cargo arrives here as null and gives four zero amounts, which are then written
// out as an explicit record.
ResourceAmounts resources_from(const Json &json) {
    ResourceAmounts amounts;
    from_json(json, amounts);
    return amounts;
}

} // namespace

void to_json(nlohmann::ordered_json &json, const WeaponUpgradeJob &job) {
    json = Json::object();
    json["unit_id"] = from_text(job.unit_id);
    // An unset level is left out rather than written as 0, so the reader finds it unset again.
    if (job.target_level)
        json["target_level"] = *job.target_level;
    json["start_time"] = job.start_time;
    json["end_time"] = job.end_time;
    json["duration"] = job.duration;
    // Comes after the fields because it adds only keys not present yet: a "duration" in `extra`
    // would not replace the job's own.
    merge_unknown_keys(json, job.extra);
}

void from_json(const nlohmann::ordered_json &json, WeaponUpgradeJob &job) {
    // Clears a reused job first, so nothing from its earlier content survives the read.
    job = WeaponUpgradeJob{};
    // Takes only a string; a number is not turned into an id here, unlike the ids of the market
    // records, read with id_text.
    job.unit_id = text_or(member(json, "unit_id"));
    job.target_level = whole(member(json, "target_level"));
    job.start_time = whole_or(member(json, "start_time"), 0);
    job.end_time = whole_or(member(json, "end_time"), 0);
    job.duration = real_or(member(json, "duration"), 0.0);
    // The list must name every key read above. One left out would be stored twice, as a field and
    // in `extra`, and an unset "target_level" could come back from there on writing. Values nested
    // too deeply to be copied are dropped, not cut short.
    job.extra = unknown_keys(json, {"unit_id", "target_level", "start_time", "end_time", "duration"});
}

void to_json(nlohmann::ordered_json &json, const TreatmentJob &job) {
    json = Json::object();
    json["units"] = troop_counts_to_json(job.units);
    json["start_time"] = job.start_time;
    json["end_time"] = job.end_time;
    json["duration"] = job.duration;
    json["cost"] = resources_json(job.cost);
    merge_unknown_keys(json, job.extra);
}

void from_json(const nlohmann::ordered_json &json, TreatmentJob &job) {
    job = TreatmentJob{};
    // Counts pass through the troop codec, so a negative one becomes 0 and an entry that is no
    // number disappears.
    job.units = troop_counts_from_json(member(json, "units"));
    job.start_time = whole_or(member(json, "start_time"), 0);
    job.end_time = whole_or(member(json, "end_time"), 0);
    // The duration keeps its fraction, while the two times are read as whole numbers.
    job.duration = real_or(member(json, "duration"), 0.0);
    job.cost = resources_from(member(json, "cost"));
    job.extra = unknown_keys(json, {"units", "start_time", "end_time", "duration", "cost"});
}

void to_json(nlohmann::ordered_json &json, const ConversionJob &job) {
    json = Json::object();
    json["units"] = troop_counts_to_json(job.units);
    json["conversion_rate"] = job.conversion_rate;
    json["start_time"] = job.start_time;
    json["end_time"] = job.end_time;
    json["duration"] = job.duration;
    json["cost"] = resources_json(job.cost);
    merge_unknown_keys(json, job.extra);
}

void from_json(const nlohmann::ordered_json &json, ConversionJob &job) {
    job = ConversionJob{};
    job.units = troop_counts_from_json(member(json, "units"));
    // Read as given, with no range applied; a missing rate is 0.
    job.conversion_rate = real_or(member(json, "conversion_rate"), 0.0);
    job.start_time = whole_or(member(json, "start_time"), 0);
    job.end_time = whole_or(member(json, "end_time"), 0);
    job.duration = real_or(member(json, "duration"), 0.0);
    job.cost = resources_from(member(json, "cost"));
    job.extra =
        unknown_keys(json, {"units", "conversion_rate", "start_time", "end_time", "duration", "cost"});
}

void to_json(nlohmann::ordered_json &json, const RoutePressure &pressure) {
    json = Json::object();
    json["pressure"] = pressure.pressure;
    if (pressure.last_update_time)
        json["last_update_time"] = *pressure.last_update_time;
}

void from_json(const nlohmann::ordered_json &json, RoutePressure &pressure) {
    // Needed for the bare-number path below, which returns without touching the update time: a
    // reused record would otherwise keep its old one.
    pressure = RoutePressure{};
    // Tried before the object form: 12.5 gives a pressure of 12.5 and no time. The writer always
    // uses the object form, so it goes out as {"pressure": 12.5}.
    if (const auto bare = real(json)) {
        pressure.pressure = *bare;
        return;
    }
    pressure.pressure = real_or(member(json, "pressure"), 0.0);
    pressure.last_update_time = whole(member(json, "last_update_time"));
}

void to_json(nlohmann::ordered_json &json, const MarketTripRecord &record) {
    // A braced list of pairs that each start with a string becomes an object, its keys in the
    // order given.
    json = Json{{"time", record.time},
                {"merchant_id", record.merchant_id},
                {"target_id", from_text(record.target_id)},
                {"trade_id", from_text(record.trade_id)}};
}

void from_json(const nlohmann::ordered_json &json, MarketTripRecord &record) {
    record.time = whole_or(member(json, "time"), 0);
    record.merchant_id = whole_or(member(json, "merchant_id"), 0);
    // id_text accepts whole numbers as well as strings: 42 and 42.0 both read as "42", while 42.5
    // gives an empty id. The writer always puts a string, so a numeric id changes its JSON kind
    // after one round trip.
    record.target_id = id_text(member(json, "target_id"));
    record.trade_id = id_text(member(json, "trade_id"));
}

void to_json(nlohmann::ordered_json &json, const MarketTradeXpRecord &record) {
    json = Json{{"time", record.time}, {"amount", record.amount}, {"trade_id", from_text(record.trade_id)}};
}

void from_json(const nlohmann::ordered_json &json, MarketTradeXpRecord &record) {
    record.time = whole_or(member(json, "time"), 0);
    // A whole number, so a fraction in the input is not kept.
    record.amount = whole_or(member(json, "amount"), 0);
    record.trade_id = id_text(member(json, "trade_id"));
}

void to_json(nlohmann::ordered_json &json, const MarketDeliveryRecord &record) {
    json = Json{{"time", record.time},
                {"sender_id", from_text(record.sender_id)},
                {"destination_id", from_text(record.destination_id)},
                {"cargo", resources_json(record.cargo)}};
}

void from_json(const nlohmann::ordered_json &json, MarketDeliveryRecord &record) {
    record.time = whole_or(member(json, "time"), 0);
    record.sender_id = id_text(member(json, "sender_id"));
    record.destination_id = id_text(member(json, "destination_id"));
    // The cargo is replaced as a whole: a resource missing from the input becomes 0 and does not
    // keep the record's earlier amount.
    record.cargo = resources_from(member(json, "cargo"));
}
