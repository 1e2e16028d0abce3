#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class GameData;
class GameManager;

// What a unit's star row shows: the XP gathered toward the next star against
// its price, and whether the button may buy it.
struct StarRowFigures {
    bool complete = false;
    qint64 shown = 0;   // the bar's value
    qint64 maximum = 1; // the bar's end
    QString label;      // "حداکثر" or "2500 / 3000"
    QString button;     // "کامل" or "ارتقا"
    bool enabled = false;

    static StarRowFigures of(int stars, qint64 experience, qint64 required, bool locked);
};

// One cell of the unit information's stats grid.
struct UnitStatCell {
    QString name;
    QString value;
    std::optional<QColor> accent;
};
// The cells in the grid's order: a spy's spying figures, else the combat
// figures with the weapon level's raise, and last the XP one unit earns.
std::vector<UnitStatCell> unit_stat_cells(const GameManager &gm, const GameData &data,
                                          const QString &unit_id);

// A figure as the stats show it: whole numbers plainly, a raised figure with
// its fraction (151.8), never a trail of zeros.
QString unit_figure_text(double value);
