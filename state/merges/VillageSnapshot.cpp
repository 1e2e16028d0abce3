/*
 * Gathers the village part of a game state into one JSON object, with `build` writing the
 * top-level keys and `queues_of` the nested `queues`. The state is only read. Keys appear in the
 * order of the assignments, because an ordered JSON object keeps insertion order.
 */
#include "state/merges/VillageSnapshot.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JobCodecs.h"
#include "state/codec/QueueCodecs.h"
#include "state/codec/RecordLists.h"
#include "state/codec/VillageCodecs.h"

using Json = nlohmann::ordered_json;

namespace VillageSnapshot {

namespace {

Json queues_of(const VillageState &village) {
    Json queues = Json::object();
    queues["build_queue"] = QueueCodecs::build_slot_to_json(village.build_queue);
    queues["training_queues"] = QueueCodecs::training_queues_to_json(village.training_queues);
    queues["research_queue"] = QueueCodecs::research_slot_to_json(village.research_queue);
    // Without a slot map an empty object is written, so the key holds a record rather than null.
    queues["research_queues"] = village.research_queues
                                    ? QueueCodecs::research_slots_to_json(*village.research_queues)
                                    : Json::object();
    queues["weapon_upgrade_queue"] = RecordLists::optional_to_json(village.weapon_upgrade_queue);
    queues["treatment_queue"] = RecordLists::optional_to_json(village.treatment_queue);
    queues["conversion_queue"] = RecordLists::optional_to_json(village.conversion_queue);
    return queues;
}

} // namespace

Json build(const std::optional<GameState> &state) {
    // No state gives an empty object, distinguishable from a village with nothing in it, whose
    // keys are still present.
    if (!state)
        return Json::object();
    const VillageState &village = state->village;
    Json snapshot = Json::object();
    // Indexing creates the key with a null value and passes it by reference for `to_json` to fill.
    to_json(snapshot["resources"], village.resources);
    snapshot["buildings"] = VillageCodecs::buildings_to_json(village.buildings);
    snapshot["troops"] = CoreCodecs::troop_counts_to_json(village.troops);
    snapshot["queues"] = queues_of(village);
    snapshot["xp_current"] = village.xp_current;
    snapshot["xp_total"] = village.xp_total;
    snapshot["gold"] = village.gold;
    to_json(snapshot["stats"], village.stats);
    return snapshot;
}

} // namespace VillageSnapshot
