#pragma once

#include <QFont>
#include <QString>

// A packed face that a screen may do without: the family when its file is
// present (registering the file if no one has yet), else empty.
QString optional_font_family(const char *file, const char *family);

// `font` with `family` tried first, when there is one.
QFont with_family_first(QFont font, const QString &family);
