// The chat mode's store and list: loading from the server, the cards of
// the conversations, and opening one from a card or from a profile.
#include "kit/ListLabels.h"
#include "kit/MainContext.h"
#include "kit/TabContainer.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "mail/CardClock.h"
#include "mail/ChatBubble.h"
#include "mail/ChatStore.h"
#include "mail/DirectChatPage.h"
#include "mail/Envelope.h"
#include "mail/MailTab.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTouchEvent>

#include <algorithm>

namespace {

// Compared with mail_mode after a wait, to see whether the chat mode is still the one on show.
const QString CHAT_MODE = QStringLiteral("chat");
// Used for both the tab switch and the navigation selection in _open_direct_chat, which have to
// point at the same tab.
constexpr int MAIL_TAB_INDEX = 5;
constexpr int CARD_LEAST_HEIGHT = 92;

// An unread card gets a lighter fill, a gold edge 2 wide instead of 1 and a deeper shadow. Corner
// radius and margins are the same in both, so the contents do not shift between the two states.
ThemeRecord card_record(bool unread) {
    StyleBox box = unread ? StyleBox::flat(Theme::rgb(0.98, 0.93, 0.8), Theme::colour(Theme::Role::gold), 2,
                                           12, QMargins(12, 8, 12, 8))
                          : StyleBox::flat(Theme::rgb(0.86, 0.78, 0.62), Theme::rgb(0.5, 0.35, 0.18), 1, 12,
                                           QMargins(12, 8, 12, 8));
    box.shadow_color = QColor(0, 0, 0, unread ? 80 : 40);
    box.shadow_size = unread ? 5 : 2;
    box.shadow_offset = QPoint(0, unread ? 3 : 1);
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::panel, box);
    return record;
}

// A one-line text cut with "…" to the width it is given.
class ElidedLabel : public QLabel {
  public:
    ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), m_full(text) {
        // The text is a player's name or message, so any markup in it is shown as typed instead of
        // being rendered.
        setTextFormat(Qt::PlainText);
        // With the width ignored, a long text cannot widen the card; the label takes what the row
        // leaves it and cuts the text to that.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }

  protected:
    // The cut is made from m_full and not from text(), which may already be cut, so a label that
    // grows wider gets its words back.
    void resizeEvent(QResizeEvent *event) override {
        QLabel::resizeEvent(event);
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, width());
        if (shown != text())
            setText(shown);
    }

  private:
    QString m_full;
};

} // namespace

// The hooks hold a bare pointer to this page, so the page must live for as long as the tab may
// call them.
DirectChatPage::DirectChatPage(MainContext &context, MailTab &tab, QObject *parent)
    : QObject(parent), m_context(context), m_tab(tab) {
    tab.hooks.build_chat_body = [this](QWidget *) { _build_direct_chat(); };
    tab.hooks.load_online_conversations = [this]() { return _load_online_conversations(); };
}

// ---- the store ----

QCoro::Task<void> DirectChatPage::_load_online_conversations(QString player_id) {
    // An empty player_id loads the list of conversations, any other loads that partner's thread.
    // Signed out, nothing is asked and the store stays as it is.
    if (!m_context.is_authenticated())
        co_return;
    QPointer<DirectChatPage> self(this);
    OnlineClient &client = m_context.online_client();
    // List and thread requests draw from one counter, so their numbers tell which was asked first,
    // whatever order the answers come in. With the list asked as 4 and a thread as 5, the list's
    // answer leaves that thread alone because 5 > 4; a thread asked as 3 is replaced by its
    // summary.
    const quint64 ask = ++m_load_ask;
    if (player_id.isEmpty()) {
        const ApiResult result = co_await client.fetch_conversations(1);
        GameManager &gm = m_context.game_manager();
        if (!self || !result.ok || !gm.state)
            co_return;
        const nlohmann::ordered_json &data = result.data_object();
        // An answer without `items` is passed on as null, which take_conversation_list treats like
        // an empty list.
        const auto items = data.is_object() ? data.find("items") : data.end();
        // A thread asked for after this list keeps what it loaded.
        ChatStore::take_conversation_list(
            *gm.state, items != data.end() ? *items : nlohmann::ordered_json(),
            [this, ask](const QString &partner) { return m_thread_ask.value(partner, 0) > ask; });
        emit conversations_loaded(QString());
        co_return;
    }
    // Noted before the wait, so a list answer that arrives in the meantime already sees this
    // thread as the newer request.
    m_thread_ask[player_id] = ask;
    const ApiResult result = co_await client.fetch_conversation(player_id, 1);
    GameManager &gm = m_context.game_manager();
    if (!self || !result.ok || !gm.state)
        co_return;
    const QString canonical = ChatStore::take_conversation_thread(*gm.state, player_id, result.data_object());
    if (canonical != player_id) {
        // The request number moves along with the thread to its canonical id, the larger one
        // winning. With 3 noted there and 5 under the asked id, 5 stays, and an older list answer
        // still cannot replace the thread.
        m_thread_ask[canonical] = std::max(m_thread_ask.value(canonical, 0), m_thread_ask.take(player_id));
        MainContext::MailState &mail = m_context.mail;
        // The open chat and its draft follow the new id. A draft left under the old one would be
        // dropped by the next _build_conversation_view, along with the text being typed.
        if (mail.active_chat_player_id == player_id) {
            mail.active_chat_player_id = canonical;
            if (m_draft.partner == player_id)
                m_draft.partner = canonical;
        }
    }
    emit conversations_loaded(canonical);
    co_await client.fetch_message_unread();
    if (!self)
        co_return;
    // No real count is -1, so the next count read cannot equal the remembered one.
    m_tab.last_unread_mail_count = -1;
}

