#pragma once

#include <QPointer>
#include <QWidget>

// The top-level window. It holds one screen at a time; installing a screen
// deletes the one before it, while the singletons keep their data.
class ScreenHost : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    explicit ScreenHost(QWidget *parent = nullptr);

    // Takes ownership of `screen`; nullptr leaves the window empty.
    void set_screen(QWidget *screen);
    QWidget *screen() const { return m_screen; }

  private:
    QPointer<QWidget> m_screen;
};
