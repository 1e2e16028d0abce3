#include "kit/ShownAmount.h"

#include "kit/PersianNumerals.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double THOUSAND = 1000.0;
constexpr double MILLION = 1000000.0;
// In tenths of the unit: far above a double's error at the sizes below, far
// below the tenth itself.
constexpr double EDGE = 1e-6;
// Past this many units a tenth nears the double's own resolution; such
// figures are formatted whenever they move.
constexpr double LARGEST_SPANNED_UNITS = 1e6;

} // namespace

ShownAmount::Span ShownAmount::same_text_span(double value) {
    if (!std::isfinite(value))
        return {};
    const double magnitude = std::fabs(value);
    if (magnitude < THOUSAND) {
        // Cut toward zero: [t, t + 1) above zero, (t - 1, t] below it.
        const double whole = std::trunc(value);
        if (value >= 0.0)
            return {whole, std::min(whole + 1.0, THOUSAND)};
        return {std::max(std::nextafter(whole - 1.0, 0.0), std::nextafter(-THOUSAND, 0.0)),
                std::nextafter(whole, 1.0)};
    }
    const double unit = magnitude >= MILLION ? MILLION : THOUSAND;
    const double units = value / unit;
    if (std::fabs(units) >= LARGEST_SPANNED_UNITS)
        return {};
    const double tenths = std::nearbyint(units * 10.0);
    Span span{(tenths - 0.5 + EDGE) / 10.0 * unit, (tenths + 0.5 - EDGE) / 10.0 * unit};
    // Within the same form: thousands stop short of a million either way.
    if (unit == THOUSAND) {
        if (value > 0.0) {
            span.low = std::max(span.low, THOUSAND);
            span.high = std::min(span.high, MILLION);
        } else {
            span.low = std::max(span.low, std::nextafter(-MILLION, 0.0));
            span.high = std::min(span.high, std::nextafter(-THOUSAND, 0.0));
        }
    } else if (value > 0.0) {
        span.low = std::max(span.low, MILLION);
    } else {
        span.high = std::min(span.high, std::nextafter(-MILLION, 0.0));
    }
    // A value on a half itself may round the other way than its tenths
    // guess: then it promises nothing.
    return span.holds(value) ? span : Span{};
}

bool ShownAmount::update(double value) {
    if (m_written && m_span.holds(value))
        return false;
    m_span = same_text_span(value);
    QString text = PersianNumerals::_format_persian_amount(value);
    m_written = true;
    if (text == m_text && !m_text.isEmpty())
        return false;
    m_text = std::move(text);
    return true;
}
