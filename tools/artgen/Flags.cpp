// Alliance flags: a banner hung from the crossbar of a pole, its field, trim
// and charge from the row. Every flag shares the cloth and pole, so at 40 px
// only the field colour and the charge tell them apart, and both must.

#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

#include <QPainterPath>

using namespace art;

namespace {

constexpr double DESIGN = 256.0;

// The cloth: square above, cut into two tails at the bottom.
QPainterPath cloth_path() {
    QPainterPath path;
    path.moveTo(46, 40);
    path.lineTo(238, 40);
    path.lineTo(238, 226);
    path.lineTo(190, 204);
    path.lineTo(142, 232);
    path.lineTo(94, 204);
    path.lineTo(46, 226);
    path.closeSubpath();
    return path;
}

} // namespace

bool draw_flag(const DrawContext &context, QImage &image) {
    const QList<QColor> &row = context.row.colours;
    const QColor field = row.value(0, LAPIS);
    const QColor trim = row.value(1, SAFFRON);
    const QColor charge = row.value(2, SAFFRON);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(image.width() / DESIGN, image.height() / DESIGN);
    const QPen ink(INK, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // The pole with its spear finial, and the crossbar.
    painter.setPen(ink);
    painter.setBrush(WOOD);
    painter.drawRect(QRectF(20, 24, 14, 226));
    painter.setBrush(SAFFRON);
    QPainterPath finial;
    finial.moveTo(27, 4);
    finial.lineTo(36, 24);
    finial.lineTo(18, 24);
    finial.closeSubpath();
    painter.drawPath(finial);
    painter.setBrush(BROWN_GOLD);
    painter.drawRect(QRectF(20, 30, 226, 10));
    painter.drawEllipse(QPointF(246, 35), 7, 7);

    // The cloth: field, its lit facet, the trim band.
    const QPainterPath cloth = cloth_path();
    painter.setBrush(field);
    painter.drawPath(cloth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit(field));
    QPainterPath facet;
    facet.moveTo(49, 43);
    facet.lineTo(150, 43);
    facet.lineTo(49, 150);
    facet.closeSubpath();
    painter.drawPath(facet.intersected(cloth));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(trim, 9, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    QPainterPath band;
    band.moveTo(57, 52);
    band.lineTo(227, 52);
    band.lineTo(227, 207);
    band.lineTo(190, 190);
    band.lineTo(142, 218);
    band.lineTo(94, 190);
    band.lineTo(57, 207);
    band.closeSubpath();
    painter.drawPath(band);
    painter.setPen(ink);
    painter.drawPath(cloth);

    // Tassels at the two tails and the middle point.
    for (const QPointF tip : {QPointF(46, 226), QPointF(142, 232), QPointF(238, 226)}) {
        painter.setPen(QPen(INK, 4));
        painter.drawLine(tip, tip + QPointF(0, 8));
        painter.setPen(QPen(INK, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(trim);
        QPainterPath tassel;
        tassel.moveTo(tip + QPointF(0, 8));
        tassel.lineTo(tip + QPointF(7, 22));
        tassel.lineTo(tip + QPointF(-7, 22));
        tassel.closeSubpath();
        painter.drawPath(tassel);
    }

    // The charge, filled from the charge colour; the field shows through its cuts.
    const QList<QColor> colours = {field, charge, lit(charge), shaded(charge), shaded(field)};
    if (!context.motifs.render(painter, context.row.glyph, colours, QRectF(74, 62, 136, 136))) {
        *context.error = QStringLiteral("motif %1 is missing or lacks a colour").arg(context.row.glyph);
        return false;
    }
    return true;
}
