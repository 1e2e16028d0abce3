/*
 * Turns build, research and training queues into JSON and back. The global `to_json` / `from_json`
 * pairs handle one entry, two pairs of templates lift them to a single slot and to a map of slots,
 * and the functions of `QueueCodecs` pick the entry type. Build and research entries carry unread
 * keys along as extras, while training entries keep just their typed keys. Training queues are
 * lists instead of slots, and their reader also takes an older form with one record per building.
 */
#include "state/codec/QueueCodecs.h"

#include "state/codec/JsonRead.h"

using namespace JsonRead;

void to_json(nlohmann::ordered_json &json, const BuildQueueEntry &entry) {
    json = Json::object();
    // An entry read from `{}` goes back out as `{}`, not as a record full of blanks and zeros.
    // Once it has extras it is written in full.
    if (entry.empty_record && entry.extra.empty())
        return;
    json["building_id"] = from_text(entry.building_id);
    json["plot_name"] = from_text(entry.plot_name);
    json["start_time"] = entry.start_time;
    json["end_time"] = entry.end_time;
    json["duration"] = entry.duration;
    if (!entry.queue_slot.isEmpty())
        json["queue_slot"] = from_text(entry.queue_slot);
    merge_unknown_keys(json, entry.extra);
}

void from_json(const nlohmann::ordered_json &json, BuildQueueEntry &entry) {
    // Starts from a fresh entry, so a reused object keeps nothing of its earlier contents.
    entry = BuildQueueEntry{};
    // The type test matters: `empty()` is also true for a JSON null, which is not an empty record.
    entry.empty_record = json.is_object() && json.empty();
    entry.building_id = text_or(member(json, "building_id"));
    entry.plot_name = text_or(member(json, "plot_name"));
    entry.start_time = whole_or(member(json, "start_time"), 0);
    entry.end_time = whole_or(member(json, "end_time"), 0);
    entry.duration = whole_or(member(json, "duration"), 0);
    // `queue_slot` is not in this list, so a received one travels in `extra` and the typed member
    // is left at its default. A new typed key has to be added here too, or it is held twice.
    entry.extra = unknown_keys(json, {"building_id", "plot_name", "start_time", "end_time", "duration"});
}

void to_json(nlohmann::ordered_json &json, const ResearchQueueEntry &entry) {
    json = Json::object();
    // The extras are held as JSON text here. Parsing runs with exceptions off: broken text gives a
    // discarded value instead of a throw, and the object test below then counts it as no extras.
    const Json extra = entry.extra_json.isEmpty() ? Json::object()
                                                  : Json::parse(entry.extra_json.constBegin(),
                                                                entry.extra_json.constEnd(), nullptr, false);
    if (entry.empty_record && (!extra.is_object() || extra.empty()))
        return;
    json["research_id"] = from_text(entry.research_id);
    json["name"] = from_text(entry.name);
    json["category"] = from_text(entry.category);
    json["xp_cost"] = entry.xp_cost;
    json["start_time"] = entry.start_time;
    json["end_time"] = entry.end_time;
    json["duration"] = entry.duration;
    if (!entry.queue_slot.isEmpty())
        json["queue_slot"] = from_text(entry.queue_slot);
    merge_unknown_keys(json, extra);
}

