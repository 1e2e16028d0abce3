// The room the main screen makes for the on-screen keyboard: the whole
// screen's lift for an ordinary field, the chat's spacer for its own.
#include "mail/DirectChatPage.h"
#include "main/KeyboardRoom.h"
#include "main/Main.h"
#include "worldmap/WorldMap.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <cmath>

namespace {

bool is_text_field(const QWidget *control) {
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QTextEdit *>(control) ||
           qobject_cast<const QPlainTextEdit *>(control);
}

// Hidden itself or by one of the controls holding it.
bool is_hidden_in(const QWidget *control, const QWidget *root) {
    // isHidden() is true only for a control hidden itself, not for one inside a hidden parent, so
    // the walk goes up through the parents. The root is tested too before the walk stops; a null
    // control counts as not hidden.
    for (const QWidget *at = control; at; at = at->parentWidget()) {
        if (at->isHidden())
            return true;
        if (at == root)
            break;
    }
    return false;
}

} // namespace

void Main::_update_keyboard_avoidance() {
    QWidget *focused = QApplication::focusWidget();
    // The chat's own input is left out because _update_chat_keyboard_layout makes room for it with
    // a spacer; lifting the screen as well would count the keyboard twice. Fields in the world
    // map's search panel never lift the screen either.
    const bool qualifies = focused && is_text_field(focused) && isAncestorOf(focused) &&
                           focused != mail.active_chat_input &&
                           !(m_world_map && m_world_map->is_control_in_search_panel(focused));
    // Without a qualifying field the target stays 0, so the same step below also brings the screen
    // back down.
    double target = 0.0;
    if (qualifies) {
        const double field_bottom = focused->mapTo(window(), QPoint(0, focused->height())).y();
        target = KeyboardRoom::shift_target(window()->height(), virtual_keyboard_height(), field_bottom,
                                            keyboard_avoidance_shift);
    }
    keyboard_avoidance_shift = KeyboardRoom::shift_step(keyboard_avoidance_shift, target);
    // The shift is kept as a fraction and rounded only for the move: 37.6 puts the screen at y =
    // -38.
    const int top = -static_cast<int>(std::lround(keyboard_avoidance_shift));
    if (y() != top)
        move(x(), top);
}

void Main::_update_chat_keyboard_layout(bool force_scroll) {
    if (mail.mail_mode != QLatin1String("chat") || mail.active_chat_player_id.isEmpty())
        return;
    DirectChatPage &chat = *m_direct_chat;
    QScrollArea *outer = mail.mail_scroll;
    QWidget *spacer = chat.active_chat_keyboard_spacer;
    QLineEdit *field = chat.active_chat_input;
    if (!spacer || !field || is_hidden_in(field, this)) {
        // With the field gone the remembered height returns to 0, so the next call that finds it
        // measures its change from there.
        chat.active_chat_keyboard_height = 0.0;
        if (outer) {
            outer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            outer->verticalScrollBar()->setValue(0);
        }
        return;
    }
    const double wanted = KeyboardRoom::spacer_wanted(field->hasFocus(), virtual_keyboard_height());
    const std::optional<double> change =
        KeyboardRoom::spacer_change(chat.active_chat_keyboard_height, wanted);
    // An unchanged height leaves the spacer and scroll bar alone; a forced call still scrolls to
    // the end while room is wanted.
    if (!change) {
        if (force_scroll && wanted > 0.0) {
            chat._scroll_chat_to_bottom();
            chat._scroll_outer_chat_panel_to_bottom();
        }
        return;
    }
    chat.active_chat_keyboard_height = *change;
    // The spacer grows before the scrolling below, which needs the new height to reach the true
    // bottom.
    spacer->setFixedHeight(static_cast<int>(std::lround(*change)));
    if (outer) {
        if (*change > 0.0) {
            outer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            chat._scroll_outer_chat_panel_to_bottom();
        } else {
            outer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            outer->verticalScrollBar()->setValue(0);
        }
    }
    if (*change > 0.0 || force_scroll)
        chat._scroll_chat_to_bottom();
}
