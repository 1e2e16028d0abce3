#include "kit/style/BoxPainter.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

bool shows(const QColor &colour) {
    return colour.isValid() && colour.alpha() > 0;
}

bool rounded(const StyleBox::Radii &r) {
    return r.top_left > 0 || r.top_right > 0 || r.bottom_right > 0 || r.bottom_left > 0;
}

// Each radius no larger than half of the box's shorter side.
StyleBox::Radii fitted(const QRectF &rect, const StyleBox::Radii &r, double inset = 0.0) {
    const double limit = std::max(0.0, std::min(rect.width(), rect.height()) / 2.0);
    const auto fit = [&](int radius) {
        return static_cast<int>(std::floor(std::clamp(radius - inset, 0.0, limit)));
    };
    return {fit(r.top_left), fit(r.top_right), fit(r.bottom_right), fit(r.bottom_left)};
}

} // namespace

QPainterPath rounded_path(const QRectF &rect, const StyleBox::Radii &radii) {
    QPainterPath path;
    const StyleBox::Radii r = fitted(rect, radii);
    if (!rounded(r)) {
        path.addRect(rect);
        return path;
    }
    const double left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    path.moveTo(left + r.top_left, top);
    path.lineTo(right - r.top_right, top);
    if (r.top_right > 0)
        path.arcTo(QRectF(right - 2 * r.top_right, top, 2 * r.top_right, 2 * r.top_right), 90, -90);
    path.lineTo(right, bottom - r.bottom_right);
    if (r.bottom_right > 0)
        path.arcTo(QRectF(right - 2 * r.bottom_right, bottom - 2 * r.bottom_right, 2 * r.bottom_right,
                          2 * r.bottom_right),
                   0, -90);
    path.lineTo(left + r.bottom_left, bottom);
    if (r.bottom_left > 0)
        path.arcTo(QRectF(left, bottom - 2 * r.bottom_left, 2 * r.bottom_left, 2 * r.bottom_left), 270, -90);
    path.lineTo(left, top + r.top_left);
    if (r.top_left > 0)
        path.arcTo(QRectF(left, top, 2 * r.top_left, 2 * r.top_left), 180, -90);
    path.closeSubpath();
    return path;
}

QRectF box_area(const QRectF &rect, const StyleBox &box) {
    if (box.shadow_size <= 0 || !shows(box.shadow_color))
        return rect;
    const double reach = box.shadow_size;
    const double dx = box.shadow_offset.x(), dy = box.shadow_offset.y();
    // The shadow spreads by its size round the box and moves by its offset.
    return rect.adjusted(reach + std::max(0.0, -dx), reach + std::max(0.0, -dy), -(reach + std::max(0.0, dx)),
                         -(reach + std::max(0.0, dy)));
}

// Exact for any size, but an antialiased fill over a large panel costs
// more than the rest of its page's paint: paint_box draws from corner pieces.
void paint_box_directly(QPainter *painter, const QRectF &rect, const StyleBox &box) {
    const bool fill = shows(box.bg_color);
    const QMargins &w = box.border_width;
    const bool border =
        shows(box.border_color) && (w.left() > 0 || w.top() > 0 || w.right() > 0 || w.bottom() > 0);
    const bool shadow = box.shadow_size > 0 && shows(box.shadow_color);
    if (!fill && !border && !shadow)
        return;
    const QRectF area = box_area(rect, box);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const bool round = rounded(box.corner_radius);
    painter->save();
    painter->setPen(Qt::NoPen);
    if (round || shadow)
        painter->setRenderHint(QPainter::Antialiasing, true);

    if (shadow) {
        // Rings of falling strength from the box outwards: a soft edge
        // without a blur pass.
        const QRectF moved = area.translated(box.shadow_offset);
        const int steps = box.shadow_size;
        QColor shade = box.shadow_color;
        const double strength = shade.alphaF();
        for (int step = steps; step >= 1; --step) {
            shade.setAlphaF(static_cast<float>(strength * (1.0 - double(step) / (steps + 1)) / 2.0));
            painter->setBrush(shade);
            StyleBox::Radii grown = box.corner_radius;
            for (int *radius : {&grown.top_left, &grown.top_right, &grown.bottom_right, &grown.bottom_left})
                *radius += step;
            painter->drawPath(rounded_path(moved.adjusted(-step, -step, step, step), grown));
        }
    }

    const QRectF inner = area.adjusted(w.left(), w.top(), -w.right(), -w.bottom());
    if (!round) {
        if (border) {
            const QColor &edge = box.border_color;
            painter->fillRect(QRectF(area.left(), area.top(), area.width(), w.top()), edge);
            painter->fillRect(QRectF(area.left(), area.bottom() - w.bottom(), area.width(), w.bottom()),
                              edge);
            painter->fillRect(QRectF(area.left(), area.top() + w.top(), w.left(), inner.height()), edge);
            painter->fillRect(
                QRectF(area.right() - w.right(), area.top() + w.top(), w.right(), inner.height()), edge);
        }
        if (fill && inner.width() > 0 && inner.height() > 0)
            painter->fillRect(inner, box.bg_color);
        painter->restore();
        return;
    }

    // Rounded: the border is the ring between the outer outline and the
    // inner one, so a see-through fill never shows the border beneath it.
    const QPainterPath outer = rounded_path(area, box.corner_radius);
    const int thickest = std::max({w.left(), w.top(), w.right(), w.bottom()});
    QPainterPath inner_path;
    if (inner.width() > 0 && inner.height() > 0)
        inner_path = rounded_path(inner, fitted(area, box.corner_radius, thickest));
    if (border) {
        QPainterPath ring = outer;
        ring.addPath(inner_path);
        ring.setFillRule(Qt::OddEvenFill);
        painter->setBrush(box.border_color);
        painter->drawPath(ring);
    }
    if (fill && !inner_path.isEmpty()) {
        painter->setBrush(box.bg_color);
        painter->drawPath(border ? inner_path : outer);
    }
    painter->restore();
}

