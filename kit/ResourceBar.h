#pragma once

#include <QWidget>

class GameManager;
class QLabel;

// A small bar apart from the main screen's own: a row whose "WoodContainer"
// holds a "Label" with the wood stock, a whole number in Latin digits. The
// main screen does not show it; whoever does calls process() every frame.
class ResourceBar : public QWidget {
    Q_OBJECT
  public:
    explicit ResourceBar(GameManager &game_manager, QWidget *parent = nullptr);

    // While a game exists, writes the stock (cut toward zero) when it changed.
    void process();

  private:
    GameManager &m_game_manager;
    QLabel *m_label;
};
