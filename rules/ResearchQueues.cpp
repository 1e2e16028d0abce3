/*
 * Carries a research from the check whether it may start to its completion or cancellation. The
 * village records hold one primary slot and a map of further slots; starting one pays XP and fills
 * a slot, the process step moves due ones to the completed list, and cancelling returns part of
 * the XP. All of these find the running entries through the same two kinds of slot, and a copy
 * made by active_research_queues carries the slot name needed to free the original.
 */
#include "rules/GameFormulas.h"

#include "rules/FormulaHost.h"
#include "rules/GameData.h"

#include <QLatin1StringView>

#include <algorithm>

namespace {

const QString PRIMARY = QStringLiteral("primary");
const QString SECONDARY = QStringLiteral("secondary");

constexpr int DEFAULT_RESEARCH_SECONDS = 60;
// Percent of the base time left with P3 and with P8.
constexpr int P3_CUT_PERCENT = 5;
constexpr int P8_CUT_PERCENT = 10;

// Takes a pointer because the lookup may find nothing; a missing node and a node with an empty
// name give the same general word.
QString node_name_or_default(const ResearchNode *node) {
    return node && !node->name.isEmpty() ? node->name : QStringLiteral("پژوهش");
}

// Frees the slot a running research stood in; no other slot moves.
void free_research_slot(VillageQueueRecords &records, const QString &queue_slot) {
    if (queue_slot == PRIMARY) {
        records.research_queue.reset();
        return;
    }
    if (records.research_queues)
        records.research_queues->erase(queue_slot);
}

} // namespace

ResearchNode GameFormulas::get_research(const QString &research_id) const {
    const ResearchNode *node = game_data.find_research(research_id);
    return node ? *node : ResearchNode{};
}

// Walks the whole tree, since a node does not know its category. An unknown id gives an empty
// string.
QString GameFormulas::_research_category_for(const QString &research_id) const {
    for (const auto &[category, nodes] : game_data.RESEARCH_TREE())
        for (const ResearchNode &node : nodes)
            if (node.id == research_id)
                return category;
    return {};
}

// The primary research comes first, then the others in map order; process_research_queues reports
// in this same order. Without village records the list is empty.
std::vector<ResearchQueueEntry> GameFormulas::active_research_queues() const {
    std::vector<ResearchQueueEntry> active;
    const auto records = gm.village_queue_records();
    if (!records)
        return active;
    if (slot_is_busy(records->research_queue)) {
        active.push_back(*records->research_queue);
        // The slot name is written on the copy just pushed, so the stored entry keeps its
        // queue_slot empty.
        active.back().queue_slot = PRIMARY;
    }
    if (records->research_queues)
        for (const auto &[slot_id, slot] : *records->research_queues)
            if (slot_is_busy(slot)) {
                active.push_back(*slot);
                active.back().queue_slot = slot_id;
            }
    return active;
}

// The limit is compared with the number of busy slots of both kinds, so P10 allows a second
// research beside the first.
int GameFormulas::research_queue_capacity() const {
    return has_research(QStringLiteral("P10")) ? 2 : 1;
}

// The order of the checks decides which hint wins: unknown id, completed, running, level, then
// prerequisites. A completed research therefore stays completed even if the building's level is
// now too low.
ResearchStatus GameFormulas::research_status(const QString &research_id) const {
    const ResearchNode *node = game_data.find_research(research_id);
    if (!node)
        return {QStringLiteral("locked"), QStringLiteral("پژوهش پیدا نشد.")};
    if (has_research(research_id))
        return {QStringLiteral("completed"), QStringLiteral("پژوهش شده")};
    for (const ResearchQueueEntry &running : active_research_queues())
        if (running.research_id == research_id)
            return {QStringLiteral("researching"), QStringLiteral("در حال پژوهش")};
    // A level of zero or less in the data is read as 1, so the House of Knowledge must exist in
    // every case.
    const int required_level = node->required_level > 0 ? node->required_level : 1;
    if (building_level(QStringLiteral("HouseOfKnowledge")) < required_level)
        return {QStringLiteral("locked"), QStringLiteral("نیازمند سرای دانش سطح %1").arg(required_level)};
    // Stops at the first gap. E8 lists E5 before E2, so with both missing the hint names E5.
    for (const QString &required : node->requires_ids) {
        if (has_research(required))
            continue;
        // A prerequisite that is not in the tree is shown by its raw id.
        const ResearchNode *missing = game_data.find_research(required);
        const QString name = missing ? missing->name : required;
        return {QStringLiteral("locked"), QStringLiteral("ابتدا «%1» را پژوهش کنید").arg(name)};
    }
    return {QStringLiteral("available"), QStringLiteral("آمادهٔ پژوهش")};
}

