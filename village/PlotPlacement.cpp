/*
 * Each id's hash modulo the plot count gives its preferred index, and a forward probe finds the
 * next free one. Sorting the ids first makes the outcome independent of the order they arrive in,
 * though adding an id can still move others that sort after it.
 */
#include "village/PlotPlacement.h"

#include <algorithm>
#include <climits>

namespace plot_placement {

std::optional<int> plot_number(QStringView name) {
    const QLatin1StringView prefix(PLOT_PREFIX);
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QStringView suffix = name.mid(prefix.size());
    if (suffix.isEmpty())
        return 1;
    bool ok = false;
    // "EmptyPlotX" fails to parse and gives no number, so sorting puts it last.
    const int number = suffix.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool sort_plots_by_name(QStringView a, QStringView b) {
    // A name with no number after the prefix sorts after every plot.
    return plot_number(a).value_or(INT_MAX) < plot_number(b).value_or(INT_MAX);
}

quint32 placement_hash(const QString &building_id) {
    quint32 hash = 2166136261u;
    // Where char is signed, a byte above 127 would be sign-extended and change the hash; the
    // unsigned cast prevents that.
    for (const char byte : building_id.toUtf8()) {
        hash ^= quint32(static_cast<unsigned char>(byte));
        hash *= 16777619u;
    }
    return hash;
}

QList<Placement> place(QStringList building_ids, QList<bool> taken) {
    QList<Placement> placed;
    const qsizetype count = taken.size();
    if (count == 0)
        return placed;
    // By character code: capital initials ("Armory") before lower case ("barracks").
    std::sort(building_ids.begin(), building_ids.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseSensitive) < 0; });
    for (const QString &id : building_ids) {
        const qsizetype preferred = qsizetype(placement_hash(id) % quint32(count));
        for (qsizetype step = 0; step < count; ++step) {
            // With 5 plots, preferred 3 and both 3 and 4 taken, step 2 gives (3 + 2) % 5 = 0.
            const qsizetype index = (preferred + step) % count;
            if (taken[index])
                continue;
            taken[index] = true;
            placed.append({id, int(index)});
            break;
        }
    }
    return placed;
}

} // namespace plot_placement
