#include "military/PlayerProfileOpener.h"

#include "kit/MainContext.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"

#include <QPointer>

namespace {

using Json = nlohmann::ordered_json;

QString id_of(const Json &record) {
    const auto found = record.find("id");
    if (found == record.end())
        return QString();
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    if (found->is_number_integer())
        return QString::number(found->get<qint64>());
    return QString();
}

} // namespace

PlayerProfileOpener::PlayerProfileOpener(MainContext &main, QObject *parent) : QObject(parent), m_main(main) {
    setObjectName(QStringLiteral("PlayerProfileOpener"));
}

void PlayerProfileOpener::show_record(Json record) {
    // A rebel's "rebel" too: whoever is opened here is shown as a player.
    record["profile_type"] = "player";
    if (m_main.hooks.show_village_details)
        m_main.hooks.show_village_details(record);
}

QCoro::Task<> PlayerProfileOpener::show_player_profile(Json player_data) {
    if (!player_data.is_object())
        player_data = Json::object();
    MainContext &main = m_main;
    if (!main.is_authenticated()) {
        const std::optional<PlayerProfile> known = main.game_manager().get_player_profile(id_of(player_data));
        show_record(known ? Json(*known) : player_data);
        co_return;
    }
    show_record(player_data);
    const QString player_id = id_of(player_data);
    // Asked last, even when nothing is fetched: an earlier player's answer
    // must not replace the own view either.
    _profile_refresh_request_id = player_id;
    // The own village is what the state shows; there is nothing to fetch.
    if (player_id.isEmpty() || player_id == u"player")
        co_return;

    QPointer<PlayerProfileOpener> self(this);
    const ApiResult result = co_await main.online_client().fetch_player_profile(player_id);
    if (!self || _profile_refresh_request_id != player_id)
        co_return;
    // The modal may have moved on to an alliance or its members meanwhile:
    // only the player's own view takes the fresh figures.
    const bool shown = main.hooks.village_details_player_id
                           ? main.hooks.village_details_player_id() == player_id
                           : main.hooks.village_details_visible && main.hooks.village_details_visible();
    if (!shown || !result.ok || !result.data || !result.data->is_object())
        co_return;
    show_record(*result.data);
}

QCoro::Task<> PlayerProfileOpener::_open_player_profile_by_id(QString player_id) {
    MainContext &main = m_main;
    QPointer<PlayerProfileOpener> self(this);
    if (main.is_authenticated()) {
        const ApiResult result = co_await main.online_client().fetch_player_profile(player_id);
        if (!self)
            co_return;
        if (result.ok && result.data && result.data->is_object()) {
            show_player_profile(*result.data);
            co_return;
        }
    }
    if (const std::optional<PlayerProfile> known = main.game_manager().get_player_profile(player_id))
        show_player_profile(Json(*known));
}
