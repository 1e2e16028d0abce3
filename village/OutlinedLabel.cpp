/*
 * Draws a line of text with an optional outline and rounded backing, and keeps the result as a
 * pixmap that is reused until its look or size changes. Two sizes are kept apart: the chosen text
 * size times the fit factor decides the size hints, while the font's present pixel size, which a
 * zoom may alter, decides how large things are drawn. The setters store values and ask for a new
 * layout or repaint; painting compares a key of the current look with the stored one and redraws
 * on a difference.
 */
#include "village/OutlinedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <cmath>

// Plain text, because the string is drawn as glyph outlines and markup would not be interpreted.
OutlinedLabel::OutlinedLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
}

// Drops an earlier fit, so a caller that needs the text within a width must call fit_to_width
// again afterwards.
void OutlinedLabel::set_text_size(int pixels) {
    m_text_size = std::max(1, pixels);
    m_fit = 1.0;
    QFont shown = font();
    shown.setPixelSize(m_text_size);
    setFont(shown);
    updateGeometry();
}

void OutlinedLabel::fit_to_width(double width) {
    // Reset first, since natural_size multiplies by the factor and would otherwise measure the
    // already shrunken text.
    m_fit = 1.0;
    const double natural = natural_size().width();
    // A natural width of 200 in a space of 150 gives 0.75, so 20 pixel text becomes 15. The factor
    // stops at 0.5: in a space of 60 the text stays at half size and is wider than the space.
    if (natural > width && natural > 0.0)
        m_fit = std::max(0.5, width / natural);
    const int pixels = std::max(1, int(std::floor(m_text_size * m_fit)));
    QFont shown = font();
    if (shown.pixelSize() != pixels) {
        shown.setPixelSize(pixels);
        setFont(shown);
    }
    updateGeometry();
}

void OutlinedLabel::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    // Only a new face asks for a new fit; a zoom changes just the size.
    const QString face = font().family() + QLatin1Char('|') + QString::number(font().weight());
    if (face == m_face)
        return;
    // The first face seen is only recorded. It is stored before the callback runs, so a font
    // change made by the refit finds the same face here and does not call back again.
    const bool first = m_face.isEmpty();
    m_face = face;
    if (!first && m_refit)
        m_refit();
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

// Measures at the chosen size times the fit, not at the font's present size, so the hints do not
// grow or shrink with a zoom.
QSize OutlinedLabel::natural_size() const {
    QFont unscaled = font();
    unscaled.setPixelSize(std::max(1, int(std::floor(m_text_size * m_fit))));
    const QFontMetricsF metrics(unscaled);
    // The text's own ink, not the font's tall line, so the backing hugs it.
    const QRectF ink =
        text().isEmpty() ? QRectF(0, 0, 0, metrics.capHeight()) : metrics.tightBoundingRect(text());
    // Ink can reach beyond the advance, as with slanted letters, so the larger of the two counts.
    // Empty text has no width but keeps the height of a capital.
    const double width = text().isEmpty() ? 0.0 : std::max(metrics.horizontalAdvance(text()), ink.width());
    const int outline = m_outline_size;
    // The outline is added once, not twice: the stroke is centred on the glyph's edge, so a size
    // of 4 adds 2 pixels on each side.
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

// Joins the values the drawing depends on into one string. A new property that draw reads must be
// added here too, or the old picture stays on screen after it changes.
QString OutlinedLabel::drawn_key() const {
    const QChar bar(u'|');
    const auto number = [](double value) { return QString::number(value); };
    return text() + bar + font().key() + bar + m_text_colour.name(QColor::HexArgb) + bar +
           m_outline_colour.name(QColor::HexArgb) + bar + number(m_outline_size) + bar +
           m_backing.name(QColor::HexArgb) + bar + number(m_backing_radius) + bar + number(m_margins.left()) +
           bar + number(m_margins.top()) + bar + number(m_margins.right()) + bar +
           number(m_margins.bottom()) + bar + number(m_fit) + bar + number(int(alignment())) + bar +
           number(int(layoutDirection())) + bar + number(width()) + bar + number(height()) + bar +
           number(devicePixelRatioF());
}

void OutlinedLabel::paintEvent(QPaintEvent *) {
    // Drawn once per look and size: the outline's path is costly, and the
    // village's labels are painted again under every page that opens.
    const QString key = drawn_key();
    if (key != m_drawn_key || m_drawn.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // The pixmap is sized in device pixels to stay sharp: 100 by 30 at a ratio of 1.5 gives
        // 150 by 45. At least one pixel is kept, because a painter cannot work on a null pixmap.
        m_drawn = QPixmap((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)));
        m_drawn.setDevicePixelRatio(ratio);
        // A new pixmap has undefined content, so it is cleared before drawing.
        m_drawn.fill(Qt::transparent);
        QPainter painter(&m_drawn);
        draw(painter);
        m_drawn_key = key;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_drawn);
}

void OutlinedLabel::draw(QPainter &painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything drawn scales with the font a zoom gave the label.
    const double zoom =
        double(std::max(1, font().pixelSize())) / std::max(1.0, std::floor(m_text_size * m_fit));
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
    // Resolves the alignment against the layout direction: under right-to-left, a plain AlignLeft
    // means the right side.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment());
    const double margin_left = m_margins.left() * zoom + m_outline_size * zoom / 2.0;
    const double margin_right = m_margins.right() * zoom + m_outline_size * zoom / 2.0;
    if (horizontal & Qt::AlignLeft)
        x = margin_left;
    else if (horizontal & Qt::AlignRight)
        x = rect().width() - margin_right - width;
    // The ink's middle on the label's middle.
    const QRectF ink = metrics.tightBoundingRect(text());
    // The ink's top is measured from the baseline and is normally negative. In a height of 40 with
    // top -12 and ink height 16, the baseline is 20 - (-12 + 8) = 24, so the ink runs from 12 to
    // 28.
    const double baseline = rect().height() / 2.0 - (ink.top() + ink.height() / 2.0);
    QPainterPath path;
    path.addText(QPointF(x, baseline), font(), text());
    // The stroke goes first and the fill over it, hiding the stroke's inner half so the letters
    // keep their full shape.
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
