#pragma once

#include <QColor>
#include <QString>

class QLabel;

// The placeholder line of a list that has nothing to show: centred both
// ways, at least 72 px tall, muted brown-grey at text size 26. The caller
// places it as the list's only child.
QLabel *_create_empty_army_label(const QString &message);

// A right-to-left line that wraps at word boundaries and stretches to its
// parent's width. `txt_color` tints the theme's ink (channel by channel), so
// the default leaves the text close to the ink and a light tint fades it.
QLabel *_create_info_label(const QString &text, const QColor &txt_color = QColor::fromRgbF(0.16, 0.11, 0.05));

// The ink tinted by `tint`, as the information line draws it.
QColor tinted_ink(const QColor &tint);
