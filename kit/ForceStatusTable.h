#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

class MainContext;
class QFrame;
class QWidget;

// The grid of a force: one column per unit kind and one row per figure,
// with the commander's column last when there is one. Read right to left:
// the titles, the units in the order given, the commander.

// Figures by key ("initial", "dead", ...); a key that is missing reads 0.
using ForceValues = QMap<QString, double>;
struct ForceUnitRow {
    QString unit_id;
    ForceValues values;
};
struct ForceRowSpec {
    QString title;
    QString key;
    QColor colour;
};

// The whole table in a framed panel whose list scrolls sideways only (after
// an 8 px dead zone), at least 92 px tall plus 43 px per figure row; a grid
// narrower than the panel keeps to its right edge. Values are whole numbers
// cut toward zero. Returned without a parent.
QFrame *_create_force_status_table(MainContext &context, const QList<ForceUnitRow> &unit_rows,
                                   const QList<ForceRowSpec> &row_specs, bool has_commander = false,
                                   const ForceValues &commander_values = {});

// One parchment cell of `width`, at least 40 px tall: right aligned for a
// title, centred for a value.
QFrame *_create_force_text_cell(const QString &text, int width, bool align_right,
                                const QColor &text_colour = QColor::fromRgbF(0.12f, 0.075f, 0.025f));

// A column's head, 103 × 108: the picture above the name. A unit's picture
// opens the kind's information (a kind the unit table lacks opens nothing);
// the commander's takes no input.
QFrame *_create_force_icon_cell(MainContext &context, const QString &unit_id, bool is_commander);

// The shown figure: the whole part, cut toward zero; blank for a figure not
// known (NaN), "0" for one out of range.
QString force_value_text(double value);
