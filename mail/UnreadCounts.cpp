/*
 * Works out the unread counts from the server's JSON or the local flags, and turns a count into a
 * badge's text, visibility and pop. The poll timer is separate from the counting: it only decides
 * when a poll starts. No state is kept here, so callers hold the elapsed time and the badge's last
 * visibility.
 */
#include "mail/UnreadCounts.h"

#include "state/records/GameState.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

qint64 count_at(const nlohmann::ordered_json &counts, const char *key) {
    const auto found = counts.find(key);
    if (found == counts.end())
        return 0;
    if (found->is_number_integer())
        return std::max<qint64>(0, found->get<qint64>());
    if (found->is_number_float()) {
        // The negated test also catches NaN, and the upper bound keeps the cast within qint64.
        // Fractions are cut off: 3.7 gives 3.
        const double value = found->get<double>();
        // A count out of range or not a number is no count.
        if (!(value >= 0.0) || value > 9.0e15)
            return 0;
        return static_cast<qint64>(value);
    }
    return 0;
}

} // namespace

UnreadCounts local_unread_counts(const GameState &state) {
    UnreadCounts counts;
    for (const BattleReport &report : state.battle_reports)
        counts.reports += report.unread ? 1 : 0;
    for (const auto &[partner_id, conversation] : state.conversations) {
        // A partner's entry may hold no conversation, which must not be dereferenced.
        if (!conversation)
            continue;
        for (const ChatMessage &message : *conversation)
            counts.messages += message.unread ? 1 : 0;
    }
    return counts;
}

UnreadCounts unread_counts(bool signed_in, const nlohmann::ordered_json &server_counts,
                           const GameState &state) {
    // An empty object counts as nothing sent yet. One key is enough to leave the local flags aside
    // for both counts.
    if (signed_in && server_counts.is_object() && !server_counts.empty())
        return {count_at(server_counts, "reports"), count_at(server_counts, "messages")};
    return local_unread_counts(state);
}

QString count_badge_text(qint64 count) {
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

BadgeStep badge_step(bool was_visible, qint64 count) {
    BadgeStep step;
    step.visible = count > 0;
    // Hidden with a count of 3 pops; already visible and going from 3 to 5 only changes the text.
    step.pop = step.visible && !was_visible;
    step.text = count_badge_text(count);
    return step;
}

bool advance_unread_poll(double &elapsed, bool poll_waiting, double delta_seconds) {
    if (delta_seconds > 0.0)
        elapsed += delta_seconds;
    if (elapsed < UNREAD_POLL_SECONDS || poll_waiting)
        return false;
    // Time past the period is dropped: 10.4 goes back to 0, not to 0.4.
    elapsed = 0.0;
    return true;
}
