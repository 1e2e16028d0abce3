#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/NewControlHook.h"
#include "main/Main.h"
#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/MarketPage.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A signed-out main screen whose village has a Marketplace and twenty
// merchant trips under way, with the market page open on the merchants.
struct Screen : BenchScreen {
    explicit Screen(std::optional<QSize> size = QSize(1280, 720), bool shown = false)
        : BenchScreen(size, shown) {
        VillageState &village = gm->state->village;
        village.buildings[QStringLiteral("Marketplace")].level = 5;
        const qint64 now = gm->game_now_msec();
        for (int i = 0; i < 20; ++i) {
            MerchantShipment trip;
            trip.id = QStringLiteral("merchant_%1").arg(i + 1);
            trip.merchant_id = i % 3 + 1;
            trip.phase = i % 2 ? QStringLiteral("returning") : QStringLiteral("outgoing");
            trip.target_name = QStringLiteral("دهکده %1").arg(i + 1);
            trip.cargo = {100.0 * i, 50, 0, 25};
            trip.departure_time = now - 1000 * i;
            trip.arrival_time = now + 60'000 * (i + 1);
            village.merchant_shipments.push_back(trip);
        }
        main->_open_market_merchant_page();
        end_frame();
        if (shown)
            paint();
    }
};

// The merchant tab built anew (as a send or a changed trip does), typeset
// and freed at the end of its frame.
void BM_MerchantTabWithTwentyTrips(benchmark::State &state) {
    Screen screen;
    for (auto _ : state) {
        screen.main->market_page()._build_market_trade_body();
        screen.end_frame();
    }
}
BENCHMARK(BM_MerchantTabWithTwentyTrips)->Unit(benchmark::kMicrosecond);

// The frame loop's step over twenty cards while no trip changes.
void BM_MerchantTabFrameStep(benchmark::State &state) {
    Screen screen;
    MarketPage &page = screen.main->market_page();
    page._update_market_merchant_movement_ui();
    for (auto _ : state) {
        screen.gm->advance_game_time(0.016);
        page._update_market_merchant_movement_ui();
    }
}
BENCHMARK(BM_MerchantTabFrameStep)->Unit(benchmark::kMicrosecond);

// The market opened on a shown full-HD screen, on its exchange tab, with
// its first paint.
void BM_OpenMarketPagePainted(benchmark::State &state) {
    Screen screen(BenchScreen::FULL_HD, true);
    screen.run_painted(state, [&] { screen.main->_open_market_trade_page(); });
}
BENCHMARK(BM_OpenMarketPagePainted)->Unit(benchmark::kMillisecond);

// The market opened on the merchants' tab with its twenty trips, painted.
void BM_OpenMarketMerchantsPainted(benchmark::State &state) {
    Screen screen(BenchScreen::FULL_HD, true);
    screen.run_painted(state, [&] { screen.main->_open_market_merchant_page(); });
}
BENCHMARK(BM_OpenMarketMerchantsPainted)->Unit(benchmark::kMillisecond);

// The merchant tab built anew on the shown screen, with its paint.
void BM_MerchantTabWithTwentyTripsPainted(benchmark::State &state) {
    Screen screen(BenchScreen::FULL_HD, true);
    screen.run_painted(state, [&] { screen.main->market_page()._build_market_trade_body(); });
}
BENCHMARK(BM_MerchantTabWithTwentyTripsPainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
