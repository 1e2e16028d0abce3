// Server operations of alliances, direct messages and reports, rankings and
// player profiles.
#include "online/ApiPath.h"
#include "online/OnlineClient.h"
#include "online/OnlineRequestBody.h"

namespace {

// The spelling matters: _json_request compares the method with upper-case GET, case-sensitively,
// to decide whether a body may go along.
const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");
const QString PATCH = QStringLiteral("PATCH");

} // namespace

// ---- alliances ----

QCoro::Task<ApiResult> OnlineClient::fetch_alliances(QString query) {
    // The query is typed text: encoded, an '&' or '#' in it stays part of the value instead of
    // starting another parameter or cutting the URL short.
    ApiResult result =
        co_await _json_request(GET, QStringLiteral("/api/v1/alliances?query=") + percent_encoded(query));
    // The session is compared after the await, since a sign-in may have happened meanwhile. A
    // failed or outdated answer leaves the earlier results in place, but the caller still gets it.
    if (result.ok && is_current_session(result))
        m_alliance_search_results = result.data_array();
    co_return result;
}

QCoro::Task<ApiResult> OnlineClient::fetch_alliance() {
    // The cached alliance state is replaced here and not by the operations below that change an
    // alliance; after those, it is this fetch that brings the cache up to date.
    ApiResult result = co_await _json_request(GET, QStringLiteral("/api/v1/alliance"));
    // Anything but a record (null, say) means the player has no alliance.
    if (result.ok && is_current_session(result))
        m_alliance_state = result.data_object();
    co_return result;
}

// Parameters are taken by value on purpose: the coroutine's frame keeps its own copies while the
// request is awaited, where a reference could outlive the caller's string.
QCoro::Task<ApiResult> OnlineClient::create_alliance(QString name, QString tag, QString join_policy) {
    co_return co_await _json_request(
        POST, QStringLiteral("/api/v1/alliances"),
        RequestBody().text("name", name).text("tag", tag).text("join_policy", join_policy).take());
}

QCoro::Task<ApiResult> OnlineClient::join_alliance(QString alliance_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/alliances/join"),
                                     RequestBody().text("alliance_id", alliance_id).take());
}

// Accepting and turning down share one route; a refusal goes out as an explicit false, not as a
// missing key.
QCoro::Task<ApiResult> OnlineClient::handle_alliance_request(QString applicant_id, bool accept) {
    co_return co_await _json_request(
        POST, QStringLiteral("/api/v1/alliance/requests/handle"),
        RequestBody().text("applicant_id", applicant_id).boolean("accept", accept).take());
}

QCoro::Task<ApiResult> OnlineClient::set_alliance_role(QString member_id, QString role) {
    co_return co_await _json_request(PATCH, QStringLiteral("/api/v1/alliance/members/role"),
                                     RequestBody().text("member_id", member_id).text("role", role).take());
}

QCoro::Task<ApiResult> OnlineClient::send_alliance_message(QString text, QString reply_to_id) {
    RequestBody body;
    body.text("text", text);
    // A message that answers no other leaves the key out altogether, rather than sending an empty
    // id.
    if (!reply_to_id.isEmpty())
        body.text("reply_to_id", reply_to_id);
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/alliance/messages"), body.take());
}

QCoro::Task<ApiResult> OnlineClient::leave_alliance() {
    // No payload is passed, and m_alliance_state still holds the old alliance after a success.
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/alliance/leave"));
}

// Sends only the fields the caller sets. An absent optional leaves its key out, while a present
// but empty string is sent: description "" with the other three absent gives a body with just an
// empty description.
QCoro::Task<ApiResult> OnlineClient::update_alliance(std::optional<QString> description,
                                                     std::optional<QString> join_policy,
                                                     std::optional<QString> announcement,
                                                     std::optional<QString> emblem) {
    RequestBody body;
    if (description)
        body.text("description", *description);
    if (join_policy)
        body.text("join_policy", *join_policy);
    if (announcement)
        body.text("announcement", *announcement);
    if (emblem)
        body.text("emblem", *emblem);
    co_return co_await _json_request(PATCH, QStringLiteral("/api/v1/alliance"), body.take());
}