void from_json(const nlohmann::ordered_json &json, ResearchQueueEntry &entry) {
    entry = ResearchQueueEntry{};
    entry.empty_record = json.is_object() && json.empty();
    entry.research_id = text_or(member(json, "research_id"));
    entry.name = text_or(member(json, "name"));
    entry.category = text_or(member(json, "category"));
    entry.xp_cost = whole_or(member(json, "xp_cost"), 0);
    entry.start_time = whole_or(member(json, "start_time"), 0);
    entry.end_time = whole_or(member(json, "end_time"), 0);
    entry.duration = real_or(member(json, "duration"), 0.0);
    // As for a build entry, an unlisted `queue_slot` ends up among the extras.
    const Json extra = unknown_keys(
        json, {"research_id", "name", "category", "xp_cost", "start_time", "end_time", "duration"});
    // Without unknown keys the text stays empty, which the writer takes as an empty object. The
    // `replace` handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw while dumping.
    if (!extra.empty())
        entry.extra_json =
            QByteArray::fromStdString(extra.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void to_json(nlohmann::ordered_json &json, const TrainingQueueEntry &entry) {
    json = Json::object();
    json["unit_id"] = from_text(entry.unit_id);
    json["quantity"] = entry.quantity;
    json["unit_duration"] = entry.unit_duration;
    json["current_unit_start"] = entry.current_unit_start;
    // The two keys go together: `orig_idx` is written only beside a building id, and the reader
    // sets it to -1 when there is none.
    if (!entry.building_id.isEmpty()) {
        json["building_id"] = from_text(entry.building_id);
        json["orig_idx"] = entry.orig_idx;
    }
}

void from_json(const nlohmann::ordered_json &json, TrainingQueueEntry &entry) {
    entry = TrainingQueueEntry{};
    entry.unit_id = text_or(member(json, "unit_id"));
    // A missing quantity means one unit, but a given 0 stays 0, which `training_queue_from_json`
    // then drops.
    entry.quantity = whole_or(member(json, "quantity"), 1);
    entry.unit_duration = whole_or(member(json, "unit_duration"), TrainingQueueEntry::DEFAULT_UNIT_DURATION);
    entry.current_unit_start = whole_or(member(json, "current_unit_start"), 0);
    entry.building_id = text_or(member(json, "building_id"));
    entry.orig_idx = entry.building_id.isEmpty() ? -1 : whole_or(member(json, "orig_idx"), -1);
}

namespace QueueCodecs {

namespace {

// Unlike `RecordLists::optional_from_json`, this takes `{}` as a filled slot whose entry has
// `empty_record` set. The slot thus tells "none" from "empty record" and writes each back as it
// came.
template <class Entry> std::optional<Entry> slot_from_json(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    Entry entry;
    from_json(json, entry);
    return entry;
}

template <class Entry> Json slot_to_json(const std::optional<Entry> &slot) {
    // A default-made `Json` is null, the form `slot_from_json` reads as no slot.
    if (!slot)
        return Json();
    Json json;
    to_json(json, *slot);
    return json;
}

template <class Entry> OrderedMap<QString, std::optional<Entry>> slots_from_json(const Json &json) {
    OrderedMap<QString, std::optional<Entry>> slot_map;
    if (!json.is_object())
        return slot_map;
    // An id whose value is null still gets a place in the map, holding no entry, so the id is
    // there again on writing.
    for (auto it = json.begin(); it != json.end(); ++it)
        slot_map[QString::fromStdString(it.key())] = slot_from_json<Entry>(*it);
    return slot_map;
}

template <class Entry> Json slots_to_json(const OrderedMap<QString, std::optional<Entry>> &slot_map) {
    Json json = Json::object();
    for (const auto &[id, slot] : slot_map)
        json[id.toStdString()] = slot_to_json(slot);
    return json;
}

} // namespace

BuildSlot build_slot_from_json(const Json &json) {
    return slot_from_json<BuildQueueEntry>(json);
}

Json build_slot_to_json(const BuildSlot &slot) {
    return slot_to_json(slot);
}

BuildSlotMap build_slots_from_json(const Json &json) {
    return slots_from_json<BuildQueueEntry>(json);
}

Json build_slots_to_json(const BuildSlotMap &slot_map) {
    return slots_to_json(slot_map);
}

ResearchSlot research_slot_from_json(const Json &json) {
    return slot_from_json<ResearchQueueEntry>(json);
}

Json research_slot_to_json(const ResearchSlot &slot) {
    return slot_to_json(slot);
}

ResearchSlotMap research_slots_from_json(const Json &json) {
    return slots_from_json<ResearchQueueEntry>(json);
}

Json research_slots_to_json(const ResearchSlotMap &slot_map) {
    return slots_to_json(slot_map);
}

TrainingQueue training_queue_from_json(const Json &json) {
    TrainingQueue queue;
    if (!json.is_array())
        return queue;
    // For `[{"quantity": 0}, {"unit_id": "a"}, 5]` the result has one entry: the first is dropped
    // for its quantity, the second counts as 1 unit, and the number is skipped.
    for (const auto &element : json) {
        if (!element.is_object())
            continue;
        TrainingQueueEntry entry;
        from_json(element, entry);
        if (entry.quantity >= 1)
            queue.push_back(std::move(entry));
    }
    return queue;
}

Json training_queue_to_json(const TrainingQueue &queue) {
    Json json = Json::array();
    for (const TrainingQueueEntry &entry : queue) {
        Json element;
        to_json(element, entry);
        json.push_back(std::move(element));
    }
    return json;
}

TrainingQueues training_queues_from_json(const Json &json, const UnitTime &unit_time, qint64 now) {
    TrainingQueues queues;
    if (!json.is_object())
        return queues;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString building_id = QString::fromStdString(it.key());
        if (it->is_array()) {
            queues[building_id] = std::make_shared<TrainingQueue>(training_queue_from_json(*it));
        } else if (is_filled_record(*it)) {
            // The older form is read by hand because its start is called `start_time` and its unit
            // time comes from the caller. With `{"unit_id": "a", "quantity": 3}`, `now` 500 and no
            // `unit_time`, the entry has quantity 3, the default duration and start 500.
            TrainingQueueEntry entry;
            entry.unit_id = text_or(member(*it, "unit_id"));
            entry.quantity = whole_or(member(*it, "quantity"), 1);
            // An empty `std::function` tests false; calling one would throw.
            entry.unit_duration =
                unit_time ? unit_time(building_id, entry.unit_id) : TrainingQueueEntry::DEFAULT_UNIT_DURATION;
            entry.current_unit_start = whole_or(member(*it, "start_time"), now);
            // With a quantity below 1 the building gets a real but empty queue, not a null handle.
            auto queue = std::make_shared<TrainingQueue>();
            if (entry.quantity >= 1)
                queue->push_back(std::move(entry));
            queues[building_id] = std::move(queue);
        } else {
            queues[building_id] = nullptr;
        }
    }
    return queues;
}

Json training_queues_to_json(const TrainingQueues &queues) {
    Json json = Json::object();
    // A null handle does not survive a round trip as null: it is written as `[]`, which reads back
    // as an allocated, empty queue. The older form likewise comes back out as a list.
    for (const auto &[id, queue] : queues)
        json[id.toStdString()] = queue ? training_queue_to_json(*queue) : Json::array();
    return json;
}

} // namespace QueueCodecs
