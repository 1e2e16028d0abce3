#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// A unit the origin holds, in the dispatch grid: its picture (cropped to
// fill), name, how many are there and chosen, and its figures. A press
// starts adding, a release or a drag beyond a few pixels stops; the "i" in
// the corner takes its own presses and asks for the unit's information.
class GridTroopCard : public QWidget {
    Q_OBJECT
  public:
    // A move further than this from the press ends the hold.
    static constexpr int DRAG_DISTANCE = 8;
    static constexpr int WIDTH = 168;
    static constexpr int NARROW_WIDTH = 140;
    static constexpr int HEIGHT = 208;
    static constexpr int PICTURE = 160;

    struct Figures {
        QString unit_id;
        QString name;
        QString picture_path; // empty: no picture
        qint64 available = 0;
        qint64 selected = 0;
        double power = 0.0;
        int speed = 10;
        int loot = 0;
    };
    GridTroopCard(const Figures &figures, QWidget *parent = nullptr);

    const QString &unit_id() const { return m_unit_id; }
    // The release look, when the card still shows its press.
    void show_released();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void pressed(const QString &unit_id);
    void released();
    void info_requested(const QString &unit_id);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    bool looks_pressed() const;
    // The square picture area: 160 px, less on a card squeezed narrower.
    QRect picture_area() const;
    void place_parts();

    QString m_unit_id;
    QPixmap m_picture;
    QWidget *m_picture_area = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_stats = nullptr;
    QPushButton *m_info = nullptr;
    QPoint m_press_point;
    bool m_holding = false;
};

// A chosen unit in the tray: its picture, the count and a red minus that
// takes its own presses; the card itself does nothing when tapped.
class TrayTroopCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int MINUS_DRAG_DISTANCE = 10;

    TrayTroopCard(const QString &unit_id, const QString &picture_path, qint64 count, int size,
                  QWidget *parent = nullptr);

    QPushButton *minus_button() const { return m_minus; }
    const QString &unit_id() const { return m_unit_id; }
    // Takes over the press look of the card this one replaces.
    void take_look_from(const TrayTroopCard &old);
    void show_released();

  signals:
    void minus_pressed(const QString &unit_id);
    void minus_released();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QString m_unit_id;
    QPushButton *m_minus = nullptr;
    QPoint m_press_point;
};
