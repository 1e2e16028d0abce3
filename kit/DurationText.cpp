#include "kit/DurationText.h"

#include <cmath>
#include <cstdio>

QString DurationText::_format_time(double seconds) {
    // NaN and negative times count as nothing left; a huge time is held
    // where the text still fits.
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0.0;
    const long long total = whole <= 0.0 ? 0 : static_cast<long long>(std::fmin(whole, 9.0e15));
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
    return QString::fromLatin1(text);
}
