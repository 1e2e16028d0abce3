/*
 * Paints a chat message as one widget, handles taps on its quote, and passes input on the
 * conversation list's cards to a callback. The bubble's constructor measures quote and text and
 * fixes both areas and the size, which painting and hit tests then reuse. Colours run through
 * set_tint, which writes the theme record that the box and the ink are read from; the flash
 * animation and the night switch both end there. Input goes to the quote first, then to on_input,
 * and last to QFrame.
 */
#include "mail/ChatBubble.h"

#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/style/BoxPainter.h"
#include "kit/style/ThemeRecord.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QVariantAnimation>

namespace {

constexpr int BUBBLE_RADIUS = 18;
const QMargins PADDING(ChatBubble::SIDE_ROOM, ChatBubble::END_ROOM, ChatBubble::SIDE_ROOM,
                       ChatBubble::END_ROOM);
const QMargins QUOTE_PADDING(6, 2, 6, 2);
constexpr int QUOTE_RADIUS = 8;
constexpr int QUOTE_GAP = 4;
// Measuring and painting share these flags, so the text wraps on screen as it was measured.
// AlignAbsolute keeps AlignRight at the right edge, as the painter's right-to-left direction would
// otherwise turn it to the left.
constexpr int TEXT_FLAGS = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextWordWrap;
const QColor FLASH_TINT = Theme::rgb(1.0, 0.85, 0.4);
constexpr int FLASH_IN_MSEC = 150;
constexpr int FLASH_OUT_MSEC = 500;

ThemeRecord bubble_record(const QColor &fill, bool own) {
    ThemeRecord record;
    record.set_colour(ThemeRecord::ColourRole::font_color,
                      own ? QColor(Qt::white) : Theme::colour(Theme::Role::text_near_black));
    record.set_style(ThemeRecord::StyleRole::panel, StyleBox::flat(fill, fill, 0, BUBBLE_RADIUS, PADDING));
    return record;
}

} // namespace

ChatBubble::ChatBubble(const ChatMessage &message, bool own, const Faces &faces, int text_width,
                       QWidget *parent)
    : QFrame(parent), m_message(message), m_own(own), m_faces(faces) {
    setObjectName(QStringLiteral("ChatBubble"));
    m_reply_id = message.reply_to_id.value_or(QString());
    // The two-argument form of arg fills both places in one pass, so a sender named "%2" is shown
    // as it stands and is not replaced by the snippet.
    if (!m_reply_id.isEmpty())
        m_quote = QStringLiteral("↩ %1: %2")
                      .arg(message.reply_to_sender.value_or(QString()),
                           message.reply_to_snippet.value_or(QString()));
    const int text_height = wrapped_height(m_faces.text, message.text, text_width);
    int top = PADDING.top();
    if (!m_quote.isEmpty()) {
        // With a quote face 20 high the quote's area is 24 high from y 12, and the text starts at
        // 12 + 24 + 4 = 40.
        const int quote_height =
            QFontMetrics(m_faces.quote).height() + QUOTE_PADDING.top() + QUOTE_PADDING.bottom();
        m_quote_area = QRect(PADDING.left(), top, text_width, quote_height);
        top += quote_height + QUOTE_GAP;
    }
    m_text_area = QRect(PADDING.left(), top, text_width, text_height);
    // QRect's bottom is the last row inside it, hence the 1: a text 30 high at y 12 ends at 41,
    // and the bubble is 41 + 1 + 12 = 54 high.
    m_size =
        QSize(text_width + PADDING.left() + PADDING.right(), m_text_area.bottom() + 1 + PADDING.bottom());
    resize(m_size);
    setAccessibleName(message.text);
    setAccessibleDescription(m_quote);
    set_tint(base_tint());
}

QColor ChatBubble::text_colour() const {
    if (const ThemeRecord *record = ControlTheme::find(this))
        if (const std::optional<QColor> &colour = record->colour(ThemeRecord::ColourRole::font_color))
            return *colour;
    return palette().color(QPalette::WindowText);
}

// The cache is shared by all bubbles and has no lock, so calls belong on the GUI thread.
int ChatBubble::wrapped_height(const QFont &face, const QString &text, int width) {
    constexpr qsizetype KEPT_TEXTS = 4096;
    static QHash<QString, QHash<QString, int>> by_face;
    // The width is digits only, so the bar ends it without doubt: width 24 with text "0a" gives
    // "24|0a", width 2 with "40a" gives "2|40a".
    const QString key = QString::number(width) + u'|' + text;
    QHash<QString, int> &heights = by_face[face.key()];
    if (const auto found = heights.constFind(key); found != heights.cend())
        return *found;
    // At 4096 texts a face's table is emptied whole; the cost is measuring again, not a wrong
    // height.
    if (heights.size() >= KEPT_TEXTS)
        heights.clear();
    const int height =
        QFontMetrics(face).boundingRect(QRect(0, 0, width, 1 << 20), TEXT_FLAGS, text).height();
    heights.insert(key, height);
    return height;
}

