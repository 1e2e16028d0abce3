// Server operations of the item store, the test gold, the live events and
// the daily missions.
#include "online/ApiPath.h"
#include "online/OnlineClient.h"
#include "online/OnlineRequestBody.h"

namespace {

const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");

// Builds the path of one event's action: id "e1" with "claim_all" gives
// "/api/v1/liveops/events/e1/claim_all". Only the id is encoded; the action is appended as it is,
// so pass a plain literal.
QString liveops_event_path(const QString &event_id, const char *action) {
    return QStringLiteral("/api/v1/liveops/events/") + percent_encoded(event_id) + QLatin1Char('/') +
           QLatin1String(action);
}

} // namespace

// ---- item store and test gold ----

QCoro::Task<ApiResult> OnlineClient::fetch_shop_catalog() {
    co_return co_await _json_request(GET, QStringLiteral("/api/v1/shop/catalog"));
}

// The inventory is handed to the caller and not cached in the client, so purchases and transfers
// below leave nothing here to update.
QCoro::Task<ApiResult> OnlineClient::fetch_inventory() {
    co_return co_await _json_request(GET, QStringLiteral("/api/v1/inventory"));
}

// An item is named by family and tier together; the tier is not checked here.
QCoro::Task<ApiResult> OnlineClient::buy_item(QString family, qint64 tier) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/shop/buy-item"),
                                     RequestBody().text("family", family).integer("tier", tier).take());
}

QCoro::Task<ApiResult> OnlineClient::buy_resource_package(QString resource_id, qint64 tier) {
    co_return co_await _json_request(
        POST, QStringLiteral("/api/v1/shop/buy-resources"),
        RequestBody().text("resource_id", resource_id).integer("tier", tier).take());
}

QCoro::Task<ApiResult> OnlineClient::use_item(QString family, qint64 tier, std::optional<qint64> target_x,
                                              std::optional<qint64> target_y) {
    // With only one coordinate given, the request still goes out, as a use without a target:
    // target_x 3 and no target_y sends just family and tier.
    RequestBody body;
    body.text("family", family).integer("tier", tier);
    // A target goes along only whole: both coordinates or neither.
    if (target_x && target_y)
        body.integer("target_x", *target_x).integer("target_y", *target_y);
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/items/use"), body.take());
}

// The amount is sent as given, so zero and negative values are left for the server to judge.
QCoro::Task<ApiResult> OnlineClient::transfer_inventory_resource(QString resource_id, qint64 amount) {
    co_return co_await _json_request(
        POST, QStringLiteral("/api/v1/inventory/transfer"),
        RequestBody().text("resource_id", resource_id).integer("amount", amount).take());
}

QCoro::Task<ApiResult> OnlineClient::purchase_test_gold(qint64 amount) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/gold/test-purchase"),
                                     RequestBody().integer("amount", amount).take());
}

// ---- live events and daily missions ----

QCoro::Task<ApiResult> OnlineClient::fetch_liveops_events() {
    // Extra headers travel as "name: value" lines, which _json_request splits at the first colon
    // and trims.
    QStringList headers{QStringLiteral("X-Client-Version: ") + QString::fromLatin1(CLIENT_VERSION)};
    // The empty payload and the true for authenticated are spelled out only to reach the headers,
    // the last parameter.
    co_return co_await _json_request(GET, QStringLiteral("/api/v1/liveops/events"), Json(), true,
                                     std::move(headers));
}

QCoro::Task<ApiResult> OnlineClient::fetch_liveops_leaderboard(QString event_id) {
    co_return co_await _json_request(GET, liveops_event_path(event_id, "leaderboard"));
}

// The key comes from the caller and is not remembered here: to repeat a claim whose answer got
// lost, pass the same key again, as a new one marks a new claim.
QCoro::Task<ApiResult>
OnlineClient::claim_all_liveops_rewards(QString event_id, QString idempotency_key,
                                        std::optional<qint64> expected_progress_version) {
    RequestBody body;
    body.text("idempotency_key", idempotency_key);
    // Tests presence, not value: version 0 is sent, an absent one leaves the key out.
    if (expected_progress_version)
        body.integer("expected_progress_version", *expected_progress_version);
    co_return co_await _json_request(POST, liveops_event_path(event_id, "claim_all"), body.take());
}

QCoro::Task<ApiResult> OnlineClient::fetch_daily_missions() {
    co_return co_await _json_request(GET, QStringLiteral("/api/v1/daily-missions"));
}

// The replacement mission is known only from the answer, which is returned without being cached.
QCoro::Task<ApiResult> OnlineClient::reroll_daily_mission(QString mission_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/daily-missions/reroll"),
                                     RequestBody().text("mission_id", mission_id).take());
}

QCoro::Task<ApiResult> OnlineClient::claim_daily_chest(QString chest_id, std::optional<qint64> choice_index) {
    RequestBody body;
    body.text("chest_id", chest_id);
    // Index 0 is a choice like the others and is sent; only an absent index leaves the key out,
    // for a claim without a choice.
    if (choice_index)
        body.integer("choice_index", *choice_index);
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/daily-missions/claim-chest"), body.take());
}
