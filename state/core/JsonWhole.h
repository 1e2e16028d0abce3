#pragma once

#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// The one reader of whole numbers from JSON, for the codecs and the server's
// fields alike. Readers differ only in the range they hold a value within and
// in what a real that is not finite reads as.
namespace JsonWhole {

struct Bounds {
    qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 highest = std::numeric_limits<qint64>::max();
    // false: NaN and the infinities read as nothing; true: NaN reads as 0 and
    // each infinity as the end of the range on its side.
    bool saturate_non_finite = false;
};

// The whole range of 64 bits; what is not a number reads as nothing.
inline constexpr Bounds FULL_RANGE{};
// The whole range of 64 bits, NaN as 0 and the infinities at the ends.
inline constexpr Bounds SATURATING{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                                   true};

// Integers as they are, reals cut toward zero, both held within the bounds;
// nothing for every value that is not a number.
inline std::optional<qint64> read(const nlohmann::ordered_json &value, const Bounds &bounds) {
    if (value.is_number_unsigned()) {
        const auto raw = value.get_ref<const nlohmann::ordered_json::number_unsigned_t &>();
        // An unsigned JSON number is never below zero, so only the top can be passed.
        return bounds.highest >= 0 && raw > static_cast<std::uint64_t>(bounds.highest)
                   ? bounds.highest
                   : static_cast<qint64>(raw);
    }
    if (value.is_number_integer()) {
        const auto raw = value.get_ref<const nlohmann::ordered_json::number_integer_t &>();
        return raw < bounds.lowest ? bounds.lowest : (raw > bounds.highest ? bounds.highest : raw);
    }
    if (!value.is_number_float())
        return std::nullopt;
    const double raw = value.get_ref<const nlohmann::ordered_json::number_float_t &>();
    if (std::isnan(raw))
        return bounds.saturate_non_finite ? std::optional<qint64>(0) : std::nullopt;
    if (std::isinf(raw) && !bounds.saturate_non_finite)
        return std::nullopt;
    const double whole = std::trunc(raw);
    // The ends compare as reals: 2^63, the real nearest the largest whole
    // number, is already past it, so it too reads as the top.
    if (whole <= static_cast<double>(bounds.lowest))
        return bounds.lowest;
    if (whole >= static_cast<double>(bounds.highest))
        return bounds.highest;
    return static_cast<qint64>(whole);
}

} // namespace JsonWhole
