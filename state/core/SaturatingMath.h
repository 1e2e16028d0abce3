#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// Whole arithmetic that stops at the largest (or smallest) value instead of
// wrapping round, so absurd counts from the server or the player give a huge
// figure, never a negative one.
inline qint64 saturating_add(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return sum;
}

inline qint64 saturating_mul(qint64 a, qint64 b) {
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return product;
}

// 2^63, the first real past the largest whole number.
inline constexpr double PAST_LARGEST_WHOLE = 9223372036854775808.0;

// The whole part of a real, cut toward zero; past the ends it stops there,
// and a value that is not a number counts as 0.
inline qint64 saturating_whole(double value) {
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole <= -PAST_LARGEST_WHOLE)
        return std::numeric_limits<qint64>::min();
    if (whole >= PAST_LARGEST_WHOLE)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(whole);
}

// A count from a real that is already rounded or cut: nothing below zero (or
// for a value that is not a number), the largest count past it.
inline qint64 saturating_count(double whole) {
    if (!(whole > 0.0))
        return 0;
    if (!(whole < PAST_LARGEST_WHOLE))
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(whole);
}

// ceil(numerator / denominator) for numerator >= 0 and denominator > 0.
inline qint64 ceil_div(qint64 numerator, qint64 denominator) {
    return numerator / denominator + (numerator % denominator != 0 ? 1 : 0);
}
