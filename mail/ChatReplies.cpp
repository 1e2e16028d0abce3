// What a bubble does when held or quoted, and sending: the long press and
// its menu, the reply bar, the jump to a quoted message, the send.
#include "kit/ChatRules.h"
#include "kit/MainContext.h"
#include "mail/ChatBubble.h"
#include "mail/ChatStore.h"
#include "mail/DirectChatPage.h"
#include "mail/MailTab.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QTouchEvent>

#include <nlohmann/json.hpp>

namespace {

// Global coordinates let the points of one press be compared even if the bubble moves under the
// finger, as when the list scrolls. The result is empty for a touch event without points.
std::optional<QPointF> pointer_at(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent *>(event)->globalPosition();
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return std::nullopt;
        return touch->points().first().globalPosition();
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// Watches the press without taking it: every path returns false, so the bubble still hands the
// event to QFrame.
bool DirectChatPage::_on_chat_bubble_input(QEvent *event, ChatBubble *bubble) {
    if (!event || !bubble)
        return false;
    const std::optional<QPointF> at = pointer_at(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        [[fallthrough]];
    case QEvent::TouchBegin:
        if (!at)
            return false;
        bubble->long_press.press(*at);
        _await_chat_bubble_long_press(bubble);
        return false;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        if (at)
            bubble->long_press.move(*at);
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Needs no position, so a cancelled touch without points ends the press too.
        bubble->long_press.release();
        return false;
    default:
        return false;
    }
}

void DirectChatPage::_await_chat_bubble_long_press(ChatBubble *bubble) {
    if (!bubble)
        return;
    // The wait dies with its bubble; one that outlives a release finds it disarmed.
    QTimer::singleShot(ChatRules::LONG_PRESS_MSEC, bubble, [this, bubble] {
        if (bubble->long_press.fire())
            _show_chat_message_menu(bubble);
    });
}

void DirectChatPage::_show_chat_message_menu(ChatBubble *bubble) {
    if (!bubble)
        return;
    // The menu hangs on the window and its handlers hold copies of this message, so it still works
    // if a redraw deletes the bubble while it is open.
    const ChatMessage message = bubble->message();
    auto *menu = new QMenu(bubble->window());
    menu->setObjectName(QStringLiteral("ChatMessageMenu"));
    // The popup call returns at once, so nothing here can delete the menu; it frees itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(Qt::RightToLeft);
    QAction *copy = menu->addAction(QStringLiteral("کپی"));
    QAction *reply = menu->addAction(QStringLiteral("پاسخ"));
    connect(copy, &QAction::triggered, this, [this, message] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(message.text);
        m_context._show_simple_message(QStringLiteral("پیام کپی شد."));
    });
    connect(reply, &QAction::triggered, this, [this, message] { _reply_to_chat_message(message); });
    chat_message_menu = menu;
    menu->popup(bubble->mapToGlobal(bubble->rect().center()));
}

// A message not sent by the player is taken to be from the partner of the open chat, so the name
// is looked up by the active chat's id and not by sender_id.
QString DirectChatPage::_reply_sender_name(const ChatMessage &message) {
    if (message.sender_id == ChatStore::OWN_SENDER)
        return QStringLiteral("شما");
    const std::optional<PlayerProfile> profile =
        m_context.game_manager().get_player_profile(m_context.mail.active_chat_player_id);
    if (!profile || profile->name.isEmpty())
        return ChatStore::UNNAMED_PARTNER;
    return profile->name;
}

void DirectChatPage::_reply_to_chat_message(const ChatMessage &message) {
    active_reply_target = {message.id, _reply_sender_name(message), ChatRules::snippet(message.text)};
    _update_chat_reply_bar();
    if (active_chat_input)
        active_chat_input->setFocus(Qt::OtherFocusReason);
}

void DirectChatPage::_cancel_chat_reply() {
    active_reply_target = {};
    _update_chat_reply_bar();
}

// The bar follows active_reply_target alone, so change that first and then call this. The list is
// fitted after the bar is hidden or shown, since the bar changes the room left.
void DirectChatPage::_update_chat_reply_bar() {
    if (!active_reply_bar)
        return;
    if (active_reply_target.empty()) {
        active_reply_bar->hide();
        _fit_message_list();
        return;
    }
    if (active_reply_bar_title)
        active_reply_bar_title->setText(QStringLiteral("پاسخ به %1").arg(active_reply_target.sender));
    if (active_reply_bar_snippet)
        active_reply_bar_snippet->setText(active_reply_target.text);
    active_reply_bar->show();
    _fit_message_list();
    _scroll_outer_chat_panel_to_bottom();
}

void DirectChatPage::_jump_to_chat_message(const QString &target_id) {
    if (!active_chat_message_scroll || target_id.isEmpty())
        return;
    QWidget *rows = active_chat_message_scroll->widget();
    if (!rows || !rows->layout())
        return;
    QLayout *column = rows->layout();
    for (int index = 0; index < column->count(); ++index) {
        // A layout item without a widget, such as a spacer, gives null here. A row without the
        // property reads as "", which cannot match, as an empty target was turned away above.
        QWidget *row = column->itemAt(index)->widget();
        if (!row || row->property("message_id").toString() != target_id)
            continue;
        active_chat_message_scroll->ensureWidgetVisible(row, 0, 0);
        _flash_chat_bubble(row);
        return;
    }
    // Reached when the quoted message is not among the rows now in the list.
    m_context._show_simple_message(QStringLiteral("پیام اصلی در دسترس نیست."));
}

void DirectChatPage::_flash_chat_bubble(QWidget *row) {
    if (!row)
        return;
    if (auto *bubble = row->findChild<ChatBubble *>())
        bubble->flash();
}

QCoro::Task<void> DirectChatPage::_send_direct_chat(QLineEdit *sent_from) {
    // The page or the field may be deleted while the coroutine waits; its QPointer then turns
    // null, and self is checked after each wait before any member is used.
    QPointer<DirectChatPage> self(this);
    QPointer<QLineEdit> field(sent_from);
    if (!field)
        co_return;
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        co_return;
    MainContext::MailState &mail = m_context.mail;
    const QString partner = mail.active_chat_player_id;
    if (partner.isEmpty())
        co_return;
    // Copied before the wait, as partner is, so the message goes out with the chat and quote that
    // were current when it was sent, even if the player moves on.
    const ReplyTarget reply = active_reply_target;
    if (m_context.is_authenticated()) {
        const ApiResult result =
            co_await m_context.online_client().send_direct_message(partner, text, reply.id);
        if (!self)
            co_return;
        if (!result.ok) {
            // The server's own words when it gave any.
            const nlohmann::ordered_json &data = result.data_object();
            // An "error" that is missing, not a string or blank, such as {"error": 5}, leaves said
            // empty and the general notice is shown. The field and the reply target are not
            // cleared on this path, so the player can send again.
            const auto error = data.is_object() ? data.find("error") : data.end();
            const QString said = error != data.end() && error->is_string()
                                     ? QString::fromStdString(error->get<std::string>()).trimmed()
                                     : QString();
            m_context._show_simple_message(said.isEmpty() ? QStringLiteral("پیام ارسال نشد.") : said);
            co_return;
        }
        co_await _load_online_conversations(partner);
        if (!self)
            co_return;
    } else {
        // Here the reply's sender and snippet go along; the online call passes only its id.
        m_context.game_manager().send_direct_message(partner, text, reply.id, reply.sender, reply.text);
    }
    active_reply_target = {};
    // Sent: the text is no longer the partner's draft, whichever field holds it now.
    if (m_draft.partner == partner || m_draft.partner == m_context.mail.active_chat_player_id) {
        m_draft.text.clear();
        m_draft.cursor = 0;
    }
    // A redraw while waiting gave the text to the new field; that one empties.
    QLineEdit *shown = field ? field.data() : active_chat_input.data();
    // If the field sent from is gone, its replacement is emptied only when it still holds the sent
    // text: after sending "hi", a field now reading "hi there" is left alone.
    if (!shown || (!field && shown->text().trimmed() != text))
        co_return;
    shown->clear();
    m_context.mail.mail_signature.clear();
    m_tab._refresh_mail_ui();
}
