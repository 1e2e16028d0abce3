// The alliance chat's long press, its menu (copy, answer), the reply bar
// and the send bar.
#include "social/AllianceChatBubble.h"
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

using S = ThemeRecord::StyleRole;
using C = ThemeRecord::ColourRole;

const QColor BLUE = Theme::rgb(0.04, 0.48, 0.96);
const QColor PRESSED_BLUE = Theme::rgb(0.02, 0.36, 0.78);
const QColor WHITE = Theme::rgb(1.0, 1.0, 1.0);
const QColor GREY = Theme::rgb(0.42, 0.42, 0.45);
const QColor REPLY_FILL = Theme::rgb(0.88, 0.93, 1.0);
constexpr int FIELD_HEIGHT = 46;
constexpr int REPLY_TEXT_SIZE = 15;
// These ids travel in the actions' data, so the menu's handler doesn't depend on the visible
// labels.
constexpr int MENU_COPY = 0;
constexpr int MENU_REPLY = 1;

// A label that cuts its text to one line at its width.
class OneLineLabel : public QLabel {
  public:
    explicit OneLineLabel(QWidget *parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        // The text's width is left out of the layout, so a long snippet can't widen the reply bar,
        // and setting the cut text doesn't cause another change of width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // Keeps the uncut text, so that a later resize can cut it afresh.
    void set_full_text(const QString &text) {
        m_full = text;
        cut();
    }
    QString full_text() const { return m_full; }

  protected:
    void resizeEvent(QResizeEvent *event) override {
        QLabel::resizeEvent(event);
        cut();
    }

  private:
    // Turns line breaks into spaces before eliding, so a message of several lines still fits on
    // one. Before the first layout the width may be 0; the whole line is set then, and resizeEvent
    // cuts it once there is a width.
    void cut() {
        QString line = m_full;
        line.replace(u'\n', u' ');
        setText(width() > 0 ? fontMetrics().elidedText(line, Qt::ElideRight, width()) : line);
    }
    QString m_full;
};

} // namespace

// Feeds the bubble's long press. A left press starts the hold and a timer, moves and the left
// release update the hold, and _await_alliance_bubble_long_press later asks it whether the press
// lasted.
void AllianceUI::_on_alliance_bubble_input(QMouseEvent *event, AllianceChatBubble *bubble) {
    if (!event || !bubble)
        return;
    // Screen coordinates, because the bubble itself moves under the pointer while the list
    // scrolls.
    const QPointF at = event->globalPosition();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return;
        // The hold must know of the press before the timer is set. The timer's context is the
        // bubble, so a bubble deleted in the meantime never gets the call.
        bubble->hold.press(at);
        // Each press waits on its own; the bubble's state says whether it still counts.
        QTimer::singleShot(ChatRules::LONG_PRESS_MSEC, bubble,
                           [this, bubble] { _await_alliance_bubble_long_press(bubble, bubble->message()); });
        return;
    case QEvent::MouseMove:
        bubble->hold.move(at);
        return;
    case QEvent::MouseButtonRelease:
        // Only the left button ends the hold, as only the left button starts one.
        if (event->button() == Qt::LeftButton)
            bubble->hold.release();
        return;
    // The second press of a double click ends up here: Qt passes it to mousePressEvent with the
    // type MouseButtonDblClick, so it starts no timer.
    default:
        return;
    }
}

void AllianceUI::_await_alliance_bubble_long_press(QWidget *bubble,
                                                   const AllianceViews::ChatMessage &message) {
    auto *held = dynamic_cast<AllianceChatBubble *>(bubble);
    // The order matters: a null or retired bubble is turned away before fire() is asked whether
    // the press still counts.
    if (!held || is_retired_control(held) || !held->hold.fire())
        return;
    _show_alliance_chat_message_menu(held, message);
}

// Opens the copy and reply menu for one message and remembers it in m_chat_menu, so the next long
// press can remove it.
void AllianceUI::_show_alliance_chat_message_menu(QWidget *bubble,
                                                  const AllianceViews::ChatMessage &message) {
    if (!bubble)
        return;
    // deleteLater waits for the event loop, so a menu still handling an event isn't destroyed
    // under its own feet.
    if (m_chat_menu)
        m_chat_menu->deleteLater();
    // The tab's: a rebuild takes it away unanswered.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("AllianceChatMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(QStringLiteral("کپی"));
    copy->setData(MENU_COPY);
    copy->setObjectName(QStringLiteral("AllianceChatMenuCopy"));
    QAction *reply = menu->addAction(QStringLiteral("پاسخ"));
    reply->setData(MENU_REPLY);
    reply->setObjectName(QStringLiteral("AllianceChatMenuReply"));
    // On a long press, message refers to the bubble's own member, and the bubble may be gone by
    // the time the player chooses, so the menu works on a copy.
    const AllianceViews::ChatMessage chosen = message;
    connect(menu, &QMenu::triggered, this, [this, chosen](QAction *action) {
        if (action->data().toInt() == MENU_COPY) {
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(chosen.text);
            _show_status(QStringLiteral("پیام کپی شد."), true);
        } else {
            _reply_to_alliance_chat_message(chosen);
        }
    });
    m_chat_menu = menu;
    const QPoint centre = bubble->mapToGlobal(bubble->rect().center());
    // The menu has no real size before it is shown, so its size hint is used to centre it on the
    // bubble. With the centre at (400, 300) and a hint of 120 × 80, it opens at (340, 260).
    menu->popup(centre - QPoint(menu->sizeHint().width() / 2, menu->sizeHint().height() / 2));
}

