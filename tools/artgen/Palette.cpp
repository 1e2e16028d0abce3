/*
 * Looks colours up by name and blends two colours channel by channel. A name matches exactly,
 * capitals included, and only a name not in the table is tried as #RRGGBB text.
 */
#include "tools/artgen/Palette.h"

#include <QHash>

namespace art {

QColor named_colour(const QString &name) {
    static const QHash<QString, QColor> NAMES = {
        {QStringLiteral("ink"), INK},
        {QStringLiteral("parchment"), PARCHMENT},
        {QStringLiteral("brown-gold"), BROWN_GOLD},
        {QStringLiteral("lapis"), LAPIS},
        {QStringLiteral("turquoise"), TURQUOISE},
        {QStringLiteral("saffron"), SAFFRON},
        {QStringLiteral("terracotta"), TERRACOTTA},
        {QStringLiteral("pistachio"), PISTACHIO},
        {QStringLiteral("pomegranate"), POMEGRANATE},
        {QStringLiteral("indigo"), INDIGO},
        {QStringLiteral("cypress"), CYPRESS},
        {QStringLiteral("mud"), MUD},
        {QStringLiteral("stone"), STONE},
        {QStringLiteral("soil"), SOIL},
        {QStringLiteral("grass"), GRASS},
        {QStringLiteral("wood"), WOOD},
        {QStringLiteral("iron"), IRON},
    };
    const auto found = NAMES.constFind(name);
    if (found != NAMES.constEnd())
        return *found;
    // The length test shuts out other forms Qt would accept, such as #RGB.
    if (name.startsWith(u'#') && name.size() == 7)
        return QColor::fromString(name);
    return QColor();
}

QColor mix(const QColor &a, const QColor &b, double t) {
    // Adding 0.5 before int() cuts the fraction rounds to the nearest: from 46 to 255 at 0.32 is
    // 112.88, giving 113. The clamp matters when t leaves 0 to 1.
    auto channel = [t](int x, int y) { return qBound(0, int(x + (y - x) * t + 0.5), 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

} // namespace art
