#pragma once

#include <QColor>
#include <QString>

// The game's shared palette and the two flat tones every shape is drawn in:
// its own colour and one lighter facet turned towards the light (top left).
namespace art {

inline const QColor INK{0x2E, 0x1C, 0x10};
inline const QColor PARCHMENT{0xE6, 0xDB, 0xC2};
inline const QColor BROWN_GOLD{0xA6, 0x6B, 0x1F};
inline const QColor LAPIS{0x23, 0x45, 0x7E};
inline const QColor TURQUOISE{0x2E, 0x9C, 0x9A};
inline const QColor SAFFRON{0xE2, 0xA7, 0x2E};
inline const QColor TERRACOTTA{0xB5, 0x53, 0x2C};
inline const QColor PISTACHIO{0x8D, 0xB0, 0x4E};
inline const QColor POMEGRANATE{0x9B, 0x2A, 0x24};
inline const QColor INDIGO{0x2B, 0x23, 0x50};

// Derived tones used across the set, so every picture agrees on them.
inline const QColor CYPRESS{0x3F, 0x6B, 0x3A};
inline const QColor MUD{0xB8, 0x8A, 0x5A};
inline const QColor STONE{0xC9, 0xB8, 0x96};
inline const QColor SOIL{0x8A, 0x5A, 0x34};
inline const QColor GRASS{0x9F, 0xBF, 0x5E};
inline const QColor WOOD{0x8C, 0x5B, 0x2E};
inline const QColor IRON{0x6E, 0x6A, 0x70};

// `name` is a palette name ("lapis", "brown-gold") or a #RRGGBB text;
// an unknown name gives an invalid colour.
QColor named_colour(const QString &name);

// Mixes two colours; 0 gives `a`, 1 gives `b`.
QColor mix(const QColor &a, const QColor &b, double t);
// The facet turned to the light and the one turned away.
inline QColor lit(const QColor &c) {
    return mix(c, QColor(0xFF, 0xF6, 0xE0), 0.32);
}
inline QColor shaded(const QColor &c) {
    return mix(c, INK, 0.28);
}

} // namespace art
