#pragma once

#include <functional>

class QWidget;

// Calls `done` once, on the event loop's next turn after `window` was first
// painted, so the frame has been flushed to the screen by then: what must
// not slow the start begins there, and a start-up measure
// (--quit-after-first-frame) stops there.
void after_first_frame(QWidget *window, std::function<void()> done);
