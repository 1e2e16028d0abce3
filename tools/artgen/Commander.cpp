// The commander's items. Each slot's motif is drawn in the portrait's own
// units: its view box is where it sits on the 400 × 600 canvas, so one motif
// makes both the worn layer and the item's icon, and a layer always lands on
// the figure. Tiers differ by the row's metal, trim, gem and cloth colours
// and by the number of gems set on the spots the motif marks.

#include "tools/artgen/Ornaments.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

using namespace art;

namespace {

constexpr double CANVAS_WIDTH = 400.0; // the portrait's canvas; 600 high

// "a+b:n@d": the layers a and b, then n gems on a's marked spots; the icon
// turned by d degrees (a long blade lies along the diagonal).
struct Piece {
    QStringList layers;
    int gems = 0;
    double angle = 0.0;
};

Piece parse_piece(const QString &glyph) {
    Piece piece;
    QString rest = glyph;
    const qsizetype at = rest.indexOf(u'@');
    if (at >= 0) {
        piece.angle = rest.mid(at + 1).toDouble();
        rest = rest.left(at);
    }
    const qsizetype colon = rest.lastIndexOf(u':');
    piece.layers = rest.left(colon < 0 ? rest.size() : colon).split(u'+', Qt::SkipEmptyParts);
    if (colon >= 0)
        piece.gems = rest.mid(colon + 1).toInt();
    return piece;
}

// c1 metal, c2 its lit facet, c3 its shade, c4 trim, c5 cloth, c6 lit cloth.
QList<QColor> piece_colours(const QList<QColor> &row) {
    const QColor metal = row.value(0, IRON);
    const QColor trim = row.value(1, BROWN_GOLD);
    const QColor cloth = row.value(3, POMEGRANATE);
    return {Qt::transparent, metal, lit(metal), shaded(metal), trim, cloth, lit(cloth)};
}

// The spots to dress: with an odd count and a centre spot, the centre and
// then pairs outward; otherwise the pairs alone, left before right.
QList<QRectF> gem_spots(const Motifs &motifs, const QString &motif, int count) {
    QList<QRectF> spots;
    const QRectF centre = motifs.element_box(motif, QStringLiteral("gem0"));
    if (count % 2 == 1 && !centre.isEmpty())
        spots << centre;
    for (int pair = 1; pair <= 4 && spots.size() < count; ++pair) {
        for (const char side : {'L', 'R'}) {
            const QRectF spot =
                motifs.element_box(motif, QStringLiteral("gem%1%2").arg(QLatin1Char(side)).arg(pair));
            if (spots.size() < count && !spot.isEmpty())
                spots << spot;
        }
    }
    return spots;
}

// Draws the piece in the portrait's units: the painter maps them.
bool draw_piece(const DrawContext &context, QPainter &painter, const Piece &piece) {
    const QList<QColor> colours = piece_colours(context.row.colours);
    for (const QString &layer : piece.layers) {
        const QRectF box = context.motifs.view_box(layer);
        if (box.isEmpty() || !context.motifs.render(painter, layer, colours, box)) {
            *context.error = QStringLiteral("motif %1 is missing or lacks a colour").arg(layer);
            return false;
        }
    }
    const QColor gem = context.row.colours.value(2, POMEGRANATE);
    const QColor setting = context.row.colours.value(1, BROWN_GOLD);
    for (const QRectF &spot : gem_spots(context.motifs, piece.layers.first(), piece.gems))
        draw_gem(painter, spot.center(), spot.width() / 2, gem, setting);
    return true;
}

} // namespace

bool draw_commander_overlay(const DrawContext &context, QImage &image) {
    const Piece piece = parse_piece(context.row.glyph);
    if (piece.layers.isEmpty()) {
        *context.error = QStringLiteral("no piece in %1").arg(context.row.glyph);
        return false;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(image.width() / CANVAS_WIDTH, image.width() / CANVAS_WIDTH);
    return draw_piece(context, painter, piece);
}

// The icon frames the motif's marked parts ("icon1", "icon2", … side by
// side, all at one scale: a pair of bracers shown close together), or the
// whole view box.
bool draw_commander_item(const DrawContext &context, QImage &image) {
    const Piece piece = parse_piece(context.row.glyph);
    if (piece.layers.isEmpty() || context.motifs.view_box(piece.layers.first()).isEmpty()) {
        *context.error = QStringLiteral("no piece in %1").arg(context.row.glyph);
        return false;
    }
    const QString &motif = piece.layers.first();
    QList<QRectF> parts;
    for (int i = 1; i <= 4; ++i) {
        const QRectF part = context.motifs.element_box(motif, QStringLiteral("icon%1").arg(i));
        if (!part.isEmpty())
            parts << part;
    }
    if (parts.isEmpty())
        parts << context.motifs.view_box(motif);
    const QRectF room = QRectF(image.rect()).adjusted(14, 14, -14, -14);
    const double share = room.width() / double(parts.size());
    QTransform turn;
    turn.rotate(piece.angle);
    double scale = 1e9;
    for (const QRectF &part : parts) {
        const QRectF turned = turn.mapRect(part);
        scale = std::min({scale, share / turned.width(), room.height() / turned.height()});
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QPointF centre(room.left() + share * (double(i) + 0.5), room.center().y());
        painter.save();
        painter.translate(centre);
        painter.rotate(piece.angle);
        painter.scale(scale, scale);
        painter.translate(-parts[i].center());
        painter.setClipRect(parts[i]);
        const bool drawn = draw_piece(context, painter, piece);
        painter.restore();
        if (!drawn)
            return false;
    }
    return true;
}
