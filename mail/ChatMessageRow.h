#pragma once

#include <QString>
#include <QWidget>

class ChatBubble;

// One message's line of the conversation: its bubble at the player's end or
// the partner's, and the clock beside the bubble's foot, which the row
// paints itself (a list of a hundred messages is built on every redraw).
class ChatMessageRow : public QWidget {
    Q_OBJECT
  public:
    // The row takes the bubble as its child.
    ChatMessageRow(ChatBubble *bubble, const QString &clock, const QFont &clock_face,
                   QWidget *parent = nullptr);

    ChatBubble *bubble() const { return m_bubble; }
    // What the clock reads ("" for a time that cannot be read) and where.
    const QString &clock_text() const { return m_clock; }
    QRect clock_area() const;
    QColor clock_colour() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The space between the bubble and its clock.
    static constexpr int CLOCK_GAP = 6;

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void place_bubble();

    ChatBubble *m_bubble = nullptr;
    QString m_clock;
    QFont m_clock_face;
    int m_clock_width = 0;
};
