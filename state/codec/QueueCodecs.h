#pragma once

#include "rules/ResearchQueueEntry.h"
#include "rules/TrainingQueueEntry.h"
#include "state/records/BuildQueueEntry.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <functional>

// Codecs of the build, research and training queues. A slot is null (none),
// an empty record (free, but kept as the server sent it) or an entry; keys
// of a server entry that the game does not read travel back unchanged.

void to_json(nlohmann::ordered_json &json, const BuildQueueEntry &entry);
void from_json(const nlohmann::ordered_json &json, BuildQueueEntry &entry);
void to_json(nlohmann::ordered_json &json, const ResearchQueueEntry &entry);
void from_json(const nlohmann::ordered_json &json, ResearchQueueEntry &entry);
void to_json(nlohmann::ordered_json &json, const TrainingQueueEntry &entry);
void from_json(const nlohmann::ordered_json &json, TrainingQueueEntry &entry);

namespace QueueCodecs {

using Json = nlohmann::ordered_json;

// Null (or anything that is not a record) is none; a record is an entry.
BuildSlot build_slot_from_json(const Json &json);
Json build_slot_to_json(const BuildSlot &slot);
// Slot id to slot, in the record's order; not a record: no slots.
BuildSlotMap build_slots_from_json(const Json &json);
Json build_slots_to_json(const BuildSlotMap &slot_map);

ResearchSlot research_slot_from_json(const Json &json);
Json research_slot_to_json(const ResearchSlot &slot);
ResearchSlotMap research_slots_from_json(const Json &json);
Json research_slots_to_json(const ResearchSlotMap &slot_map);

// One building's queue: the records of the list with a `quantity` of 1 or
// more; other elements are left out.
TrainingQueue training_queue_from_json(const Json &json);
Json training_queue_to_json(const TrainingQueue &queue);

// The time of one unit, for the older single-entry form of a queue.
using UnitTime = std::function<qint64(const QString &building_id, const QString &unit_id)>;

// Building id to its queue. A list is read as above; a filled record of the
// older form {`unit_id`, `quantity`, `start_time`} becomes a one-entry list
// (the unit's time from `unit_time`, else the default second; the start
// `now` when it has none); any other value is kept as a null handle, which
// the queue rules read as an empty queue. A null handle writes an empty list.
TrainingQueues training_queues_from_json(const Json &json, const UnitTime &unit_time = {}, qint64 now = 0);
Json training_queues_to_json(const TrainingQueues &queues);

} // namespace QueueCodecs
