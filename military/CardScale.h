#pragma once

#include "military/CardTween.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QVariantAnimation;
class QWidget;

// How a card or a button is painted: scaled and tilted about its centre and
// shifted, children included, while the control keeps its place in its
// layout (presses still land where it rests). The painting goes through a
// graphics effect that exists only while the look is not the resting one.
// Made as a child of its control on first use, so it goes with the control,
// a tween under way included.
class CardScale : public QObject {
    Q_OBJECT
  public:
    static CardScale *of(QWidget *control);
    // Null while the control never left its resting look.
    static CardScale *find(const QWidget *control);

    // Tweens the scale along `curve` from where it starts; tilt and shift end.
    void play(const CardTween::Curve &curve);
    // A pose set at once (the frame's step of a drag); a tween stops.
    void set_pose(double scale, double radians, QPointF shift);
    void rest() { set_pose(1.0, 0.0, QPointF()); }

    // The pressed look: the press tween, once; the release tween only after
    // a press, so a second release or a release without a press does nothing.
    void press(CardTween::Curve (*tween)(double from));
    void release(CardTween::Curve (*tween)(double from));
    bool pressed() const { return m_pressed; }

    // The look and where its tween stands, taken over by a control built in
    // this one's place (a list rebuilt under the finger).
    void carry_to(QWidget *other) const;

    double scale() const { return m_scale; }
    double radians() const { return m_radians; }
    QPointF shift() const { return m_shift; }
    bool animating() const;

  private:
    explicit CardScale(QWidget *control);
    void apply();

    QWidget *m_control;
    QVariantAnimation *m_animation;
    CardTween::Curve m_curve;
    double m_scale = 1.0;
    double m_radians = 0.0;
    QPointF m_shift;
    bool m_pressed = false;
};
