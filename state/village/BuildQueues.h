#pragma once

#include "state/records/VillageState.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

struct GameContext;

// What one finished build job brought.
struct BuildCompletion {
    QString building_id;
    QString plot_name; // empty for an upgrade
    qint64 xp_earned = 0;

    friend bool operator==(const BuildCompletion &, const BuildCompletion &) = default;
};

// The village's build slots ("workers"): the primary slot fills first, then
// "extra" and "extra2". Offline a further slot is never busy while the
// primary one is free: the first further slot moves up when the primary
// job ends.
namespace BuildQueues {

// Copies of the running jobs, primary first, each tagged with its slot.
std::vector<BuildQueueEntry> active_build_queues(const VillageState &village);
// 1, one more with the second worker (P4), one more with extra-worker charges.
int max_build_queues_capacity(const VillageState &village, bool has_second_worker);
// What the build screens ask before offering a build. It looks at the
// primary slot and "extra" only.
bool has_free_build_slot(const VillageState &village, bool has_second_worker);
// Places a job in the first free slot; false when the running jobs fill `capacity`.
bool _enqueue_build(VillageState &village, BuildQueueEntry entry, int capacity);
// True when a running job in any slot raises this building.
bool has_active_job_for(const VillageState &village, const QString &building_id);

// The offline actions and the completion step.
bool start_plot_build(GameContext &context, const QString &plot_name, const QString &building_id);
bool upgrade_existing_building(GameContext &context, const QString &building_id);
std::optional<BuildCompletion> process_build_queue(GameContext &context);

} // namespace BuildQueues
