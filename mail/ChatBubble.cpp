#include "mail/ChatBubble.h"

#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"

#include <QEvent>
#include <QVariantAnimation>

namespace {

constexpr int BUBBLE_RADIUS = 18;
const QColor FLASH_TINT = Theme::rgb(1.0, 0.85, 0.4);
constexpr int FLASH_IN_MSEC = 150;
constexpr int FLASH_OUT_MSEC = 500;

ThemeRecord bubble_record(const QColor &fill) {
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::panel,
                     StyleBox::flat(fill, fill, 0, BUBBLE_RADIUS, QMargins(14, 8, 14, 8)));
    return record;
}

} // namespace

ChatBubble::ChatBubble(const ChatMessage &message, bool own, QWidget *parent)
    : QFrame(parent), m_message(message), m_own(own) {
    setObjectName(QStringLiteral("ChatBubble"));
    set_tint(base_tint());
}

QColor ChatBubble::base_tint() const {
    return m_own ? Theme::rgb(0.2, 0.45, 0.85) : Theme::rgb(0.9, 0.9, 0.9);
}

void ChatBubble::set_tint(const QColor &tint) {
    m_tint = tint;
    if (!m_night) {
        ControlTheme::set_record(this, bubble_record(tint));
        return;
    }
    // The tint is a day colour: the night look is taken from it again, or
    // a flash would leave the bubble in its day colour under night text.
    MainContext::_apply_night_theme_to_control(this, false);
    ControlTheme::set_record(this, bubble_record(tint));
    MainContext::_apply_night_theme_to_control(this, true);
    if (m_own || tint != base_tint())
        return;
    // A partner's light grey turns the night's ground colour: the night's
    // plain box keeps the bubble's shape in sight.
    ThemeRecord night = ControlTheme::record(this);
    night.set_style(ThemeRecord::StyleRole::panel,
                    MainContext::_make_night_style(*bubble_record(tint).style(ThemeRecord::StyleRole::panel),
                                                   QStringLiteral("normal")));
    ControlTheme::set_record(this, night);
}

void ChatBubble::set_night(bool night) {
    if (night == m_night)
        return;
    if (!night)
        MainContext::_apply_night_theme_to_control(this, false);
    m_night = night;
    set_tint(m_tint);
}

void ChatBubble::flash() {
    if (!m_flash) {
        m_flash = new QVariantAnimation(this);
        connect(m_flash, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { set_tint(value.value<QColor>()); });
    }
    m_flash->stop();
    const QColor own = base_tint();
    m_flash->setDuration(FLASH_IN_MSEC + FLASH_OUT_MSEC);
    m_flash->setStartValue(own);
    m_flash->setKeyValueAt(static_cast<double>(FLASH_IN_MSEC) / (FLASH_IN_MSEC + FLASH_OUT_MSEC), FLASH_TINT);
    m_flash->setEndValue(own);
    m_flash->start();
}

bool ChatBubble::flashing() const {
    return m_flash && m_flash->state() == QAbstractAnimation::Running;
}

bool ChatBubble::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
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

ConversationCard::ConversationCard(const QString &partner_id, bool unread, QWidget *parent)
    : QFrame(parent), m_partner_id(partner_id), m_unread(unread) {
    setObjectName(QStringLiteral("ConversationCard"));
    setCursor(Qt::PointingHandCursor);
}

bool ConversationCard::event(QEvent *event) {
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