// ---- the list ----

void DirectChatPage::_build_direct_chat() {
    // The last view's controls went with the body (they wait to be freed).
    active_chat_message_scroll = nullptr;
    // Nulls make the methods that look for these controls return early while the list is on show.
    // They also stop an old input field from writing into the draft, since its handlers first
    // compare it with active_chat_input.
    active_chat_input = nullptr;
    active_chat_keyboard_spacer = nullptr;
    active_reply_bar = nullptr;
    active_reply_bar_title = nullptr;
    active_reply_bar_snippet = nullptr;
    active_chat_date_header = nullptr;
    m_chat_header = nullptr;
    m_chat_name = nullptr;
    active_chat_keyboard_height = 0.0;
    const QString &partner = m_context.mail.active_chat_player_id;
    if (partner.isEmpty()) {
        // Going back to the list drops the unsent text, whereas a redraw of the same conversation
        // keeps it.
        _clear_draft();
        _build_conversation_list();
    } else {
        _build_conversation_view(partner);
    }
}

// Adds one card for each conversation that has a message and a known profile, in the order
// conversation_order gives. The cards are appended to the body's layout, so it is expected to be
// empty of the earlier view.
void DirectChatPage::_build_conversation_list() {
    QWidget *body = m_tab.mail_body();
    GameManager &gm = m_context.game_manager();
    if (!body || !body->layout() || !gm.state)
        return;
    int cards = 0;
    for (const QString &partner : ChatStore::conversation_order(*gm.state)) {
        const auto found = gm.state->conversations.find(partner);
        if (found == gm.state->conversations.end() || !found->second || found->second->empty())
            continue;
        // A copy, so `last` below stays valid for the whole turn of the loop even if the store
        // changes.
        const Conversation conversation = *found->second;
        const std::optional<PlayerProfile> profile = gm.get_player_profile(partner);
        if (!profile)
            continue;
        const bool unread = std::any_of(conversation.begin(), conversation.end(),
                                        [](const ChatMessage &message) { return message.unread; });
        const ChatMessage &last = conversation.back();

        auto *card = new ConversationCard(partner, unread, body);
        ControlTheme::set_record(card, card_record(unread));
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        card->setMinimumHeight(CARD_LEAST_HEIGHT);
        auto *row = new QHBoxLayout(card);
        row->setDirection(QBoxLayout::RightToLeft);
        row->setSpacing(12);

        auto *envelope = new Envelope(m_context, unread, card);
        envelope->setObjectName(QStringLiteral("ConversationEnvelope"));
        row->addWidget(envelope, 0, Qt::AlignVCenter);

        auto *middle = new QWidget(card);
        // Presses on the texts pass through to the card, which is where the tap is handled.
        middle->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *middle_column = new QVBoxLayout(middle);
        middle_column->setContentsMargins(0, 0, 0, 0);
        middle_column->setSpacing(2);
        auto *name = new ElidedLabel(profile->name, middle);
        name->setObjectName(QStringLiteral("ConversationName"));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_context._apply_heading_font(name);
        Typography::set_text_size(name, 28);
        Theme::set_text_colour(name, Theme::Role::text_dark_brown);
        middle_column->addWidget(name);
        auto *last_text = new ElidedLabel(last.text, middle);
        last_text->setObjectName(QStringLiteral("ConversationLastText"));
        last_text->setLayoutDirection(Qt::RightToLeft);
        last_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Typography::set_text_size(last_text, 18);
        Theme::set_text_colour(last_text, Theme::Role::text_brown);
        middle_column->addWidget(last_text);
        row->addWidget(middle, 1);

        row->addWidget(make_card_clock(card, last.time, QStringLiteral("Conversation"), 18), 0,
                       Qt::AlignVCenter);

        card->on_input = [this](QEvent *event, ConversationCard *target) {
            return _on_conversation_card_input(event, target);
        };
        body->layout()->addWidget(card);
        ++cards;
    }
    // Counts the cards made and not the conversations stored, so a store whose entries were all
    // skipped shows the hint too.
    if (cards == 0) {
        QLabel *empty = _create_empty_army_label(
            QStringLiteral("هنوز گفتگویی ندارید. گفتگو را از پروفایل یک بازیکن آغاز کنید."));
        empty->setObjectName(QStringLiteral("ConversationListEmpty"));
        empty->setParent(body);
        body->layout()->addWidget(empty);
    }
}

