#pragma once

#include "commerce/LiveOpsRecords.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

// The rank bands of a leaderboard's rewards, free of widgets.
namespace LeaderboardRules {

struct BandRange {
    qint64 first = 1;
    qint64 last = 1;
};
// A band without a first rank starts at 1; one without a last rank is the
// first rank alone.
BandRange band_range(const LiveOpsRankReward &band);

struct BandTitle {
    QString text;
    QColor colour;
};
// The crown for the first place alone, silver for bands from 2, bronze
// for bands from 4, the medal for any other; the fixed titles keep their
// Persian digits, the filled-in ranks are Latin.
BandTitle band_title(const BandRange &range);

} // namespace LeaderboardRules
