/*
 * Hands the card's mouse presses and releases to the on_input callback, and watches the name
 * button through an event filter that raises suppress_report_open as soon as a press or touch
 * begins there. What the callback does not use falls through to QFrame.
 */
#include "mail/ReportCard.h"

#include <QAbstractButton>
#include <QEvent>

ReportCard::ReportCard(const QString &report_id, int report_index, QWidget *parent)
    : QFrame(parent), m_report_id(report_id), m_report_index(report_index) {
    setObjectName(QStringLiteral("BattleReportCard"));
    setCursor(Qt::PointingHandCursor);
}

void ReportCard::watch_name_button(QAbstractButton *button) {
    m_name_button = button;
    if (button)
        button->installEventFilter(this);
}

bool ReportCard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_name_button &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin))
        suppress_report_open = true;
    // The event is passed on unconsumed, so the button still gets its press and can emit clicked.
    return QFrame::eventFilter(watched, event);
}

bool ReportCard::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (on_input && on_input(event, this)) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::event(event);
}
