/*
 * Looks up one key of a server record and converts its value if the type fits. The four readers go
 * through `field`, which yields a null pointer for a record that is no object or lacks the key;
 * `text` and `whole` share `whole_of` for numbers.
 */
#include "state/core/ServerFields.h"

#include "state/core/SaturatingMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ServerFields {

namespace {

using json = nlohmann::ordered_json;

// The pointer leads into `record`, so it holds only while the record lives unchanged.
const json *field(const json &record, const char *key) {
    if (!record.is_object())
        return nullptr;
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

qint64 whole_of(const json &value) {
    // Unsigned is tested first because the library's `is_number_integer` is true for unsigned
    // values too, and reading one above 2^63 - 1 as signed would turn it negative.
    if (value.is_number_unsigned()) {
        const auto unsigned_value = value.get<std::uint64_t>();
        return unsigned_value > std::uint64_t(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : qint64(unsigned_value);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    return saturating_whole(value.get<double>());
}

} // namespace

std::optional<QString> text(const json &record, const char *key) {
    const json *value = field(record, key);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    if (value->is_number_integer())
        return QString::number(whole_of(*value));
    // Seventeen significant digits are enough to tell any two doubles apart.
    if (value->is_number_float())
        return QString::number(value->get<double>(), 'g', 17);
    return std::nullopt;
}

std::optional<double> number(const json &record, const char *key) {
    const json *value = field(record, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

std::optional<qint64> whole(const json &record, const char *key) {
    const json *value = field(record, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return whole_of(*value);
}

// The result refers either into `record`, which must outlive it, or to one shared empty array that
// lasts for the whole program.
const json &list(const json &record, const char *key) {
    static const json EMPTY = json::array();
    const json *value = field(record, key);
    return value && value->is_array() ? *value : EMPTY;
}

} // namespace ServerFields
