#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// The outcome of one server call, in one of five shapes:
//
//   success                      ok, status 200..299, data
//   answer with an error status  !ok, the status, data, error from the answer
//   no session                   !ok, status 401, no data, "ابتدا وارد حساب شوید"
//   request could not start      !ok, status 0, no data, "اتصال به سرور آغاز نشد (%s)"
//   transport failure            !ok, status so far (or 0), no data, "ارتباط با سرور قطع شد (%d)"
//
// An answer larger than the transport accepts is a transport failure too (no
// complete answer arrived), whose reason is named: "ارتباط با سرور قطع شد
// (answer too large)". An answer that arrived whole but that the client
// cannot take (a sign-in token too long to keep) is refused in the same
// shape: "پاسخ سرور پذیرفته نشد (token too long)".
//
// `data` is whatever the body held: an object, a list, a number, a text, a
// boolean; a body that is not JSON (or is JSON null) becomes its own text.
// Callers read it through the accessors below, which give an empty record
// whenever the answer has another shape than the one they expect, so a
// server that sends a bare text where a record belongs cannot break them.
struct ApiResult {
    bool ok = false;
    int status = 0;
    std::optional<nlohmann::ordered_json> data;
    QString error; // empty on success

    // The session the call belonged to; answers of an older session (one
    // that has since signed out or been replaced) must not fill any cache.
    quint64 session_generation = 0;

    bool has_data() const { return data.has_value(); }

    // `data` when it is an object / a list, else an empty one.
    const nlohmann::ordered_json &data_object() const;
    const nlohmann::ordered_json &data_array() const;
    // `data` when it is a text (a body that was not JSON), else "".
    QString data_text() const;

    // A member of `data` when `data` is an object and the member has the
    // expected kind; else an empty object / list / the fallback.
    const nlohmann::ordered_json &object_at(std::string_view key) const;
    const nlohmann::ordered_json &array_at(std::string_view key) const;
    qint64 integer_at(std::string_view key, qint64 fallback = 0) const;
    QString text_at(std::string_view key, const QString &fallback = {}) const;

    static ApiResult success(int status, nlohmann::ordered_json data);
    static ApiResult error_answer(int status, nlohmann::ordered_json data);
    static ApiResult no_session();
    static ApiResult could_not_start(const QString &reason);
    static ApiResult transport_failure(int status, int network_error);
    static ApiResult answer_too_large(int status);
    static ApiResult answer_refused(int status, const QString &reason);
};

// The player's text for an answer with an error status: the answer's
// `detail` as it stands when it has one that is not empty (a `detail` that is
// not a text gives its JSON text), else "خطای سرور (%d)" with the status.
QString extract_api_error(const nlohmann::ordered_json &data, int status_code);

// Reads an answer's body as the `data` of its result: the JSON value it
// holds; or, when it is not JSON or is the JSON null, its own text (UTF-8,
// with any invalid byte replaced; "" for an empty body). A body nested deeper
// than MAX_ANSWER_DEPTH is taken as text too: every later copy or print of a
// JSON value recurses once per level, so such a body would exhaust the stack.
inline constexpr int MAX_ANSWER_DEPTH = 256;
nlohmann::ordered_json parse_answer_body(const QByteArray &body);

// Whether a body, read as JSON, holds a list of more than MAX_ANSWER_LIST
// elements or a record of more than MAX_ANSWER_RECORD members. The answer's
// size alone does not bound what it costs: every element of a list becomes
// a typed record of the game (an army is kilobytes), and a record's members
// are looked up one by one as they are added, so such a body is refused like
// one past the size limit, before it is parsed. Texts are skipped whole.
inline constexpr qint64 MAX_ANSWER_LIST = 10'000;
inline constexpr qint64 MAX_ANSWER_RECORD = 1'000;
bool answer_shape_exceeds_limits(const QByteArray &body);

// The empty values the accessors hand out.
const nlohmann::ordered_json &empty_json_object();
const nlohmann::ordered_json &empty_json_array();

// Reads a whole number from a JSON value: integers as they are, finite reals
// rounded (halves away from zero) and kept within the 64-bit range.
std::optional<qint64> json_integer(const nlohmann::ordered_json &value);

// A text as JSON (UTF-8) and back; JSON text that is not a string gives "".
nlohmann::ordered_json json_text(const QString &text);
QString json_to_qstring(const nlohmann::ordered_json &value);
