/*
 * Paints elapsed progress as a dark pie wedge with a gold hand over the widget's whole rectangle.
 * The setter clamps and stores the fraction and asks for a repaint; the paint handler rebuilds the
 * shape from that one number.
 */
#include "military/RadialSweep.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

RadialSweep::RadialSweep(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void RadialSweep::set_progress_frac(double progress) {
    const double clamped = std::clamp(progress, 0.0, 1.0);
    // Compared after clamping, so 1.3 following 1.0 costs no repaint.
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    update();
}

void RadialSweep::paintEvent(QPaintEvent *) {
    // Leaves the card bare at the very start: neither wedge nor hand is drawn.
    if (m_progress <= 0.001)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    const QPointF centre = QRectF(rect()).center();
    // Past every corner: the clip gives the wedge its square edges.
    const double radius = 1.2 * std::hypot(double(width()), double(height()));
    // Widget y grows downward, so minus a quarter turn points up and a growing angle runs
    // clockwise: progress 0.25 ends at angle 0, three o'clock.
    const double start = -std::numbers::pi / 2.0;
    const double sweep = m_progress * 2.0 * std::numbers::pi;
    constexpr int STEPS = 64;
    QPolygonF wedge;
    wedge << centre;
    for (int i = 0; i <= STEPS; ++i) {
        const double angle = start + sweep * i / STEPS;
        wedge << centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
    }
    wedge << centre;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.06, 0.04, 0.02, 0.65));
    painter.drawPolygon(wedge);
    const double end = start + sweep;
    const QPointF tip = centre + QPointF(std::cos(end), std::sin(end)) * radius;
    painter.setPen(QPen(QColor::fromRgbF(1.0, 0.88, 0.35, 0.95), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, tip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1.0, 0.9, 0.4));
    painter.drawEllipse(centre, 3.5, 3.5);
}
