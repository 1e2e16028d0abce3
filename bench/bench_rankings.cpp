// The rankings page's fill: signed out from 150 local players (the sort, 100
// rows and the own footer), and from a 100-entry server answer.
#include "BenchScreen.h"
#include "OffscreenBenchMain.h"
#include "kit/TabContainer.h"
#include "social/RankingUI.h"

#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

// Selects the rankings tab and runs the event loop until the page reports itself built, for at
// most 5 seconds. Running on without a page would time nothing useful, so a timeout aborts. The
// returned page belongs to the screen and must not outlive it.
RankingUI &built_page(BenchScreen &screen) {
    screen.main->main_tabs->set_current_tab(Main::RANKING_TAB);
    RankingUI *page = screen.main->ranking_ui();
    if (!QTest::qWaitFor([page] { return page->is_built(); }, 5000))
        qFatal("the rankings page was never built");
    screen.end_frame();
    return *page;
}

// `count` includes the player's own profile: 150 gives 149 others, p1 to p149, and "player" last.
// The list and the directory share each profile; the own one goes into the list only.
void seed_players(GameManager &game, int count) {
    GameState &state = *game.state;
    state.ranking_players.clear();
    state.player_directory.clear();
    for (int n = 1; n < count; ++n) {
        auto profile = std::make_shared<PlayerProfile>();
        profile->id = QStringLiteral("p%1").arg(n);
        profile->name = QStringLiteral("بازیکن %1").arg(n);
        // Scatters the scores so that the sort has work to do: n = 12 gives 96028, while n = 13
        // wraps round to 3947.
        profile->xp_total = 1000 + (n * 7919) % 100000;
        state.ranking_players.push_back(profile);
        state.player_directory[profile->id] = profile;
    }
    auto own = std::make_shared<PlayerProfile>();
    own->id = QStringLiteral("player");
    state.ranking_players.push_back(own);
}

void BM_RankingsOffline150(benchmark::State &state) {
    BenchScreen screen;
    RankingUI &page = built_page(screen);
    seed_players(*screen.gm, 150);
    page._select_category(QStringLiteral("experience"));
    for (auto _ : state) {
        page._populate_rankings();
        screen.end_frame();
    }
}
BENCHMARK(BM_RankingsOffline150)->Unit(benchmark::kMillisecond);

// The entries arrive already ranked, with power falling by 97 a row from 99903 to 90300. The
// answer is built once, outside the timed loop.
void BM_RankingsFromAnswer100(benchmark::State &state) {
    BenchScreen screen;
    RankingUI &page = built_page(screen);
    Json entries = Json::array();
    for (int rank = 1; rank <= 100; ++rank)
        entries.push_back({{"rank", rank},
                           {"player_id", QStringLiteral("p%1").arg(rank).toStdString()},
                           {"village_name", QStringLiteral("دهکده %1").arg(rank).toStdString()},
                           {"power", 100000 - 97 * rank},
                           {"position", {{"x", rank}, {"y", -rank}}}});
    const Json data{{"entries", entries}};
    for (auto _ : state) {
        page._fill_from_answer(data);
        screen.end_frame();
    }
}
BENCHMARK(BM_RankingsFromAnswer100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
