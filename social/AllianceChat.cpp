// The member page's chat: the sticky date header, the list of bubbles with
// their date pills and quotes, the jump to a quoted message and its flash.
#include "social/AllianceChatBubble.h"
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>

namespace {

using S = ThemeRecord::StyleRole;
using C = ThemeRecord::ColourRole;

// paint_fill also compares a bubble's fill with this colour to tell own messages from others', so
// OTHER_FILL must stay different from it.
const QColor OWN_FILL = Theme::rgb(0.04, 0.48, 0.96);
const QColor OTHER_FILL = Theme::rgb(0.86, 0.86, 0.88);
const QColor OWN_TEXT = Theme::rgb(1.0, 1.0, 1.0);
const QColor OTHER_TEXT = Theme::rgb(0.08, 0.08, 0.1);
const QColor GREY = Theme::rgb(0.45, 0.45, 0.48);
const QColor HOVER_BLUE = Theme::rgb(0.04, 0.48, 0.96);
const QColor SURFACE = Theme::rgb(0.97, 0.96, 0.93);
const QColor FLASH_GOLD = Theme::rgb(1.0, 0.85, 0.4);
const QColor OWN_QUOTE_TEXT = Theme::rgb(0.85, 0.92, 1.0);
const QColor OTHER_QUOTE_TEXT = Theme::rgb(0.3, 0.3, 0.32);
constexpr int BUBBLE_RADIUS = 18;
// A wish, not a guarantee: _build_alliance_chat_row lowers it to the bubble's maximum width when
// that is smaller.
constexpr int BUBBLE_MIN_WIDTH = 245;
constexpr int COMPACT_BUBBLE_MIN_WIDTH = 180;
constexpr int SMALL_TEXT_SIZE = 13;
constexpr int QUOTE_TEXT_SIZE = 15;
constexpr int DIVIDER_TEXT_SIZE = 14;
constexpr int HEADER_TEXT_SIZE = 15;
// The flash: up to gold, then back, in milliseconds.
constexpr int FLASH_UP_MSEC = 150;
constexpr int FLASH_DOWN_MSEC = 500;

// The border width is 0, so the fill passed as the border colour only fills the argument.
StyleBox flat_box(const QColor &fill, int radius, QMargins margins) {
    return StyleBox::flat(fill, fill, 0, radius, margins);
}

// A flat one-line text button whose text is cut to its width: the quote
// never widens its bubble.
class CutButton : public QPushButton {
  public:
    CutButton(const QString &text, QWidget *parent) : QPushButton(parent), m_full(text) {
        // With the Ignored policy the layout disregards the text's width, so setText in
        // resizeEvent can't ask for a new width and start a resize loop.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(text);
        setText(text);
    }
    // A push button's own minimum follows its text and would hold the bubble open; a width of 0
    // lets the quote shrink, while the height stays the button's.
    QSize minimumSizeHint() const override { return {0, QPushButton::minimumSizeHint().height()}; }

  protected:
    void resizeEvent(QResizeEvent *event) override {
        QPushButton::resizeEvent(event);
        // The 16 pixels are the 8 left and 8 right of the quote's tint box. A width of 200 leaves
        // 184 for text, and a width under 16 gives 0 rather than a negative room.
        const int room = std::max(0, width() - 16);
        // Cuts from m_full, not from the text on show, so a button that grows wider gets its words
        // back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, room));
    }

  private:
    QString m_full;
};

// The sender's name: flat grey text, blue under the pointer.
class SenderButton : public QPushButton {
  public:
    SenderButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {
        setCursor(Qt::PointingHandCursor);
        const StyleBox flat = flat_box(QColor(0, 0, 0, 0), 0, QMargins(0, 0, 0, 0));
        ThemeRecord record;
        // The same empty box for the four states keeps the name from shifting or gaining a frame;
        // only the hover colour set below differs.
        for (const S role : {S::normal, S::hover, S::focus, S::pressed})
            record.set_style(role, flat);
        for (const C role : {C::font_color, C::font_focus_color, C::font_pressed_color})
            record.set_colour(role, GREY);
        record.set_colour(C::font_hover_color, HOVER_BLUE);
        ControlTheme::set_record(this, record);
        Typography::set_text_size(this, SMALL_TEXT_SIZE);
    }
};

} // namespace

AllianceChatBubble::AllianceChatBubble(AllianceUI &tab, AllianceViews::ChatMessage message, QColor fill,
                                       QWidget *parent)
    : QFrame(parent), m_tab(tab), m_message(std::move(message)), m_fill(fill) {
    setObjectName(QStringLiteral("AllianceChatBubble"));
    // m_flash is still 0 here, so this paints the plain fill.
    paint_fill();
}

