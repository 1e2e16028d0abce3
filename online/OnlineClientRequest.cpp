/*
 * Turns one API call into an HTTP request and sorts what comes back into an ApiResult.
 * _json_request checks session, path and header lines first, so a refused call never reaches the
 * transport; then it awaits the send and maps the outcome. Results carry the generation read at
 * the start, which lets callers tell whether the session changed meanwhile.
 */
#include "online/ApiPath.h"
#include "online/JsonTransport.h"
#include "online/OnlineClient.h"

namespace {

ApiResult stamped(ApiResult result, quint64 generation) {
    result.session_generation = generation;
    return result;
}

// Null, {} and [] count as empty; 0, false and "" do not and would be sent.
bool is_empty_payload(const nlohmann::ordered_json &payload) {
    return payload.is_null() || (payload.is_structured() && payload.empty());
}

} // namespace

QCoro::Task<ApiResult> OnlineClient::_json_request(QString method, QString path, Json payload,
                                                   bool authenticated, QStringList extra_headers) {
    // Read before the await: a sign-in during the send raises m_generation, and a later read would
    // pass the old session's answer off as the new one's.
    const quint64 generation = m_generation;
    if (authenticated && m_access_token.isEmpty())
        co_return stamped(ApiResult::no_session(), generation);
    if (!is_sendable_path(path))
        co_return stamped(ApiResult::could_not_start(QStringLiteral("invalid path")), generation);

    TransportRequest request;
    request.method = method;
    request.url = m_base_url + path;
    // A POST without payload sends neither Content-Type nor body; a GET drops any payload.
    const bool has_body = method != u"GET" && !is_empty_payload(payload);
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    if (has_body)
        request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    if (authenticated)
        request.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + m_access_token.toUtf8()});
    for (const QString &line : extra_headers) {
        // Only the first colon splits, so "A: b:c" gives "A" and "b:c"; no colon (-1) or an empty
        // name (0) ends the call.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            co_return stamped(ApiResult::could_not_start(QStringLiteral("invalid header")), generation);
        request.headers.append({line.left(colon).trimmed().toUtf8(), line.mid(colon + 1).trimmed().toUtf8()});
    }
    // The replace handler puts U+FFFD for invalid UTF-8, where the default one would throw.
    if (has_body)
        request.body = QByteArray::fromStdString(
            payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));

    const TransportOutcome outcome = co_await m_transport->send(std::move(request));
    // Nothing of the client is touched from here on: the caller decides what
    // of the answer to keep.
    switch (outcome.kind) {
    case TransportOutcome::Kind::NotStarted:
        co_return stamped(ApiResult::could_not_start(outcome.not_started_reason), generation);
    case TransportOutcome::Kind::Failed:
        co_return stamped(ApiResult::transport_failure(outcome.status, outcome.network_error), generation);
    case TransportOutcome::Kind::TooLarge:
        co_return stamped(ApiResult::answer_too_large(outcome.status), generation);
    case TransportOutcome::Kind::Answered:
        break;
    }
    // Checked before parsing and before the status, so an error answer over the limits ends here
    // too.
    if (answer_shape_exceeds_limits(outcome.body))
        co_return stamped(ApiResult::answer_too_large(outcome.status), generation);
    Json data = parse_answer_body(outcome.body);
    if (outcome.status < 200 || outcome.status >= 300)
        co_return stamped(ApiResult::error_answer(outcome.status, std::move(data)), generation);
    co_return stamped(ApiResult::success(outcome.status, std::move(data)), generation);
}