namespace {

// What a rounded box looks like at its smallest: its four corners round one
// pixel of edge and middle each way. Drawn once per look and kept.
struct CornerPiece {
    QPixmap picture;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The piece is at least twice its largest radius across, so that
    // radius is drawn whole, as on any box large enough for it.
    int middle_width = 1, middle_height = 1;
};

int largest_radius(const StyleBox::Radii &r) {
    return std::max({r.top_left, r.top_right, r.bottom_right, r.bottom_left});
}

QString corner_key(const StyleBox &box, qreal ratio) {
    const auto argb = [](const QColor &c) { return QString::number(c.rgba64().toArgb32(), 16); };
    const QMargins &w = box.border_width;
    const StyleBox::Radii &r = box.corner_radius;
    return QStringLiteral("%1|%2|%3,%4,%5,%6|%7,%8,%9,%10|%11")
        .arg(argb(box.bg_color), argb(box.border_color))
        .arg(w.left())
        .arg(w.top())
        .arg(w.right())
        .arg(w.bottom())
        .arg(r.top_left)
        .arg(r.top_right)
        .arg(r.bottom_right)
        .arg(r.bottom_left)
        .arg(ratio);
}

const CornerPiece &corner_piece(const StyleBox &box, qreal ratio) {
    static QHash<QString, CornerPiece> pieces;
    const QString key = corner_key(box, ratio);
    if (auto it = pieces.constFind(key); it != pieces.cend())
        return *it;
    // The looks are few (a theme's boxes in their states, by day and by
    // night); a runaway of made-up ones is dropped rather than kept.
    if (pieces.size() > 512)
        pieces.clear();
    const StyleBox::Radii &r = box.corner_radius;
    const QMargins &w = box.border_width;
    CornerPiece piece;
    piece.left = std::max({r.top_left, r.bottom_left, w.left()});
    piece.right = std::max({r.top_right, r.bottom_right, w.right()});
    piece.top = std::max({r.top_left, r.top_right, w.top()});
    piece.bottom = std::max({r.bottom_left, r.bottom_right, w.bottom()});
    const int across = 2 * largest_radius(r);
    piece.middle_width = std::max(1, across - piece.left - piece.right);
    piece.middle_height = std::max(1, across - piece.top - piece.bottom);
    const QSize size(piece.left + piece.middle_width + piece.right,
                     piece.top + piece.middle_height + piece.bottom);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter drawing(&image);
    paint_box_directly(&drawing, QRectF(QPointF(0, 0), QSizeF(size)), box);
    drawing.end();
    piece.picture = QPixmap::fromImage(image);
    return *pieces.insert(key, piece);
}

} // namespace

void paint_box(QPainter *painter, const QRectF &rect, const StyleBox &box) {
    const bool whole = rect == QRectF(rect.toRect());
    const bool shadow = box.shadow_size > 0 && shows(box.shadow_color);
    if (!rounded(box.corner_radius) || shadow || !whole) {
        paint_box_directly(painter, rect, box);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const CornerPiece &piece = corner_piece(box, ratio);
    const double l = piece.left, t = piece.top, r = piece.right, b = piece.bottom;
    // Too small for its corners: its radii shrink, which the piece cannot show.
    const double across = 2 * largest_radius(box.corner_radius);
    if (rect.width() < std::max(l + r + 1, across) || rect.height() < std::max(t + b + 1, across)) {
        paint_box_directly(painter, rect, box);
        return;
    }
    // Nine parts: the corners as drawn, the edges stretched from their one
    // pixel (the same all along), the middle one flat fill.
    const double x0 = rect.left(), x1 = rect.left() + l, x2 = rect.right() - r, x3 = rect.right();
    const double y0 = rect.top(), y1 = rect.top() + t, y2 = rect.bottom() - b, y3 = rect.bottom();
    const double mw = piece.middle_width, mh = piece.middle_height;
    // Each part's columns and rows in the piece: the edges take one pixel
    // of its middle.
    const double sx[][2] = {{0, l}, {l, l + 1}, {l + mw, l + mw + r}};
    const double sy[][2] = {{0, t}, {t, t + 1}, {t + mh, t + mh + b}};
    const double tx[] = {x0, x1, x2, x3};
    const double ty[] = {y0, y1, y2, y3};
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(tx[column], ty[row]), QPointF(tx[column + 1], ty[row + 1]));
            if (target.isEmpty())
                continue;
            if (row == 1 && column == 1) {
                if (shows(box.bg_color))
                    painter->fillRect(target, box.bg_color);
                continue;
            }
            const QRectF source(QPointF(sx[column][0], sy[row][0]), QPointF(sx[column][1], sy[row][1]));
            painter->drawPixmap(target, piece.picture,
                                QRectF(source.topLeft() * ratio, source.size() * ratio));
        }
    }
    painter->restore();
}
