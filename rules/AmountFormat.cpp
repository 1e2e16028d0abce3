#include "rules/GameFormulas.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double MILLION = 1000000.0;
constexpr double THOUSAND = 1000.0;

// "%.1f" through snprintf: 1250 becomes "1.2k" here, where Qt's own number
// formatting would give "1.3k".
QString one_decimal_without_trailing_zero(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.1f", value);
    QString written = QString::fromLatin1(text);
    if (written.endsWith(QLatin1StringView(".0")))
        written.chop(2);
    return written;
}

// A whole number written without decimals; "%.0f" of a value that is already
// whole is exact at any size. Adding 0.0 turns -0 into 0.
QString whole_number(double whole) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", whole + 0.0);
    return QString::fromLatin1(text);
}

} // namespace

QString GameFormulas::format_resource_amount(double value) {
    // NaN and infinities are no amounts; show them as nothing at all.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    if (magnitude >= MILLION)
        return one_decimal_without_trailing_zero(value / MILLION) + u'M';
    if (magnitude >= THOUSAND)
        return one_decimal_without_trailing_zero(value / THOUSAND) + u'k';
    return whole_number(std::trunc(value));
}

QString GameFormulas::format_resource_amount_compact(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    if (magnitude >= MILLION)
        return whole_number(std::round(value / MILLION)) + u'M';
    if (magnitude >= THOUSAND)
        return whole_number(std::round(value / THOUSAND)) + u'k';
    return whole_number(std::trunc(value));
}
