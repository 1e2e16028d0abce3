#pragma once

#include "rules/TroopCounts.h"
#include "state/records/WeaponLevels.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <initializer_list>
#include <utility>

// Troop records written the way the tests read them: {{"spearman", 50}, ...}.
inline TroopCounts troops(std::initializer_list<std::pair<const char *, qint64>> entries) {
    TroopCounts record;
    for (const auto &[unit_id, count] : entries)
        record[QString::fromLatin1(unit_id)] = count;
    return record;
}

inline WeaponLevels weapon_levels(std::initializer_list<std::pair<const char *, qint64>> entries) {
    WeaponLevels levels;
    for (const auto &[unit_id, level] : entries)
        levels[QString::fromLatin1(unit_id)] = level;
    return levels;
}

// A real figure as the worked examples print it, to that many decimals.
inline qint64 to_decimals(double value, int decimals) {
    return static_cast<qint64>(std::round(value * std::pow(10.0, decimals)));
}

Q_DECLARE_METATYPE(TroopCounts)

namespace QTest {
// Troop records in failure messages: "spearman=50, short_bow=68".
template <> inline char *toString(const TroopCounts &record) {
    QStringList entries;
    for (const auto &[unit_id, count] : record)
        entries.append(QStringLiteral("%1=%2").arg(unit_id).arg(count));
    return qstrdup(entries.join(QStringLiteral(", ")).toUtf8().constData());
}
} // namespace QTest