// Clamped because paint_fill uses the amount as a blend weight: outside 0 to 1 a channel could
// leave the range QColor::fromRgbF accepts.
void AllianceChatBubble::set_flash(double amount) {
    m_flash = std::clamp(amount, 0.0, 1.0);
    setProperty("flash", m_flash);
    paint_fill();
}

// Blends each channel from m_fill toward FLASH_GOLD by m_flash. It starts from m_fill every time,
// not from the last colour shown, so repeated calls don't add up and a flash of 0 brings back the
// exact fill. For an own bubble at 0.5, red is 0.04 + (1.0 - 0.04) * 0.5 = 0.52.
void AllianceChatBubble::paint_fill() {
    const double t = m_flash;
    const QColor shown =
        QColor::fromRgbF(float(m_fill.redF() + (FLASH_GOLD.redF() - m_fill.redF()) * t),
                         float(m_fill.greenF() + (FLASH_GOLD.greenF() - m_fill.greenF()) * t),
                         float(m_fill.blueF() + (FLASH_GOLD.blueF() - m_fill.blueF()) * t));
    // Others' bubbles keep a thin edge, so at night they stand out from the chat's ground.
    const QColor edge = m_fill == OWN_FILL ? shown : Theme::rgb(0.72, 0.72, 0.76);
    // An own bubble's edge takes the blended colour, so it stays invisible during a flash too.
    // Both kinds have an edge of 1 pixel and so the same room inside.
    ControlTheme::set_style(this, S::panel,
                            StyleBox::flat(shown, edge, 1, BUBBLE_RADIUS, QMargins(12, 8, 12, 8)));
    update();
}

// The three pointer handlers forward to one method of the tab, which tells them apart by the
// event's type.
void AllianceChatBubble::mousePressEvent(QMouseEvent *event) {
    m_tab._on_alliance_bubble_input(event, this);
    // Taken, so the moves come here; the list watches the bubble and still
    // scrolls with a drag.
    event->accept();
}

// The bubble doesn't turn mouse tracking on, and without it Qt sends moves only while a button is
// held, so this follows a press rather than a hovering pointer.
void AllianceChatBubble::mouseMoveEvent(QMouseEvent *event) {
    m_tab._on_alliance_bubble_input(event, this);
    event->accept();
}

void AllianceChatBubble::mouseReleaseEvent(QMouseEvent *event) {
    m_tab._on_alliance_bubble_input(event, this);
    event->accept();
}

// Returned without a parent; the caller must add it to a layout, which gives it one.
QWidget *AllianceUI::_build_alliance_chat_date_divider(const QString &date) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("AllianceChatDateDivider"));
    // Pointer events pass through the row and its pill to what lies behind, so a drag may start on
    // a date.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto *pill = new QLabel(row);
    pill->setObjectName(QStringLiteral("AllianceChatDateDividerText"));
    pill->setTextFormat(Qt::PlainText);
    pill->setText(date);
    pill->setAlignment(Qt::AlignCenter);
    // Fixed to the size of its text; the stretches on both sides then centre the pill instead of
    // widening it.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Typography::set_text_size(pill, DIVIDER_TEXT_SIZE);
    ControlTheme::set_style(pill, S::panel,
                            flat_box(Theme::rgb(0.82, 0.82, 0.84), 11, QMargins(12, 3, 12, 3)));
    Theme::set_text_colour(pill, Theme::rgb(0.25, 0.25, 0.28));
    line->addStretch(1);
    line->addWidget(pill);
    line->addStretch(1);
    return row;
}

