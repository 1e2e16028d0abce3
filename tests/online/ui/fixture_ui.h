#pragma once

#include "online/ui/KeyboardKey.h"
#include "online/ui/VirtualKeyboard.h"

#include <QPointingDevice>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A top-level window as the game has one: a screen inside it and the
// on-screen keyboard above, without a frame tick or sound (tests drive
// process() themselves).
struct KeyboardWindow {
    QWidget window;
    QWidget *screen;
    VirtualKeyboard *keyboard;

    explicit KeyboardWindow(QSize size = QSize(412, 915)) {
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        keyboard = new VirtualKeyboard(&window, VirtualKeyboardOptions{.frame_timer = false, .sound = false});
        screen = new QWidget(&window);
        layout->addWidget(screen);
    }

    // Shows and activates the window; the keyboard watches the focus from then on.
    bool open() {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        QCoreApplication::processEvents();
        return true;
    }
};

// Presses (and optionally releases) a key as a finger would, through the window.
inline void press_key(KeyboardKey *key) {
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
}
inline void release_key(KeyboardKey *key) {
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
}
inline void tap_key(KeyboardKey *key) {
    press_key(key);
    release_key(key);
}

inline std::unique_ptr<QPointingDevice> make_touch_screen() {
    return std::unique_ptr<QPointingDevice>(QTest::createTouchDevice());
}
