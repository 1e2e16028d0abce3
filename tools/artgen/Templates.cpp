/*
 * Turns one table row into a picture: draw_row picks the painting function by template name. The
 * names icon, unit, research and avatar share draw_layers, which splits the glyph into motif names
 * and chooses the background. Motifs here go through render_all, which stops at the first failure
 * and leaves a message in context.error. Such a failure can come after the ground is painted, so
 * the image counts only when the result is true.
 */
#include "tools/artgen/Templates.h"

#include "tools/artgen/Palette.h"

#include <QPainterPath>

using namespace art;

namespace {

// "a+b/c": layers a and b over the whole box, then c in the corner badge.
struct Layers {
    // Painted in list order, so the first name lies lowest.
    QStringList main;
    // A single motif name, empty without a slash; only draw_research paints it.
    QString badge;
};

Layers parse_layers(const QString &glyph) {
    Layers layers;
    const qsizetype slash = glyph.indexOf(u'/');
    // For "a+b/c" the slash is at 3, so "a+b" splits into a and b. Empty parts are dropped: an
    // empty glyph gives no layers, and the row then succeeds with its background alone.
    layers.main = glyph.left(slash < 0 ? glyph.size() : slash).split(u'+', Qt::SkipEmptyParts);
    if (slash >= 0)
        layers.badge = glyph.mid(slash + 1);
    return layers;
}

// Puts every layer into the same box, one over the other. The full colour list goes along, ground
// included, because the motifs count the ground as c0.
bool render_all(const DrawContext &context, QPainter &painter, const QStringList &names, const QRectF &box) {
    for (const QString &name : names) {
        if (!context.motifs.render(painter, name, context.row.colours, box)) {
            *context.error = QStringLiteral("motif %1 is missing or lacks a colour").arg(name);
            return false;
        }
    }
    return true;
}

QColor ground_of(const ArtRow &row) {
    // Only the ground falls back to parchment; the motifs still receive the empty list.
    return row.colours.isEmpty() ? PARCHMENT : row.colours.first();
}

// A row of stepped merlons along the bottom edge: the set's frame motif.
void merlon_band(QPainter &painter, const QRectF &rect, const QColor &colour, double size) {
    // The pen and brush are not restored, so callers set their own again before drawing more
    // shapes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Each merlon is one size wide and followed by a gap as wide: across 512 at size 32 they start
    // at 0, 64 and so on up to 448. Only the start is tested, so the last one may run past the
    // right edge.
    for (double x = rect.left(); x < rect.right(); x += size * 2) {
        QPainterPath step;
        const double b = rect.bottom();
        step.moveTo(x, b);
        step.lineTo(x, b - size * 0.6);
        step.lineTo(x + size * 0.25, b - size * 0.6);
        step.lineTo(x + size * 0.25, b - size);
        step.lineTo(x + size * 0.75, b - size);
        step.lineTo(x + size * 0.75, b - size * 0.6);
        step.lineTo(x + size, b - size * 0.6);
        step.lineTo(x + size, b);
        step.closeSubpath();
        painter.drawPath(step);
    }
}

bool draw_unit(const DrawContext &context, QImage &image, const Layers &layers) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 6 holds the outer half of the 8-wide outline, 4, and leaves 2 pixels free at
    // the image's edge.
    const QRectF tile = QRectF(image.rect()).adjusted(6, 6, -6, -6);
    const QColor ground = ground_of(context.row);
    painter.setPen(QPen(INK, 8));
    painter.setBrush(ground);
    painter.drawRoundedRect(tile, 28, 28);
    // The lit half of the tile: one facet, the light from the top left.
    QPainterPath facet;
    facet.moveTo(tile.left() + 28, tile.top() + 4);
    facet.lineTo(tile.right() - 40, tile.top() + 4);
    facet.lineTo(tile.left() + 4, tile.bottom() - 60);
    facet.lineTo(tile.left() + 4, tile.top() + 28);
    facet.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit(ground));
    painter.drawPath(facet);
    merlon_band(painter, tile.adjusted(14, 0, -14, -10), shaded(ground), 26);
    if (!render_all(context, painter, layers.main, tile.adjusted(8, 8, -8, -8)))
        return false;
    // The outline is drawn again because the facet, the merlons and the motifs may have covered
    // its inner half. The brush has to be off, or the tile would be filled over the picture.
    painter.setPen(QPen(INK, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(tile, 28, 28);
    return true;
}

// Star, glyph box, badge and borders have fixed pixel sizes, while the star's centre follows the
// image size; another image size therefore changes the proportions.
bool draw_research(const DrawContext &context, QImage &image, const Layers &layers) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = image.rect();
    const QColor ground = ground_of(context.row);
    painter.fillRect(rect, ground);
    // A large eight-pointed star behind the glyph, one shade lighter.
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit(ground));
    // Left of the middle, to make room for the badge at the right.
    const QPointF centre(rect.width() * 0.42, rect.height() * 0.5);
    QPainterPath star;
    for (int square = 0; square < 2; ++square) {
        QPolygonF poly;
        for (int k = 0; k < 4; ++k) {
            // Two squares, the second turned by 45 degrees, give eight tips 175 pixels from the
            // centre.
            const double angle = (k * 90.0 + square * 45.0) * M_PI / 180.0;
            poly << centre + QPointF(std::cos(angle), std::sin(angle)) * 175.0;
        }
        poly << poly.first();
        star.addPolygon(poly);
    }
    // Under the default odd-even rule the overlap of the squares would be a hole. The winding rule
    // must be set before simplified(), which merges them into one outline by it.
    star.setFillRule(Qt::WindingFill);
    painter.drawPath(star.simplified());
    merlon_band(painter, rect.adjusted(0, 0, 0, -12), shaded(ground), 32);
    painter.setPen(QPen(BROWN_GOLD, 12));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(6, 6, -6, -6));
    // The gilt covers 0 to 12 from the edge and the ink 11 to 15, so they overlap by one pixel and
    // no ground shows between them.
    painter.setPen(QPen(INK, 4));
    painter.drawRect(rect.adjusted(13, 13, -13, -13));
    const QRectF glyph_box(centre.x() - 150, centre.y() - 150, 300, 300);
    if (!render_all(context, painter, layers.main, glyph_box))
        return false;
    if (!layers.badge.isEmpty()) {
        // The disc ends 30 pixels from the right edge and 36 from the bottom, and comes after the
        // main layers so that it lies over them.
        const QRectF badge(rect.width() - 170, rect.height() - 176, 140, 140);
        painter.setPen(QPen(INK, 6));
        painter.setBrush(PARCHMENT);
        painter.drawEllipse(badge);
        if (!render_all(context, painter, {layers.badge}, badge.adjusted(14, 14, -14, -14)))
            return false;
    }
    return true;
}