// Replaces the previous target, if there was one. Only a snippet of the text is kept, which serves
// both the reply bar and the quote stored with a locally sent message.
void AllianceUI::_reply_to_alliance_chat_message(const AllianceViews::ChatMessage &message) {
    active_alliance_reply_target = Json{{"id", message.id.toStdString()},
                                        {"sender", message.sender.toStdString()},
                                        {"text", ChatRules::snippet(message.text).toStdString()}};
    // Comes after the target is stored, because the bar reads its texts from there.
    _update_alliance_chat_reply_bar();
    if (m_chat_input)
        m_chat_input->setFocus(Qt::OtherFocusReason);
}

void AllianceUI::_cancel_alliance_chat_reply() {
    // An empty object means no reply: the bar hides on it, and _send_message reads an empty id
    // from it.
    active_alliance_reply_target = Json::object();
    _update_alliance_chat_reply_bar();
}

// Builds the bar hidden and empty; _update_alliance_chat_reply_bar fills and shows it when there
// is a target.
QWidget *AllianceUI::_build_alliance_chat_reply_bar() {
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("AllianceChatReplyBar"));
    // The border starts at width 0 on all sides, and only the left one is widened below.
    StyleBox box = StyleBox::flat(REPLY_FILL, BLUE, 0, 10, QMargins(12, 6, 8, 6));
    // The blue stripe along its left edge.
    box.border_width = QMargins(4, 0, 0, 0);
    ControlTheme::set_style(bar, S::panel, box);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(12, 6, 8, 6);
    line->setSpacing(8);
    auto *cancel = new QPushButton(QStringLiteral("✕"), bar);
    cancel->setObjectName(QStringLiteral("AllianceChatReplyCancel"));
    cancel->setFixedSize(44, 44);
    _style_button(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { _cancel_alliance_chat_reply(); });
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_chat_reply_title = new QLabel(bar);
    m_chat_reply_title->setObjectName(QStringLiteral("AllianceChatReplyTitle"));
    m_chat_reply_title->setTextFormat(Qt::PlainText);
    // Keeps a long sender's name from widening the bar, and with it the page.
    m_chat_reply_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_chat_reply_title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Typography::set_text_size(m_chat_reply_title, REPLY_TEXT_SIZE);
    Theme::set_text_colour(m_chat_reply_title, BLUE);
    auto *snippet = new OneLineLabel(bar);
    snippet->setObjectName(QStringLiteral("AllianceChatReplySnippet"));
    snippet->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Typography::set_text_size(snippet, REPLY_TEXT_SIZE);
    Theme::set_text_colour(snippet, GREY);
    // The member holds the plain base type, so the update casts it back to OneLineLabel to reach
    // set_full_text.
    m_chat_reply_snippet = snippet;
    texts->addWidget(m_chat_reply_title);
    texts->addWidget(snippet);
    // The cancel at the bar's end: its left, the text reading from the right.
    line->addWidget(cancel);
    line->addLayout(texts, 1);
    bar->hide();
    m_chat_reply_bar = bar;
    return bar;
}

// Brings the bar in line with active_alliance_reply_target. It may be called at any time, since
// without a bar it returns at once.
void AllianceUI::_update_alliance_chat_reply_bar() {
    if (!m_chat_reply_bar)
        return;
    const Json &target = active_alliance_reply_target;
    if (!target.is_object() || target.empty()) {
        m_chat_reply_bar->hide();
        return;
    }
    // A missing key or a value that isn't a string reads as empty; get<std::string> would throw on
    // another type.
    const auto text_of = [&](const char *key) {
        const auto it = target.find(key);
        return it != target.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                     : QString();
    };
    m_chat_reply_title->setText(QStringLiteral("پاسخ به %1").arg(text_of("sender")));
    if (auto *snippet = dynamic_cast<OneLineLabel *>(m_chat_reply_snippet.data()))
        snippet->set_full_text(text_of("text"));
    m_chat_reply_bar->show();
}

