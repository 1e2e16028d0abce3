// Server operations on the village and its queues, the test switches,
// research, armory, hospital and unit stars, the world, armies, the market
// and the commander.
#include "online/OnlineClient.h"
#include "online/OnlineRequestBody.h"

#include <cmath>

namespace {

const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");
const QString PUT = QStringLiteral("PUT");
const QString PATCH = QStringLiteral("PATCH");

// Builds the query shared by the three world fetches: "villages", 10, -4 and 7 give
// "/api/v1/world/villages?center_x=10&center_y=-4&radius=7". The route is put in without encoding,
// so pass a plain literal; the numbers go through as they are, with no bounds on the radius.
QString world_query(const char *route, qint64 center_x, qint64 center_y, qint64 radius) {
    return QStringLiteral("/api/v1/world/%1?center_x=%2&center_y=%3&radius=%4")
        .arg(QString::fromLatin1(route), QString::number(center_x), QString::number(center_y),
             QString::number(radius));
}

} // namespace

// ---- village, queues and progress ----

QCoro::Task<ApiResult> OnlineClient::fetch_village() {
    // fetch_account fills the same m_village from the account answer, so whichever of the two
    // finishes last decides what the cache holds.
    ApiResult result = co_await _json_request(GET, QStringLiteral("/api/v1/village"));
    // A successful answer that is no village record keeps the one we have.
    if (result.ok && is_current_session(result) && !result.data_object().empty())
        m_village = result.data_object();
    co_return result;
}

// Returns the live answer without merging it into m_village; a caller that wants the cache renewed
// uses fetch_village.
QCoro::Task<ApiResult> OnlineClient::fetch_village_live() {
    co_return co_await _json_request(GET, QStringLiteral("/api/v1/village/live"));
}

// The snapshot is the whole request body, with no wrapping key around it. An empty one (null, {}
// or []) would go out as a PUT without a body, because _json_request drops empty payloads.
QCoro::Task<ApiResult> OnlineClient::save_village_state(Json snapshot) {
    co_return co_await _json_request(PUT, QStringLiteral("/api/v1/village/state"), std::move(snapshot));
}

QCoro::Task<ApiResult> OnlineClient::rename_village(QString new_name) {
    // The cache is changed only after the server has agreed, so a refused name never shows up in
    // m_village. What is stored is the name as asked for, not one read from the answer.
    ApiResult result = co_await _json_request(PATCH, QStringLiteral("/api/v1/village/name"),
                                              RequestBody().text("name", new_name).take());
    // Only a village we hold is renamed; an empty cache stays empty.
    if (result.ok && is_current_session(result) && m_village.is_object() && !m_village.empty())
        m_village["name"] = json_text(new_name);
    co_return result;
}

// Both switches go along on each call. To change one, pass the current value of the other as well,
// or it is overwritten.
QCoro::Task<ApiResult> OnlineClient::update_test_settings(bool speed_10x,
                                                          bool ignore_building_prerequisites) {
    co_return co_await _json_request(
        PUT, QStringLiteral("/api/v1/test/settings"),
        RequestBody()
            .boolean("speed_10x", speed_10x)
            .boolean("ignore_building_prerequisites", ignore_building_prerequisites)
            .take());
}

// Names the building and the plot it goes on; costs and prerequisites are not checked here, and a
// success leaves m_village as it was until the next fetch.
QCoro::Task<ApiResult> OnlineClient::start_building(QString building_id, QString plot_name) {
    co_return co_await _json_request(
        POST, QStringLiteral("/api/v1/village/build"),
        RequestBody().text("building_id", building_id).text("plot_name", plot_name).take());
}

// The building id tells which queue the units join, as it does for cancelling and reordering
// below.
QCoro::Task<ApiResult> OnlineClient::start_training(QString building_id, QString unit_id, qint64 quantity) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/village/train"),
                                     RequestBody()
                                         .text("building_id", building_id)
                                         .text("unit_id", unit_id)
                                         .integer("quantity", quantity)
                                         .take());
}

