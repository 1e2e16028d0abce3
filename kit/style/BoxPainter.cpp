#include "kit/style/BoxPainter.h"

#include <QPainter>
#include <QPainterPath>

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

void paint_box(QPainter *painter, const QRectF &rect, const StyleBox &box) {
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
