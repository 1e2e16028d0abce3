#pragma once

#include <QObject>
#include <QPointer>

class BuildingButton;
class QVariantAnimation;

// The town hall's press effect: it swells a little under the pointer (1.08
// in 0.15 s, easing out with a slight overshoot), shrinks while pressed
// (0.95 in 0.05 s) and settles back (1 in 0.1 s), with a lighter look on
// hover, a darker one while pressed and a grey one while disabled. The
// looks and the scale are painted by the button; its geometry never moves.
class TownHallEffect : public QObject {
    Q_OBJECT
  public:
    static constexpr double HOVER_SCALE = 1.08;
    static constexpr double PRESSED_SCALE = 0.95;
    static constexpr int HOVER_MSEC = 150;
    static constexpr int PRESS_MSEC = 50;
    static constexpr int SETTLE_MSEC = 100;

    // Attaches itself to the button, which owns it.
    explicit TownHallEffect(BuildingButton *button);

    // The scale the button is heading for.
    double target_scale() const { return m_target; }
    // Ends the running tween at once (tests and a hidden button).
    void finish();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void on_enter();
    void on_exit();
    void on_down();
    void on_up();
    void sync_disabled();
    void tween_to(double scale, int msec, bool overshoot);

    BuildingButton *m_button;
    QPointer<QVariantAnimation> m_tween;
    double m_target = 1.0;
    bool m_hovered = false;
};
