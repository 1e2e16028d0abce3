#include "kit/ScreenHost.h"

#include <QVBoxLayout>

ScreenHost::ScreenHost(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenHost"));
    setWindowTitle(QStringLiteral("کهندژ"));
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ScreenHost::set_screen(QWidget *screen) {
    if (m_screen == screen)
        return;
    if (m_screen)
        delete m_screen.data();
    m_screen = screen;
    if (screen)
        layout()->addWidget(screen);
}
