// One open conversation: its header, the sticky date, the bubbles with a
// divider before each day, the reply bar and the send bar.
#include "kit/ChatRules.h"
#include "kit/FloatingClearance.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "mail/ChatBubble.h"
#include "mail/ChatMessageRow.h"
#include "mail/ChatStore.h"
#include "mail/DirectChatPage.h"
#include "mail/MailTab.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

namespace {

constexpr int HEADER_LEAST_HEIGHT = 50;
// Shared by the back button and the empty block opposite it; the name is centred because the two
// are equally wide.
constexpr int BACK_BUTTON_WIDTH = 94;
// The partner's name shrinks to fit between the header's two blocks, down
// to a size still read at a glance; past that it is cut with an ellipsis.
constexpr int NAME_TEXT_SIZE = 33;
constexpr int NAME_LEAST_TEXT_SIZE = 20;
// The flat button's own side margins and a little air.
constexpr int NAME_PADDING = 16;
// Free space between the floating events button and the back button.
constexpr int EVENTS_BUTTON_GAP = 6;
// Measured with the bubble's side room, which is taken off wherever a text width is needed.
constexpr int BUBBLE_LEAST_WIDTH = 245;
constexpr int MESSAGE_TEXT_SIZE = 24;
constexpr int QUOTE_TEXT_SIZE = 15;
constexpr int CLOCK_TEXT_SIZE = 14;
constexpr int ROW_GAP = 7;
// Half of it is the bar's corner radius, 58 / 2 = 29, which makes the ends round at this height.
constexpr int SEND_BAR_LEAST_HEIGHT = 58;
constexpr int FIELD_HEIGHT = 44;
// The message list never shrinks below this, whatever the room left.
constexpr int MESSAGE_LIST_LEAST_HEIGHT = 160;
const QColor BLUE = Theme::rgb(0.2, 0.45, 0.85);
const QColor GREY_TEXT = Theme::rgb(0.45, 0.45, 0.45);
const char *const MESSAGE_ID_TAG = "message_id";
// Set on message rows and not on dividers, which is how _update_chat_date_header tells them apart.
const char *const JALALI_DATE_TAG = "jalali_date";
// The name button's own text may be shrunk to an ellipsis, so the whole name is kept beside it for
// the next fit.
const char *const FULL_NAME_TAG = "full_name";

// Normal, hover and focus share one box, so the button changes its look when pressed and at no
// other time. The text keeps one colour in all four states.
ThemeRecord flat_button_record(const QColor &text, const QColor &ground) {
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    ThemeRecord record;
    const StyleBox flat = StyleBox::flat(ground, QColor(0, 0, 0, 0), 0, 8, QMargins(6, 2, 6, 2));
    StyleBox pressed = flat;
    pressed.bg_color = QColor(0, 0, 0, 30);
    for (S role : {S::normal, S::hover, S::focus})
        record.set_style(role, flat);
    record.set_style(S::pressed, pressed);
    for (C role : {C::font_color, C::font_hover_color, C::font_pressed_color, C::font_focus_color})
        record.set_colour(role, text);
    return record;
}

// The send bar's field: a white box that the night pass turns into a
// lighter navy one with a visible edge, as the other pages' fields.
ThemeRecord field_record() {
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    const QMargins room(10, 4, 10, 4);
    const QColor fill(Qt::white);
    ThemeRecord record;
    record.set_style(S::normal, StyleBox::flat(fill, Theme::rgb(0.72, 0.72, 0.72), 1, 10, room));
    record.set_style(S::hover, StyleBox::flat(fill, Theme::rgb(0.6, 0.6, 0.6), 1, 10, room));
    record.set_style(S::focus, StyleBox::flat(fill, BLUE, 2, 10, room));
    record.set_colour(C::font_color, Theme::colour(Theme::Role::text_near_black));
    record.set_colour(C::caret_color, BLUE);
    return record;
}

// The edge has no width, so its colour is just filled in with the same value.
ThemeRecord panel_record(const QColor &fill, int radius, QMargins margins) {
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::panel, StyleBox::flat(fill, fill, 0, radius, margins));
    return record;
}

} // namespace

