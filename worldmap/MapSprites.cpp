/*
 * Paints the 2D map's small pictures once and hands out copies from two caches: ground cells under
 * a packed integer key, overlays under a text key. A request builds its key from the values that
 * shape the picture, returns the held copy on a match, and otherwise paints a QImage and stores it
 * as a pixmap. MapPictures must be loaded first, since a cell painted without its picture is kept
 * in its flat colour.
 */
#include "worldmap/MapSprites.h"

#include "worldmap/MapPictures.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A glide asks for new sizes every frame; past this many the old go.
constexpr int SPRITE_LIMIT = 512;
// Added before rounding up, so a copy is wider than its cell even at a whole side: 64 gives 65.
constexpr double TILE_OVERLAP = 0.6;
const QColor GROUND(120, 185, 45);
const QColor WATCH_FILL = QColor::fromRgbF(0.86f, 0.67f, 0.18f, 0.1f);
const QColor WATCH_EDGE = QColor::fromRgbF(1.0f, 0.78f, 0.22f, 0.55f);
constexpr double WATCH_INSET = 1.5;
const QColor GRID_LINE = QColor::fromRgbF(0.08f, 0.055f, 0.025f, 0.28f);

// At least 1 by 1, since a null image cannot be painted on; the fill is needed because a new
// QImage holds uninitialised pixels.
QImage transparent(int width, int height) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The mask is also the upper limit, so a large input saturates instead of spilling into the next
// key field. A side of 40.5 at 64 steps becomes 2592.
quint64 quantised(double value, double steps, quint64 mask) {
    return quint64(std::llround(std::clamp(value * steps, 0.0, double(mask)))) & mask;
}

} // namespace

int MapSprites::cell_pixels(double side) {
    return std::max(1, int(std::ceil(side + TILE_OVERLAP)));
}

// Clears before inserting, so the new sprite stays held; pixmaps already handed out keep their
// shared data.
QPixmap MapSprites::remember(const QString &key, QPixmap sprite) {
    if (m_sprites.size() >= SPRITE_LIMIT)
        m_sprites.clear();
    m_sprites.insert(key, sprite);
    return sprite;
}

void MapSprites::paint_tint(QPainter &painter, double side) const {
    // The cell shrunk by 1.5 px on each side, filled and outlined.
    const QRectF square(WATCH_INSET, WATCH_INSET, side - 2 * WATCH_INSET, side - 2 * WATCH_INSET);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(WATCH_EDGE, 1.5));
    painter.setBrush(WATCH_FILL);
    painter.drawRect(square);
}

QPixmap MapSprites::cell(const Cell &cell, double side, double zoom) {
    const quint64 kind = cell.beyond_world ? 4 : quint64(cell.type);
    // Bits 0-2 hold the kind, 3-8 the variant plus one, 9 the tint, 10 the grid, 11-34 the side in
    // 1/64 px and 35-50 the zoom in thousandths. Kind 1, variant 2, tinted, without grid gives 1 +
    // 24 + 512 = 537 in the low bits.
    const quint64 key = kind | (quint64(std::clamp(cell.variant + 1, 0, 63)) << 3) |
                        (quint64(cell.tinted) << 9) | (quint64(cell.grid) << 10) |
                        (quantised(side, 64.0, 0xFFFFFF) << 11) | (quantised(zoom, 1000.0, 0xFFFF) << 35);
    const auto found = m_cells.constFind(key);
    if (found != m_cells.constEnd())
        return found.value();

    const int pixels = cell_pixels(side);
    // Its pixels start undefined: either branch below must cover them all before the tint and grid
    // are blended on.
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QPixmap picture =
        cell.beyond_world || cell.variant < 0 ? QPixmap() : m_pictures.tile(cell.type, cell.variant, pixels);
    if (!picture.isNull() && m_pictures.tile_is_opaque(cell.type, cell.variant)) {
        painter.drawPixmap(0, 0, picture);
    } else {
        image.fill(cell.beyond_world ? GROUND : WorldTerrain::_terrain_map_color(cell.type));
        if (!picture.isNull())
            painter.drawPixmap(0, 0, picture);
    }
    if (cell.tinted)
        paint_tint(painter, side);
    if (cell.grid) {
        // The lines along the cell's top and left edge, inside it: each cell
        // carries its own share of the grid, a line's width off its centre.
        const double width = std::clamp(1.2 * zoom, 1.0, 2.0);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(GRID_LINE);
        painter.drawRect(QRectF(0.0, 0.0, width, pixels));
        // Starts past the left bar, so the translucent colour is not laid twice in the corner.
        painter.drawRect(QRectF(width, 0.0, pixels - width, width));
    }
    painter.end();
    if (m_cells.size() >= SPRITE_LIMIT)
        m_cells.clear();
    // Opaque: copied without blending.
    QPixmap sprite = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
    m_cells.insert(key, sprite);
    return sprite;
}

QPixmap MapSprites::tint(double side) {
    const QString key = QStringLiteral("tint %1").arg(side);
    const auto found = m_sprites.constFind(key);
    if (found != m_sprites.constEnd())
        return found.value();
    QImage image = transparent(cell_pixels(side), cell_pixels(side));
    QPainter painter(&image);
    paint_tint(painter, side);
    painter.end();
    return remember(key, QPixmap::fromImage(image));
}

QPixmap MapSprites::outline(const QColor &colour, double width, double side) {
    const QString key = QStringLiteral("outline %1 %2 %3").arg(colour.rgba()).arg(width).arg(side);
    const auto found = m_sprites.constFind(key);
    if (found != m_sprites.constEnd())
        return found.value();
    QImage image = transparent(cell_pixels(side), cell_pixels(side));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles this rectangle: a width of 2 covers the band from 1 to 3 px inside the
    // cell.
    painter.drawRect(QRectF(2.0, 2.0, side - 4.0, side - 4.0));
    painter.end();
    return remember(key, QPixmap::fromImage(image));
}

QPixmap MapSprites::dot(const QColor &fill, double radius, const QColor &ring, double ring_width) {
    const QString key =
        QStringLiteral("dot %1 %2 %3 %4").arg(fill.rgba()).arg(radius).arg(ring.rgba()).arg(ring_width);
    const auto found = m_sprites.constFind(key);
    if (found != m_sprites.constEnd())
        return found.value();
    // Odd and whole, so the disc's centre is a pixel's centre.
    const int side = 2 * int(std::ceil(radius + ring_width)) + 1;
    // Radius 4 with a ring of 1.5 gives 2 * 6 + 1 = 13 pixels and a centre at 6.5.
    QImage image = transparent(side, side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(side / 2.0, side / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    // A QPen of width 0 still draws a one-pixel line, so without a ring the second ellipse is
    // skipped.
    if (ring_width > 0.0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, ring_width));
        painter.drawEllipse(centre, radius, radius);
    }
    painter.end();
    return remember(key, QPixmap::fromImage(image));
}