// Remembers where the left button went down and, on release, lets is_card_tap tell a tap from a
// scrolling drag. A true result means the event was used; other events and buttons give false.
bool DirectChatPage::_on_conversation_card_input(QEvent *event, ConversationCard *card) {
    if (!event || !card)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // Screen coordinates, because the card itself may move under the finger while the list
    // scrolls.
    const QPointF at = mouse->globalPosition();
    if (event->type() == QEvent::MouseButtonPress) {
        card->tap_press_pos = at;
        return true;
    }
    const std::optional<QPointF> pressed = card->tap_press_pos;
    // Forgotten before anything else happens, so this press cannot be measured against a later
    // release.
    card->tap_press_pos.reset();
    // The returned task is not awaited: it runs at once up to its first wait and then goes on by
    // itself.
    if (ChatStore::is_card_tap(pressed, at))
        _select_chat_recipient(card->partner_id());
    return true;
}

// Draws the chat at once from what the store holds, then loads the thread and draws again. The id
// is taken by value because the coroutine outlives the caller's argument.
QCoro::Task<void> DirectChatPage::_select_chat_recipient(QString player_id) {
    QPointer<DirectChatPage> self(this);
    MainContext::MailState &mail = m_context.mail;
    mail.active_chat_player_id = player_id;
    // A reply begun in another conversation must not carry over into this one.
    active_reply_target = {};
    mail.mail_signature.clear();
    m_tab._refresh_mail_ui();
    if (!m_context.is_authenticated())
        co_return;
    co_await _load_online_conversations(player_id);
    // The page may be destroyed during the wait, so this check comes before any member is touched.
    if (!self)
        co_return;
    // The player may have moved to another chat or mode meanwhile; then no redraw is forced here.
    if (m_context.mail.active_chat_player_id == player_id && m_context.mail.mail_mode == CHAT_MODE) {
        m_context.mail.mail_signature.clear();
        m_tab._refresh_mail_ui();
    }
}

// Opens a chat from outside the list: it hides the village window, brings the mail tab to its chat
// mode and then draws and loads like _select_chat_recipient.
QCoro::Task<void> DirectChatPage::_open_direct_chat(QString player_id) {
    QPointer<DirectChatPage> self(this);
    if (QWidget *modal = m_context.modals.village_details_modal)
        modal->hide();
    MainContext::MailState &mail = m_context.mail;
    mail.active_chat_player_id = player_id;
    active_reply_target = {};
    mail.mail_mode = CHAT_MODE;
    m_tab._update_mail_mode_buttons_style();
    if (m_context.main_tabs)
        m_context.main_tabs->set_current_tab(MAIL_TAB_INDEX);
    m_context._sync_navigation_selection(MAIL_TAB_INDEX);
    mail.mail_signature.clear();
    m_tab._refresh_mail_ui();
    if (!m_context.is_authenticated())
        co_return;
    // The list goes first because its answer can cut a stored conversation down to one summary
    // message. The thread load after it then brings this partner's messages back in full.
    co_await _load_online_conversations();
    if (!self)
        co_return;
    co_await _load_online_conversations(player_id);
    if (!self)
        co_return;
    if (m_context.mail.active_chat_player_id == player_id && m_context.mail.mail_mode == CHAT_MODE) {
        m_context.mail.mail_signature.clear();
        m_tab._refresh_mail_ui();
    }
}

void DirectChatPage::_clear_draft() {
    m_draft = {};
}