// Stacks the view in the body's column from top to bottom: header, date, message list, reply bar,
// send bar and keyboard spacer. It relies on _build_direct_chat having cleared the pointers of the
// last view, and it marks the partner's messages as read on the way. The list's height is worked
// out last, since it is what the other parts leave.
void DirectChatPage::_build_conversation_view(const QString &player_id) {
    QWidget *body = m_tab.mail_body();
    QScrollArea *outer = m_tab.mail_scroll();
    GameManager &gm = m_context.game_manager();
    if (!body || !body->layout() || !outer || !gm.state)
        return;
    // A redraw of the same conversation keeps the typed text and cursor. Another partner starts
    // with an empty draft.
    if (m_draft.partner != player_id)
        m_draft = {player_id, QString(), 0};
    active_chat_keyboard_height = 0.0;

    PlayerProfile profile;
    if (const std::optional<PlayerProfile> known = gm.get_player_profile(player_id)) {
        profile = *known;
    } else {
        profile.id = player_id;
        profile.name = QStringLiteral("گفتگو");
        profile.village_id = QString();
        profile.is_real_player = true;
    }
    outer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The header: back, the partner's name centred, a block as wide as back.
    auto *header = new QWidget(body);
    header->setObjectName(QStringLiteral("ChatHeader"));
    header->setMinimumHeight(HEADER_LEAST_HEIGHT);
    auto *header_row = new QHBoxLayout(header);
    header_row->setDirection(QBoxLayout::RightToLeft);
    header_row->setContentsMargins(0, 0, 0, 0);
    auto *back = new QPushButton(QStringLiteral("بازگشت"), header);
    back->setObjectName(QStringLiteral("ChatBackButton"));
    back->setFocusPolicy(Qt::NoFocus);
    MainContext::_apply_gold_button_theme(back);
    back->setFixedWidth(BACK_BUTTON_WIDTH);
    // With no active partner, the next _build_direct_chat draws the list and drops the draft.
    connect(back, &QPushButton::clicked, this, [this] {
        m_context.mail.active_chat_player_id.clear();
        m_context.mail.mail_signature.clear();
        m_tab._refresh_mail_ui();
    });
    header_row->addWidget(back);
    auto *name = new QPushButton(profile.name, header);
    name->setObjectName(QStringLiteral("ChatPartnerName"));
    name->setFocusPolicy(Qt::NoFocus);
    name->setCursor(Qt::PointingHandCursor);
    ControlTheme::set_record(name, flat_button_record(BLUE, QColor(0, 0, 0, 0)));
    Typography::set_text_size(name, NAME_TEXT_SIZE);
    // The row gives the name what the two blocks leave; a long name does
    // not push them.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setProperty(FULL_NAME_TAG, profile.name);
    // The profile is copied into the handler, as the local one is gone by the time of a click.
    connect(name, &QPushButton::clicked, this, [this, profile] {
        if (!m_context.hooks.show_player_profile)
            return;
        nlohmann::ordered_json record;
        to_json(record, profile);
        m_context.hooks.show_player_profile(record);
    });
    header_row->addWidget(name, 1);
    auto *balance = new QWidget(header);
    balance->setObjectName(QStringLiteral("ChatHeaderBalance"));
    balance->setFixedWidth(BACK_BUTTON_WIDTH);
    header_row->addWidget(balance);
    body->layout()->addWidget(header);
    m_chat_header = header;
    m_chat_name = name;
    // eventFilter compares against m_chat_header and m_chat_name, so both are set before their
    // filters go in.
    header->installEventFilter(this);
    name->installEventFilter(this);

    auto *date_header = new QLabel(body);
    date_header->setObjectName(QStringLiteral("ChatDateHeader"));
    date_header->setTextFormat(Qt::PlainText);
    date_header->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(date_header, 15);
    Theme::set_text_colour(date_header, GREY_TEXT);
    // Starts hidden; _update_chat_date_header shows it once there is a date to give.
    date_header->hide();
    // Shown or hidden, it changes the room the message list has.
    date_header->installEventFilter(this);
    body->layout()->addWidget(date_header);
    active_chat_date_header = date_header;

    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("ChatMessageRows"));
    auto *rows_column = new QVBoxLayout(rows);
    rows_column->setContentsMargins(4, 4, 4, 4);
    rows_column->setSpacing(ROW_GAP);
    rows_column->setAlignment(Qt::AlignTop);
    QScrollArea *list = MobileScroll::new_see_through_list(rows, QStringLiteral("ChatMessageScroll"),
                                                           MobileScroll::DEAD_ZONE);
    list->setParent(body);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    active_chat_message_scroll = list;
    // At the newest message the list stays there while its rows settle
    // their heights, or the last bubble shows cut; scrolled up, it is left
    // where the player put it.
    QScrollBar *bar = list->verticalScrollBar();
    // Remembers whether the list stood at its end before its range changed. At 500 of 500, a range
    // growing to 560 moves the list to 560; at 300 of 500 it stays at 300. Both handlers share the
    // flag, which starts true so that a new view follows its rows down.
    auto at_bottom = std::make_shared<bool>(true);
    connect(bar, &QScrollBar::valueChanged, list,
            [bar, at_bottom](int value) { *at_bottom = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, list, [bar, at_bottom](int, int maximum) {
        if (*at_bottom)
            bar->setValue(maximum);
    });

    const std::shared_ptr<Conversation> conversation = gm.get_conversation(player_id);
    ChatRules::DividerWalk dividers;
    if (conversation) {
        // Taken by reference, because the read mark has to reach the stored message: the
        // conversation's card is then no longer drawn as unread.
        for (ChatMessage &message : *conversation) {
            const bool own = message.sender_id == ChatStore::OWN_SENDER;
            if (!own)
                message.unread = false;
            QWidget *row = _create_message_bubble(message, own);
            // The row is made first because its date tag decides about the divider, but the
            // divider goes into the column ahead of it. An empty text means the day has not
            // changed.
            const QString divider = dividers.next(row->property(JALALI_DATE_TAG).toString());
            if (!divider.isEmpty())
                rows_column->addWidget(_build_chat_date_divider(divider), 0, Qt::AlignHCenter);
            row->setParent(rows);
            rows_column->addWidget(row);
        }
    }
    body->layout()->addWidget(list);
    // Reset after the unread marks are cleared, so the badge is brought up to date from the new
    // state.
    m_tab.last_unread_mail_count = -1;
    m_tab._update_mail_unread_badge();

    _add_reply_bar(body);
    // Needs the pointers that _add_reply_bar has just set.
    _update_chat_reply_bar();
    _add_send_bar(body);

    auto *spacer = new QWidget(body);
    spacer->setObjectName(QStringLiteral("ChatKeyboardSpacer"));
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    spacer->setFixedHeight(0);
    body->layout()->addWidget(spacer);
    // Stored before the fit below, which recognises the spacer by this pointer and leaves it out.
    active_chat_keyboard_spacer = spacer;

    // The outer area stays while its body is redrawn. Installing the same filter again does not
    // stack it: Qt keeps a single entry.
    outer->viewport()->installEventFilter(this);
    // Every part must be in the column by now, since the fit adds up their heights.
    _fit_message_list();
    _scroll_chat_to_bottom();
}

