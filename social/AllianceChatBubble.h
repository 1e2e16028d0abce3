#pragma once

#include "kit/ChatRules.h"
#include "social/AllianceViews.h"

#include <QColor>
#include <QFrame>

class AllianceUI;

// One message's bubble in the alliance chat. It keeps its own long press
// and hands its pointer input to the tab, then lets the list behind see it
// too, so a drag that starts on it still scrolls.
class AllianceChatBubble : public QFrame {
    Q_OBJECT
  public:
    AllianceChatBubble(AllianceUI &tab, AllianceViews::ChatMessage message, QColor fill,
                       QWidget *parent = nullptr);

    const AllianceViews::ChatMessage &message() const { return m_message; }
    ChatRules::LongPress hold;

    // How far the bubble is tinted toward gold, 0 to 1.
    double flash() const { return m_flash; }
    void set_flash(double amount);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void paint_fill();

    AllianceUI &m_tab;
    AllianceViews::ChatMessage m_message;
    QColor m_fill;
    double m_flash = 0.0;
};