// Takes a number of units off one queue entry, picked by its place in the building's queue and not
// by unit id. The place must come from a recent view of the queue, since entries may have moved up
// since.
QCoro::Task<ApiResult> OnlineClient::cancel_training(QString building_id, qint64 quantity,
                                                     qint64 queue_index) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/village/train/cancel"),
                                     RequestBody()
                                         .text("building_id", building_id)
                                         .integer("quantity", quantity)
                                         .integer("queue_index", queue_index)
                                         .take());
}

// Both positions are sent as given, even when they are equal or the queue is shorter; they are not
// compared with a cached queue here.
QCoro::Task<ApiResult> OnlineClient::reorder_training(QString building_id, qint64 from_index,
                                                      qint64 to_index) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/village/train/reorder"),
                                     RequestBody()
                                         .text("building_id", building_id)
                                         .integer("from_index", from_index)
                                         .integer("to_index", to_index)
                                         .take());
}

QCoro::Task<ApiResult> OnlineClient::start_research(QString research_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/research/start"),
                                     RequestBody().text("research_id", research_id).take());
}

// Cancelling goes by queue slot, a text, and not by the research id that start_research takes.
QCoro::Task<ApiResult> OnlineClient::cancel_research(QString queue_slot) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/research/cancel"),
                                     RequestBody().text("queue_slot", queue_slot).take());
}

// The upgrade is asked for by unit id; no weapon or target level is sent.
QCoro::Task<ApiResult> OnlineClient::start_weapon_upgrade(QString unit_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/armory/upgrade"),
                                     RequestBody().text("unit_id", unit_id).take());
}

// Sends the wounded to treat as one nested "units" value, so several unit types fit in a single
// request.
QCoro::Task<ApiResult> OnlineClient::start_treatment(TroopCounts units) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/hospital/treat"),
                                     RequestBody().troops("units", units).take());
}

QCoro::Task<ApiResult> OnlineClient::upgrade_unit_star(QString unit_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/units/star"),
                                     RequestBody().text("unit_id", unit_id).take());
}

// ---- world and armies ----

QCoro::Task<ApiResult> OnlineClient::fetch_world_villages(qint64 center_x, qint64 center_y, qint64 radius) {
    // The three world fetches differ only in the route word, and none of them caches its answer:
    // the caller keeps what it needs of the area.
    co_return co_await _json_request(GET, world_query("villages", center_x, center_y, radius));
}

QCoro::Task<ApiResult> OnlineClient::fetch_world_rebels(qint64 center_x, qint64 center_y, qint64 radius) {
    co_return co_await _json_request(GET, world_query("rebels", center_x, center_y, radius));
}

QCoro::Task<ApiResult> OnlineClient::fetch_world_camps(qint64 center_x, qint64 center_y, qint64 radius) {
    co_return co_await _json_request(GET, world_query("camps", center_x, center_y, radius));
}

// A POST although it is a preview, because the coordinates travel in the body, which _json_request
// would drop from a GET.
QCoro::Task<ApiResult> OnlineClient::preview_rebel(qint64 x, qint64 y) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/rebels/preview"),
                                     RequestBody().integer("x", x).integer("y", y).take());
}

// Sends an army to a village or to a cell of the world. The text fields are always in the body,
// even when empty: an empty origin_camp_id goes out as "", unlike the reply ids of messages, which
// are left out. The position is optional and its two keys appear together or not at all.
QCoro::Task<ApiResult> OnlineClient::dispatch_army(QString target_village_id, TroopCounts troops,
                                                   QString mission, bool include_commander,
                                                   std::optional<QPointF> target_position,
                                                   QString origin_camp_id, double retreat_threshold,
                                                   QString formation) {
    RequestBody body;
    body.text("target_village_id", target_village_id)
        .troops("troops", troops)
        .text("mission", mission)
        .boolean("include_commander", include_commander)
        .text("origin_camp_id", origin_camp_id)
        .real("retreat_threshold", retreat_threshold)
        .text("formation", formation);
    // The target's cell, each coordinate cut toward zero; a position that is
    // not a pair of finite numbers counts as none.
    if (target_position && std::isfinite(target_position->x()) && std::isfinite(target_position->y())) {
        // Truncating before the conversion fixes the direction: 3.7 becomes 3 and -3.7 becomes -3,
        // where rounding down would give -4. The finite check above has to come first, as NaN and
        // infinity have no whole value.
        body.integer("target_x", whole_amount(std::trunc(target_position->x())))
            .integer("target_y", whole_amount(std::trunc(target_position->y())));
    }
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/armies/dispatch"), body.take());
}