bool draw_avatar(const DrawContext &context, QImage &image, const Layers &layers) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = image.rect();
    const QColor ground = ground_of(context.row);
    painter.fillRect(rect, ground);
    // An iwan's pointed arch behind the head, lighter than the wall.
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit(ground));
    // Heights are measured in widths too, so the image is taken to be square: at 100 wide the arch
    // springs at 42, peaks at 6 and stands on 100.
    const double w = rect.width();
    QPainterPath arch;
    arch.moveTo(w * 0.2, w);
    arch.lineTo(w * 0.2, w * 0.42);
    arch.cubicTo(w * 0.2, w * 0.22, w * 0.4, w * 0.12, w * 0.5, w * 0.06);
    arch.cubicTo(w * 0.6, w * 0.12, w * 0.8, w * 0.22, w * 0.8, w * 0.42);
    arch.lineTo(w * 0.8, w);
    arch.closeSubpath();
    painter.drawPath(arch);
    // The bust fits the inscribed circle, so a round crop keeps all of it.
    return render_all(context, painter, layers.main, rect.adjusted(w * 0.08, w * 0.08, -w * 0.08, 0));
}

} // namespace

bool draw_layers(const DrawContext &context, QImage &image) {
    const Layers layers = parse_layers(context.row.glyph);
    const QString &name = context.row.template_name;
    if (name == u"unit")
        return draw_unit(context, image, layers);
    if (name == u"research")
        return draw_research(context, image, layers);
    if (name == u"avatar")
        return draw_avatar(context, image, layers);
    // No ground is painted for an icon, so whatever the image held before shows around the motifs.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    return render_all(context, painter, layers.main, QRectF(image.rect()));
}

bool draw_row(const DrawContext &context, QImage &image) {
    const QString &name = context.row.template_name;
    if (name == u"scene")
        return draw_scene(context, image);
    if (name == u"village")
        return draw_village_background(context, image);
    if (name == u"loading")
        return draw_loading_screen(context, image);
    if (name == u"terrain")
        return draw_terrain(context, image);
    if (name == u"entity")
        return draw_map_entity(context, image);
    if (name == u"overlay")
        return draw_commander_overlay(context, image);
    if (name == u"item")
        return draw_commander_item(context, image);
    if (name == u"flag")
        return draw_flag(context, image);
    if (name == u"card")
        return draw_store_card(context, image);
    if (name == u"pack")
        return draw_pack_card(context, image);
    if (name == u"chest")
        return draw_chest(context, image);
    if (name == u"banner")
        return draw_banner(context, image);
    // A new layered template must be named here and in draw_layers; named only here, it would be
    // drawn as an icon.
    if (name == u"icon" || name == u"unit" || name == u"research" || name == u"avatar")
        return draw_layers(context, image);
    *context.error = QStringLiteral("unknown template %1").arg(name);
    // The message goes through a pointer that is not checked, so the caller has to supply a string
    // in the context.
    return false;
}
