#pragma once

#include "commerce/DailyMissionsRecords.h"

#include <QColor>
#include <QString>

// What the daily missions view decides without a widget. The server decides
// everything that matters; these only say how its state is shown.
namespace DailyMissionsRules {

enum class ChestState { claimed, claimable, locked };

// Claimed (its id among the claimed ones) wins over the server's flag;
// the day's score is never compared with the chest's.
ChestState chest_state(bool claimed, bool claimable);

// The picture of the chest at `position` in the track (counted from 1):
// wood, silver, then gold for the third and every later one.
QString chest_picture(int position);

// The label of a chest item family (any case); an unknown one as it came.
QString item_family_label(const QString &family);

struct Category {
    QString name;
    QColor color;
    QString glyph;
};

// A mission's pill, first by the start of its id (any case), then by
// words of its label, in a fixed order.
Category mission_category(const QString &mission_id, const QString &label);

// The free swap is offered only to an "R" mission (capital, as written)
// that is not done, on a day whose swap is unused.
bool offers_swap(const DailyMission &mission, bool reroll_used);

} // namespace DailyMissionsRules