// Movements, camps and shipments each have their own recall route and their own kind of id, so an
// id of one must not be passed to another.
QCoro::Task<ApiResult> OnlineClient::recall_movement(QString movement_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/army/recall"),
                                     RequestBody().text("movement_id", movement_id).take());
}

QCoro::Task<ApiResult> OnlineClient::recall_camp(QString camp_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/camps/recall"),
                                     RequestBody().text("camp_id", camp_id).take());
}

// Recalls a merchant shipment; it lives under the market route, not with the army ones.
QCoro::Task<ApiResult> OnlineClient::recall_shipment(QString shipment_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/market/recall"),
                                     RequestBody().text("shipment_id", shipment_id).take());
}

// ---- market ----

QCoro::Task<ApiResult> OnlineClient::fetch_market() {
    ApiResult result = co_await _json_request(GET, QStringLiteral("/api/v1/market"));
    // This is where the cached market state is replaced; the exchange and the merchants below
    // leave it alone, so fetch again after them to see their effect.
    if (result.ok && is_current_session(result))
        m_market_state = result.data_object();
    co_return result;
}

// Names the resource given, the one wanted and an amount; no rate is sent, and the result has to
// be read from the answer.
QCoro::Task<ApiResult> OnlineClient::exchange_market(QString source, QString target, qint64 amount) {
    co_return co_await _json_request(
        POST, QStringLiteral("/api/v1/market/exchange"),
        RequestBody().text("source", source).text("target", target).integer("amount", amount).take());
}

// The cargo goes as one nested value under "cargo", next to the target village, so one request can
// carry several resources.
QCoro::Task<ApiResult> OnlineClient::send_merchant(QString target_village_id, ResourceAmounts cargo) {
    co_return co_await _json_request(
        POST, QStringLiteral("/api/v1/market/merchants/send"),
        RequestBody().text("target_village_id", target_village_id).resources("cargo", cargo).take());
}

// ---- commander ----

QCoro::Task<ApiResult> OnlineClient::upgrade_commander() {
    // There is nothing to choose, so no payload is passed and the POST goes out without body and
    // Content-Type.
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/commander/upgrade"));
}

QCoro::Task<ApiResult> OnlineClient::equip_commander_item(QString item_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/commander/items/equip"),
                                     RequestBody().text("item_id", item_id).take());
}

// A market of its own, apart from the resource market: its answer is returned and does not touch
// m_market_state.
QCoro::Task<ApiResult> OnlineClient::fetch_commander_market() {
    co_return co_await _json_request(GET, QStringLiteral("/api/v1/commander/market"));
}

// Offers an item by its item id. Buying and cancelling below take the listing id instead, so a
// caller needs that one from the server before it can withdraw the offer.
QCoro::Task<ApiResult> OnlineClient::list_commander_item_for_sale(QString item_id, qint64 price) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/commander/market/list"),
                                     RequestBody().text("item_id", item_id).integer("price", price).take());
}

// No price is sent along, so the client does not tell the server what price the player saw.
QCoro::Task<ApiResult> OnlineClient::buy_commander_listing(QString listing_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/commander/market/buy"),
                                     RequestBody().text("listing_id", listing_id).take());
}

// Takes the listing id, not the id of the item that was put up for sale.
QCoro::Task<ApiResult> OnlineClient::cancel_commander_listing(QString listing_id) {
    co_return co_await _json_request(POST, QStringLiteral("/api/v1/commander/market/cancel"),
                                     RequestBody().text("listing_id", listing_id).take());
}
