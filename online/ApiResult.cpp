/*
 * Turns a server's answer into an ApiResult and reads values back out of it without throwing on an
 * unexpected shape. A body can first be scanned for oversized lists and records, then parsed into
 * JSON or kept as text, and then wrapped by one of the factories. Readers go through the
 * accessors, which hand out shared empty values or a fallback when the data does not fit. Both
 * scans walk the bytes in a loop, so hostile nesting costs them no call stack.
 */
#include "online/ApiResult.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

const nlohmann::ordered_json &member_of(const ApiResult &result, std::string_view key) {
    // A default JSON value is null, so a missing member looks like a null one and fails every kind
    // check in the accessors.
    static const nlohmann::ordered_json absent;
    const nlohmann::ordered_json &object = result.data_object();
    const auto it = object.find(key);
    return it == object.end() ? absent : *it;
}

} // namespace

const nlohmann::ordered_json &empty_json_object() {
    // Static, so that a reference handed out stays valid after the call.
    static const nlohmann::ordered_json value = nlohmann::ordered_json::object();
    return value;
}

const nlohmann::ordered_json &empty_json_array() {
    static const nlohmann::ordered_json value = nlohmann::ordered_json::array();
    return value;
}

std::optional<qint64> json_integer(const nlohmann::ordered_json &value) {
    // The library counts unsigned numbers as integers too; they are left to the next branch, where
    // values above the signed maximum are clamped instead of wrapping.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        return raw > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : static_cast<qint64>(raw);
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (!std::isfinite(real))
            return std::nullopt;
        // 2^63 is the first double past the range; anything at or beyond it is clamped.
        constexpr double limit = 9223372036854775808.0;
        // The bounds are tested before the cast, since converting a double outside the range to an
        // integer is undefined.
        if (real >= limit)
            return std::numeric_limits<qint64>::max();
        if (real <= -limit)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(std::round(real));
    }
    return std::nullopt;
}

nlohmann::ordered_json json_text(const QString &text) {
    return text.toStdString();
}

