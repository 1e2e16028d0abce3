#pragma once

#include "rules/TroopCounts.h"

#include <QString>
#include <QtGlobal>

// The troops chosen for an army, unit id to a count above 0, in the order in
// which each unit was first chosen: a unit that leaves and comes back goes to
// the end. It never holds more of a unit than the origin has, nor more in
// all than the army's capacity.
class TroopSelection {
  public:
    // Why an add was refused. The "exhausted" and "full" kinds are the ones
    // a tap explains to the player: nothing more of that unit is left, or
    // the army cannot take another unit at all.
    enum class Refusal { none, origin_short, origin_exhausted, over_capacity, army_full };

    const TroopCounts &counts() const { return m_counts; }
    qint64 count(const QString &unit_id) const;
    qint64 total() const;
    bool empty() const { return m_counts.empty(); }
    void clear() { m_counts.clear(); }

    // The origin's count is weighed before the capacity, so at both limits
    // the origin's refusal is the one given.
    Refusal try_add(const QString &unit_id, qint64 count, const TroopCounts &origin, qint64 capacity);
    // True when the unit left the selection.
    bool remove(const QString &unit_id, qint64 count = 1);
    // Every count held within the origin's; a unit the origin no longer has
    // leaves. True when anything changed.
    bool clamp_to(const TroopCounts &origin);

  private:
    TroopCounts m_counts;
};

// The origin's troops as text, to notice that they changed: the unit ids in
// ascending text order, each with a count above 0 as "id:count", joined by
// "|" ("spearman:5|takabara:12").
QString origin_troops_signature(const TroopCounts &origin);
