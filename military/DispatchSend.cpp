// The dispatch modal's send: to the server signed in, to the local game
// signed out.
#include "military/AttackDispatchModal.h"

#include "kit/MainContext.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QCheckBox>
#include <QSlider>

namespace {

const QString DISPATCH_FAILED = QStringLiteral("Army dispatch failed");

} // namespace

QCoro::Task<> AttackDispatchModal::_on_send_pressed() {
    if (!modal_bg || send_pending())
        co_return;
    // A commander who has just become unavailable is unchecked first.
    update_availability();
    TroopCounts troops;
    for (const auto &[unit_id, count] : selected_troops.counts()) {
        if (count > 0)
            troops.insert_or_assign(unit_id, count);
    }
    if (troops.empty())
        co_return;
    const bool include_commander = commander_toggle && commander_toggle->isChecked();
    GameManager &gm = main.game_manager();

    if (!main.is_authenticated()) {
        if (gm.send_army(target_village, troops, mission_type, include_commander, selected_formation)) {
            close();
            co_return;
        }
        // The local game gives no reason: the press must not seem lost.
        main._show_simple_message(DISPATCH_FAILED);
        update_availability();
        co_return;
    }

    // Everything sent is fixed here, before the request leaves.
    const double retreat =
        m_mission.retreat_threshold_sent(retreat_slider ? double(retreat_slider->value()) : RETREAT_DEFAULT);
    const QString origin_id = origin_camp ? origin_camp->id : QString();
    const quint64 token = m_open_token;
    m_pending_send_token = token;
    update_availability();

    QPointer<AttackDispatchModal> self(this);
    MainContext &context = main;
    OnlineClient &client = context.online_client();
    const ApiResult result =
        co_await client.dispatch_army(target_village.id, troops, m_mission.sent, include_commander,
                                      target_village.pos, origin_id, retreat, selected_formation);
    if (result.ok && client.store_village_if_present(result))
        context.game_manager().apply_online_village(client.account(), client.village());
    if (!result.ok)
        context._show_simple_message(result.error.isEmpty() ? DISPATCH_FAILED : result.error);
    if (!self)
        co_return;
    if (m_pending_send_token == token)
        m_pending_send_token = 0;
    // Only the opening it was sent from closes or stays: another target's
    // modal opened meanwhile is left as it is.
    if (token != m_open_token)
        co_return;
    if (result.ok)
        close();
    else
        update_availability();
}
