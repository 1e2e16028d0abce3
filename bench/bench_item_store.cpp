#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "commerce/ItemStore.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

ItemStore &store_of(BenchScreen &screen) {
    return *screen.main->findChild<ItemStore *>(QStringLiteral("ItemStore"));
}

// The shop section built from the built-in catalog (39 item tiles and 20
// package tiles) into a body of its own, as a redraw fills the store's,
// and freed at the end of its frame.
void BM_ItemStoreShopSection(benchmark::State &state) {
    BenchScreen screen;
    ItemStore &store = store_of(screen);
    store.item_store_catalog = ItemStore::_get_default_item_catalog();
    for (auto _ : state) {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        store._build_item_store_shop(column);
        benchmark::DoNotOptimize(column->count());
        body->deleteLater();
        screen.end_frame();
    }
}
BENCHMARK(BM_ItemStoreShopSection)->Unit(benchmark::kMillisecond);

// The store opened at its shop on a full-HD screen and painted, as the
// player first sees it.
void BM_ItemStoreOpenShopPainted(benchmark::State &state) {
    BenchScreen screen(BenchScreen::FULL_HD, true);
    ItemStore &store = store_of(screen);
    screen.run_painted(state, [&store] { store._open_item_store(QStringLiteral("shop")); });
}
BENCHMARK(BM_ItemStoreOpenShopPainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
