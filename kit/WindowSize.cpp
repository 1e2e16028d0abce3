/*
 * Works out a window's first size and position by plain arithmetic on a given area, and reads a
 * size from text. The parser splits its text at the separator and has each half checked and
 * converted on its own; the first half to fail ends the work and supplies the error text.
 */
#include "kit/WindowSize.h"

#include <algorithm>

namespace window_size {

QSize fitted(QSize available, QSize default_size) {
    if (available.width() <= 0 || available.height() <= 0)
        return default_size;
    // One short side is enough: with a default of 1280x720, an area of 412x915 is returned whole,
    // although it is taller than the default.
    if (available.width() < default_size.width() || available.height() < default_size.height())
        return available;
    return default_size;
}

QRect placed(QSize size, const QRect &available) {
    if (!available.isValid())
        return QRect(QPoint(0, 0), size);
    // A 1280 wide window in a 1920 wide area starts 320 in; a wider window gives a negative half,
    // which becomes 0.
    const int x = available.x() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.y() + std::max(0, (available.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

namespace {

// One side: digits only, without a sign, within 1..MAX_SIDE.
std::optional<int> side(QStringView digits, const char *which, QString *error) {
    const auto fail = [&](const QString &why) -> std::optional<int> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (digits.isEmpty())
        return fail(QStringLiteral("the %1 is missing").arg(QLatin1StringView(which)));
    // Digits of other scripts are refused too, as the sum below needs '0' to '9'.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return fail(QStringLiteral("the %1 \"%2\" is not a whole number of pixels")
                            .arg(QLatin1StringView(which), digits.toString()));
    // Leading zeros count for nothing; past MAX_SIDE the rest cannot matter.
    int value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        // Stopping here keeps the int from overflowing: the value never passes 163849.
        if (value > MAX_SIDE)
            break;
    }
    if (value < 1 || value > MAX_SIDE)
        return fail(QStringLiteral("the %1 %2 is outside 1 to %3 pixels")
                        .arg(QLatin1StringView(which), digits.toString(), QString::number(MAX_SIDE)));
    return value;
}

} // namespace

std::optional<QSize> parse(QStringView text, QString *error) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (error)
            *error = QStringLiteral("the value is empty");
        return std::nullopt;
    }
    // Only the first x splits, so "10x20x30" leaves "20x30" as the height, which fails the digit
    // check.
    const qsizetype cross = trimmed.indexOf(u'x', 0, Qt::CaseInsensitive);
    if (cross < 0) {
        if (error)
            *error = QStringLiteral("\"%1\" has no \"x\" between the width and the height")
                         .arg(trimmed.toString());
        return std::nullopt;
    }
    const auto width = side(trimmed.first(cross), "width", error);
    if (!width)
        return std::nullopt;
    const auto height = side(trimmed.sliced(cross + 1), "height", error);
    if (!height)
        return std::nullopt;
    return QSize(*width, *height);
}

} // namespace window_size
