/*
 * Turns pointer, press and enabled changes of one button into a look and a scale. Every handler
 * reads the button's current look, changes its own flags and writes the look back, then lets
 * tween_to replace whatever tween is running. m_target holds the scale being headed for, and
 * m_hovered remembers the pointer across a press so that on_up can choose between hover and rest.
 */
#include "village/TownHallEffect.h"

#include "village/BuildingButton.h"

#include <QEasingCurve>
#include <QEvent>
#include <QVariantAnimation>

TownHallEffect::TownHallEffect(BuildingButton *button) : QObject(button), m_button(button) {
    setObjectName(QStringLiteral("town_hall_effect"));
    button->set_display_scale(1.0);
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
    connect(button, &QAbstractButton::pressed, this, &TownHallEffect::on_down);
    connect(button, &QAbstractButton::released, this, &TownHallEffect::on_up);
    // A button that was disabled before this point sends no EnabledChange, so its look is taken
    // here.
    sync_disabled();
}

bool TownHallEffect::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_button) {
        switch (event->type()) {
        case QEvent::Enter:
            on_enter();
            break;
        case QEvent::Leave:
            on_exit();
            break;
        case QEvent::EnabledChange:
            sync_disabled();
            break;
        default:
            break;
        }
    }
    // The base answers false, so the button still receives every event that was watched.
    return QObject::eventFilter(watched, event);
}

void TownHallEffect::on_enter() {
    // Noted even while disabled: a button enabled under a resting pointer gets no new Enter, yet
    // on_up finds the flag set.
    m_hovered = true;
    if (!m_button->isEnabled())
        return;
    BuildingButton::EffectLook look = m_button->effect_look();
    look.hover = true;
    m_button->set_effect_look(look);
    tween_to(HOVER_SCALE, HOVER_MSEC, true);
}

void TownHallEffect::on_exit() {
    m_hovered = false;
    BuildingButton::EffectLook look = m_button->effect_look();
    look.hover = false;
    m_button->set_effect_look(look);
    tween_to(1.0, SETTLE_MSEC, false);
}

void TownHallEffect::on_down() {
    if (!m_button->isEnabled())
        return;
    BuildingButton::EffectLook look = m_button->effect_look();
    look.pressed = true;
    look.hover = false;
    m_button->set_effect_look(look);
    tween_to(PRESSED_SCALE, PRESS_MSEC, false);
}

void TownHallEffect::on_up() {
    BuildingButton::EffectLook look = m_button->effect_look();
    look.pressed = false;
    // Still over the button: back to the hover look, else to rest.
    const bool over = m_hovered && m_button->underMouse();
    if (over && m_button->isEnabled()) {
        look.hover = true;
        m_button->set_effect_look(look);
        tween_to(HOVER_SCALE, HOVER_MSEC, true);
        return;
    }
    m_button->set_effect_look(look);
    tween_to(1.0, SETTLE_MSEC, false);
}

void TownHallEffect::sync_disabled() {
    BuildingButton::EffectLook look = m_button->effect_look();
    look.disabled = !m_button->isEnabled();
    if (look.disabled) {
        look.hover = false;
        look.pressed = false;
    }
    m_button->set_effect_look(look);
    // Already at rest or heading there, as in the constructor, no tween is needed.
    if (look.disabled && m_target != 1.0)
        tween_to(1.0, SETTLE_MSEC, false);
}

void TownHallEffect::tween_to(double scale, int msec, bool overshoot) {
    // Two tweens running together would both write the scale.
    if (m_tween)
        m_tween->stop();
    m_target = scale;
    auto *tween = new QVariantAnimation(this);
    // Starting from the scale on screen avoids a jump: a press at 1.04 runs from 1.04 to 0.95.
    tween->setStartValue(m_button->display_scale());
    tween->setEndValue(scale);
    tween->setDuration(msec);
    QEasingCurve curve(overshoot ? QEasingCurve::OutBack : QEasingCurve::OutQuad);
    if (overshoot)
        curve.setOvershoot(1.2);
    tween->setEasingCurve(curve);
    connect(tween, &QVariantAnimation::valueChanged, m_button,
            [button = m_button](const QVariant &value) { button->set_display_scale(value.toDouble()); });
    m_tween = tween;
    tween->start(QAbstractAnimation::DeleteWhenStopped);
}

void TownHallEffect::finish() {
    if (m_tween) {
        // Reaching the end already stops the tween, but its deletion waits for the event loop, so
        // the stop() below still has an object.
        m_tween->setCurrentTime(m_tween->duration());
        m_tween->stop();
    }
    m_button->set_display_scale(m_target);
}
