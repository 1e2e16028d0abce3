#include "mail/MailTab.h"

#include "kit/FloatingClearance.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/QuietFill.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "mail/CountBadge.h"
#include "mail/MailSignature.h"
#include "mail/UnreadCounts.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <utility>

namespace {

const QString REPORTS_MODE = QStringLiteral("reports");
const QString CHAT_MODE = QStringLiteral("chat");

struct ModeButton {
    const QString &mode;
    const char16_t *title;
};

// The body's dead zone before a drag scrolls it.
constexpr int BODY_DEAD_ZONE = 8;
constexpr int MODE_HEADER_LEAST_HEIGHT = 56;
constexpr int MODE_TEXT_SIZE_CURRENT = 28;
constexpr int MODE_TEXT_SIZE_OTHER = 26;
constexpr int MODE_TEXT_SIZE_LEAST = 15;
// The box's margins and a little air round a mode's title, and on each
// side the room the count badge takes over the corner (the title is centred).
constexpr int MODE_TEXT_PADDING = 28 + 2 * 18;
// Between the floating events button and the header beside it.
constexpr int FLOATING_GAP = 6;
// From this width the body keeps clear of the activity drawer's tab.
constexpr int BODY_CLEAR_LEAST_WIDTH = 640;
// Narrower than this, the two modes stand one above the other.
constexpr int MODE_ROW_LEAST_WIDTH = 360;
constexpr int MODE_BUTTON_HEIGHT = 44;

// One box for every state of a mode button: the highlight follows the mode,
// not the pointer.
ThemeRecord mode_button_record(bool current) {
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    StyleBox box = current ? StyleBox::flat(Theme::colour(Theme::Role::gold), Theme::rgb(0.32, 0.2, 0.06), 2,
                                            10, QMargins(10, 2, 10, 2))
                           : StyleBox::flat(Theme::rgb(0.93, 0.87, 0.72), Theme::rgb(0.55, 0.42, 0.24), 1, 10,
                                            QMargins(10, 2, 10, 2));
    if (current) {
        box.shadow_color = QColor(0, 0, 0, 70);
        box.shadow_size = 3;
        box.shadow_offset = QPoint(0, 2);
    }
    const QColor text = current ? Theme::colour(Theme::Role::text_dark_brown) : Theme::rgb(0.45, 0.34, 0.2);
    ThemeRecord record;
    for (S role : {S::normal, S::hover, S::pressed, S::focus, S::checked})
        record.set_style(role, box);
    for (C role : {C::font_color, C::font_hover_color, C::font_pressed_color, C::font_focus_color})
        record.set_colour(role, text);
    return record;
}

} // namespace

MailTab::MailTab(MainContext &context, QObject *parent) : QObject(parent), m_context(context) {}

QWidget *MailTab::mail_body() const {
    return m_context.mail.mail_body;
}

QScrollArea *MailTab::mail_scroll() const {
    return m_context.mail.mail_scroll;
}

void MailTab::_build_mail_ui() {
    QWidget *view = m_context.mail_view;
    if (!view)
        return;
    retire_child_controls(view);
    delete view->layout();
    mail_mode_buttons.clear();

    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *header = new QFrame(view);
    header->setObjectName(QStringLiteral("MailHeader"));
    MainContext::_apply_compact_gold_bar_theme(header);
    header->setMinimumHeight(MODE_HEADER_LEAST_HEIGHT);
    auto *row = new QHBoxLayout(header);
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const std::array<ModeButton, 2> modes{{{REPORTS_MODE, u"گزارش\u200cهای نبرد"}, {CHAT_MODE, u"گفتگو"}}};
    for (const ModeButton &mode : modes) {
        auto *button = new QPushButton(QString::fromUtf16(mode.title), header);
        button->setObjectName(QStringLiteral("MailModeButton_") + mode.mode);
        button->setFixedHeight(MODE_BUTTON_HEIGHT);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, 1);
        const QString id = mode.mode;
        connect(button, &QPushButton::clicked, this, [this, id] { _switch_mail_mode(id); });
        mail_mode_buttons.insert(id, button);
        CountBadge *badge = _create_small_count_badge(button);
        (id == REPORTS_MODE ? mail_reports_unread_badge : mail_chat_unread_badge) = badge;
    }
    column->addWidget(header);
    m_header = header;
    m_header_room = QMargins();
    m_header_stacked = false;
    header->installEventFilter(this);
    _update_mail_mode_buttons_style();

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("MailBody"));
    auto *body_column = new QVBoxLayout(body);
    body_column->setContentsMargins(0, 0, 0, 0);
    body_column->setSpacing(10);
    body_column->setAlignment(Qt::AlignTop);
    QScrollArea *scroll =
        MobileScroll::new_see_through_list(body, QStringLiteral("MailScroll"), BODY_DEAD_ZONE);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    column->addWidget(scroll, 1);
    m_context.mail.mail_body = body;
    m_context.mail.mail_scroll = scroll;

    _refresh_mail_ui();
}

