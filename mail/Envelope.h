#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class MainContext;

// The envelope on a report or conversation card: the packed line picture,
// closed while the card is unread, drawn in the card's text colour rather
// than its own black, so the night pass that lightens the text lightens it
// too and it reads on the navy cards.
class Envelope : public QWidget {
    Q_OBJECT
  public:
    static constexpr int SIZE = 44;

    // A missing picture leaves the envelope empty.
    Envelope(MainContext &context, bool unread, QWidget *parent = nullptr);

    static QString picture_path(bool unread);
    bool has_picture() const { return !m_picture.isNull(); }
    // The colour it draws in now.
    QColor ink() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QPixmap m_picture;
    // The picture in its ink at the size drawn; made again when either changes.
    QPixmap m_inked;
    QColor m_inked_colour;
};
