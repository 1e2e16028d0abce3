/*
 * Paints a widget scaled, tilted and shifted without moving it in its layout. CardScale holds the
 * pose and a QVariantAnimation that runs the scale along a curve; each change ends in apply, which
 * hands the pose to a PoseEffect on the widget or removes that effect at rest. A tween and a
 * directly set pose exclude each other, as both entry points stop the animation first.
 */
#include "military/CardScale.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char *NAME = "CardScale";

// Paints the control's own picture (children included) in its pose.
class PoseEffect : public QGraphicsEffect {
  public:
    using QGraphicsEffect::QGraphicsEffect;

    void set_pose(double scale, double radians, QPointF shift) {
        if (scale == m_scale && radians == m_radians && shift == m_shift)
            return;
        m_scale = scale;
        m_radians = radians;
        m_shift = shift;
        // Follows the assignments because the new bounds are worked out from these fields; without
        // it a grown or shifted picture could be cut off.
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF &source) const override {
        // A circle round the centre holds the picture at any tilt.
        const double reach = std::hypot(source.width(), source.height()) / 2.0 * std::max(m_scale, 1.0) + 2.0;
        // A 30 by 40 source has a diagonal of 50, so reach is 27 at scale 1 and 32 at scale 1.2;
        // below 1 it stays 27.
        QRectF posed(source.center() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
        return source.united(posed.translated(m_shift));
    }

  protected:
    void draw(QPainter *painter) override {
        QPoint origin;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
        if (picture.isNull())
            return;
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Painter transforms act on the picture in reverse order of the calls: its centre goes to
        // the origin, it is scaled, then turned, then moved to its shifted place.
        painter->translate(centre + m_shift);
        painter->rotate(m_radians * 180.0 / std::numbers::pi);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(origin, picture);
        painter->restore();
    }

  private:
    double m_scale = 1.0;
    double m_radians = 0.0;
    QPointF m_shift;
};

} // namespace

CardScale::CardScale(QWidget *control)
    : QObject(control), m_control(control), m_animation(new QVariantAnimation(this)) {
    setObjectName(QLatin1StringView(NAME));
    // The animated value is the elapsed time in seconds, so it must run evenly; the shape of the
    // movement comes from m_curve.
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = m_curve.value_at(value.toDouble());
        apply();
    });
    // Sets the exact end value, so that a curve ending at 1.0 passes the exact comparison in apply
    // and the effect is removed.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_scale = m_curve.end();
        apply();
    });
}

CardScale *CardScale::of(QWidget *control) {
    if (!control)
        return nullptr;
    if (CardScale *found = find(control))
        return found;
    // Reached only when find gave nothing, which keeps it to one CardScale per control; the
    // control owns it as its parent.
    return new CardScale(control);
}

CardScale *CardScale::find(const QWidget *control) {
    // By its type: a control taken out of a list loses its children's names.
    return control ? control->findChild<CardScale *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool CardScale::animating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

void CardScale::play(const CardTween::Curve &curve) {
    m_animation->stop();
    m_curve = curve;
    m_radians = 0.0;
    m_shift = QPointF();
    m_scale = curve.from;
    const int msec = int(std::lround(curve.seconds() * 1000.0));
    // A curve that rounds to 0 ms, such as 0.0004 seconds, jumps straight to its end.
    if (msec <= 0) {
        m_scale = curve.end();
        apply();
        return;
    }
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(curve.seconds());
    m_animation->setDuration(msec);
    apply();
    m_animation->start();
}

void CardScale::set_pose(double scale, double radians, QPointF shift) {
    // A tween left running would overwrite this scale at its next step.
    m_animation->stop();
    m_scale = scale;
    m_radians = radians;
    m_shift = shift;
    apply();
}

void CardScale::press(CardTween::Curve (*tween)(double from)) {
    if (m_pressed)
        return;
    m_pressed = true;
    // Starts from the present scale, so a press during a release tween goes on without a jump.
    play(tween(m_scale));
}

void CardScale::release(CardTween::Curve (*tween)(double from)) {
    if (!m_pressed)
        return;
    m_pressed = false;
    play(tween(m_scale));
}

void CardScale::carry_to(QWidget *other) const {
    CardScale *next = of(other);
    if (!next || next == this)
        return;
    next->m_pressed = m_pressed;

    if (animating()) {
        next->play(m_curve);
        // The new tween is moved on to the same moment: 80 ms into this one, the other control
        // continues at 80 ms. Tilt and shift need no copy here, as play has set them to zero.
        next->m_animation->setCurrentTime(m_animation->currentTime());
    } else {
        next->set_pose(m_scale, m_radians, m_shift);
    }
}

void CardScale::apply() {
    const bool resting = m_scale == 1.0 && m_radians == 0.0 && m_shift.isNull();
    // The widget owns its effect and deletes it when another or null is set, so it is looked up
    // each time and no pointer is kept.
    auto *effect = dynamic_cast<PoseEffect *>(m_control->graphicsEffect());
    if (resting) {
        // Nothing in between once the card rests: it paints as it always does.
        if (effect)
            m_control->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new PoseEffect;
        m_control->setGraphicsEffect(effect);
    }
    effect->set_pose(m_scale, m_radians, m_shift);
}