void MailTab::_update_mail_mode_buttons_style() {
    // By night the day look is changed and the night look taken from it
    // again: a day record set over the night one would glare on the navy.
    const bool night = m_context.night_theme_active;
    m_drawn_night = night;
    for (auto it = mail_mode_buttons.cbegin(); it != mail_mode_buttons.cend(); ++it) {
        QPushButton *button = it.value();
        if (!button)
            continue;
        const bool current = it.key() == m_context.mail.mail_mode;
        MainContext::_apply_night_theme_to_control(button, false);
        ControlTheme::set_record(button, mode_button_record(current));
        if (!night)
            continue;
        MainContext::_apply_night_theme_to_control(button, true);
        if (!current)
            continue;
        // Night makes every plain box the same navy: the current mode
        // takes the night's look of a button that is on.
        ThemeRecord lit = ControlTheme::record(button);
        const StyleBox on = MainContext::_make_night_style(
            *mode_button_record(true).style(ThemeRecord::StyleRole::normal), QStringLiteral("checked"));
        for (ThemeRecord::StyleRole role : {ThemeRecord::StyleRole::normal, ThemeRecord::StyleRole::hover,
                                            ThemeRecord::StyleRole::pressed, ThemeRecord::StyleRole::focus})
            lit.set_style(role, on);
        ControlTheme::set_record(button, lit);
    }
    _fit_mode_button_fonts();
}

void MailTab::_fit_mode_button_fonts() {
    for (auto it = mail_mode_buttons.cbegin(); it != mail_mode_buttons.cend(); ++it) {
        QPushButton *button = it.value();
        if (!button)
            continue;
        const bool current = it.key() == m_context.mail.mail_mode;
        QFont font =
            current && m_context.bold_loaded ? m_context.font_vazir_bold : m_context.font_vazir_medium;
        int size = current ? MODE_TEXT_SIZE_CURRENT : MODE_TEXT_SIZE_OTHER;
        font.setPixelSize(size);
        // Before the first layout the button has no width to fit into.
        const int room = button->width() - MODE_TEXT_PADDING;
        while (button->width() > 0 && size > MODE_TEXT_SIZE_LEAST &&
               QFontMetrics(font).horizontalAdvance(button->text()) > room)
            font.setPixelSize(--size);
        if (button->font() != font)
            button->setFont(font);
    }
}

bool MailTab::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_header && event->type() == QEvent::Resize)
        _fit_mode_button_fonts();
    return QObject::eventFilter(watched, event);
}

void MailTab::_keep_header_clear() {
    QWidget *header = m_header;
    const QAbstractButton *events = m_context.header.events_button.data();
    if (!header || !m_context.mail_view || !header->layout())
        return;
    QMargins room;
    if (events && !events->isHidden())
        room.setRight(FloatingClearance::insets(events, header, FLOATING_GAP).right);
    // Too narrow for the two side by side: one above the other, the reports first.
    const bool stacked = header->width() - room.right() < MODE_ROW_LEAST_WIDTH;
    if (room == m_header_room && stacked == m_header_stacked)
        return;
    m_header_room = room;
    m_header_stacked = stacked;
    auto *row = static_cast<QBoxLayout *>(header->layout());
    row->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft);
    row->setContentsMargins(room);
    header->setMinimumHeight(stacked ? 2 * MODE_BUTTON_HEIGHT + row->spacing() : MODE_HEADER_LEAST_HEIGHT);
}

void MailTab::_keep_body_clear() {
    QScrollArea *scroll = mail_scroll();
    QWidget *body = mail_body();
    if (!scroll || !body || !body->layout())
        return;
    // Looked up once: the tab lives as long as the main screen.
    if (!m_drawer_toggle) {
        if (QWidget *root = m_context.screen_root())
            m_drawer_toggle = root->findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle"));
    }
    int left = 0;
    if (m_drawer_toggle && !m_drawer_toggle->isHidden() && scroll->width() >= BODY_CLEAR_LEAST_WIDTH)
        left = FloatingClearance::insets(m_drawer_toggle.data(), scroll->viewport(), FLOATING_GAP).left;
    // The lists and the report pages start below the events button where
    // it hangs over them; an open conversation fills the tab and moves its
    // own header aside instead.
    int top = 0;
    const QAbstractButton *events = m_context.header.events_button.data();
    const MainContext::MailState &mail = m_context.mail;
    const bool conversation = mail.mail_mode == CHAT_MODE && !mail.active_chat_player_id.isEmpty();
    if (events && !events->isHidden() && !conversation)
        top = FloatingClearance::insets(events, scroll->viewport(), FLOATING_GAP).top;
    QLayout *column = body->layout();
    QMargins margins = column->contentsMargins();
    if (margins.left() == left && margins.top() == top)
        return;
    margins.setLeft(left);
    margins.setTop(top);
    column->setContentsMargins(margins);
}

