// The game manager's merchant shipments: each operation reads the game and
// forwards to MerchantShipments, which holds the rules.

#include "state/GameManager.h"
#include "state/trade/MerchantShipments.h"
#include "state/trade/MerchantTargets.h"

namespace {

// Gathers what the shipment rules need into one value, so they can be called without being given
// the manager. The plain figures are read once, here. Build a new value for each operation: a kept
// one would go on using an old clock, an old Marketplace level and old research flags.
MerchantShipments::Rules merchant_rules(GameManager &gm) {
    MerchantShipments::Rules rules;
    rules.now_msec = gm.game_now_msec();
    rules.marketplace_level = gm.building_level(QStringLiteral("Marketplace"));
    rules.has_e7 = gm.has_research(QStringLiteral("E7"));
    rules.has_e9 = gm.has_research(QStringLiteral("E9"));
    // Capacity and count come from the server's market record when one is in force and from
    // buildings and research otherwise, so shipments follow whichever market applies.
    rules.merchant_capacity = gm.market_merchant_capacity();
    rules.merchant_count = gm.market_merchant_count();
    // Unlike the figures above, the storage cap is asked for at the moment of use. Both callbacks
    // hold gm by reference, so the rules must not outlive the manager; the callers below pass them
    // as a temporary.
    rules.local_storage_cap = [&gm](const QString &resource_id) {
        return qint64(gm.resource_storage_cap(resource_id));
    };
    rules.grant_trade_xp = [&gm](qint64 amount, const QString &trade_id) {
        gm.add_xp(amount, QStringLiteral("TRADE_COMPLETED"), trade_id);
    };
    return rules;
}

} // namespace

std::vector<MerchantTarget> GameManager::get_allied_merchant_targets() {
    // The server's target list wins, even when no game is loaded. Without a server market the
    // targets come from the player's alliance record, and no alliance gives an empty list.
    if (const auto *market = _server_market_state())
        return MerchantTargets::server_merchant_targets(*market);
    const std::shared_ptr<AllianceRecord> alliance = get_player_alliance();
    if (!alliance)
        return {};
    return MerchantTargets::alliance_merchant_targets(
        *alliance, [this](const QString &player_id) { return get_player_profile(player_id); });
}

std::set<qint64> GameManager::market_busy_merchant_ids() const {
    return state ? MerchantShipments::busy_merchant_ids(state->village) : std::set<qint64>{};
}

qint64 GameManager::market_trip_count_for_destination(const QString &target_id) {
    if (!state)
        return 0;
    return MerchantShipments::trip_count_for_destination(state->village, target_id, game_now_msec());
}

qint64 GameManager::_available_merchant_id(const QString &target_id) {
    if (!state)
        return 0;
    return MerchantShipments::available_merchant_id(state->village, target_id, market_merchant_count(),
                                                    game_now_msec());
}

qint64 GameManager::market_daily_xp_remaining() {
    if (!state)
        return 0;
    return MerchantShipments::daily_xp_remaining(
        state->village, building_level(QStringLiteral("Marketplace")), game_now_msec());
}

qint64 GameManager::_market_trade_xp(const ResourceAmounts &cargo, double distance, qint64 repeat_index) {
    if (!state)
        return 0;
    return MerchantShipments::market_trade_xp(state->village, merchant_rules(*this), cargo, distance,
                                              repeat_index);
}

ActionResult GameManager::send_merchant_resources(const QString &target_player_id,
                                                  const ResourceAmounts &cargo) {
    if (!state)
        return ActionResult::failure(QStringLiteral("این دهکده مقصد معتبر هم\u200cاتحادی نیست."));
    // Checked against the same list that get_allied_merchant_targets gives out, so a target that
    // was offered and a target that is accepted follow one rule. A profile is looked up for an
    // ally alone; for anyone else the rules receive allied as false with an empty profile and
    // decide the answer.
    const bool allied = MerchantTargets::contains(get_allied_merchant_targets(), target_player_id);
    const std::optional<PlayerProfile> profile =
        allied ? get_player_profile(target_player_id) : std::optional<PlayerProfile>();
    return MerchantShipments::send_merchant_resources(*state, merchant_rules(*this), target_player_id, allied,
                                                      profile, cargo);
}

QString GameManager::_next_merchant_shipment_id() {
    if (!state)
        return QStringLiteral("merchant_1");
    return MerchantShipments::next_shipment_id(*state);
}

QPoint GameManager::own_village_world_pos() const {
    return state ? MerchantShipments::own_village_world_pos(state->village) : QPoint();
}

double GameManager::_merchant_travel_seconds(const QPointF &target_position) const {
    // Without a game the own position is QPoint(), which is (0, 0), so the trip is then measured
    // from the origin of the map.
    return MerchantShipments::travel_seconds(own_village_world_pos(), target_position,
                                             has_research(QStringLiteral("E9")));
}

qint64 GameManager::_ai_resource_capacity(const QString &target_id, const QString &resource_id) const {
    return state ? MerchantShipments::ai_resource_capacity(*state, target_id, resource_id) : 0;
}

MerchantDeliverySplit GameManager::_split_delivery_for_ai(const QString &target_id,
                                                          const ResourceAmounts &cargo) const {
    // Without a game no village takes anything.
    static const GameState no_game;
    // Both branches are lvalues, so choosing between them copies no game. The static is const and
    // built once, on the first call, which keeps later calls from paying for an empty game again.
    return MerchantShipments::split_delivery_for_ai(state ? *state : no_game, target_id, cargo);
}

bool GameManager::create_incoming_merchant_shipment(const QString &source_player_id,
                                                    const ResourceAmounts &cargo) {
    if (!state)
        return false;
    const std::optional<PlayerProfile> source = get_player_profile(source_player_id);
    // The source has to have a profile and also be among the allied targets. The profile test also
    // guards the *source below. A false result means that no shipment was added.
    if (!source || !MerchantTargets::contains(get_allied_merchant_targets(), source_player_id))
        return false;
    MerchantShipments::add_incoming_shipment(*state, merchant_rules(*this), *source, cargo);
    return true;
}

// Meant to be called again and again: each pass builds new rules, so arrivals are judged by the
// time of that pass.
void GameManager::process_merchant_shipments() {
    if (state)
        MerchantShipments::process_merchant_shipments(*state, merchant_rules(*this));
}