QCoro::Task<ApiResult> OnlineClient::kick_alliance_member(QString player_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/alliance/members/kick"),
                                     RequestBody().text("player_id", player_id).take());
}

// Names the new leader by player id alone; the alliance is not part of the body.
QCoro::Task<ApiResult> OnlineClient::transfer_alliance_leadership(QString player_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/alliance/leadership"),
                                     RequestBody().text("player_id", player_id).take());
}

QCoro::Task<ApiResult> OnlineClient::recall_alliance_support(QString contingent_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/alliance/support/recall"),
                                     RequestBody().text("contingent_id", contingent_id).take());
}

// The parent alliance goes in the body as text and the branch number as an integer, passed on
// without a range check here.
QCoro::Task<ApiResult> OnlineClient::request_alliance_branch(QString parent_alliance_id,
                                                             qint64 branch_number) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/alliance/branches"),
                                     RequestBody()
                                         .text("parent_alliance_id", parent_alliance_id)
                                         .integer("branch_number", branch_number)
                                         .take());
}

// Takes the id of the branch request, where handle_alliance_request takes the applicant's id.
QCoro::Task<ApiResult> OnlineClient::handle_alliance_branch_request(QString request_id, bool accept) {
    co_return co_await _json_request(
        POST, QStringLiteral("/api/v1/alliance/branches/handle"),
        RequestBody().text("request_id", request_id).boolean("accept", accept).take());
}

// ---- messages, reports, rankings and profiles ----

QCoro::Task<ApiResult> OnlineClient::fetch_conversations(qint64 page) {
    // The page size is fixed at 50 and the page number goes out as given: page 2 ends in
    // "?page=2&page_size=50".
    co_return co_await _json_request(
        GET, QStringLiteral("/api/v1/messages/conversations?page=%1&page_size=50").arg(page));
}

QCoro::Task<ApiResult> OnlineClient::fetch_conversation(QString player_id, qint64 page) {
    // The arg call binds to the last literal alone. Applied to the joined string, it could take a
    // "%1F" from the encoded player id for its %1 marker and break the path.
    co_return co_await _json_request(GET, QStringLiteral("/api/v1/messages/conversation/") +
                                              percent_encoded(player_id) +
                                              QStringLiteral("?page=%1&page_size=100").arg(page));
}

QCoro::Task<ApiResult> OnlineClient::send_direct_message(QString recipient_id, QString text,
                                                         QString reply_to_id) {
    RequestBody body;
    body.text("recipient_id", recipient_id).text("text", text);
    // As with alliance messages, an empty reply id means a message of its own and the key is left
    // out.
    if (!reply_to_id.isEmpty())
        body.text("reply_to_id", reply_to_id);
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/messages"), body.take());
}

// Refreshes the unread record the client keeps; sending a message or reading a conversation here
// does not touch it.
QCoro::Task<ApiResult> OnlineClient::fetch_message_unread() {
    ApiResult result = co_await _json_request(GET, QStringLiteral("/api/v1/messages/unread"));
    if (result.ok && is_current_session(result))
        m_message_unread = result.data_object();
    co_return result;
}

// The report is named in the path, so the POST needs no payload; encoding keeps a '/' in the id
// from adding a path segment.
QCoro::Task<ApiResult> OnlineClient::mark_report_read(QString report_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/reports/") + percent_encoded(report_id) +
                                               QStringLiteral("/read"));
}

QCoro::Task<ApiResult> OnlineClient::fetch_rankings(QString category, qint64 limit, qint64 offset) {
    // One arg call with three strings fills the markers in a single pass. Chained calls would scan
    // the encoded category again: "a:b" becomes "a%3Ab", whose "%3" would then be taken for the
    // offset's marker. The numbers become strings because this form takes only strings.
    co_return co_await _json_request(
        GET, QStringLiteral("/api/v1/rankings?category=%1&limit=%2&offset=%3")
                 .arg(percent_encoded(category), QString::number(limit), QString::number(offset)));
}

QCoro::Task<ApiResult> OnlineClient::fetch_player_profile(QString player_id) {
    co_return co_await _json_request(GET, QStringLiteral("/api/v1/players/") + percent_encoded(player_id) +
                                              QStringLiteral("/profile"));
}
