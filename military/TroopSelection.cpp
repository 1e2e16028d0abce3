/*
 * Keeps the chosen counts inside the origin's stock and the army's capacity. try_add checks both
 * limits before it writes anything, while clamp_to cuts an existing choice down to an origin and
 * leaves capacity aside. Origin counts are read through one helper, so a missing unit and a
 * negative count both weigh as zero.
 */
#include "military/TroopSelection.h"

#include <QStringList>

#include <algorithm>

namespace {

qint64 held(const TroopCounts &counts, const QString &unit_id) {
    const auto found = counts.find(unit_id);
    return found == counts.end() ? 0 : std::max<qint64>(found->second, 0);
}

} // namespace

qint64 TroopSelection::count(const QString &unit_id) const {
    return held(m_counts, unit_id);
}

qint64 TroopSelection::total() const {
    qint64 sum = 0;
    for (const auto &[unit_id, count] : std::as_const(m_counts))
        sum += count;
    return sum;
}

TroopSelection::Refusal TroopSelection::try_add(const QString &unit_id, qint64 count,
                                                const TroopCounts &origin, qint64 capacity) {
    if (count <= 0)
        return Refusal::origin_short;
    const qint64 available = held(origin, unit_id);
    const qint64 current = this->count(unit_id);
    // All or nothing: with 5 at the origin and 3 chosen, asking for 4 gives origin_short and adds
    // none.
    if (current + count > available)
        return current >= available ? Refusal::origin_exhausted : Refusal::origin_short;
    const qint64 sum = total();
    if (sum + count > capacity)
        return sum >= capacity ? Refusal::army_full : Refusal::over_capacity;
    if (current > 0)
        m_counts[unit_id] = current + count;
    else
        m_counts.insert_or_assign(unit_id, count);
    return Refusal::none;
}

bool TroopSelection::remove(const QString &unit_id, qint64 count) {
    const qint64 current = this->count(unit_id);
    // Asking for the whole count or more drops the entry, so no zero is stored; a unit that was
    // never chosen also gives true.
    if (current <= count) {
        m_counts.erase(unit_id);
        return true;
    }
    m_counts[unit_id] = current - count;
    return false;
}

bool TroopSelection::clamp_to(const TroopCounts &origin) {
    bool changed = false;
    for (auto it = m_counts.begin(); it != m_counts.end();) {
        const qint64 available = held(origin, it->first);
        if (it->second <= available) {
            ++it;
            continue;
        }
        changed = true;
        if (available <= 0) {
            it = m_counts.erase(it);
        } else {
            it.value() = available;
            ++it;
        }
    }
    return changed;
}

QString origin_troops_signature(const TroopCounts &origin) {
    QStringList ids;
    for (const auto &[unit_id, count] : origin)
        ids.append(unit_id);
    // Sorted so that the same troops in another map order give the same text.
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (const QString &unit_id : std::as_const(ids)) {
        const qint64 count = held(origin, unit_id);
        if (count > 0)
            parts.append(unit_id + QLatin1Char(':') + QString::number(count));
    }
    return parts.join(QLatin1Char('|'));
}
