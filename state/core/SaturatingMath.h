#pragma once

#include <QtGlobal>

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

// ceil(numerator / denominator) for numerator >= 0 and denominator > 0.
inline qint64 ceil_div(qint64 numerator, qint64 denominator) {
    return numerator / denominator + (numerator % denominator != 0 ? 1 : 0);
}
