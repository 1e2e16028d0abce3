// The stores' cards, drawn at 384² and shown at 170 px under the store's
// texts: an item family's motif under an iwan arch, its tier told by the
// frame's richness and its gems; a pack shows its container filled
// with the resource or with gold.

#include "tools/artgen/Ornaments.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

#include <QHash>
#include <QPainterPath>

using namespace art;

namespace {

constexpr double DESIGN = 384.0;
// Where a motif's 256 units sit on the card.
const QRectF MOTIF_BOX(64, 44, 256, 256);

// The card's ground: the family colour darkened, a lighter pointed arch
// behind the motif and a band of merlons along the foot.
void card_ground(QPainter &painter, const QColor &family) {
    const QColor ground = mix(family, INK, 0.45);
    painter.fillRect(QRectF(0, 0, DESIGN, DESIGN), ground);
    QPainterPath arch;
    arch.moveTo(70, 384);
    arch.lineTo(70, 150);
    arch.cubicTo(70, 90, 150, 60, 192, 36);
    arch.cubicTo(234, 60, 314, 90, 314, 150);
    arch.lineTo(314, 384);
    arch.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(family, INK, 0.15));
    painter.drawPath(arch);
    QPainterPath facet;
    facet.moveTo(80, 384);
    facet.lineTo(80, 152);
    facet.cubicTo(80, 100, 150, 72, 190, 48);
    facet.lineTo(150, 384);
    facet.closeSubpath();
    painter.setBrush(mix(family, QColor(0xFF, 0xF6, 0xE0), 0.12));
    painter.drawPath(facet);
    painter.setBrush(shaded(ground));
    for (double x = 0; x < DESIGN; x += 48) {
        QPainterPath step;
        const double b = DESIGN;
        step.moveTo(x, b);
        step.lineTo(x, b - 18);
        step.lineTo(x + 6, b - 18);
        step.lineTo(x + 6, b - 30);
        step.lineTo(x + 18, b - 30);
        step.lineTo(x + 18, b - 18);
        step.lineTo(x + 24, b - 18);
        step.lineTo(x + 24, b);
        step.closeSubpath();
        painter.drawPath(step);
    }
}

bool render(const DrawContext &context, QPainter &painter, const QString &motif, const QRectF &box,
            const QList<QColor> &colours) {
    if (!context.motifs.render(painter, motif, colours, box)) {
        *context.error = QStringLiteral("motif %1 is missing or lacks a colour").arg(motif);
        return false;
    }
    return true;
}

// A spot of a pack's content, in the motif's 256 units: its centre, size,
// and whether it lies in front of the container.
struct Spot {
    double x;
    double y;
    double size;
    bool front;
};

// The spots each container fills, in the order a growing count takes them.
const QHash<QString, QList<Spot>> &container_spots() {
    static const QHash<QString, QList<Spot>> SPOTS = {
        {QStringLiteral("pk_sack"), {{128, 66, 132, false}}},
        {QStringLiteral("pk_crate"), {{84, 78, 124, false}, {172, 72, 124, false}}},
        {QStringLiteral("pk_cart"), {{128, 66, 116, false}, {62, 88, 108, false}, {186, 90, 106, false}}},
        {QStringLiteral("pk_wagon"),
         {{128, 50, 100, false},
          {40, 92, 96, false},
          {96, 78, 104, false},
          {158, 76, 104, false},
          {216, 92, 96, false}}},
        {QStringLiteral("pk_storehouse"),
         {{56, 214, 100, true}, {200, 214, 100, true}, {128, 226, 104, true}}},
        {QStringLiteral("g_purse"),
         {{204, 206, 80, true}, {54, 214, 72, true}, {230, 148, 62, true}, {28, 158, 58, true}}},
        {QStringLiteral("g_urn"), {{208, 214, 70, true}, {48, 218, 70, true}, {128, 238, 64, true}}},
        {QStringLiteral("chest"), {{226, 210, 74, true}, {30, 210, 74, true}}},
        {QStringLiteral("chest_open"),
         {{226, 214, 70, true}, {30, 214, 70, true}, {248, 150, 60, true}, {8, 150, 60, true}}},
    };
    return SPOTS;
}

} // namespace

bool draw_store_card(const DrawContext &context, QImage &image) {
    const qsizetype colon = context.row.glyph.lastIndexOf(u':');
    const QString motif = context.row.glyph.left(colon);
    const int tier = colon < 0 ? 1 : qBound(1, context.row.glyph.mid(colon + 1).toInt(), 5);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(image.width() / DESIGN, image.height() / DESIGN);
    card_ground(painter, context.row.colours.value(0, LAPIS));
    if (!render(context, painter, motif, MOTIF_BOX, context.row.colours))
        return false;
    draw_card_frame(painter, DESIGN, tier);
    // One gem a tier, in a column on either side: the store's texts run
    // down the middle of the card and its button covers the foot.
    const QColor gem = context.row.colours.value(1, POMEGRANATE);
    const double step = 38;
    const double first = 176 - step * (tier - 1) / 2;
    for (int i = 0; i < tier; ++i)
        for (const double x : {52.0, DESIGN - 52.0})
            draw_gem(painter, QPointF(x, first + step * i), 11, gem, SAFFRON);
    return true;
}

bool draw_pack_card(const DrawContext &context, QImage &image) {
    // "container+content*count:level"
    const QString &glyph = context.row.glyph;
    const qsizetype colon = glyph.lastIndexOf(u':');
    const int level = colon < 0 ? 1 : qBound(1, glyph.mid(colon + 1).toInt(), 5);
    const QStringList parts = glyph.left(colon).split(u'+');
    const QString container = parts.value(0);
    const QStringList content = parts.value(1).split(u'*');
    const QString filling = content.value(0);
    const int count = content.size() > 1 ? content[1].toInt() : 0;
    const QList<Spot> spots = container_spots().value(container);
    if (count > spots.size()) {
        *context.error = QStringLiteral("%1 holds at most %2").arg(container).arg(spots.size());
        return false;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(image.width() / DESIGN, image.height() / DESIGN);
    const QColor ground = context.row.colours.value(0, LAPIS);
    card_ground(painter, ground);
    // A chest among the containers is the treasure chest: wood banded in gold.
    const QList<QColor> colours = {ground, WOOD, lit(WOOD), shaded(WOOD), SAFFRON, POMEGRANATE};
    const auto place = [&](const Spot &spot) {
        const double k = MOTIF_BOX.width() / 256.0;
        const QPointF centre = MOTIF_BOX.topLeft() + QPointF(spot.x, spot.y) * k;
        return QRectF(centre - QPointF(spot.size, spot.size) * k / 2, QSizeF(spot.size, spot.size) * k);
    };
    for (int i = 0; i < count; ++i)
        if (!spots[i].front && !render(context, painter, filling, place(spots[i]), colours))
            return false;
    if (!render(context, painter, container, MOTIF_BOX, colours))
        return false;
    for (int i = 0; i < count; ++i)
        if (spots[i].front && !render(context, painter, filling, place(spots[i]), colours))
            return false;
    draw_card_frame(painter, DESIGN, level);
    return true;
}
