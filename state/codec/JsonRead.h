#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <nlohmann/json.hpp>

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
std::optional<qint64> whole(const Json &value);
// A finite real, held within MAX_MAGNITUDE.
std::optional<double> real(const Json &value);
std::optional<bool> boolean(const Json &value);
std::optional<QString> text(const Json &value);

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
// Json's own ==), keys in the same order, the same values. Without recursion.
bool identical(const Json &a, const Json &b);
bool within_depth(const Json &value, int max_depth = MAX_COPY_DEPTH);
// A copy of the value, or null when it nests deeper than MAX_COPY_DEPTH.
Json bounded_copy(const Json &value);
// The keys of a record that are not `known`, copied (each bounded) in their order.
Json unknown_keys(const Json &record, std::initializer_list<std::string_view> known);
// Writes the keys of `extra` into `record` where `record` lacks them.
void merge_unknown_keys(Json &record, const Json &extra);

} // namespace JsonRead
