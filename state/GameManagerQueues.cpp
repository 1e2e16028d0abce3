// The game manager's build slots, resource tick and the records it lends the
// queue rules.
#include "state/GameManager.h"

#include "state/village/ResourceTick.h"

namespace {

nlohmann::ordered_json to_json_metadata(const XpMetadata &metadata) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto &[key, value] : metadata)
        json[key.toStdString()] = value;
    return json;
}

} // namespace

std::vector<BuildQueueEntry> GameManager::active_build_queues() const {
    return state ? BuildQueues::active_build_queues(state->village) : std::vector<BuildQueueEntry>{};
}

int GameManager::max_build_queues_capacity() const {
    return state ? BuildQueues::max_build_queues_capacity(state->village, has_research(QStringLiteral("P4")))
                 : 1;
}

bool GameManager::has_free_build_slot() const {
    return state && BuildQueues::has_free_build_slot(state->village, has_research(QStringLiteral("P4")));
}

bool GameManager::_enqueue_build(BuildQueueEntry entry) {
    return state &&
           BuildQueues::_enqueue_build(state->village, std::move(entry), max_build_queues_capacity());
}

bool GameManager::start_plot_build(const QString &plot_name, const QString &building_id) {
    return BuildQueues::start_plot_build(*this, plot_name, building_id);
}

bool GameManager::upgrade_existing_building(const QString &building_id) {
    return BuildQueues::upgrade_existing_building(*this, building_id);
}

std::optional<BuildCompletion> GameManager::process_build_queue() {
    return BuildQueues::process_build_queue(*this);
}

void GameManager::update_resources() {
    if (!state)
        return;
    const qint64 now = game_now_msec();
    if (!(ResourceTick::elapsed_seconds(state->last_update, now) > 0.0))
        return;
    ResourceTick::Rates rates;
    for (const char *resource : RESOURCE_IDS) {
        const QString id = QString::fromLatin1(resource);
        set_resource_amount(rates.production_per_hour, id, resource_production_per_hour_display(id));
        set_resource_amount(rates.caps, id, static_cast<double>(resource_storage_cap_display(id)));
    }
    rates.food_upkeep_per_hour = food_consumption_per_hour();
    ResourceTick::tick(state->village.resources, state->last_update, now, rates);
}

std::optional<VillageQueueRecords> GameManager::village_queue_records() {
    if (!state)
        return std::nullopt;
    VillageState &village = state->village;
    return VillageQueueRecords{
        village.resources,  village.troops,         village.trained_unit_types, village.completed_researches,
        village.xp_current, village.research_queue, village.research_queues,    village.training_queues};
}

void GameManager::ledger_add_xp(qint64 amount, const QString &source_type, const QString &source_id,
                                const XpMetadata &metadata) {
    add_xp(amount, source_type, source_id, to_json_metadata(metadata));
}

bool GameManager::ledger_spend_xp(qint64 amount, const QString &source_type, const QString &source_id,
                                  const XpMetadata &metadata) {
    return spend_xp(amount, source_type, source_id, to_json_metadata(metadata));
}
