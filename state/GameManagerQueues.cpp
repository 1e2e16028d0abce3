// The game manager's build slots, resource tick and the records it lends the
// queue rules.
#include "state/GameManager.h"

#include "state/village/VillageEconomy.h"

namespace {

nlohmann::ordered_json to_json_metadata(const XpMetadata &metadata) {
    // Starting from object() matters when there is no metadata: the result is then {} and not
    // null, which a default-made JSON value would be.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto &[key, value] : metadata)
        json[key.toStdString()] = value;
    return json;
}

} // namespace

std::vector<BuildQueueEntry> GameManager::active_build_queues() const {
    return state ? BuildQueues::active_build_queues(state->village) : std::vector<BuildQueueEntry>{};
}

// One slot is the answer without a game, yet has_free_build_slot is false there, so a capacity of
// 1 does not by itself mean that a build can start.
int GameManager::max_build_queues_capacity() const {
    return state ? BuildQueues::max_build_queues_capacity(state->village, has_research(QStringLiteral("P4")))
                 : 1;
}

bool GameManager::has_free_build_slot() const {
    return state && BuildQueues::has_free_build_slot(state->village, has_research(QStringLiteral("P4")));
}

bool GameManager::_enqueue_build(BuildQueueEntry entry) {
    // The && stops early without a game, so entry is then neither moved nor stored. The capacity
    // is worked out anew for each call, so research P4 counts from the moment it is held.
    return state &&
           BuildQueues::_enqueue_build(state->village, std::move(entry), max_build_queues_capacity());
}

bool GameManager::start_plot_build(const QString &plot_name, const QString &building_id) {
    if (!state)
        return false;
    GameContext game = context();
    return BuildQueues::start_plot_build(game, plot_name, building_id);
}

bool GameManager::upgrade_existing_building(const QString &building_id) {
    if (!state)
        return false;
    GameContext game = context();
    return BuildQueues::upgrade_existing_building(game, building_id);
}

// An empty result also covers the case of no game, so callers cannot tell that apart from a pass
// that completed nothing.
std::optional<BuildCompletion> GameManager::process_build_queue() {
    if (!state)
        return std::nullopt;
    GameContext game = context();
    return BuildQueues::process_build_queue(game);
}

void GameManager::update_resources() {
    if (!state)
        return;
    GameContext game = context();
    VillageEconomy::update_resources(game);
}

std::optional<VillageQueueRecords> GameManager::village_queue_records() {
    if (!state)
        return std::nullopt;
    VillageState &village = state->village;
    // The values are matched to the record's fields by position. research_queue and
    // research_queues are separate fields that stand side by side, so keep this order in step with
    // the declaration. Ask for the records again at each use, since they belong to the game loaded
    // now.
    return VillageQueueRecords{
        village.resources,  village.troops,         village.trained_unit_types, village.completed_researches,
        village.xp_current, village.research_queue, village.research_queues,    village.training_queues};
}

void GameManager::ledger_add_xp(qint64 amount, const QString &source_type, const QString &source_id,
                                const XpMetadata &metadata) {
    add_xp(amount, source_type, source_id, to_json_metadata(metadata));
}

// Hands back the answer of spend_xp. A caller has to look at it before granting what the XP was
// meant to pay for.
bool GameManager::ledger_spend_xp(qint64 amount, const QString &source_type, const QString &source_id,
                                  const XpMetadata &metadata) {
    return spend_xp(amount, source_type, source_id, to_json_metadata(metadata));
}