// The own flag picks the fill, the text colours and the side of the row, and leaves the sender's
// name off own messages. The row comes back without a parent, for the caller's layout to adopt.
QWidget *AllianceUI::_build_alliance_chat_row(const AllianceViews::ChatMessage &message, bool own,
                                              int bubble_max_width) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("AllianceChatRow"));
    // _jump_to_alliance_chat_message finds the row by this property.
    row->setProperty("message_id", message.id);
    auto *line = new QHBoxLayout(row);
    // Left to right whatever the screen's direction: own messages at the right.
    line->setDirection(QBoxLayout::LeftToRight);
    line->setContentsMargins(4, 2, 4, 2);
    line->setSpacing(6);

    auto *clock = new QLabel(row);
    clock->setObjectName(QStringLiteral("AllianceChatTime"));
    clock->setTextFormat(Qt::PlainText);
    clock->setText(GameManager::format_clock_from_iso(message.time));
    clock->setLayoutDirection(Qt::LeftToRight);
    clock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    clock->setAlignment(Qt::AlignBottom);
    Typography::set_text_size(clock, SMALL_TEXT_SIZE);
    Theme::set_text_colour(clock, GREY);

    auto *bubble = new AllianceChatBubble(*this, message, own ? OWN_FILL : OTHER_FILL, row);
    // The minimum must not exceed the maximum set next. On a compact screen with a
    // bubble_max_width of 150, min(180, 150) gives 150.
    bubble->setMinimumWidth(
        std::min(m_compact ? COMPACT_BUBBLE_MIN_WIDTH : BUBBLE_MIN_WIDTH, bubble_max_width));
    bubble->setMaximumWidth(bubble_max_width);
    bubble->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *inside = new QVBoxLayout(bubble);
    inside->setSpacing(4);
    if (!own) {
        auto *sender = new SenderButton(message.sender, bubble);
        sender->setObjectName(QStringLiteral("AllianceChatSender"));
        // Copied because message refers to an element of a vector local to _build_chat_section,
        // which is gone by the time of a click. The quote's id below is copied for the same
        // reason.
        const QString name = message.sender;
        connect(sender, &QPushButton::clicked, this, [this, name] { _open_player_profile_by_name(name); });
        inside->addWidget(sender, 0, Qt::AlignRight);
    }
    if (!message.reply_to_id.isEmpty()) {
        // Both values go into one arg call, which replaces the markers in a single pass, so a "%2"
        // inside a sender's name stays plain text.
        auto *quote = new CutButton(
            QStringLiteral("↩ %1: %2").arg(message.reply_to_sender, message.reply_to_snippet), bubble);
        quote->setObjectName(QStringLiteral("AllianceChatQuote"));
        // Translucent white or black, so the bubble's fill shows through and the quote changes
        // colour along with a flash.
        const StyleBox tint =
            flat_box(own ? QColor::fromRgbF(1, 1, 1, 0.18f) : QColor::fromRgbF(0, 0, 0, 0.06f), 8,
                     QMargins(8, 3, 8, 3));
        const QColor text = own ? OWN_QUOTE_TEXT : OTHER_QUOTE_TEXT;
        ThemeRecord record;
        for (const S role : {S::normal, S::hover, S::focus, S::pressed})
            record.set_style(role, tint);
        for (const C role : {C::font_color, C::font_hover_color, C::font_focus_color, C::font_pressed_color})
            record.set_colour(role, text);
        ControlTheme::set_record(quote, record);
        Typography::set_text_size(quote, QUOTE_TEXT_SIZE);
        const QString quoted = message.reply_to_id;
        connect(quote, &QPushButton::clicked, this,
                [this, quoted] { _jump_to_alliance_chat_message(quoted); });
        inside->addWidget(quote);
    }
    auto *text = new WrapLabel(bubble);
    text->setObjectName(QStringLiteral("AllianceChatText"));
    text->setTextFormat(Qt::PlainText);
    text->setText(message.text);
    text->setWordWrap(true);
    // AlignAbsolute keeps the text at the right edge; without it Qt would mirror AlignRight in a
    // right-to-left layout.
    text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    // Its face and size from the start, so the lines it was measured with are the lines it draws.
    Typography::set_text_size(text, Typography::DEFAULT_TEXT_SIZE);
    // Room on the left for the tails of letters such as "و" that sweep
    // past the end of a right-to-left line.
    text->setContentsMargins(6, 0, 0, 0);
    Theme::set_text_colour(text, own ? OWN_TEXT : OTHER_TEXT);
    inside->addWidget(text);

    // The stretch goes on the outer side and the clock between it and the bubble, so the bubble
    // stands at the row's edge and the time on its inner side in both cases.
    if (own) {
        line->addStretch(1);
        line->addWidget(clock);
        line->addWidget(bubble);
    } else {
        line->addWidget(bubble);
        line->addWidget(clock);
        line->addStretch(1);
    }
    return row;
}