QString json_to_qstring(const nlohmann::ordered_json &value) {
    // Checked first because get_ref throws on a value of another type.
    if (!value.is_string())
        return {};
    const auto &text = value.get_ref<const std::string &>();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const nlohmann::ordered_json &ApiResult::data_object() const {
    // The reference points into this result or to the shared empty object, so it must not be kept
    // beyond the result's life.
    return data && data->is_object() ? *data : empty_json_object();
}

const nlohmann::ordered_json &ApiResult::data_array() const {
    return data && data->is_array() ? *data : empty_json_array();
}

QString ApiResult::data_text() const {
    return data ? json_to_qstring(*data) : QString();
}

const nlohmann::ordered_json &ApiResult::object_at(std::string_view key) const {
    const auto &value = member_of(*this, key);
    return value.is_object() ? value : empty_json_object();
}

const nlohmann::ordered_json &ApiResult::array_at(std::string_view key) const {
    const auto &value = member_of(*this, key);
    return value.is_array() ? value : empty_json_array();
}

qint64 ApiResult::integer_at(std::string_view key, qint64 fallback) const {
    // The fallback covers a missing member, one that is not a number and data that is not an
    // object. Numbers written as text are not converted.
    return json_integer(member_of(*this, key)).value_or(fallback);
}

QString ApiResult::text_at(std::string_view key, const QString &fallback) const {
    const auto &value = member_of(*this, key);
    return value.is_string() ? json_to_qstring(value) : fallback;
}

// Like the other factories, it leaves session_generation at 0, so a caller that relies on it has
// to set it afterwards.
ApiResult ApiResult::success(int status, nlohmann::ordered_json data) {
    ApiResult result;
    result.ok = true;
    result.status = status;
    result.data = std::move(data);
    return result;
}

ApiResult ApiResult::error_answer(int status, nlohmann::ordered_json data) {
    ApiResult result;
    result.status = status;
    // The text must be read before the next line moves the data away.
    result.error = extract_api_error(data, status);
    result.data = std::move(data);
    return result;
}

ApiResult ApiResult::no_session() {
    ApiResult result;
    result.status = 401;
    result.error = QStringLiteral("ابتدا وارد حساب شوید");
    return result;
}

ApiResult ApiResult::could_not_start(const QString &reason) {
    ApiResult result;
    // Status 0 marks a call that never got an HTTP answer.
    result.status = 0;
    result.error = QStringLiteral("اتصال به سرور آغاز نشد (%1)").arg(reason);
    return result;
}

ApiResult ApiResult::transport_failure(int status, int network_error) {
    ApiResult result;
    result.status = status;
    result.error = QStringLiteral("ارتباط با سرور قطع شد (%1)").arg(network_error);
    return result;
}

ApiResult ApiResult::answer_too_large(int status) {
    ApiResult result;
    result.status = status;
    result.error = QStringLiteral("ارتباط با سرور قطع شد (answer too large)");
    return result;
}

ApiResult ApiResult::answer_refused(int status, const QString &reason) {
    ApiResult result;
    result.status = status;
    result.error = QStringLiteral("پاسخ سرور پذیرفته نشد (%1)").arg(reason);
    return result;
}

// A detail of "Not enough gold" is returned as it is, a detail of [1,2] as the text "[1,2]", and
// an empty or null one gives way to the status message.
QString extract_api_error(const nlohmann::ordered_json &data, int status_code) {
    if (data.is_object()) {
        const auto it = data.find("detail");
        // A null detail says nothing; it counts as no detail at all.
        if (it != data.end() && !it->is_null()) {
            // The replace handler matters: by default dump throws on a string with invalid UTF-8.
            const QString text = it->is_string()
                                     ? json_to_qstring(*it)
                                     : QString::fromStdString(it->dump(
                                           -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
            if (!text.isEmpty())
                return text;
        }
    }
    return QStringLiteral("خطای سرور (%1)").arg(status_code);
}

namespace {

// Tracks quotes and escapes so that brackets inside strings do not count. With a limit of 256, the
// 257th open bracket ends the scan. It does not check that brackets match; that is left to the
// parser.
bool nesting_exceeds(const QByteArray &text, int limit) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Per open list or record: whether it is a list and how many separators it
// holds so far (its elements are one more, once it has any).
struct OpenContainer {
    bool is_list = false;
    qint64 separators = 0;
};

nlohmann::ordered_json parse_json(const QByteArray &text) {
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // which callers have to test for.
    return nlohmann::ordered_json::parse(text.cbegin(), text.cend(), nullptr, false);
}

} // namespace

// Each open container counts its own commas: in [[1,2],[3]] the outer list and the first inner one
// hold one each. A list of 10,000 elements has 9,999 commas and passes; the 10,000th comma refuses
// it.
bool answer_shape_exceeds_limits(const QByteArray &body) {
    std::vector<OpenContainer> open;
    bool in_string = false;
    bool escaped = false;
    for (const char c : body) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        switch (c) {
        case '"':
            in_string = true;
            break;
        case '[':
        case '{':
            open.push_back(OpenContainer{c == '[', 0});
            break;
        case ']':
        case '}':
            // The body need not be valid JSON, so a stray closing bracket can arrive with nothing
            // open.
            if (!open.empty())
                open.pop_back();
            break;
        case ',':
            if (!open.empty()) {
                OpenContainer &container = open.back();
                // n separators: n + 1 elements.
                if (++container.separators >= (container.is_list ? MAX_ANSWER_LIST : MAX_ANSWER_RECORD))
                    return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

nlohmann::ordered_json parse_answer_body(const QByteArray &body) {
    if (body.isEmpty())
        return std::string();
    // Must come before the parse, so that a value nested too deeply is never built.
    if (nesting_exceeds(body, MAX_ANSWER_DEPTH))
        return QString::fromUtf8(body).toStdString();
    nlohmann::ordered_json parsed = parse_json(body);
    if (!parsed.is_discarded() && !parsed.is_null())
        return parsed;
    if (!parsed.is_discarded())
        return QString::fromUtf8(body).toStdString(); // the JSON null stands as its own text
    // Not JSON as it stands; it may be JSON with invalid UTF-8 in it, which
    // reads as its decoded text would.
    const QString decoded = QString::fromUtf8(body);
    const QByteArray repaired = decoded.toUtf8();
    // When decoding changed nothing, a second parse would only fail the same way.
    if (repaired != body) {
        parsed = parse_json(repaired);
        if (!parsed.is_discarded() && !parsed.is_null())
            return parsed;
    }
    return decoded.toStdString();
}
