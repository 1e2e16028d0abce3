#include "online/ui/KeyPreview.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// Room around the bubble for its largest scale.
constexpr double GROWTH_ROOM = KeyPreview::END_SCALE * 1.05;

} // namespace

KeyPreview::KeyPreview(QWidget *parent)
    : QWidget(parent), m_grow(new QVariantAnimation(this)), m_fade_in(new QVariantAnimation(this)),
      m_fade_out(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();

    QEasingCurve overshoot(QEasingCurve::OutBack);
    overshoot.setOvershoot(1.0);
    m_grow->setDuration(60);
    m_grow->setStartValue(START_SCALE);
    m_grow->setEndValue(END_SCALE);
    m_grow->setEasingCurve(overshoot);
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        update();
    });

    m_fade_in->setDuration(40);
    m_fade_in->setStartValue(0.7);
    m_fade_in->setEndValue(1.0);
    connect(m_fade_in, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toDouble();
        update();
    });

    m_fade_out->setDuration(60);
    m_fade_out->setEndValue(0.0);
    connect(m_fade_out, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(m_fade_out, &QVariantAnimation::finished, this, &QWidget::hide);
}

void KeyPreview::_show_preview(const QString &label, const QFont &key_font, const QRect &key_face) {
    m_fade_out->stop();
    m_label = label;
    m_font = key_font;
    m_font.setPixelSize(LABEL_SIZE);
    const QFontMetrics metrics(m_font);
    m_bubble = QSize(std::max(64, metrics.horizontalAdvance(label) + 28), metrics.height() + 22);

    // The widget leaves room for the bubble's largest scale about its bottom centre.
    const QSize room(static_cast<int>(std::ceil(m_bubble.width() * GROWTH_ROOM)),
                     static_cast<int>(std::ceil(m_bubble.height() * GROWTH_ROOM)));
    const int bottom = key_face.top() - GAP_ABOVE_KEY;
    const int left = key_face.center().x() - room.width() / 2;
    setGeometry(left, bottom - room.height(), room.width(), room.height());

    m_scale = START_SCALE;
    m_opacity = 0.7;
    m_grow->stop();
    m_fade_in->stop();
    m_grow->start();
    m_fade_in->start();
    show();
    raise();
}

void KeyPreview::_hide_preview() {
    if (isHidden())
        return;
    m_grow->stop();
    m_fade_in->stop();
    m_fade_out->stop();
    m_fade_out->setStartValue(m_opacity);
    m_fade_out->start();
}

QRect KeyPreview::bubble_rect() const {
    const QRect area = geometry();
    return QRect(area.center().x() - m_bubble.width() / 2, area.bottom() + 1 - m_bubble.height(),
                 m_bubble.width(), m_bubble.height());
}

void KeyPreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(m_opacity, 0.0, 1.0));
    const QPointF anchor(width() / 2.0, height());
    painter.translate(anchor);
    painter.scale(m_scale, m_scale);
    const QRectF bubble(-m_bubble.width() / 2.0, -m_bubble.height(), m_bubble.width(), m_bubble.height());
    QPainterPath path;
    path.addRoundedRect(bubble.adjusted(1, 1, -1, -1), 12, 12);
    painter.fillPath(path, QColor(0xF7, 0xEC, 0xD2));
    painter.setPen(QPen(QColor(0xA0, 0x74, 0x2C), 2.0));
    painter.drawPath(path);
    painter.setPen(QColor(0x3B, 0x26, 0x12));
    painter.setFont(m_font);
    painter.drawText(bubble, Qt::AlignCenter | Qt::TextSingleLine, m_label);
}
