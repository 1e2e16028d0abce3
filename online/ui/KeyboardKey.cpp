#include "online/ui/KeyboardKey.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

struct KeyLook {
    QColor face;
    QColor pressed_face;
    QColor edge; // the thicker bottom edge of the raised look
    QColor label;
    double radius;
};

// Gold and parchment: light keys for what types, darker tan for the keys
// that switch, gold for Enter, dark brown for the navigation row.
KeyLook look_of(KeyKind kind) {
    switch (kind) {
    case KeyKind::Char:
        return {QColor(0xF4, 0xE7, 0xC8), QColor(0xD9, 0xC6, 0x9C), QColor(0xA8, 0x8A, 0x5A),
                QColor(0x3B, 0x26, 0x12), 8.0};
    case KeyKind::Special:
        return {QColor(0xC8, 0xA4, 0x6C), QColor(0xA8, 0x86, 0x50), QColor(0x7A, 0x5A, 0x30),
                QColor(0x2A, 0x1A, 0x0A), 8.0};
    case KeyKind::Action:
        return {QColor(0xE0, 0xAE, 0x3A), QColor(0xBC, 0x8E, 0x26), QColor(0x8A, 0x64, 0x14),
                QColor(0x2A, 0x1A, 0x0A), 8.0};
    case KeyKind::Nav:
        return {QColor(0x5A, 0x3A, 0x20), QColor(0x42, 0x2A, 0x16), QColor(0x2E, 0x1C, 0x0E),
                QColor(0xF4, 0xE7, 0xC8), 14.0};
    }
    return {};
}

} // namespace

KeyboardKey::KeyboardKey(QString label, KeyKind kind, KeySize size, KeySound sound, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_kind(kind), m_size(size), m_sound(sound),
      m_animation(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
}

void KeyboardKey::set_label(const QString &label) {
    if (label == m_label)
        return;
    m_label = label;
    update();
}

void KeyboardKey::set_label_font(const QFont &font) {
    m_label_font = font;
    update();
}

QRect KeyboardKey::face_rect() const {
    return rect().adjusted(ROOM_SIDE, ROOM_TOP, -ROOM_SIDE, -ROOM_BOTTOM);
}

void KeyboardKey::set_latched(bool latched) {
    if (latched == m_latched)
        return;
    m_latched = latched;
    update();
}

bool KeyboardKey::is_animating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize KeyboardKey::sizeHint() const {
    return minimumSizeHint();
}

QSize KeyboardKey::minimumSizeHint() const {
    return QSize(qRound(m_size.min_width) + 2 * ROOM_SIDE, 64 + ROOM_TOP + ROOM_BOTTOM);
}

void KeyboardKey::_animate_key_press(bool down) {
    // A new animation of the key replaces the running one, from where it stands.
    m_animation->stop();
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(down ? 1.0 : 0.0);
    if (down) {
        m_animation->setDuration(40);
        QEasingCurve curve(QEasingCurve::OutBack);
        curve.setOvershoot(1.2);
        m_animation->setEasingCurve(curve);
    } else {
        m_animation->setDuration(60);
        m_animation->setEasingCurve(QEasingCurve::OutQuad);
    }
    m_animation->start();
}

void KeyboardKey::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const KeyLook look = look_of(m_kind);
    const QRectF face = face_rect();
    const bool flat = looks_pressed();

    // Scale about the face's bottom centre and drop a little.
    const double sx = 1.0 + (PRESS_SCALE_X - 1.0) * m_progress;
    const double sy = 1.0 + (PRESS_SCALE_Y - 1.0) * m_progress;
    const QPointF anchor(face.center().x(), face.bottom());
    painter.translate(anchor.x(), anchor.y() + PRESS_DROP * m_progress);
    painter.scale(sx, sy);
    painter.translate(-anchor.x(), -anchor.y());

    QRectF body = face;
    if (!flat) {
        // Raised: a soft drop shadow and a thicker edge below the face.
        QPainterPath shadow;
        shadow.addRoundedRect(body.translated(0, 2), look.radius, look.radius);
        painter.fillPath(shadow, QColor(0, 0, 0, 70));
        QPainterPath edge;
        edge.addRoundedRect(body, look.radius, look.radius);
        painter.fillPath(edge, look.edge);
        body.adjust(0, 0, 0, -3);
        QPainterPath top;
        top.addRoundedRect(body, look.radius, look.radius);
        painter.fillPath(top, look.face);
    } else {
        QPainterPath top;
        top.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
        painter.fillPath(top, look.pressed_face);
        painter.setPen(QPen(look.edge, 1.0));
        painter.drawPath(top);
    }

    painter.setPen(look.label);
    // On a narrow phone a key may be slimmer than its label: the label shrinks
    // to fit rather than spill onto its neighbours.
    QFont font = m_label_font;
    const int advance = QFontMetrics(font).horizontalAdvance(m_label);
    const double room = body.width() - 4.0;
    if (advance > room && advance > 0 && font.pixelSize() > 0)
        font.setPixelSize(std::max(8, static_cast<int>(font.pixelSize() * room / advance)));
    painter.setFont(font);
    const QRectF label_box = flat ? body.translated(0, 2) : body;
    painter.drawText(label_box, Qt::AlignCenter | Qt::TextSingleLine, m_label);
}

void KeyboardKey::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_down = true;
    _animate_key_press(true);
    update();
    emit pressed();
}

void KeyboardKey::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_down) {
        event->ignore();
        return;
    }
    event->accept();
    m_down = false;
    _animate_key_press(false);
    update();
    emit released();
}

void KeyboardKey::mouseMoveEvent(QMouseEvent *event) {
    // A drag belongs to whatever scrolls the key.
    event->ignore();
}
