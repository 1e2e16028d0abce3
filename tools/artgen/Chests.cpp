// The daily chests: one chest in wood, silver or gold on the dark ground of
// the card it sits on, lit from behind so its outline stays clear.

#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

using namespace art;

bool draw_chest(const DrawContext &context, QImage &image) {
    const QList<QColor> &row = context.row.colours;
    const QColor body = row.value(0, WOOD);
    const QColor bands = row.value(1, IRON);
    const QColor stone = row.value(2, POMEGRANATE);
    const QColor glow = row.value(3, SAFFRON);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(image.width() / 256.0, image.height() / 256.0);
    const QColor ground(0x1F, 0x19, 0x14);
    painter.fillRect(QRectF(0, 0, 256, 256), ground);
    // Flat rings of light, the innermost brightest.
    painter.setPen(Qt::NoPen);
    for (int ring = 0; ring < 4; ++ring) {
        painter.setBrush(mix(ground, glow, 0.08 + ring * 0.07));
        const double r = 124 - ring * 22;
        painter.drawEllipse(QPointF(128, 138), r, r * 0.92);
    }
    painter.setBrush(mix(ground, INK, 0.5));
    painter.drawEllipse(QPointF(128, 226), 104, 16);
    const QList<QColor> colours = {ground, body, lit(body), shaded(body), bands, stone};
    if (!context.motifs.render(painter, context.row.glyph, colours, QRectF(22, 18, 212, 212))) {
        *context.error = QStringLiteral("motif %1 is missing or lacks a colour").arg(context.row.glyph);
        return false;
    }
    return true;
}
