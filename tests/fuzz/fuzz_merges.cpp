// Feeds arbitrary bytes, read as JSON, to both server merges, then builds
// the snapshot and runs a frame on what they left. Any crash, sanitizer
// report or escaping exception is a finding.
#include "FuzzGame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static fuzz::Game game;
    game.next_run();
    GameManager &gm = *game.gm;
    const fuzz::Json payload = fuzz::Json::parse(data, data + size, nullptr, false);
    gm.reset_server_time_watermark();
    gm.apply_online_village(fuzz::Json{{"id", 1}, {"username", "fuzz"}}, payload);
    gm.apply_online_live(payload);
    (void)gm.online_village_snapshot().dump();
    game.session.alliance = fuzz::Json::object();
    gm.advance_game_time(1.0);
    gm.update_resources();
    gm.update_armies(1.0);
    gm.process_merchant_shipments();
    (void)gm.process_training_queues();
    (void)gm.process_build_queue();
    return 0;
}
