/*
 * Keeps a single screen in a column without margins, so that it fills the window, and sets the
 * window's first size and place.
 */
#include "kit/ScreenHost.h"

#include "kit/WindowSize.h"

#include <QScreen>
#include <QVBoxLayout>

ScreenHost::ScreenHost(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenHost"));
    setWindowTitle(QStringLiteral("کهندژ"));
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ScreenHost::fit_to_screen(const QScreen *screen, std::optional<QSize> size) {
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize chosen = size.value_or(window_size::fitted(available.size(), default_size()));
    resize(chosen);
    if (available.isValid())
        move(window_size::placed(chosen, available).topLeft());
}

void ScreenHost::set_screen(QWidget *screen) {
    // Installing the current screen again must stop here, or it would be deleted below and its
    // dangling pointer added to the layout.
    if (m_screen == screen)
        return;
    if (m_screen)
        delete m_screen.data();
    m_screen = screen;
    if (screen)
        layout()->addWidget(screen);
}