// Builds the section from top to bottom: date header, list, reply bar, send bar. The last two
// calls need the widgets made before them: one fills the reply bar, the other scrolls the finished
// list.
void AllianceUI::_build_chat_section(const Json &alliance) {
    auto *body = qobject_cast<QVBoxLayout *>(m_section_body->layout());
    // The date header and the jump both walk this list, so it must hold only the rows built below.
    m_chat_rows.clear();

    m_chat_date_header = new QLabel;
    m_chat_date_header->setObjectName(QStringLiteral("AllianceChatDateHeader"));
    m_chat_date_header->setTextFormat(Qt::PlainText);
    m_chat_date_header->setAlignment(Qt::AlignCenter);
    // Stays hidden until _update_alliance_chat_date_header has a date to show, so an empty chat
    // has no blank header.
    m_chat_date_header->hide();
    Typography::set_text_size(m_chat_date_header, HEADER_TEXT_SIZE);
    Theme::set_text_colour(m_chat_date_header, GREY);
    body->addWidget(m_chat_date_header);

    auto *surface = new QFrame;
    surface->setObjectName(QStringLiteral("AllianceChatSurface"));
    ControlTheme::set_style(
        surface, S::panel, StyleBox::flat(SURFACE, Theme::rgb(0.8, 0.76, 0.66), 1, 14, QMargins(4, 6, 4, 6)));
    auto *surface_column = new QVBoxLayout(surface);
    surface_column->setContentsMargins(4, 6, 4, 6);

    auto *rows_body = new QWidget;
    rows_body->setObjectName(QStringLiteral("AllianceChatRows"));
    auto *rows = new QVBoxLayout(rows_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    const std::vector<AllianceViews::ChatMessage> messages = AllianceViews::messages(alliance);
    if (messages.empty()) {
        QLabel *notice = _message(QStringLiteral("هنوز پیامی ارسال نشده است."));
        notice->setObjectName(QStringLiteral("AllianceChatEmpty"));
        rows->addWidget(notice);
    }
    // Own messages are told by the sender's name alone.
    const QString own_name =
        m_context.game_manager().state ? m_context.game_manager().state->village.name : QString();
    // The widest a row may be, kept at 1 or more for a tab that has no real width yet.
    const int room = std::max(1, width() - _page_margins().left() - _page_margins().right() - 24);
    // A room of 344 gives bubbles up to 275 on a compact screen and 206 otherwise. A room of 1200
    // would give 720, which the cap cuts to 620.
    const int bubble_max_width = m_compact ? room * 4 / 5 : std::min(room * 3 / 5, 620);
    // Keeps state from one message to the next, so it has to see the keys once each, in display
    // order.
    ChatRules::DividerWalk dividers;
    for (const AllianceViews::ChatMessage &message : messages) {
        const QString key = ChatRules::date_key(message.time);
        // Pills go into the layout but not into m_chat_rows, so the header and the jump meet
        // message rows only.
        if (const QString divider = dividers.next(key); !divider.isEmpty())
            rows->addWidget(_build_alliance_chat_date_divider(divider));
        QWidget *row = _build_alliance_chat_row(message, message.sender == own_name, bubble_max_width);
        row->setProperty("date_key", key);
        rows->addWidget(row);
        // Pushed in display order, so an index in m_chat_rows counts message rows from the top.
        m_chat_rows.push_back({row, key});
    }
    // Takes up the spare height, so a few messages stay together at the top instead of spreading
    // over the list.
    rows->addStretch(1);
    // A drag scrolls only once it has gone past the long press's travel, so
    // a hold that wanders a little still opens the menu.
    m_chat_list = MobileScroll::new_see_through_list(rows_body, QStringLiteral("AllianceChatList"),
                                                     int(ChatRules::LONG_PRESS_MOVE_THRESHOLD_PX) + 1);
    MobileScroll::configure_mobile_scroll_branch(m_chat_list);
    // A bubble accepts its own presses and moves, so it is set to pass touches on, letting the
    // list behind it scroll.
    for (const ChatRow &row : m_chat_rows) {
        if (auto *bubble = row.row->findChild<AllianceChatBubble *>())
            MobileScroll::set_touch_mode(bubble, MobileScroll::TouchMode::pass);
    }
    surface_column->addWidget(m_chat_list);
    body->addWidget(surface, 1);

    body->addWidget(_build_alliance_chat_reply_bar());
    body->addWidget(_build_alliance_chat_send_bar());
    // The reply target outlives a rebuild, while the new bar starts hidden; this shows it again
    // for a reply still being written.
    _update_alliance_chat_reply_bar();
    _scroll_chat_to_bottom(m_chat_list);
}

// Runs from a zero timer, once control is back in the event loop, because the list has only just
// been put together and its scroll range isn't settled yet.
void AllianceUI::_scroll_chat_to_bottom(QScrollArea *list) {
    QPointer<QScrollArea> target(list);
    QTimer::singleShot(0, this, [this, target] {
        // The section may be rebuilt before the timer fires; the QPointer catches a deleted list
        // and the second test one that is on its way out.
        if (!target || is_retired_control(target))
            return;
        // Settles the rows' geometry first, since the scroll bar's maximum and the row bottoms
        // read by the date header depend on it.
        if (QWidget *rows = target->widget(); rows && rows->layout())
            rows->layout()->activate();
        QScrollBar *bar = target->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The rows may still grow once they are typeset at the end of the
        // frame: a list that stands at its end stays there, until the
        // player scrolls away from it.
        auto at_end = std::make_shared<bool>(true);
        // Connected after the setValue above, so at_end has to start as true. The two lambdas
        // share it through the shared_ptr, and it goes when the bar's connections do.
        connect(bar, &QScrollBar::valueChanged, bar,
                [bar, at_end](int value) { *at_end = value >= bar->maximum(); });
        // If the bar stands at 900 of 900 and the rows grow to a maximum of 1000, it moves on to
        // 1000. Had the player scrolled up to 700, at_end would be false and the bar would stay
        // there.
        connect(bar, &QScrollBar::rangeChanged, bar, [bar, at_end](int, int maximum) {
            if (*at_end)
                bar->setValue(maximum);
        });
        // The header names the newest day at once, not a frame later.
        _update_alliance_chat_date_header();
    });
}

// Hands ChatRules::header_date a way to fetch rows by index, together with the scroll offset, and
// shows the date it returns.
void AllianceUI::_update_alliance_chat_date_header() {
    if (!m_chat_date_header || !m_chat_list)
        return;
    const int offset = m_chat_list->verticalScrollBar()->value();
    const QString date = ChatRules::header_date(
        [this](int index) -> std::optional<ChatRules::DatedRow> {
            // nullopt tells the walk that there is no row to read, either past the end or because
            // the widget is gone.
            if (index >= int(m_chat_rows.size()) || !m_chat_rows[std::size_t(index)].row)
                return std::nullopt;
            const ChatRow &row = m_chat_rows[std::size_t(index)];
            const QRect place = row.row->geometry();
            // The row's bottom edge, measured in the scrolled content like the offset. A row at y
            // 300 with height 60 ends at 360, so at offset 350 its last 10 pixels still show.
            return ChatRules::DatedRow{place.y() + place.height(), row.date_key};
        },
        offset);
    // The date seldom changes while scrolling, so an unchanged text is not set again.
    if (m_chat_date_header->text() != date)
        m_chat_date_header->setText(date);
    m_chat_date_header->setVisible(!date.isEmpty());
}

// Searches the rows built for this section by id, brings the first match into view and flashes it.
// An id with no row, such as a message no longer in the list, ends in the status text below.
void AllianceUI::_jump_to_alliance_chat_message(const QString &message_id) {
    if (message_id.isEmpty() || !m_chat_list)
        return;
    for (const ChatRow &row : m_chat_rows) {
        if (!row.row || row.row->property("message_id").toString() != message_id)
            continue;
        // With margins of 0 the list scrolls just far enough, and not at all if the row is already
        // in full view.
        m_chat_list->ensureWidgetVisible(row.row, 0, 0);
        _flash_alliance_chat_bubble(row.row);
        return;
    }
    _show_status(QStringLiteral("پیام اصلی در دسترس نیست."), false);
}

// Does nothing for a null row or one without a bubble.
void AllianceUI::_flash_alliance_chat_bubble(QWidget *row) {
    auto *bubble = row ? row->findChild<AllianceChatBubble *>() : nullptr;
    if (!bubble)
        return;
    // The bubble owns the animation, so a rebuild in the middle of a flash takes both away
    // together.
    auto *flash = new QVariantAnimation(bubble);
    flash->setObjectName(QStringLiteral("AllianceChatFlash"));
    flash->setDuration(FLASH_UP_MSEC + FLASH_DOWN_MSEC);
    flash->setStartValue(0.0);
    // The peak lies at 150 / 650, about 0.23 of the run. The amount is 0.5 at 75 ms, 1 at 150 ms,
    // 0.5 again at 400 ms and 0 at 650 ms.
    flash->setKeyValueAt(double(FLASH_UP_MSEC) / (FLASH_UP_MSEC + FLASH_DOWN_MSEC), 1.0);
    // A double like the other keys, since Qt interpolates only between values of one type.
    flash->setEndValue(0.0);
    connect(flash, &QVariantAnimation::valueChanged, bubble,
            [bubble](const QVariant &value) { bubble->set_flash(value.toDouble()); });
    flash->start(QAbstractAnimation::DeleteWhenStopped);
}
