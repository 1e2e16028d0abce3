#pragma once

#include "kit/ChatRules.h"
#include "state/records/ChatMessage.h"

#include <QColor>
#include <QFrame>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QVariantAnimation;

// One message's bubble: the message it shows, its own long-press state and
// its tint, which a jump to it flashes.
class ChatBubble : public QFrame {
    Q_OBJECT
  public:
    ChatBubble(const ChatMessage &message, bool own, QWidget *parent = nullptr);

    const ChatMessage &message() const { return m_message; }
    bool own() const { return m_own; }
    ChatRules::LongPress long_press;
    // Presses, motion and releases go here first; true takes the event.
    std::function<bool(QEvent *event, ChatBubble *bubble)> on_input;

    // The colour the bubble is drawn in now (its own, or the flash's).
    QColor tint() const { return m_tint; }
    void set_tint(const QColor &tint);
    // Whether the screen shows the night look; the tint is then drawn in
    // its night colour.
    void set_night(bool night);
    QColor base_tint() const;
    // To warm yellow quickly, then back to its own colour.
    void flash();
    bool flashing() const;

  protected:
    bool event(QEvent *event) override;

  private:
    ChatMessage m_message;
    bool m_own = false;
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
