#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>

class QScreen;

// The top-level window. It holds one screen at a time; installing a screen
// deletes the one before it, while the singletons keep their data.
class ScreenHost : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    static constexpr QSize default_size() { return QSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

    explicit ScreenHost(QWidget *parent = nullptr);

    // Sizes and places the window on `screen` before it shows: at `size` when
    // given (--window-size), otherwise by the screen's available area
    // (window_size::fitted: the default size, or the whole area of a smaller
    // screen); centred in that area. No screen keeps the default size.
    void fit_to_screen(const QScreen *screen, std::optional<QSize> size = std::nullopt);

    // Takes ownership of `screen`; nullptr leaves the window empty.
    void set_screen(QWidget *screen);
    QWidget *screen() const { return m_screen; }

  private:
    QPointer<QWidget> m_screen;
};
