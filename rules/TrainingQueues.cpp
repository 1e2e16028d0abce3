/*
 * Runs unit training: an order pays resources and joins the queue of the building that trains the
 * unit, and the process step turns elapsed game time into troops and XP. The queues are shared
 * pointers in the village records, so a building's queue is handed out live, while CampGround gets
 * a list of copies. Camp calls to cancel or reorder translate the copy's building_id and orig_idx
 * back and repeat the call on the real queue. Only the head's start time counts, so each change of
 * head has to set it.
 */
#include "rules/GameFormulas.h"

#include "rules/FormulaHost.h"
#include "rules/GameData.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

namespace {

const QString CAMP = QStringLiteral("CampGround");

// The camp view lists these queues first, in this order.
constexpr std::array<QLatin1StringView, 5> TRAINING_BUILDINGS = {
    QLatin1StringView("barracks"), QLatin1StringView("archery_range"), QLatin1StringView("stable"),
    QLatin1StringView("CourtOfShadows"), QLatin1StringView("Armory")};

// The stored queue of a building, or null when the key is absent or holds
// something that is not a queue.
std::shared_ptr<TrainingQueue> stored_queue(const TrainingQueues &queues, const QString &building_id) {
    // Uses find, so a lookup never adds a key to the map.
    const auto it = queues.find(building_id);
    return it == queues.end() ? nullptr : it->second;
}

// Notes on each copy where it came from. Two barracks entries followed by one stable entry get
// orig_idx 0, 1 and 0.
void append_view_copies(TrainingQueue &view, const QString &building_id, const TrainingQueue &queue) {
    for (std::size_t i = 0; i < queue.size(); ++i) {
        TrainingQueueEntry copy = queue[i];
        copy.building_id = building_id;
        copy.orig_idx = static_cast<qsizetype>(i);
        view.push_back(std::move(copy));
    }
}

// Tests the sign before the cast, which would turn -1 into a huge unsigned number. An empty queue
// has no index inside.
bool inside(qsizetype index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

std::shared_ptr<TrainingQueue> GameFormulas::training_camp_view(const TrainingQueues &queues) const {
    auto view = std::make_shared<TrainingQueue>();
    for (const QLatin1StringView building : TRAINING_BUILDINGS) {
        const QString id(building);
        if (const auto queue = stored_queue(queues, id))
            append_view_copies(*view, id, *queue);
    }
    // Second pass, for queues under ids that are not in the fixed list, in map order. The camp's
    // own key is left out, and so are null handles.
    for (const auto &[id, queue] : queues) {
        const bool listed =
            std::find(TRAINING_BUILDINGS.begin(), TRAINING_BUILDINGS.end(), id) != TRAINING_BUILDINGS.end();
        if (!listed && id != CAMP && queue)
            append_view_copies(*view, id, *queue);
    }
    return view;
}

// For a single building, changes made through the result reach the stored queue. The camp view and
// the empty queue returned for an absent key are detached, so entries added to them are not
// stored.
std::shared_ptr<TrainingQueue> GameFormulas::get_building_training_queue(const QString &building_id) {
    const auto records = gm.village_queue_records();
    if (!records)
        return std::make_shared<TrainingQueue>();
    if (building_id == CAMP)
        return training_camp_view(records->training_queues);
    if (auto queue = stored_queue(records->training_queues, building_id))
        return queue;
    return std::make_shared<TrainingQueue>();
}

// All conditions are tested before the first resource is taken, so a refused order changes
// nothing.
bool GameFormulas::start_unit_training(const QString &building_id, const QString &unit_id, qint64 quantity) {
    const UnitDefinition *unit = game_data.find_unit(unit_id);
    if (quantity <= 0 || !unit)
        return false;
    // An order placed through the camp still goes into the queue of the unit's own building, and
    // that building's level is the one compared with the unit's requirement.
    const QString &source = unit->building;
    const bool through_camp = building_id == CAMP;
    if (!through_camp && building_id != source)
        return false;
    const int required_level = unit->req_level > 0 ? unit->req_level : 1;
    if (building_level(source) < required_level)
        return false;
    if (through_camp && building_level(CAMP) < 1)
        return false;
    if (unit_id == u"catapult" && !has_research(QStringLiteral("M10")))
        return false;
    auto records = gm.village_queue_records();
    if (!records)
        return false;
    ResourceAmounts &stock = records->resources;
    const ResourceAmounts &cost = unit->cost;
    const double count = static_cast<double>(quantity);
    // The whole batch must be affordable at once: ten units at 50 wood need 500, and with 499 none
    // is ordered.
    if (stock.wood < cost.wood * count || stock.clay < cost.clay * count || stock.iron < cost.iron * count ||
        stock.food < cost.food * count)
        return false;

    stock.wood -= cost.wood * count;
    stock.clay -= cost.clay * count;
    stock.iron -= cost.iron * count;
    stock.food -= cost.food * count;

    const qint64 now = gm.game_now_msec();
    std::shared_ptr<TrainingQueue> queue = stored_queue(records->training_queues, source);
    if (!queue)
        queue = std::make_shared<TrainingQueue>();
    // Joins only with the last entry, so the order of the queue is kept. Five units followed by
    // three of the same kind become one entry of eight; another kind in between keeps them apart.
    if (!queue->empty() && queue->back().unit_id == unit_id) {
        // The last entry keeps its own unit length.
        queue->back().quantity += quantity;
    } else {
        TrainingQueueEntry entry;
        entry.unit_id = unit_id;
        entry.quantity = quantity;
        // Stored per entry, so a bonus gained later does not change units already queued.
        entry.unit_duration = calculate_unit_training_time_msec(source, unit_id);
        // Only an entry that becomes the head starts its clock; one further back gets its start
        // when it reaches the front.
        entry.current_unit_start = queue->empty() ? now : 0;
        queue->push_back(std::move(entry));
    }
    // Creates the key for a building's first order; otherwise it puts the same shared queue back.
    records->training_queues[source] = std::move(queue);
    return true;
}

// Takes units from one entry and refunds them. Returns false, with nothing changed, when the index
// or the quantity leaves nothing to remove.
bool GameFormulas::cancel_training_entry(const QString &building_id, qsizetype queue_idx, qint64 quantity) {
    auto records = gm.village_queue_records();
    if (!records)
        return false;
    if (building_id == CAMP) {
        // The view is built afresh here, so the index must match the queues as they are now.
        const auto view = training_camp_view(records->training_queues);
        if (!inside(queue_idx, view->size()))
            return false;
        const TrainingQueueEntry &picked = (*view)[static_cast<std::size_t>(queue_idx)];
        if (picked.building_id.isEmpty())
            return false;
        // Goes one level deep only, because the view never holds entries stored under the camp's
        // own key.
        return cancel_training_entry(picked.building_id, picked.orig_idx, quantity);
    }

    const std::shared_ptr<TrainingQueue> queue = stored_queue(records->training_queues, building_id);
    if (!queue || !inside(queue_idx, queue->size()))
        return false;
    const auto index = static_cast<std::size_t>(queue_idx);
    TrainingQueueEntry &entry = (*queue)[index];
    // Asking for 10 of an entry with 4 left removes 4; a quantity of zero or less ends in the
    // refusal below.
    const qint64 remove = std::min(quantity, entry.quantity);
    if (remove <= 0)
        return false;

    // An entry whose unit is no longer defined can still be removed, but without a price there is
    // nothing to refund.
    if (const UnitDefinition *unit = game_data.find_unit(entry.unit_id)) {
        // The whole price comes back, for the unit in progress too; what
        // does not fit under the cap the player sees is lost.
        const double count = static_cast<double>(remove);
        ResourceAmounts &stock = records->resources;
        for (const char *resource : RESOURCE_IDS) {
            const QString id = QString::fromLatin1(resource);
            // Both lookups have a value, because the ids come from RESOURCE_IDS and the lookup
            // knows all four.
            const double refunded = *resource_amount(stock, id) + *resource_amount(unit->cost, id) * count;
            const double cap = static_cast<double>(gm.resource_storage_cap_display(id));
            // With 900 in stock, 300 to refund and a cap of 1000, the stock ends at 1000. A
            // negative cap counts as zero.
            set_resource_amount(stock, id, refunded > cap ? std::max(cap, 0.0) : refunded);
        }
    }

    entry.quantity -= remove;
    if (entry.quantity <= 0) {
        // After this erase the reference `entry` is no longer valid; the code below uses only the
        // index and the queue.
        queue->erase(queue->begin() + static_cast<std::ptrdiff_t>(index));
        // A removed head hands its place to the next entry, which starts now;
        // taking part of the head leaves its clock running.
        if (index == 0 && !queue->empty())
            queue->front().current_unit_start = gm.game_now_msec();
    }
    // Drops the key but not necessarily the queue: a screen that still holds the shared handle
    // keeps a valid, empty one.
    if (queue->empty())
        records->training_queues.erase(building_id);
    return true;
}

// Both indexes count in the list the caller sees, which is the combined view for the camp and the
// building's own queue otherwise.
bool GameFormulas::reorder_training_queue(const QString &building_id, qsizetype from_idx, qsizetype to_idx) {
    auto records = gm.village_queue_records();
    if (!records)
        return false;
    if (building_id == CAMP) {
        const auto view = training_camp_view(records->training_queues);
        if (!inside(from_idx, view->size()) || !inside(to_idx, view->size()))
            return false;
        const TrainingQueueEntry &from = (*view)[static_cast<std::size_t>(from_idx)];
        const TrainingQueueEntry &to = (*view)[static_cast<std::size_t>(to_idx)];
        // The camp lists several buildings; an entry cannot move between them.
        if (from.building_id.isEmpty() || from.building_id != to.building_id)
            return false;
        return reorder_training_queue(from.building_id, from.orig_idx, to.orig_idx);
    }

    const std::shared_ptr<TrainingQueue> queue = stored_queue(records->training_queues, building_id);
    if (!queue || !inside(from_idx, queue->size()) || !inside(to_idx, queue->size()))
        return false;
    // Returns before the head's clock is touched, so dropping the head on its own place loses no
    // progress.
    if (from_idx == to_idx)
        return true;
    TrainingQueueEntry moved = std::move((*queue)[static_cast<std::size_t>(from_idx)]);
    queue->erase(queue->begin() + from_idx);
    // The target index counts after the removal: moving 0 to 2 in A, B, C gives B, C, A. A former
    // head keeps its old start time, which is ignored and then overwritten when it reaches the
    // front again.
    queue->insert(queue->begin() + to_idx, std::move(moved));
    // A new head: the unit in progress starts over.
    if (from_idx == 0 || to_idx == 0)
        queue->front().current_unit_start = gm.game_now_msec();
    return true;
}

// Trains every unit whose time has passed since the last call, building by building, and returns
// them one by one.
std::vector<TrainedUnit> GameFormulas::process_training_queues() {
    std::vector<TrainedUnit> trained;
    auto records = gm.village_queue_records();
    if (!records || records->training_queues.empty())
        return trained;
    const qint64 now = gm.game_now_msec();

    // The keys as they stand now; emptied queues leave after the walk, so
    // nothing is skipped or visited twice while keys go.
    QStringList buildings;
    buildings.reserve(static_cast<qsizetype>(records->training_queues.size()));
    for (const auto &[id, queue] : records->training_queues)
        buildings.append(id);
    QStringList emptied;

    for (const QString &building_id : buildings) {
        const std::shared_ptr<TrainingQueue> queue = stored_queue(records->training_queues, building_id);
        // A null handle or an empty queue has nothing to train, and its key is removed at the end.
        if (!queue || queue->empty()) {
            emptied.append(building_id);
            continue;
        }
        qint64 start = queue->front().current_unit_start;
        // A head without a start time begins now, so it finishes no unit in this call.
        if (start <= 0) {
            start = now;
            queue->front().current_unit_start = now;
        }
        // With a start of 1000, a length of 1000 and now at 4500, units end at 2000, 3000 and
        // 4000, leaving 500 ms for the next one. The length is read anew each round, because the
        // next entry may have another.
        while (!queue->empty() && now - start >= queue->front().unit_length()) {
            TrainingQueueEntry &head = queue->front();
            if (head.quantity <= 0) {
                // An entry with nothing left (bad data) trains no unit.
                queue->erase(queue->begin());
                // The time passes on unspent to the next entry, as no unit was made.
                if (!queue->empty())
                    queue->front().current_unit_start = start;
                continue;
            }
            const QString unit_id = head.unit_id;
            records->troops[unit_id] += 1;
            // Each kind is listed once, in the order in which it was first trained.
            if (!records->trained_unit_types.contains(unit_id))
                records->trained_unit_types.append(unit_id);
            const qint64 xp = gm.unit_training_xp_value(unit_id);
            // One ledger entry per unit, also within a batch, hence the quantity of 1.
            gm.ledger_add_xp(
                xp, QStringLiteral("UNIT_TRAIN_COMPLETE"), unit_id,
                XpMetadata{{QStringLiteral("quantity"), 1}, {QStringLiteral("xp_per_unit"), xp}});
            trained.push_back({unit_id, building_id, xp});

            // The next unit starts where this one ended, so a long pause
            // loses and gains no time.
            start += head.unit_length();
            // The length of this unit has already been added to `start`; that has to happen before
            // the erase below, which ends the reference `head`.
            head.quantity -= 1;
            if (head.quantity <= 0) {
                queue->erase(queue->begin());
                if (!queue->empty())
                    queue->front().current_unit_start = start;
            }
        }
        // During the loop the current time is kept in `start`; writing it to the head lets the
        // next call go on from the last finished unit.
        if (queue->empty())
            emptied.append(building_id);
        else
            queue->front().current_unit_start = start;
    }
    // Runs after all buildings are done and removes the queues noted as null or empty.
    for (const QString &building_id : emptied)
        records->training_queues.erase(building_id);
    return trained;
}