int ChatBubble::one_line_width(const QFont &face, const QString &text) {
    constexpr qsizetype KEPT_TEXTS = 4096;
    static QHash<QString, QHash<QString, int>> by_face;
    QHash<QString, int> &widths = by_face[face.key()];
    if (const auto found = widths.constFind(text); found != widths.cend())
        return *found;
    if (widths.size() >= KEPT_TEXTS)
        widths.clear();
    const int width = QFontMetrics(face).horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

void ChatBubble::paintEvent(QPaintEvent *event) {
    // The box is the style's, from the record; the quote and text go on it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Persian runs right to left; a Latin word or a number inside keeps its
    // own order.
    painter.setLayoutDirection(Qt::RightToLeft);
    const QColor ink = text_colour();
    if (!m_quote.isEmpty()) {
        StyleBox ground = StyleBox::flat(quote_ground(), QColor(0, 0, 0, 0), 0, QUOTE_RADIUS);
        if (m_night)
            ground = MainContext::_make_night_style(ground, QStringLiteral("normal"));
        // Set after the night style, so a pressed quote gets the same shade by day and by night.
        if (m_quote_pressed)
            ground.bg_color = QColor(0, 0, 0, 30);
        paint_box(&painter, m_quote_area, ground);
        painter.setFont(m_faces.quote);
        painter.setPen(ink);
        const QRect line = m_quote_area.marginsRemoved(QUOTE_PADDING);
        const QString shown = QFontMetrics(m_faces.quote).elidedText(m_quote, Qt::ElideRight, line.width());
        painter.drawText(line, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine,
                         shown);
    }
    painter.setFont(m_faces.text);
    painter.setPen(ink);
    painter.drawText(m_text_area, TEXT_FLAGS, m_message.text);
}

QColor ChatBubble::quote_ground() const {
    return m_own ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 15);
}

// Returns true for events that belong to a press on the quote, which keeps them from on_input and
// so from the long press. m_quote_pressed carries the press from its start to its release or
// cancel.
bool ChatBubble::take_quote_tap(QEvent *event) {
    if (m_quote.isEmpty())
        return false;
    std::optional<QPointF> at;
    if (const auto *mouse = dynamic_cast<QMouseEvent *>(event))
        at = mouse->position();
    else if (const auto *touch = dynamic_cast<QTouchEvent *>(event); touch && !touch->points().isEmpty())
        at = touch->points().first().position();
    const bool inside = at && m_quote_area.contains(at->toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        [[fallthrough]];
    case QEvent::TouchBegin:
        if (!inside)
            return false;
        m_quote_pressed = true;
        update(m_quote_area);
        return true;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        return m_quote_pressed;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        if (!m_quote_pressed)
            return false;
        m_quote_pressed = false;
        update(m_quote_area);
        // A press that slid off the quote is let go, as a button's is.
        if (inside && event->type() != QEvent::TouchCancel && on_quote_tapped)
            on_quote_tapped(m_reply_id);
        return true;
    }
    default:
        return false;
    }
}

QColor ChatBubble::base_tint() const {
    return m_own ? Theme::rgb(0.2, 0.45, 0.85) : Theme::rgb(0.9, 0.9, 0.9);
}

void ChatBubble::set_tint(const QColor &tint) {
    m_tint = tint;
    if (!m_night) {
        ControlTheme::set_record(this, bubble_record(tint, m_own));
        return;
    }
    // The tint is a day colour: the night look is taken from it again, or
    // a flash would leave the bubble in its day colour under night text.
    MainContext::_apply_night_theme_to_control(this, false);
    ControlTheme::set_record(this, bubble_record(tint, m_own));
    MainContext::_apply_night_theme_to_control(this, true);
    // Only a partner's bubble at rest goes on: a flash colour differs from base_tint and keeps the
    // look it was just given.
    if (m_own || tint != base_tint())
        return;
    // A partner's light grey turns the night's ground colour: the night's
    // plain box keeps the bubble's shape in sight.
    ThemeRecord night = ControlTheme::record(this);
    night.set_style(
        ThemeRecord::StyleRole::panel,
        MainContext::_make_night_style(*bubble_record(tint, m_own).style(ThemeRecord::StyleRole::panel),
                                       QStringLiteral("normal")));
    ControlTheme::set_record(this, night);
}

// The order around m_night matters: the night look is taken off while the flag is still set, and
// the flag changes before set_tint, which picks its day or night path by it.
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
    // Stopping first lets a second jump during a flash start it over from the beginning.
    m_flash->stop();
    // The flash starts and ends at base_tint, not at the present tint, so one cut short by another
    // cannot leave the bubble half yellow.
    const QColor own = base_tint();
    m_flash->setDuration(FLASH_IN_MSEC + FLASH_OUT_MSEC);
    m_flash->setStartValue(own);
    // The peak falls at 150 / 650, about 0.23 of the way, so the tint rises in 150 ms and fades in
    // 500.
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
        // The quote is a button of its own: a press on it is no long press.
        if (take_quote_tap(event) || (on_input && on_input(event, this))) {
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

// Only mouse presses and releases are offered to on_input here; motion goes straight to QFrame.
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