// Builds the bar empty and hidden. The texts come from _update_chat_reply_bar, through the
// pointers set at the end.
void DirectChatPage::_add_reply_bar(QWidget *body) {
    auto *bar = new QFrame(body);
    bar->setObjectName(QStringLiteral("ChatReplyBar"));
    ControlTheme::set_record(bar, panel_record(Theme::rgb(0.86, 0.92, 1.0), 8, QMargins(0, 4, 6, 4)));
    auto *bar_row = new QHBoxLayout(bar);
    bar_row->setDirection(QBoxLayout::LeftToRight);
    bar_row->setContentsMargins(0, 4, 6, 4);
    bar_row->setSpacing(8);
    auto *strip = new QFrame(bar);
    strip->setFixedWidth(4);
    ControlTheme::set_record(strip, panel_record(BLUE, 0, QMargins()));
    bar_row->addWidget(strip);
    auto *texts = new QWidget(bar);
    auto *texts_column = new QVBoxLayout(texts);
    texts_column->setContentsMargins(0, 0, 0, 0);
    texts_column->setSpacing(0);
    auto *title = new QLabel(texts);
    title->setObjectName(QStringLiteral("ChatReplyTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Typography::set_text_size(title, 15);
    Theme::set_text_colour(title, BLUE);
    texts_column->addWidget(title);
    auto *snippet = new QLabel(texts);
    snippet->setObjectName(QStringLiteral("ChatReplySnippet"));
    snippet->setTextFormat(Qt::PlainText);
    snippet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long quote must not widen the bar and push the cancel button out.
    snippet->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Typography::set_text_size(snippet, 15);
    Theme::set_text_colour(snippet, GREY_TEXT);
    texts_column->addWidget(snippet);
    bar_row->addWidget(texts, 1);
    auto *cancel = new QPushButton(QStringLiteral("✕"), bar);
    cancel->setObjectName(QStringLiteral("ChatReplyCancel"));
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setFixedSize(38, 38);
    ControlTheme::set_record(cancel, flat_button_record(GREY_TEXT, QColor(0, 0, 0, 0)));
    connect(cancel, &QPushButton::clicked, this, &DirectChatPage::_cancel_chat_reply);
    bar_row->addWidget(cancel);
    bar->hide();
    // Showing or hiding the bar changes the room for messages; eventFilter answers by fitting the
    // list again.
    bar->installEventFilter(this);
    body->layout()->addWidget(bar);
    active_reply_bar = bar;
    active_reply_bar_title = title;
    active_reply_bar_snippet = snippet;
}

// Builds the input field and the send button, and puts the draft back into the field so that a
// redraw does not disturb typing.
void DirectChatPage::_add_send_bar(QWidget *body) {
    auto *bar = new QFrame(body);
    bar->setObjectName(QStringLiteral("ChatSendBar"));
    bar->setMinimumHeight(SEND_BAR_LEAST_HEIGHT);
    ControlTheme::set_record(
        bar, panel_record(Theme::rgb(0.92, 0.92, 0.92), SEND_BAR_LEAST_HEIGHT / 2, QMargins(10, 7, 10, 7)));
    auto *bar_row = new QHBoxLayout(bar);
    bar_row->setDirection(QBoxLayout::LeftToRight);
    bar_row->setContentsMargins(10, 7, 10, 7);
    bar_row->setSpacing(8);
    auto *field = new QLineEdit(bar);
    field->setObjectName(QStringLiteral("ChatInput"));
    field->setPlaceholderText(QStringLiteral("پیام..."));
    field->setFixedHeight(FIELD_HEIGHT);
    ControlTheme::set_record(field, field_record());
    field->setLayoutDirection(Qt::RightToLeft);
    Typography::set_text_size(field, 20);
    // Restored before the handlers are connected. setText moves the cursor to the end, so the
    // saved position is applied after it.
    field->setText(m_draft.text);
    field->setCursorPosition(m_draft.cursor);
    // A redraw leaves the old field alive for a while. The comparison with active_chat_input keeps
    // it from writing over the draft that now belongs to the new field.
    connect(field, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        if (field == active_chat_input) {
            m_draft.text = text;
            m_draft.cursor = field->cursorPosition();
        }
    });
    // Moving the cursor without typing changes no text, so the position needs its own handler.
    connect(field, &QLineEdit::cursorPositionChanged, this, [this, field](int, int now) {
        if (field == active_chat_input)
            m_draft.cursor = now;
    });
    connect(field, &QLineEdit::returnPressed, this, [this, field] { _send_direct_chat(field); });
    field->installEventFilter(this);
    // The player was typing before the redraw, so the focus returns to the new field. It waits for
    // the event loop, when the view is in place, and the field as the timer's context cancels it
    // if the field is gone by then.
    if (m_draft.editing)
        QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    bar_row->addWidget(field, 1);
    auto *send = new QPushButton(QStringLiteral("ارسال"), bar);
    send->setObjectName(QStringLiteral("ChatSendButton"));
    // Without focus of its own, the button leaves it in the field when tapped, so the player can
    // go on typing.
    send->setFocusPolicy(Qt::NoFocus);
    send->setFixedSize(82, FIELD_HEIGHT);
    MainContext::_apply_gold_button_theme(send);
    connect(send, &QPushButton::clicked, this, [this, field] { _send_direct_chat(field); });
    bar_row->addWidget(send);
    body->layout()->addWidget(bar);
    // From here on the field's handlers write into the draft.
    active_chat_input = field;
    m_context.mail.active_chat_input = field;
}

// Gives the list the height the other shown parts leave in the outer viewport. With a viewport of
// 700, parts of 50 and 58, a spacing of 6 and margins of 8 above and below, that is 700 - 108 - 12
// - 16 = 564.
void DirectChatPage::_fit_message_list() {
    QScrollArea *list = active_chat_message_scroll;
    QScrollArea *outer = m_tab.mail_scroll();
    QWidget *body = m_tab.mail_body();
    if (!list || !outer || !body || !body->layout())
        return;
    // The keyboard's spacer is left out: it is room to scroll into, not the list's.
    QLayout *column = body->layout();
    int others = 0;
    int shown = 0;
    for (int index = 0; index < column->count(); ++index) {
        QWidget *part = column->itemAt(index)->widget();
        // isHidden asks about the part's own state, so a part still counts while the page as a
        // whole is not yet on screen.
        if (!part || part == list || part->isHidden() || part == active_chat_keyboard_spacer)
            continue;
        // The size hint alone can be lower than the minimum height the layout will grant, as with
        // a header of at least 50.
        others += std::max(part->sizeHint().height(), part->minimumHeight());
        ++shown;
    }
    const QMargins margins = column->contentsMargins();
    const int room =
        outer->viewport()->height() - others - shown * column->spacing() - margins.top() - margins.bottom();
    // When the floor of 160 wins, the column is taller than the viewport and the outer area
    // scrolls.
    list->setFixedHeight(std::max(MESSAGE_LIST_LEAST_HEIGHT, room));
}

// Chooses between a centred name and one that also takes the empty block's room, then finds the
// largest text size that fits. It runs again on every size or font change that eventFilter
// reports, so it must settle when nothing differs.
void DirectChatPage::_fit_chat_header() {
    QWidget *header = m_chat_header;
    if (!header || !header->layout())
        return;
    // A page that fills the screen hides the button for a while; it comes
    // back over the same place, so the room stays.
    const int room =
        FloatingClearance::insets(m_context.header.events_button.data(), header, EVENTS_BUTTON_GAP).right;
    QLayout *row = header->layout();
    // Both sides alike, so the name stays centred on the page.
    if (row->contentsMargins() != QMargins(room, 0, room, 0))
        row->setContentsMargins(room, 0, room, 0);
    QPushButton *name = m_chat_name;
    QWidget *balance = header->findChild<QWidget *>(QStringLiteral("ChatHeaderBalance"));
    // Before the first layout there is no width to fit into; the resize that follows calls this
    // again.
    if (!name || !balance || header->width() <= 0)
        return;
    const QString full = name->property(FULL_NAME_TAG).toString();
    QFont font = name->font();
    // The choice is made at the least size: if the name can be centred at all, it is, even if that
    // means smaller text.
    font.setPixelSize(NAME_LEAST_TEXT_SIZE);
    // Centred while the name fits beside a block as wide as the back
    // button; on a phone it takes that block's room instead.
    const int beside_back = header->width() - 2 * room - BACK_BUTTON_WIDTH - row->spacing() - NAME_PADDING;
    // In a header 480 wide with no side room and a spacing of 6, beside_back is 480 - 94 - 6 - 16
    // = 364 and the centred width 364 - 94 - 6 = 264. A name 250 wide at the least size is
    // centred; one of 300 takes the block's place.
    const bool centred =
        QFontMetrics(font).horizontalAdvance(full) <= beside_back - BACK_BUTTON_WIDTH - row->spacing();
    // True when the block is hidden but needed, or shown but in the way.
    if (balance->isHidden() == centred)
        balance->setVisible(centred);
    const int width = centred ? beside_back - BACK_BUTTON_WIDTH - row->spacing() : beside_back;
    int size = NAME_TEXT_SIZE;
    font.setPixelSize(size);
    // Steps down a pixel at a time and stops at the least size even if the name is still too wide;
    // the ellipsis below deals with the rest.
    while (size > NAME_LEAST_TEXT_SIZE && QFontMetrics(font).horizontalAdvance(full) > width)
        font.setPixelSize(--size);
    const QString shown = QFontMetrics(font).elidedText(full, Qt::ElideRight, std::max(0, width));
    // Setting a font or text sends events that lead back here through eventFilter. Writing a value
    // only when it differs brings that round to an end.
    if (name->font().pixelSize() != size)
        Typography::set_text_size(name, size);
    if (name->text() != shown)
        name->setText(shown);
    name->setToolTip(shown == full ? QString() : full);
}

// Only watches: QObject::eventFilter returns false, so each event still reaches its widget. The
// parts are recognised by the current pointers, which leaves events from an earlier view's
// controls without effect.
bool DirectChatPage::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == m_chat_header && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                                      event->type() == QEvent::Show)) ||
        (watched == m_chat_name && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)))
        _fit_chat_header();
    if (event->type() == QEvent::Resize && m_tab.mail_scroll() && watched == m_tab.mail_scroll()->viewport())
        _fit_message_list();
    // These two events come when the part itself is shown or hidden, not when the whole page is,
    // and its isHidden state is already the new one.
    if ((watched == active_chat_date_header || watched == active_reply_bar) &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        _fit_message_list();
    // editing is what _add_send_bar reads to decide whether a rebuilt field takes the focus back.
    if (watched == active_chat_input &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A field hidden by a redraw loses the focus, not the player.
        if (event->type() == QEvent::FocusIn || active_chat_input->isVisible())
            m_draft.editing = event->type() == QEvent::FocusIn;
        // Sent from the event loop, once the focus change has run its course.
        QTimer::singleShot(0, this, [this] { emit chat_field_focus_changed(); });
    }
    return QObject::eventFilter(watched, event);
}

