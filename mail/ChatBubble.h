#pragma once

#include "kit/ChatRules.h"
#include "state/records/ChatMessage.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QVariantAnimation;

// One message's bubble, drawn in one piece: the quote it answers, its text
// and its own long-press state, and its tint, which a jump to it flashes.
// A hundred of them are built for each redraw of a conversation, so the
// bubble paints its quote and text itself from sizes measured once.
class ChatBubble : public QFrame {
    Q_OBJECT
  public:
    // The faces it paints in: the message text's and the quote's.
    struct Faces {
        QFont text;
        QFont quote;
    };
    // The room between the bubble's edge and its text, at the sides and at
    // the top and bottom.
    static constexpr int SIDE_ROOM = 20;
    static constexpr int END_ROOM = 12;
    // `text_width` is the width the text wraps in.
    ChatBubble(const ChatMessage &message, bool own, const Faces &faces, int text_width,
               QWidget *parent = nullptr);

    const ChatMessage &message() const { return m_message; }
    bool own() const { return m_own; }
    ChatRules::LongPress long_press;
    // Presses, motion and releases go here first; true takes the event.
    std::function<bool(QEvent *event, ChatBubble *bubble)> on_input;
    // A tap on the quote: the id of the message it answers.
    std::function<void(const QString &reply_id)> on_quote_tapped;

    // What the quote reads ("" without one) and where it is tapped.
    const QString &quote_text() const { return m_quote; }
    QRect quote_area() const { return m_quote_area; }
    // Where the text is drawn, and the colour it is drawn in now.
    QRect text_area() const { return m_text_area; }
    const QFont &text_face() const { return m_faces.text; }
    QColor text_colour() const;
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

    // The colour the bubble is drawn in now (its own, or the flash's).
    QColor tint() const { return m_tint; }
    void set_tint(const QColor &tint);
    // Whether the screen shows the night look; the tint is then drawn in
    // its night colour.
    void set_night(bool night);
    bool night() const { return m_night; }
    QColor base_tint() const;
    // To warm yellow quickly, then back to its own colour.
    void flash();
    bool flashing() const;

    // How tall a text wraps in a face and width; measured once per text.
    static int wrapped_height(const QFont &face, const QString &text, int width);
    // How wide a text runs on one line in a face; measured once per text.
    static int one_line_width(const QFont &face, const QString &text);

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    bool take_quote_tap(QEvent *event);
    QColor quote_ground() const;

    ChatMessage m_message;
    bool m_own = false;
    Faces m_faces;
    QString m_quote;
    QString m_reply_id;
    QRect m_quote_area;
    QRect m_text_area;
    QSize m_size;
    bool m_quote_pressed = false;
    QColor m_tint;
    bool m_night = false;
    QVariantAnimation *m_flash = nullptr;
};

// A card of the conversation list; a tap on it opens its partner's conversation.
class ConversationCard : public QFrame {
    Q_OBJECT
  public:
    ConversationCard(const QString &partner_id, bool unread, QWidget *parent = nullptr);

    const QString &partner_id() const { return m_partner_id; }
    bool unread() const { return m_unread; }
    std::optional<QPointF> tap_press_pos;
    std::function<bool(QEvent *event, ConversationCard *card)> on_input;

  protected:
    bool event(QEvent *event) override;

  private:
    QString m_partner_id;
    bool m_unread = false;
};
