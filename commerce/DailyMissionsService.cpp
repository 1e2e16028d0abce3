/*
 * Keeps the last daily missions state and passes the player's requests to the online client, as
 * coroutines that go on when the answer arrives. refresh and reroll both hand their answer to
 * take_state, the one place here that replaces the state; claim_chest only returns its answer. The
 * client is looked up anew at each call: without one, refresh ends quietly, while the other two
 * return CLIENT_NOT_AVAILABLE.
 */
#include "commerce/DailyMissionsService.h"

#include "online/OnlineClient.h"

#include <QPointer>

namespace {

ApiResult client_not_available() {
    ApiResult refused;
    refused.error = QStringLiteral("CLIENT_NOT_AVAILABLE");
    return refused;
}

} // namespace

DailyMissionsService::DailyMissionsService(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("DailyMissionsService"));
}

OnlineClient *DailyMissionsService::_online_client() const {
    QObject *root = parent();
    return root ? root->findChild<OnlineClient *>(QStringLiteral("OnlineClient"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void DailyMissionsService::take_state(const ApiResult &result, OnlineClient *client) {
    // A late answer of a session that has ended is another player's day,
    // and an answer that is no record (a page of text) is no state.
    const bool state_came = result.ok && (!result.has_data() || result.data->is_object());
    if (state_came && client && client->is_current_session(result))
        m_state = DailyMissionsState(result.data_object());
}

QCoro::Task<> DailyMissionsService::refresh() {
    QPointer<OnlineClient> client = _online_client();
    if (!client || !client->is_authenticated())
        co_return;
    // The service may be deleted while the request is awaited, so m_state is touched only if this
    // guard still holds. The client has a guard of its own, and take_state drops the answer when
    // that has become null.
    QPointer<DailyMissionsService> self(this);
    const ApiResult result = co_await client->fetch_daily_missions();
    if (self)
        take_state(result, client);
}

QCoro::Task<ApiResult> DailyMissionsService::reroll(QString mission_id) {
    QPointer<OnlineClient> client = _online_client();
    if (!client)
        co_return client_not_available();
    QPointer<DailyMissionsService> self(this);
    ApiResult result = co_await client->reroll_daily_mission(mission_id);
    if (self)
        take_state(result, client);
    co_return result;
}

QCoro::Task<ApiResult> DailyMissionsService::claim_chest(QString chest_id,
                                                         std::optional<qint64> choice_index) {
    OnlineClient *client = _online_client();
    if (!client)
        co_return client_not_available();
    co_return co_await client->claim_daily_chest(chest_id, choice_index);
}