// Picks the fonts, sizes the bubble to its text and wraps it in a row with its clock. The row
// carries the message id and date as properties, so later code can find them without the message.
QWidget *DirectChatPage::_create_message_bubble(const ChatMessage &message, bool own) {
    // The faces follow the list's own font, as labels in it would.
    QWidget *rows = active_chat_message_scroll ? active_chat_message_scroll->widget() : nullptr;
    // The list's rows must already exist for their font to be used; without them the context's
    // medium font stands in.
    const QFont base = rows ? rows->font() : m_context.font_vazir_medium;
    ChatBubble::Faces faces;
    faces.text = Typography::wants_heading_text(message.text, MESSAGE_TEXT_SIZE) && m_context.bold_loaded
                     ? m_context.font_vazir_bold
                     : base;
    // Sized before one_line_width measures with this face, or the width would belong to another
    // text size.
    faces.text.setPixelSize(MESSAGE_TEXT_SIZE);
    faces.quote = m_context.semibold_loaded ? m_context.font_vazir_semibold : base;
    faces.quote.setPixelSize(QUOTE_TEXT_SIZE);
    QFont clock_face = base;
    clock_face.setPixelSize(CLOCK_TEXT_SIZE);

    // As wide as the text runs on one line, up to the widest a bubble gets.
    const int text_width = std::clamp(ChatBubble::one_line_width(faces.text, message.text) + 4,
                                      BUBBLE_LEAST_WIDTH - 2 * ChatBubble::SIDE_ROOM, bubble_text_width());
    auto *bubble = new ChatBubble(message, own, faces, text_width);
    bubble->set_night(m_context.night_theme_active);
    bubble->on_input = [this](QEvent *event, ChatBubble *target) {
        return _on_chat_bubble_input(event, target);
    };
    bubble->on_quote_tapped = [this](const QString &reply_id) { _jump_to_chat_message(reply_id); };

    auto *row = new ChatMessageRow(bubble, GameManager::format_clock_from_iso(message.time), clock_face);
    row->setProperty(MESSAGE_ID_TAG, message.id);
    // Read back for the day dividers and for the date header.
    row->setProperty(JALALI_DATE_TAG, ChatRules::date_key(message.time));
    Theme::set_text_colour(row, GREY_TEXT);
    return row;
}

