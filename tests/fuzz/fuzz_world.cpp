// Feeds arbitrary bytes, read as JSON, to the readers of the signed-in
// world: the server's village and rebel rows, the player's alliance and its
// roles, the alliance search and the rankings, the market record behind the
// exchange and the merchants, and the commander merge. The input's members
// "villages", "rebels", "alliance", "alliances", "market" and "commander"
// go to their readers; an input without one hands itself to that reader.
#include "FuzzGame.h"

#include "map/ServerWorldRows.h"
#include "state/merges/CommanderMerge.h"

#include <cstddef>
#include <cstdint>

namespace {

using fuzz::Json;
using fuzz::member_or_all;

void world_rows(fuzz::Game &game, const Json &payload) {
    static ServerWorldRows rows;
    static WorldVillageList villages;
    (void)rows.apply_online_villages(villages, member_or_all(payload, "villages"), QStringLiteral("1"));
    (void)rows.apply_online_rebels(villages, member_or_all(payload, "rebels"));
    game.gm->sync_world_players(villages);
    if (villages.size() > 4096)
        villages.clear(); // keeps a long run's memory flat
}

void alliances(fuzz::Game &game, const Json &payload) {
    GameManager &gm = *game.gm;
    game.session.alliance = member_or_all(payload, "alliance");
    game.session.list = member_or_all(payload, "alliances");
    if (const auto alliance = gm.get_player_alliance())
        (void)gm.get_alliance_profile(alliance->id);
    (void)gm.get_player_alliance_role();
    for (const QString &query : {QString(), QStringLiteral("a"), QStringLiteral("ا")})
        (void)gm.search_alliances(query);
    (void)gm.get_alliance_rankings();
    for (const char *category : {"power", "experience", "attack", "defense"})
        (void)gm.get_player_rankings(QString::fromLatin1(category));
}

void market(fuzz::Game &game, const Json &payload) {
    GameManager &gm = *game.gm;
    game.session.market = member_or_all(payload, "market");
    const QStringList resources = {QStringLiteral("wood"), QStringLiteral("clay"), QStringLiteral("iron"),
                                   QStringLiteral("food")};
    for (const QString &from : resources)
        for (const QString &to : resources)
            (void)gm.market_exchange_rate(from, to);
    (void)gm.market_merchant_capacity();
    (void)gm.market_merchant_count();
    (void)gm.market_liquidity();
    (void)gm.exchange_market_resources(QStringLiteral("wood"), QStringLiteral("iron"), 100);
    for (const MerchantTarget &target : gm.get_allied_merchant_targets())
        (void)gm.send_merchant_resources(target.id, ResourceAmounts{50.0, 0.0, 0.0, 0.0});
    gm.process_merchant_shipments();
}

void commander(fuzz::Game &game, const Json &payload) {
    GameManager &gm = *game.gm;
    ServerTime::Conversion conversion;
    conversion.now = gm.game_now_msec();
    conversion.server_now = 1'700'000'000'000;
    CommanderState &local = gm.state->village.commander;
    local = CommanderMerge::merged(local, member_or_all(payload, "commander"), conversion);
    (void)gm.update_commander_status();
    (void)gm.commander_effective_stats();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static fuzz::Game game;
    game.next_run();
    const Json payload = Json::parse(data, data + size, nullptr, false);
    world_rows(game, payload);
    alliances(game, payload);
    market(game, payload);
    commander(game, payload);
    game.gm->advance_game_time(1.0);
    game.gm->update_resources();
    return 0;
}