QWidget *AllianceUI::_build_alliance_chat_send_bar() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("AllianceChatSendBar"));
    auto *line = new QHBoxLayout(bar);
    line->setDirection(QBoxLayout::RightToLeft);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    m_chat_input = new QLineEdit(bar);
    m_chat_input->setObjectName(QStringLiteral("AllianceChatInput"));
    m_chat_input->setPlaceholderText(QStringLiteral("پیام اتحاد..."));
    m_chat_input->setMinimumHeight(FIELD_HEIGHT);
    ThemeRecord field;
    const QMargins room(14, 6, 14, 6);
    // The focused field differs by its edge, blue and 2 pixels instead of grey and 1; the room
    // inside is given as the same.
    field.set_style(S::normal, StyleBox::flat(WHITE, Theme::rgb(0.78, 0.78, 0.8), 1, 20, room));
    field.set_style(S::focus, StyleBox::flat(WHITE, BLUE, 2, 20, room));
    field.set_colour(C::font_color, Theme::rgb(0.08, 0.08, 0.1));
    field.set_colour(C::caret_color, Theme::rgb(0.08, 0.08, 0.1));
    ControlTheme::set_record(m_chat_input, field);
    line->addWidget(m_chat_input, 1);
    auto *send = new QPushButton(QStringLiteral("ارسال"), bar);
    send->setObjectName(QStringLiteral("AllianceChatSend"));
    send->setMinimumSize(88, FIELD_HEIGHT);
    ThemeRecord button;
    const QMargins button_room(14, 6, 14, 6);
    button.set_style(S::normal, StyleBox::flat(BLUE, BLUE, 0, 20, button_room));
    button.set_style(S::hover, StyleBox::flat(BLUE, BLUE, 0, 20, button_room));
    button.set_style(S::focus, StyleBox::flat(BLUE, BLUE, 0, 20, button_room));
    button.set_style(S::pressed, StyleBox::flat(PRESSED_BLUE, PRESSED_BLUE, 0, 20, button_room));
    for (const C role : {C::font_color, C::font_hover_color, C::font_focus_color, C::font_pressed_color})
        button.set_colour(role, WHITE);
    ControlTheme::set_record(send, button);
    line->addWidget(send);
    // Captured by value, so the button and the Enter key send the text of the field built with
    // them, even if m_chat_input later points to another.
    QLineEdit *input = m_chat_input;
    connect(send, &QPushButton::clicked, this, [this, input] { _send_message(input); });
    connect(m_chat_input, &QLineEdit::returnPressed, this, [this, input] { _send_message(input); });
    return bar;
}

// Sends by one of two routes. Signed in, the text goes to the server in a coroutine that deals
// with the answer later; otherwise the game manager takes it at once and the tab is refreshed
// here.
void AllianceUI::_send_message(QLineEdit *input) {
    if (!input)
        return;
    const Json &target = active_alliance_reply_target;
    // Like the reply bar's reader, but it also copes with a target that isn't an object, so that
    // "no reply" simply gives empty strings.
    const auto text_of = [&](const char *key) {
        const auto it = target.is_object() ? target.find(key) : target.end();
        return it != target.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                     : QString();
    };
    const QString reply_id = text_of("id");
    if (m_context.is_authenticated()) {
        const QString text = input->text().trimmed();
        // Nothing to say: nothing is sent and nothing reported, as signed out.
        if (text.isEmpty())
            return;
        m_fields.refill(QStringLiteral("AllianceChatInput"));
        // Not awaited: the coroutine runs to its first suspension, then control returns here and
        // the rest follows when the answer arrives.
        _post_alliance_message(text, reply_id);
        return;
    }
    // This route passes the quoted sender and snippet along with the id, while the server route
    // sends the id alone. If the message is refused, the typed text and the reply target stay as
    // they are.
    if (!m_context.game_manager().send_alliance_message(input->text(), reply_id, text_of("sender"),
                                                        text_of("text")))
        return;
    input->clear();
    m_fields.refill(QStringLiteral("AllianceChatInput"));
    // Cleared only after the call above has read the target, and before the refresh, which would
    // otherwise show the reply bar again.
    active_alliance_reply_target = Json::object();
    _refresh();
}

// The strings are taken by value so they live in the coroutine's frame; references to the caller's
// locals would dangle after the first suspension.
QCoro::Task<> AllianceUI::_post_alliance_message(QString text, QString reply_to_id) {
    // The tab may be destroyed while the request is under way, so no member is touched after the
    // co_await until this pointer has been checked.
    QPointer<AllianceUI> self(this);
    OnlineClient &client = m_context.online_client();
    const ApiResult answer = co_await client.send_alliance_message(text, reply_to_id);
    if (!self)
        co_return;
    // Only success drops the reply target; after a failure it stays, so the player can send the
    // reply again.
    if (answer.ok) {
        active_alliance_reply_target = Json::object();
        _take_answer_alliance(answer);
    } else {
        // The server's own error text comes first, and the general one fills in when it is empty.
        _show_status(answer.error.isEmpty() ? QStringLiteral("پیام ارسال نشد.") : answer.error, false);
    }
    // Runs after success and failure alike, once the target and the status are up to date.
    _refresh();
}
