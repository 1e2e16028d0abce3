// The game manager's server merges and state snapshot; the logic lives in
// VillageMerge, LiveMerge, TrainingMerge and VillageSnapshot.
#include "state/GameManager.h"

#include "state/LiveMerge.h"
#include "state/ServerTime.h"
#include "state/TrainingMerge.h"
#include "state/VillageMerge.h"
#include "state/VillageSnapshot.h"

#include <QDateTime>

#include <algorithm>

namespace {

ServerTime::Conversion conversion_at(GameManager &gm, qint64 server_now_msec) {
    return ServerTime::Conversion{gm.game_now_msec(), gm.time_scale(), server_now_msec};
}

} // namespace

void GameManager::apply_online_village(const nlohmann::ordered_json &account_payload,
                                       const nlohmann::ordered_json &village_payload) {
    if (VillageMerge::apply(*this, account_payload, village_payload))
        m_online_village_applied = true;
}

void GameManager::apply_online_live(const nlohmann::ordered_json &payload) {
    LiveMerge::apply(*this, payload);
}

nlohmann::ordered_json GameManager::online_village_snapshot() const {
    return VillageSnapshot::build(state);
}

nlohmann::ordered_json GameManager::_online_timed_queue_to_local(const nlohmann::ordered_json &raw_queue,
                                                                 qint64 server_now_msec,
                                                                 bool duration_is_msec) {
    return ServerTime::timed_form(raw_queue, conversion_at(*this, server_now_msec), duration_is_msec);
}

nlohmann::ordered_json GameManager::_online_progress_queue_to_local(const nlohmann::ordered_json &raw_queue,
                                                                    qint64 server_now_msec) {
    return ServerTime::progress_form(raw_queue, conversion_at(*this, server_now_msec));
}

void GameManager::_sync_online_training_queues_to_local(const nlohmann::ordered_json &raw_online_training,
                                                        qint64 server_now_msec) {
    if (!state)
        return;
    TrainingMerge::sync(state->village.training_queues, raw_online_training,
                        conversion_at(*this, server_now_msec), server_now_msec,
                        [this](const QString &building_id, const QString &unit_id) {
                            return calculate_unit_training_time_msec(building_id, unit_id);
                        });
}

void GameManager::_catch_up_resources_since_server_snapshot(qint64 payload_server_seconds) {
    if (!state || payload_server_seconds <= 0)
        return;
    const qint64 unix_now_msec =
        m_environment.unix_msec ? m_environment.unix_msec() : QDateTime::currentMSecsSinceEpoch();
    const double staleness = std::max(
        static_cast<double>(unix_now_msec) / 1000.0 - static_cast<double>(payload_server_seconds), 0.0);
    if (!(staleness > 0.0))
        return;
    state->last_update = game_now_msec() - ServerTime::cut_ms(staleness * 1000.0 * time_scale());
    update_resources();
}