void MailTab::_switch_mail_mode(const QString &mode) {
    m_context.mail.mail_mode = mode;
    _update_mail_mode_buttons_style();
    if (mode == CHAT_MODE)
        m_context.mail.active_chat_player_id.clear();
    m_context.mail.mail_signature.clear();
    _refresh_mail_ui();
    if (mode == CHAT_MODE && m_context.is_authenticated() && hooks.load_online_conversations)
        _switch_to_chat_online();
}

QCoro::Task<void> MailTab::_switch_to_chat_online() {
    QPointer<MailTab> self(this);
    co_await hooks.load_online_conversations();
    if (!self)
        co_return;
    MainContext::MailState &mail = m_context.mail;
    if (mail.mail_mode == CHAT_MODE && mail.active_chat_player_id.isEmpty()) {
        mail.mail_signature.clear();
        _refresh_mail_ui();
    }
}

void MailTab::_refresh_mail_ui() {
    QWidget *body = mail_body();
    if (!body)
        return;
    ++m_body_draws;
    // Filled out of sight and laid out once, at the width it keeps.
    QuietFill quiet(m_context, body);
    retire_child_controls(body);
    // The open conversation's controls went with the body.
    m_context.mail.active_chat_input = nullptr;
    if (QScrollArea *scroll = mail_scroll()) {
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->verticalScrollBar()->setValue(0);
    }
    if (m_context.mail.mail_mode == CHAT_MODE) {
        if (hooks.build_chat_body)
            hooks.build_chat_body(body);
    } else {
        _build_battle_reports();
    }
}

void MailTab::_refresh_mail_ui_if_needed() {
    GameManager &gm = m_context.game_manager();
    if (!gm.state || !mail_body())
        return;
    _keep_header_clear();
    _keep_body_clear();
    MainContext::MailState &mail = m_context.mail;
    // The theme changed since the page was drawn: the mode buttons and the
    // body take the new look (what is being typed stays).
    if (m_drawn_night != m_context.night_theme_active) {
        _update_mail_mode_buttons_style();
        mail.mail_signature.clear();
    }
    // The open conversation is made to exist, as its view reads it so.
    if (!mail.active_chat_player_id.isEmpty())
        gm.get_conversation(mail.active_chat_player_id);
    QString signature = mail_body_signature(mail.mail_mode, *gm.state, mail.active_chat_player_id);
    if (signature == mail.mail_signature)
        return;
    mail.mail_signature = std::move(signature);
    _refresh_mail_ui();
}

// ---- the unread badges ----

CountBadge *MailTab::_create_small_count_badge(QWidget *parent) {
    return new CountBadge(parent);
}

void MailTab::_create_mail_unread_badge(QAbstractButton *mail_button) {
    if (!mail_button)
        return;
    delete mail_unread_badge.data();
    mail_unread_badge = _create_small_count_badge(mail_button);
    mail_unread_badge->setObjectName(QStringLiteral("MailUnreadBadge"));
    last_unread_mail_count = -1;
    _update_mail_unread_badge();
}

void MailTab::_set_count_badge(CountBadge *badge, qint64 count) {
    if (!badge)
        return;
    const BadgeStep step = badge_step(!badge->isHidden(), count);
    badge->show_count(step.visible, step.text, step.pop);
}

void MailTab::_update_mail_unread_badge() {
    GameManager &gm = m_context.game_manager();
    if (!mail_unread_badge || !gm.state)
        return;
    OnlineClient &client = m_context.online_client();
    const UnreadCounts counts = unread_counts(client.is_authenticated(), client.message_unread(), *gm.state);
    _set_count_badge(mail_reports_unread_badge, counts.reports);
    _set_count_badge(mail_chat_unread_badge, counts.messages);
    if (counts.total() == last_unread_mail_count)
        return;
    last_unread_mail_count = counts.total();
    _set_count_badge(mail_unread_badge, counts.total());
}

void MailTab::_process_unread_poll(double delta) {
    if (!m_context.is_authenticated())
        return;
    MainContext::RefreshCounters &refresh = m_context.refresh;
    if (advance_unread_poll(refresh.online_message_poll_elapsed, refresh.online_message_polling, delta))
        _poll_online_unread();
}

QCoro::Task<void> MailTab::_poll_online_unread() {
    QPointer<MailTab> self(this);
    m_context.refresh.online_message_polling = true;
    const ApiResult result = co_await m_context.online_client().fetch_message_unread();
    if (!self)
        co_return;
    m_context.refresh.online_message_polling = false;
    if (!result.ok)
        co_return;
    last_unread_mail_count = -1;
    _update_mail_unread_badge();
}

QCoro::Task<void> MailTab::_mark_online_report_read(QString report_id) {
    QPointer<MailTab> self(this);
    OnlineClient &client = m_context.online_client();
    const ApiResult result = co_await client.mark_report_read(report_id);
    if (!self || !result.ok || !client.is_current_session(result))
        co_return;
    // An answer without counts empties the cache: the local flags count
    // until the next poll.
    client.set_message_unread(result.object_at("unread"));
    last_unread_mail_count = -1;
    _update_mail_unread_badge();
}