ActionResult GameFormulas::start_research(const QString &research_id) {
    const ResearchNode *node = game_data.find_research(research_id);
    if (!node)
        return ActionResult::failure(QStringLiteral("پژوهش پیدا نشد."));
    // The slot check comes before the status: with one slot, starting the
    // running research again is told that another one runs.
    if (static_cast<int>(active_research_queues().size()) >= research_queue_capacity())
        return ActionResult::failure(QStringLiteral("پژوهش دیگری در حال انجام است."));
    const ResearchStatus status = research_status(research_id);
    if (status.state != u"available")
        return ActionResult::failure(status.reason);

    auto records = gm.village_queue_records();
    const QString short_of_xp = QStringLiteral("XP کافی برای این پژوهش ندارید.");
    // The price is asked from the host, and this same number is checked, spent and stored in the
    // entry.
    const qint64 price = gm.research_xp_cost(research_id);
    if (!records || records->xp_current < price)
        return ActionResult::failure(short_of_xp);
    const XpMetadata metadata{{QStringLiteral("tier"), gm.research_tier(*node)}};
    // The ledger can still refuse after the check above. No slot has been written by then, so a
    // refusal leaves the queues as they were.
    if (!gm.ledger_spend_xp(price, QStringLiteral("RESEARCH_PURCHASE"), research_id, metadata))
        return ActionResult::failure(short_of_xp);

    // The two cuts are added, not multiplied: P3 and P8 together leave 85%, where multiplying
    // would leave 85.5%.
    int percent = 100;
    if (has_research(QStringLiteral("P3")))
        percent -= P3_CUT_PERCENT;
    if (has_research(QStringLiteral("P8")))
        percent -= P8_CUT_PERCENT;
    // Whole seconds, rounded up; worked in integers so that 1800 s at 85%
    // is exactly 1530 s.
    const qint64 base_seconds = node->time > 0 ? node->time : DEFAULT_RESEARCH_SECONDS;
    // Adding 99 before the division rounds up: 61 s at 95% is 5795, plus 99 is 5894, which gives
    // 58 s. The lower bound of 1 keeps a research from having no length.
    const qint64 duration = std::max<qint64>((base_seconds * percent + 99) / 100, 1);

    const qint64 now = gm.game_now_msec();
    ResearchQueueEntry entry;
    entry.research_id = research_id;
    entry.name = node_name_or_default(node);
    entry.category = _research_category_for(research_id);
    entry.xp_cost = price;
    entry.start_time = now;
    // The duration is in seconds and the game clock in milliseconds, so 1530 s adds 1530000.
    entry.end_time = now + duration * 1000;
    entry.duration = static_cast<double>(duration);

    // An empty record counts as free and is overwritten here. The further slot is used only while
    // the primary one is busy, and its map is created on first use.
    if (slot_is_free(records->research_queue)) {
        records->research_queue = std::move(entry);
    } else {
        if (!records->research_queues)
            records->research_queues.emplace();
        (*records->research_queues)[SECONDARY] = std::move(entry);
    }
    return ActionResult::success(QStringLiteral("پژوهش آغاز شد."));
}

std::vector<CompletedResearch> GameFormulas::process_research_queues() {
    std::vector<CompletedResearch> completed;
    auto records = gm.village_queue_records();
    if (!records)
        return completed;
    const qint64 now = gm.game_now_msec();
    // The copies are taken before any slot is freed, so every research that
    // was running when the call began is looked at exactly once.
    for (const ResearchQueueEntry &running : active_research_queues()) {
        // A research is due at the very millisecond of its end time.
        if (now < running.end_time)
            continue;
        // The id may already be in the list; this keeps it from being entered twice.
        if (!records->completed_researches.contains(running.research_id))
            records->completed_researches.append(running.research_id);
        free_research_slot(*records, running.queue_slot);
        completed.push_back(
            {running.research_id, node_name_or_default(game_data.find_research(running.research_id))});
    }
    // A research running in a further slot becomes the primary one, its
    // times unchanged.
    if (slot_is_free(records->research_queue) && records->research_queues &&
        !records->research_queues->empty()) {
        const auto first = records->research_queues->begin();
        // The slot is copied before the erase, which would leave `first` pointing at nothing. One
        // call moves up at most one slot.
        records->research_queue = first->second;
        records->research_queues->erase(first);
    }
    return completed;
}

// Finishes every due research but returns only the first, which is the primary one if that was
// due.
std::optional<CompletedResearch> GameFormulas::process_research_queue() {
    const std::vector<CompletedResearch> completed = process_research_queues();
    if (completed.empty())
        return std::nullopt;
    return completed.front();
}

ActionResult GameFormulas::cancel_research(const QString &queue_slot) {
    const QString nothing_running = QStringLiteral("پژوهش فعالی در این صف وجود ندارد.");
    auto records = gm.village_queue_records();
    if (!records)
        return ActionResult::failure(nothing_running);
    // Points into the stored records rather than at a copy, so nothing is duplicated just to read
    // the price.
    const ResearchSlot *slot = nullptr;
    if (queue_slot == PRIMARY) {
        slot = &records->research_queue;
    } else if (records->research_queues) {
        // Uses find, so asking for an unknown slot id does not add an empty slot to the map.
        const auto it = records->research_queues->find(queue_slot);
        if (it != records->research_queues->end())
            slot = &it->second;
    }
    if (!slot || slot_is_free(*slot))
        return ActionResult::failure(nothing_running);

    // 80%, rounded down; a negative price from bad data refunds nothing.
    const qint64 refund = std::max<qint64>((*slot)->xp_cost, 0) * 4 / 5;
    // A price of 3000 returns 2400; 3001 also returns 2400, because the division drops the rest.
    records->xp_current += refund;
    // Must come after the refund is worked out, because `slot` points at the entry that this call
    // removes.
    free_research_slot(*records, queue_slot);

    ActionResult result = ActionResult::success(QStringLiteral("پژوهش لغو شد و %1 XP بازگشت.").arg(refund));
    result.refund = refund;
    return result;
}
