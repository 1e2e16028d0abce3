/*
 * Lays out a message line by hand, without a Qt layout: the bubble is a child widget placed at one
 * end, the clock is text painted beside it. Each resize places the bubble again, and clock_area
 * works from the bubble's geometry, so the clock follows it.
 */
#include "mail/ChatMessageRow.h"

#include "kit/style/ThemeRecord.h"
#include "mail/ChatBubble.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

ChatMessageRow::ChatMessageRow(ChatBubble *bubble, const QString &clock, const QFont &clock_face,
                               QWidget *parent)
    : QWidget(parent), m_bubble(bubble), m_clock(clock), m_clock_face(clock_face) {
    setObjectName(QStringLiteral("ChatMessageRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_clock_width = ChatBubble::one_line_width(m_clock_face, m_clock);
    if (m_bubble) {
        m_bubble->setParent(this);
        // The clock is painted and not a widget, so a screen reader learns the time from the
        // bubble; this replaces the description the bubble gave itself, and so repeats its quote.
        m_bubble->setAccessibleDescription(
            m_bubble->quote_text().isEmpty() ? m_clock : m_bubble->quote_text() + u'\n' + m_clock);
    }
    place_bubble();
}

QSize ChatMessageRow::sizeHint() const {
    const QSize box = m_bubble ? m_bubble->sizeHint() : QSize();
    const int clock_height = QFontMetrics(m_clock_face).height();
    return {box.width() + CLOCK_GAP + m_clock_width, std::max(box.height(), clock_height)};
}

QSize ChatMessageRow::minimumSizeHint() const {
    return sizeHint();
}

// With a clock 40 wide, a partner's bubble 200 wide at x 0 puts it at 199 + 1 + 6 = 206; an own
// bubble starting at 200 puts it at 200 - 6 - 40 = 154.
QRect ChatMessageRow::clock_area() const {
    if (!m_bubble)
        return {};
    const QRect box = m_bubble->geometry();
    const int height = QFontMetrics(m_clock_face).height();
    // Beside the bubble's foot, on the side facing the middle of the list.
    const int left = m_bubble->own() ? box.left() - CLOCK_GAP - m_clock_width : box.right() + 1 + CLOCK_GAP;
    return {left, this->height() - height, m_clock_width, height};
}

QColor ChatMessageRow::clock_colour() const {
    if (const ThemeRecord *record = ControlTheme::find(this))
        if (const std::optional<QColor> &colour = record->colour(ThemeRecord::ColourRole::font_color))
            return *colour;
    return palette().color(QPalette::WindowText);
}

void ChatMessageRow::place_bubble() {
    if (!m_bubble)
        return;
    const QSize size = m_bubble->sizeHint();
    const int left = m_bubble->own() ? width() - size.width() : 0;
    // A row narrower than the bubble would give a negative left, such as 180 - 200 = -20; held at
    // 0, the bubble keeps its left edge in view.
    m_bubble->setGeometry(std::max(0, left), 0, size.width(), size.height());
}

void ChatMessageRow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place_bubble();
}

void ChatMessageRow::paintEvent(QPaintEvent *) {
    if (m_clock.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(m_clock_face);
    painter.setPen(clock_colour());
    // A clock reads left to right in either language.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(clock_area(), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignBottom | Qt::TextSingleLine,
                     m_clock);
}
