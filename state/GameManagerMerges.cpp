// The game manager's server merges and state snapshot; the logic lives in
// VillageMerge, LiveMerge, TrainingMerge and VillageSnapshot.
#include "state/GameManager.h"

#include "state/merges/LiveMerge.h"
#include "state/merges/MergeSteps.h"
#include "state/merges/ServerTime.h"
#include "state/merges/TrainingMerge.h"
#include "state/merges/VillageMerge.h"
#include "state/merges/VillageSnapshot.h"

void GameManager::apply_online_village(const nlohmann::ordered_json &account_payload,
                                       const nlohmann::ordered_json &village_payload) {
    if (!state) {
        // Without a game the payload still moves the server-time watermark.
        qint64 server_seconds = 0;
        // The payload has to be readable before it may touch the clock. server_seconds is there
        // just to receive the accepted time and is dropped afterwards; the account payload plays
        // no part here.
        if (MergeSteps::readable_payload(village_payload))
            MergeSteps::accept_payload(m_clock, village_payload, server_seconds);
        return;
    }
    GameContext game = context();
    // Set on success and left alone on refusal, so a payload that is turned down does not undo the
    // record of an earlier one that was applied.
    if (VillageMerge::apply(game, account_payload, village_payload))
        m_online_village_applied = true;
}

void GameManager::apply_online_live(const nlohmann::ordered_json &payload) {
    if (!state)
        return;
    GameContext game = context();
    LiveMerge::apply(game, payload);
}

nlohmann::ordered_json GameManager::online_village_snapshot() const {
    // state itself is passed on, loaded or not, so the case of no game is left to build.
    return VillageSnapshot::build(state);
}

nlohmann::ordered_json GameManager::_online_timed_queue_to_local(const nlohmann::ordered_json &raw_queue,
                                                                 qint64 server_now_msec,
                                                                 bool duration_is_msec) {
    // Ties the local clock and time scale to the server's time, so server_now_msec has to be the
    // moment that belongs to raw_queue. The values are matched to the fields by position; keep
    // local time first and server time last.
    const ServerTime::Conversion conversion{game_now_msec(), time_scale(), server_now_msec};
    return ServerTime::timed_form(raw_queue, conversion, duration_is_msec);
}

nlohmann::ordered_json GameManager::_online_progress_queue_to_local(const nlohmann::ordered_json &raw_queue,
                                                                    qint64 server_now_msec) {
    const ServerTime::Conversion conversion{game_now_msec(), time_scale(), server_now_msec};
    return ServerTime::progress_form(raw_queue, conversion);
}

void GameManager::_sync_online_training_queues_to_local(const nlohmann::ordered_json &raw_online_training,
                                                        qint64 server_now_msec) {
    if (!state)
        return;
    GameContext game = context();
    MergeSteps::sync_training_queues(game, raw_online_training, server_now_msec);
}

// Takes the server's time in seconds, while the queue conversions above take milliseconds. Mixing
// them up would compile and be off by a factor of 1000.
void GameManager::_catch_up_resources_since_server_snapshot(qint64 payload_server_seconds) {
    if (!state)
        return;
    GameContext game = context();
    MergeSteps::catch_up_resources(game, payload_server_seconds);
}
