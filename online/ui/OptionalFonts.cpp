/*
 * Finds the family name of a font that may be absent and puts a family at the head of a QFont's
 * list; an empty name leaves the font unchanged.
 */
#include "online/ui/OptionalFonts.h"

#include <QFile>
#include <QFontDatabase>

QString optional_font_family(const char *file, const char *family) {
    const QString path = QString::fromLatin1(file);
    const QString name = QString::fromLatin1(family);
    if (!QFile::exists(path))
        return QString();
    if (QFontDatabase::families().contains(name))
        return name;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return QString();
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

QFont with_family_first(QFont font, const QString &family) {
    if (family.isEmpty())
        return font;
    QStringList families = font.families();
    if (families.isEmpty())
        families.append(font.family());
    // Without this a family already in the list would appear twice.
    families.removeAll(family);
    families.prepend(family);
    font.setFamilies(families);
    return font;
}
