#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The rule that puts the village's standing buildings back on the city's
// plots at every start: the village keeps levels, not places, so the place
// follows from the building id alone and is the same on every run.
namespace plot_placement {

inline constexpr const char *PLOT_PREFIX = "EmptyPlot";

// "EmptyPlot" is 1, "EmptyPlot12" 12; none for a name that is no plot.
std::optional<int> plot_number(QStringView name);
// True when a's plot number is smaller than b's (by number, not as text).
bool sort_plots_by_name(QStringView a, QStringView b);

// 32-bit FNV-1a over the id's UTF-8 bytes: the same on every run and every
// platform, unlike qHash, which is seeded per process.
quint32 placement_hash(const QString &building_id);

struct Placement {
    QString building_id;
    int plot_index; // into the sorted plot list
};

// Puts each id on a plot: ids in ascending order by character code, each on
// its preferred plot (hash mod plot count) or the next free one after it,
// wrapping. `taken[i]` marks plot i as unavailable. Ids that find every
// plot taken are left out.
QList<Placement> place(QStringList building_ids, QList<bool> taken);

} // namespace plot_placement
