#pragma once

#include "state/core/JsonWhole.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

// Safe reading of server and file JSON. Every reader checks the value's type
// first and answers "nothing" for anything else, so no JSON type error can
// ever escape a codec; the codecs turn "nothing" into the record's default.
namespace JsonRead {

using Json = nlohmann::ordered_json;

// Whole numbers and reals read from outside are held within this range, so
// later arithmetic on times (x 1000, x 10, differences) cannot overflow.
inline constexpr qint64 MAX_MAGNITUDE = 1'000'000'000'000'000; // 1e15
// Values nested deeper than this are never copied: every JSON copy and print
// recurses once per level.
inline constexpr int MAX_COPY_DEPTH = 128;

const Json &null_json();
const Json &empty_object();

// The member `key` of a record; null when `record` is not a record or lacks it.
const Json &member(const Json &record, std::string_view key);
bool has(const Json &record, std::string_view key);
// A record (JSON object) with at least one key.
bool is_filled_record(const Json &value);

// A whole number: integers as they are, finite reals cut toward zero; both
// held within MAX_MAGNITUDE. Nothing for every other type, NaN and infinity.
// Inline, as the real below: a row of a live answer reads a dozen numbers.
inline std::optional<qint64> whole(const Json &value) {
    return JsonWhole::read(value, {-MAX_MAGNITUDE, MAX_MAGNITUDE, false});
}
// A finite real, held within MAX_MAGNITUDE.
inline std::optional<double> real(const Json &value) {
    if (value.is_number_integer() || value.is_number_unsigned())
        return static_cast<double>(*whole(value));
    if (value.is_number_float()) {
        const double raw = value.get_ref<const Json::number_float_t &>();
        if (!std::isfinite(raw))
            return std::nullopt;
        return std::clamp(raw, -static_cast<double>(MAX_MAGNITUDE), static_cast<double>(MAX_MAGNITUDE));
    }
    return std::nullopt;
}
std::optional<bool> boolean(const Json &value);
std::optional<QString> text(const Json &value);
// `text` for the texts every answer repeats by the hundred (unit ids,
// missions, states, phases, the names of places): a text read lately is
// shared, not converted and allocated again. Same value as `text` always.
std::optional<QString> recurring_text(const Json &value);
QString recurring_text_or(const Json &value, const QString &fallback = {});
// A record's key as such a text.
QString recurring_key(const std::string &key);

qint64 whole_or(const Json &value, qint64 fallback);
double real_or(const Json &value, double fallback);
bool bool_or(const Json &value, bool fallback);
QString text_or(const Json &value, const QString &fallback = {});
// An id as text: a text as it stands, a whole number in decimal (a real with
// no fraction too); "" for anything else.
QString id_text(const Json &value);

Json from_text(const QString &value);
QStringList text_list(const Json &value); // the texts of a list; other elements are skipped
Json from_text_list(const QStringList &values);

// How deeply a value nests (a scalar is 1), counted without recursion and
// stopping once `limit` is passed.
int depth(const Json &value, int limit = MAX_COPY_DEPTH + 1);
// The same tree to the letter: the same kinds (1 and 1.0 differ, unlike
// Json's own ==), keys in the same order, the same values (a NaN the same
// as a NaN). Without recursion.
bool identical(const Json &a, const Json &b);
// The tree as bytes (replacing `out`), to keep a tree cheaply and compare
// later ones with it: two trees have the same form exactly when they hold
// the same kinds, keys in the same order and the same values bit for bit
// (so 0.0 and -0.0 differ, and a NaN matches itself). Without recursion.
void write_byte_form(const Json &value, std::string &out);
// Whether the value's form is `earlier`, found by comparing up to the first
// item that differs (a key with its value, or a record's or list's length);
// only when it differs is the form written to `out`, which is left as it was
// otherwise. `same_items` counts the items alike before the first that
// differs, the value's own record or list first: 2 and more for a record
// whose first key and value are the earlier one's.
struct FormComparison {
    bool same = false;
    int same_items = 0;
};
FormComparison same_byte_form_or_write(const Json &value, const std::string &earlier, std::string &out);
// The byte form's length and a 64-bit hash of it, got in one walk of the
// tree that writes and compares nothing: to tell a large tree from the one
// kept last time without holding that one's form. Equal forms give equal
// digests; each piece of the form folds into the hash by a step that can
// be undone, so two forms of the same length that differ in one number, or
// in a single byte of a text, never share a digest; others do so by a
// chance of about one in 2^64.
struct FormDigest {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    friend bool operator==(const FormDigest &, const FormDigest &) = default;
};
FormDigest byte_form_digest(const Json &value);
bool within_depth(const Json &value, int max_depth = MAX_COPY_DEPTH);
// A copy of the value into `out`, its depth checked as it is copied (no walk
// of its own, and no recursion); false with `out` null when the value nests
// deeper than `max_depth`.
bool copy_within_depth(const Json &value, Json &out, int max_depth = MAX_COPY_DEPTH);
// A copy of the value, or null when it nests deeper than MAX_COPY_DEPTH.
Json bounded_copy(const Json &value);
// The keys of a record that are not `known`, copied (each bounded) in their order.
Json unknown_keys(const Json &record, std::initializer_list<std::string_view> known);
// Writes the keys of `extra` into `record` where `record` lacks them.
void merge_unknown_keys(Json &record, const Json &extra);

// Whether two keys (or other short texts) are the same. They are a few
// bytes: eight at a time in a loop beats a call of memcmp.
inline bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        std::memcpy(&left, a.data() + i, 8);
        std::memcpy(&right, b.data() + i, 8);
        if (left != right)
            return false;
    }
    for (; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A long list's rows lie all over the heap, out of the cache once the list
// is large: while row `i` is read, the rows a few places on are fetched
// ahead (a row's own block first, what that block points to when the row
// comes nearer), so reading does not wait on each row in turn. Any value
// may be given; only a list has rows.
inline void fetch_block(const Json &value) {
    if (value.is_object())
        __builtin_prefetch(&value.get_ref<const Json::object_t &>());
    else if (value.is_array())
        __builtin_prefetch(&value.get_ref<const Json::array_t &>());
    else if (value.is_string())
        __builtin_prefetch(&value.get_ref<const Json::string_t &>());
}
inline void fetch_contents(const Json &value) {
    if (value.is_object())
        __builtin_prefetch(value.get_ref<const Json::object_t &>().data());
    else if (value.is_array())
        __builtin_prefetch(value.get_ref<const Json::array_t &>().data());
    else if (value.is_string())
        __builtin_prefetch(value.get_ref<const Json::string_t &>().data());
}
inline void fetch_rows_ahead(const Json &list, std::size_t i) {
    if (!list.is_array())
        return;
    const Json::array_t &rows = list.get_ref<const Json::array_t &>();
    if (i + 8 < rows.size())
        fetch_block(rows[i + 8]);
    if (i + 3 < rows.size())
        fetch_contents(rows[i + 3]);
}

// Where a key stands among a fixed list of keys: the keys are sorted by
// their length once, as a constant, so a key read is compared only with the
// few of its own length (and those first by their ends).
template <std::size_t N> class KeyIndex {
    static_assert(N <= 64, "one bit per key");

  public:
    constexpr explicit KeyIndex(const std::array<std::string_view, N> &keys) : m_keys(keys) {
        for (std::size_t i = 0; i < N; ++i)
            m_by_length[std::min<std::size_t>(keys[i].size(), LONG)] |= std::uint64_t(1) << i;
    }

    // The key's place, or N when it is none of them (or empty).
    std::size_t find(std::string_view key) const {
        if (key.empty())
            return N;
        for (std::uint64_t mask = m_by_length[std::min<std::size_t>(key.size(), LONG)]; mask;
             mask &= mask - 1) {
            const auto i = static_cast<std::size_t>(__builtin_ctzll(mask));
            const std::string_view candidate = m_keys[i];
            if (candidate.size() == key.size() && candidate.front() == key.front() &&
                candidate.back() == key.back() && same_key(candidate, key))
                return i;
        }
        return N;
    }

  private:
    static constexpr std::size_t LONG = 31; // this long and longer share a list
    std::array<std::string_view, N> m_keys;
    std::array<std::uint64_t, LONG + 1> m_by_length{};
};

// The members of a record under the keys of `index`, taken in one walk over
// the record: a row of twenty keys read through `member` compares every key
// with most of the row's. `fields[i]` answers what `member(record, keys[i])`
// does (null when absent or when `record` is not a record); with `extra`, the
// other keys are copied into it as `unknown_keys` copies them. A record's
// keys are unique, and of a repeated one the first would count, as for
// `find`.
template <std::size_t N> class Members {
  public:
    Members(const Json &record, const KeyIndex<N> &index, Json *extra = nullptr) {
        m_fields.fill(nullptr);
        if (!record.is_object())
            return;
        for (const auto &[key, value] : *record.get_ptr<const Json::object_t *>()) {
            const std::size_t i = index.find(key);
            if (i < N) {
                if (!m_fields[i])
                    m_fields[i] = &value;
            } else if (extra) {
                Json copy;
                if (copy_within_depth(value, copy))
                    (*extra)[key] = std::move(copy);
            }
        }
    }

    const Json &operator[](std::size_t index) const {
        return m_fields[index] ? *m_fields[index] : null_json();
    }

  private:
    std::array<const Json *, N> m_fields;
};

} // namespace JsonRead
