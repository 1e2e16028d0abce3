/*
 * Starts, tracks and finishes building jobs in a village's slots. The two start functions run
 * their checks, pay, and hand a timed job to _enqueue_build, which picks the slot;
 * process_build_queue later raises the level, grants XP and frees that slot. A job is only a
 * record with an end time, so it takes effect when process_build_queue is called at or after that
 * time.
 */
#include "state/village/BuildQueues.h"

#include "rules/GameFormulas.h"
#include "state/village/GameContext.h"

#include "state/core/StateLog.h"

#include <QDebug>

namespace {

// Slot tags. PRIMARY stands for village.build_queue and is not a key this code writes into the
// build_queues map; the other three are looked up there as keys.
const QString PRIMARY = QStringLiteral("primary");
const QString EXTRA = QStringLiteral("extra");
const QString EXTRA2 = QStringLiteral("extra2");
const QString SECONDARY = QStringLiteral("secondary");

// A job for the next level of a building, starting now.
BuildQueueEntry new_job(GameContext &context, const QString &building_id, const QString &plot_name,
                        int level) {
    const qint64 now = context.now();
    // The formula's seconds become milliseconds, widened to 64 bits before the multiplication: 90
    // gives 90000. Callers pass the level the building has now, so a rise from 3 to 4 asks for the
    // time and the cost at 3, but for the prerequisites at 4.
    const qint64 duration = static_cast<qint64>(context.formulas.build_time(building_id, level)) * 1000;
    BuildQueueEntry entry;
    entry.building_id = building_id;
    entry.plot_name = plot_name;
    entry.start_time = now;
    entry.end_time = now + duration;
    entry.duration = duration;
    return entry;
}

} // namespace

