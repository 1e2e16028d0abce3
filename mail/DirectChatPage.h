#pragma once

#include "state/records/ChatMessage.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcorotask.h>

class ChatBubble;
class ConversationCard;
class MailTab;
class MainContext;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

// The mail page's chat mode: the local store of conversations and its
// loading from the server, the conversation list, and one open
// conversation with its bubbles, replies and send bar.
class DirectChatPage : public QObject {
    Q_OBJECT
  public:
    // Fills the page's chat hooks.
    DirectChatPage(MainContext &context, MailTab &tab, QObject *parent = nullptr);

    // ---- the store ----
    // Signed in: the list ("") or one partner's thread into the local store.
    QCoro::Task<void> _load_online_conversations(QString player_id = {});

    // ---- the list ----
    void _build_direct_chat();
    void _build_conversation_list();
    bool _on_conversation_card_input(QEvent *event, ConversationCard *card);
    QCoro::Task<void> _select_chat_recipient(QString player_id);
    // From a profile: the mail page on that partner's conversation.
    QCoro::Task<void> _open_direct_chat(QString player_id);

    // ---- the open conversation ----
    void _build_conversation_view(const QString &player_id);
    QWidget *_create_message_bubble(const ChatMessage &message, bool own);
    QWidget *_build_chat_date_divider(const QString &date);
    // Every frame: the day of the topmost message in sight.
    void _update_chat_date_header();
    bool _on_chat_bubble_input(QEvent *event, ChatBubble *bubble);
    void _await_chat_bubble_long_press(ChatBubble *bubble);
    void _show_chat_message_menu(ChatBubble *bubble);
    void _reply_to_chat_message(const ChatMessage &message);
    void _cancel_chat_reply();
    void _update_chat_reply_bar();
    void _jump_to_chat_message(const QString &target_id);
    void _flash_chat_bubble(QWidget *row);
    // Both at the end of the frame.
    void _scroll_chat_to_bottom();
    void _scroll_outer_chat_panel_to_bottom();
    QCoro::Task<void> _send_direct_chat(QLineEdit *field);

    // The message being answered; empty when not replying. It outlives redraws.
    struct ReplyTarget {
        QString id;
        QString sender;
        QString text;
        bool empty() const { return id.isEmpty() && sender.isEmpty() && text.isEmpty(); }
    };
    ReplyTarget active_reply_target;

    // The open conversation's controls; gone with every body redraw.
    QPointer<QScrollArea> active_chat_message_scroll;
    QPointer<QLineEdit> active_chat_input;
    QPointer<QWidget> active_chat_keyboard_spacer;
    QPointer<QWidget> active_reply_bar;
    QPointer<QLabel> active_reply_bar_title;
    QPointer<QLabel> active_reply_bar_snippet;
    QPointer<QLabel> active_chat_date_header;
    double active_chat_keyboard_height = 0.0;
    // The message menu while it is open (tests choose its items).
    QPointer<QWidget> chat_message_menu;

    // What the chat field holds, kept across redraws of the same partner's view.
    struct Draft {
        QString partner;
        QString text;
        int cursor = 0;
        // The player was typing in it: the new field takes the focus back.
        bool editing = false;
    };
    const Draft &draft() const { return m_draft; }

  signals:
    // A thread or the list was written into the store ("" for the list).
    void conversations_loaded(const QString &player_id);
    // The chat field gained or lost focus (told after the change settled).
    void chat_field_focus_changed();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void _clear_draft();
    QString _reply_sender_name(const ChatMessage &message);
    void _add_reply_bar(QWidget *body);
    void _add_send_bar(QWidget *body);
    // The message list takes the tab's height the other parts leave.
    void _fit_message_list();
    int bubble_text_width() const;
    // The header keeps clear of the floating events button, and the name
    // takes the largest size up to its own that fits between the buttons.
    void _fit_chat_header();
    QPointer<QWidget> m_chat_header;
    QPointer<QPushButton> m_chat_name;

    MainContext &m_context;
    MailTab &m_tab;
    Draft m_draft;
    // Each load asks with the next number; a partner's thread asked for
    // after the list was keeps its thread when the list answers.
    quint64 m_load_ask = 0;
    QHash<QString, quint64> m_thread_ask;
};
