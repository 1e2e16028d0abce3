#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;
struct GameTypefaces;

// One look for the section titles and the name-and-value rows of the
// profile, report and store pages. Each call makes new controls, returned
// without a parent; the caller places them.

// A brown heading at text size 29 in the bold face, at least 44 px tall,
// sitting right and low so it stays close to the rows below it.
QLabel *_create_profile_section_title(const GameTypefaces &faces, const QString &title);

// A row at least 42 px tall: the name at the right taking the free width,
// the value in a column of at least 180 px at the left. Neither wraps; a
// wider value widens its own row's column only.
QWidget *_create_profile_stat_row(const QString &name, const QString &value);

// A figure as the shared profile prints it: the whole part cut toward zero,
// Latin digits, no grouping, no plus sign. A value that is not a number
// prints "0".
QString _format_profile_number(double value);
QString _format_profile_number(qint64 value);
inline QString _format_profile_number(int value) {
    return _format_profile_number(static_cast<qint64>(value));
}
