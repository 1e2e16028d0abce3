/*
 * Takes mouse presses, releases and wheel turns so that they do not reach the parent, and keeps
 * one panel centred. place_centred stores the panel with its limits, and fit_panel applies them at
 * once and after each resize of the parent.
 */
#include "kit/ModalBackdrop.h"

#include "kit/style/ThemeRecord.h"

#include <QMouseEvent>
#include <QWheelEvent>

ModalBackdrop::ModalBackdrop(QWidget *parent, const QColor &dim) : Overlay(parent) {
    ControlTheme::set_style(this, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(dim, QColor(0, 0, 0, 0), 0, 0));
}

void ModalBackdrop::place_centred(QWidget *panel, QSize max_size, QSize inset) {
    m_panel = panel;
    m_max_size = max_size;
    m_inset = inset;
    fit_panel();
}

void ModalBackdrop::fit_panel() {
    if (!m_panel)
        return;
    const QSize room = size() - m_inset;
    // On a 400 by 700 backdrop, a maximum of 500 by 600 and an inset of 40 by 40 give 360 by 600.
    // Negative room becomes zero.
    const QSize fitted = m_max_size.boundedTo(room).expandedTo(QSize(0, 0));
    m_panel->resize(fitted);
    m_panel->move((width() - fitted.width()) / 2, (height() - fitted.height()) / 2);
}

void ModalBackdrop::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void ModalBackdrop::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
}

void ModalBackdrop::wheelEvent(QWheelEvent *event) {
    event->accept();
}

bool ModalBackdrop::eventFilter(QObject *watched, QEvent *event) {
    const bool result = Overlay::eventFilter(watched, event);
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fit_panel();
    return result;
}
