#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>

// The top-level window's first size and place, without a real screen: the
// rule takes the screen's available area as plain numbers, so a test can ask
// it about a phone or a desktop.
namespace window_size {

// The largest side `--window-size` accepts, in pixels.
constexpr int MAX_SIDE = 16384;

// The window's size on a screen whose available area is `available`: the
// default size where it fits; on a screen smaller than the default in either
// direction (a phone), the whole available area. With no screen to go by (an
// empty area) the default.
QSize fitted(QSize available, QSize default_size);

// Where a window of `size` opens: centred in the available area, and never
// above or left of it when it is larger.
QRect placed(QSize size, const QRect &available);

// A size written "WIDTHxHEIGHT" ("412x915", "1920X1080"): whole pixels from 1
// to MAX_SIDE on each side, nothing else around them but spaces. On a
// malformed value, nothing, and `error` (when given) says why in English.
std::optional<QSize> parse(QStringView text, QString *error = nullptr);

} // namespace window_size
