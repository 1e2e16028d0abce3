#include "village/OutlinedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <cmath>

OutlinedLabel::OutlinedLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
}

void OutlinedLabel::set_text_size(int pixels) {
    m_text_size = std::max(1, pixels);
    QFont shown = font();
    shown.setPixelSize(m_text_size);
    setFont(shown);
    updateGeometry();
}

void OutlinedLabel::set_text_colour(const QColor &colour) {
    m_text_colour = colour;
    update();
}

void OutlinedLabel::set_outline(const QColor &colour, int size) {
    m_outline_colour = colour;
    m_outline_size = std::max(0, size);
    updateGeometry();
    update();
}

void OutlinedLabel::set_backing(const QColor &fill, int radius, const QMargins &margins) {
    m_backing = fill;
    m_backing_radius = radius;
    m_margins = margins;
    updateGeometry();
    update();
}

QSize OutlinedLabel::natural_size() const {
    QFont unscaled = font();
    unscaled.setPixelSize(m_text_size);
    const QFontMetricsF metrics(unscaled);
    // The text's own ink, not the font's tall line, so the backing hugs it.
    const QRectF ink =
        text().isEmpty() ? QRectF(0, 0, 0, metrics.capHeight()) : metrics.tightBoundingRect(text());
    const double width = text().isEmpty() ? 0.0 : std::max(metrics.horizontalAdvance(text()), ink.width());
    const int outline = m_outline_size;
    return QSize(int(std::ceil(width)) + outline + m_margins.left() + m_margins.right(),
                 int(std::ceil(std::max(ink.height(), metrics.capHeight()))) + outline + m_margins.top() +
                     m_margins.bottom());
}

QSize OutlinedLabel::minimumSizeHint() const {
    return natural_size();
}

QSize OutlinedLabel::sizeHint() const {
    return natural_size();
}

void OutlinedLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything drawn scales with the font a zoom gave the label.
    const double zoom = double(std::max(1, font().pixelSize())) / double(m_text_size);
    if (has_backing()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_backing);
        painter.drawRoundedRect(QRectF(rect()), m_backing_radius * zoom, m_backing_radius * zoom);
    }
    if (text().isEmpty())
        return;
    const QFontMetricsF metrics(font());
    const double width = metrics.horizontalAdvance(text());
    double x = (rect().width() - width) / 2.0;
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment());
    const double margin_left = m_margins.left() * zoom + m_outline_size * zoom / 2.0;
    const double margin_right = m_margins.right() * zoom + m_outline_size * zoom / 2.0;
    if (horizontal & Qt::AlignLeft)
        x = margin_left;
    else if (horizontal & Qt::AlignRight)
        x = rect().width() - margin_right - width;
    // The ink's middle on the label's middle.
    const QRectF ink = metrics.tightBoundingRect(text());
    const double baseline = rect().height() / 2.0 - (ink.top() + ink.height() / 2.0);
    QPainterPath path;
    path.addText(QPointF(x, baseline), font(), text());
    if (m_outline_size > 0) {
        painter.setPen(
            QPen(m_outline_colour, m_outline_size * zoom, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_text_colour);
    painter.drawPath(path);
}
