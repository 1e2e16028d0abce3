#pragma once

#include <QColor>

// How far apart two colours read, as screen readers and the accessibility
// guidelines measure it: a text needs 4.5 : 1 against what lies behind it.
// Alpha plays no part; blend a translucent colour onto its ground first.
double relative_luminance(const QColor &colour);
double contrast_ratio(const QColor &a, const QColor &b);

inline constexpr double READABLE_TEXT_CONTRAST = 4.5;