namespace BuildQueues {

// The tag is set on the copy, not on the stored entry, and process_build_queue relies on it to
// know which slot to clear. Because the result holds copies, the slots may change while a caller
// walks it.
std::vector<BuildQueueEntry> active_build_queues(const VillageState &village) {
    std::vector<BuildQueueEntry> active;
    if (slot_is_busy(village.build_queue)) {
        active.push_back(*village.build_queue);
        active.back().queue_slot = PRIMARY;
    }
    if (village.build_queues)
        for (const auto &[slot_id, slot] : *village.build_queues)
            if (slot_is_busy(slot)) {
                active.push_back(*slot);
                active.back().queue_slot = slot_id;
            }
    return active;
}

int max_build_queues_capacity(const VillageState &village, bool has_second_worker) {
    // A missing or negative charge count is taken as 0. Charges open one slot however many there
    // are: 5 charges with the second worker give 1 + 1 + 1 = 3.
    const qint64 charges = std::max<qint64>(village.extra_worker_charges.value_or(0), 0);
    return 1 + (has_second_worker ? 1 : 0) + (charges > 0 ? 1 : 0);
}

bool has_free_build_slot(const VillageState &village, bool has_second_worker) {
    if (slot_is_free(village.build_queue))
        return true;
    if (!has_second_worker)
        return false;
    if (!village.build_queues)
        return true;
    const auto extra = village.build_queues->find(EXTRA);
    return extra == village.build_queues->end() || slot_is_free(extra->second);
}

bool _enqueue_build(VillageState &village, BuildQueueEntry entry, int capacity) {
    if (static_cast<int>(active_build_queues(village).size()) >= capacity)
        return false;
    if (slot_is_free(village.build_queue)) {
        village.build_queue = std::move(entry);
        return true;
    }
    if (!village.build_queues)
        village.build_queues.emplace();
    BuildSlotMap &further = *village.build_queues;
    // A "secondary" slot from the server counts as taken.
    const bool extra_taken = further.contains(EXTRA) || further.contains(SECONDARY);
    // With the primary slot and "extra" busy and a capacity of 3, the two running jobs pass the
    // check above and the third lands in "extra2".
    further[extra_taken ? EXTRA2 : EXTRA] = std::move(entry);
    return true;
}

bool has_active_job_for(const VillageState &village, const QString &building_id) {
    for (const BuildQueueEntry &job : active_build_queues(village))
        if (job.building_id == building_id)
            return true;
    return false;
}

// A full queue and a lack of resources are logged; the other refusals are silent.
bool start_plot_build(GameContext &context, const QString &plot_name, const QString &building_id) {
    VillageState &village = context.state.village;
    const int capacity = max_build_queues_capacity(village, context.has_research(QStringLiteral("P4")));
    if (static_cast<int>(active_build_queues(village).size()) >= capacity) {
        qCInfo(kohandezh_state_log).noquote()
            << QStringLiteral("صف‌های ساخت پر است! صبر کنید.");
        return false;
    }
    // A new building only: one that already stands or is already being
    // built would otherwise gain a level at the level-1 price, or twice.
    if (context.building_level(building_id) > 0 || has_active_job_for(village, building_id))
        return false;
    if (!context.formulas.building_prerequisite_status(building_id, 1).met)
        return false;
    const ResourceAmounts cost = context.formulas.build_cost(building_id, 0);
    if (!covers(village.resources, cost)) {
        qCInfo(kohandezh_state_log).noquote() << QStringLiteral("منابع کافی نیست");
        return false;
    }
    pay(village.resources, cost);
    // Capacity was checked before paying, and paying takes no slot, so the job finds room here.
    // Without that early check a refused job could still cost its resources.
    return _enqueue_build(village, new_job(context, building_id, plot_name, 0), capacity);
}

bool upgrade_existing_building(GameContext &context, const QString &building_id) {
    VillageState &village = context.state.village;
    const int capacity = max_build_queues_capacity(village, context.has_research(QStringLiteral("P4")));
    if (static_cast<int>(active_build_queues(village).size()) >= capacity)
        return false;
    // A job stores no target level, and its price and time come from the current level, so a
    // second job for the same building would be charged as the same step again.
    if (has_active_job_for(village, building_id))
        return false;
    // A building that trains troops cannot be raised meanwhile.
    if (village.training_queues.contains(building_id))
        return false;
    const int level = context.building_level(building_id);
    if (level >= context.formulas.building_max_level(building_id))
        return false;
    if (!context.formulas.building_prerequisite_status(building_id, level + 1).met)
        return false;
    const ResourceAmounts cost = context.formulas.build_cost(building_id, level);
    if (!covers(village.resources, cost))
        return false;
    pay(village.resources, cost);
    return _enqueue_build(village, new_job(context, building_id, QString(), level), capacity);
}

// Finishes at most one job per call: the first due one in slot order, not the one that ended
// earliest. Several may be due after a long pause, so a caller drains them by calling until
// nullopt comes back.
std::optional<BuildCompletion> process_build_queue(GameContext &context) {
    VillageState &village = context.state.village;
    const qint64 now = context.now();
    for (const BuildQueueEntry &job : active_build_queues(village)) {
        if (now < job.end_time)
            continue;
        // A building the record lacks starts from level 0.
        BuildingEntry &building = village.buildings[job.building_id];
        building.level += 1;
        const int level = building.level;

        // A reward of 0 grants nothing and leaves no ledger entry.
        const qint64 xp = context.formulas.building_xp_reward(job.building_id, level);
        context.add_xp(xp, QStringLiteral("BUILDING_COMPLETE"),
                       job.building_id + u':' + QString::number(level),
                       {{"building_id", job.building_id.toStdString()}, {"level", level}});

        if (job.queue_slot == PRIMARY)
            village.build_queue.reset();
        else if (village.build_queues)
            village.build_queues->erase(job.queue_slot);
        // The first further slot moves up unchanged, so the primary slot is
        // never free while another job runs.
        if (slot_is_free(village.build_queue) && village.build_queues && !village.build_queues->empty()) {
            const auto first = village.build_queues->begin();
            village.build_queue = first->second;
            village.build_queues->erase(first);
        }
        return BuildCompletion{job.building_id, job.plot_name, xp};
    }
    return std::nullopt;
}

} // namespace BuildQueues
