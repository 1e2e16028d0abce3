#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

class QPushButton;

// One floating menu of the 2D map: a free group of buttons with no title,
// frame or close button. Only its buttons catch presses; a press in a gap
// between them reaches the map under it (which closes the menu). Buttons are
// laid out in the menu's listed frame and spread with it where the map is
// too narrow for its listed width.
class MapFloatingMenu : public QWidget {
    Q_OBJECT
  public:
    MapFloatingMenu(QWidget *map, QSize listed_size, QSize size);

    QSize listed_size() const { return m_listed; }
    // `button` at its place in the listed frame; it keeps every press it
    // gets, a disabled one included, so none falls through to the map.
    void place_button(QPushButton *button, QRect listed_rect);
    // Limits the presses the menu catches to its buttons.
    void seal();

  private:
    QSize m_listed;
};