// The widest text a bubble may have in the present viewport. It does not go below the lower bound
// that _create_message_bubble uses, as std::clamp needs bounds that do not cross. Without an outer
// area the view counts as 0 and the result is that least width.
int DirectChatPage::bubble_text_width() const {
    QScrollArea *outer = m_tab.mail_scroll();
    QWidget *body = m_tab.mail_body();
    const QMargins margins = body && body->layout() ? body->layout()->contentsMargins() : QMargins();
    const int view = outer ? outer->viewport()->width() - margins.left() - margins.right() : 0;
    // The clock beside the bubble, the bubble's margins and the list's edges.
    return std::clamp(view - 60 - 2 * ChatBubble::SIDE_ROOM - 24,
                      BUBBLE_LEAST_WIDTH - 2 * ChatBubble::SIDE_ROOM, 560);
}

QWidget *DirectChatPage::_build_chat_date_divider(const QString &date) {
    // The pill alone, centred by the list: one control per day.
    auto *pill = new WrapLabel(date);
    pill->setObjectName(QStringLiteral("ChatDateDivider"));
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    pill->setWordWrap(false);
    pill->setTextFormat(Qt::PlainText);
    pill->setAlignment(Qt::AlignCenter);
    // A faint edge by day; by night the fill turns the ground's navy and
    // the edge, lit like every night box's, keeps the pill in sight.
    ThemeRecord look;
    look.set_style(ThemeRecord::StyleRole::panel,
                   StyleBox::flat(Theme::rgb(0.88, 0.88, 0.88), Theme::rgb(0.8, 0.8, 0.8), 1, 10,
                                  QMargins(12, 2, 12, 2)));
    ControlTheme::set_record(pill, look);
    Typography::set_text_size(pill, 14);
    Theme::set_text_colour(pill, GREY_TEXT);
    // With wrapping off and a fixed size, the pill stays as wide as its date instead of stretching
    // across the list.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

// Shows the date that belongs to the rows at the present scroll position, and hides the label when
// there is none. Showing or hiding it sends the event on which eventFilter fits the list again.
void DirectChatPage::_update_chat_date_header() {
    if (m_context.mail.mail_mode != QLatin1String("chat") || !active_chat_date_header ||
        !active_chat_message_scroll)
        return;
    QWidget *rows = active_chat_message_scroll->widget();
    if (!rows || !rows->layout())
        return;
    QLayout *column = rows->layout();
    // Only message rows carry a date; the walk asks for them in order.
    int item = 0;
    // The index passed in is ignored: `item` moves on with each call, so the rows can be asked for
    // once, from first to last. An empty result marks the end.
    const auto row_at = [column, &item](int) -> std::optional<ChatRules::DatedRow> {
        while (item < column->count()) {
            QWidget *row = column->itemAt(item++)->widget();
            if (!row)
                continue;
            const QVariant date = row->property(JALALI_DATE_TAG);
            if (!date.isValid())
                continue;
            // The row's lower edge is in the rows' own coordinates, the same scale as the scroll
            // value below: a row at 300 with a height of 80 ends at 380 and is still partly in
            // view at 350.
            return ChatRules::DatedRow{row->y() + row->height(), date.toString()};
        }
        return std::nullopt;
    };
    const QString date =
        ChatRules::header_date(row_at, active_chat_message_scroll->verticalScrollBar()->value());
    if (active_chat_date_header->text() != date)
        active_chat_date_header->setText(date);
    active_chat_date_header->setVisible(!date.isEmpty());
}

void DirectChatPage::_scroll_chat_to_bottom() {
    QPointer<QScrollArea> list = active_chat_message_scroll;
    if (!list)
        return;
    // Waits for the event loop because the new rows are not laid out yet, and the maximum read now
    // would be too small.
    QTimer::singleShot(0, list, [list] {
        if (list)
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    });
}

// Moves the outer area and not the message list. The keyboard spacer, left out of the list's
// height, is part of what it can scroll over.
void DirectChatPage::_scroll_outer_chat_panel_to_bottom() {
    QPointer<QScrollArea> outer = m_tab.mail_scroll();
    if (!outer)
        return;
    QTimer::singleShot(0, outer, [outer] {
        if (outer)
            outer->verticalScrollBar()->setValue(outer->verticalScrollBar()->maximum());
    });
}
