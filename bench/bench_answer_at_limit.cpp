// An answer as large as the transport takes (DEFAULT_ANSWER_SIZE_LIMIT),
// in the shapes that cost the most memory per byte, parsed as the client
// parses an answer and applied as a village update. The counter `peak_mb`
// is the process's peak resident memory after the run; run one shape per
// process (--benchmark_filter) to read each shape's own peak, e.g. with
//   /usr/bin/time -v build/release/bench/bench_answer_at_limit --benchmark_filter=reports
#include "online/ApiResult.h"
#include "online/JsonTransport.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/OnlineSession.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

using Json = nlohmann::ordered_json;

struct Session : OnlineSession {
    Json empty = Json::object();
    Json list = Json::array();
    Json alliance = Json::object();
    bool is_authenticated() const override { return true; }
    const Json &account() const override { return empty; }
    const Json &village() const override { return empty; }
    const Json &alliance_state() const override { return alliance; }
    void set_alliance_state(Json value) override { alliance = std::move(value); }
    const Json &market_state() const override { return empty; }
    const Json &alliance_search_results() const override { return list; }
    Json &alliance_search_results() override { return list; }
};

// `{"<key>":[item,item,...]}` filled up to the limit.
QByteArray list_answer(const char *key, const QByteArray &item) {
    QByteArray body = QByteArray("{\"server_time\":\"2023-11-14T22:13:20Z\",\"") + key + "\":[";
    const QByteArray tail = "]}";
    while (body.size() + item.size() + 1 + tail.size() <= DEFAULT_ANSWER_SIZE_LIMIT) {
        body += item;
        body += ',';
    }
    body.chop(1);
    return body + tail;
}

// `{"troops":{"u0":1,"u1":1,...}}`: one key per unit name.
QByteArray keyed_answer() {
    QByteArray body = "{\"troops\":{";
    for (int i = 0; body.size() < DEFAULT_ANSWER_SIZE_LIMIT - 32; ++i)
        body += "\"u" + QByteArray::number(i) + "\":1,";
    body.chop(1);
    return body + "}}";
}

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void apply_answer(benchmark::State &state, const QByteArray &body) {
    QTemporaryDir dir;
    GameData data;
    GameEnvironment env;
    env.monotonic_msec = [] { return qint64(1'000'000); };
    env.unix_msec = [] { return qint64(1'700'000'000'000); };
    env.asset_exists = [](const QString &) { return true; };
    env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
    Session session;
    GameManager gm(data, env);
    gm.set_online_session(&session);
    gm.init_game();
    for (auto _ : state) {
        const Json parsed = parse_answer_body(body);
        gm.reset_server_time_watermark();
        gm.apply_online_village(Json{{"id", 1}, {"username", "u"}}, parsed);
        gm.apply_online_live(parsed);
        benchmark::DoNotOptimize(gm.online_village_snapshot().size());
    }
    state.counters["answer_mb"] = static_cast<double>(body.size()) / (1024.0 * 1024.0);
    state.counters["peak_mb"] = peak_megabytes();
}

void BM_empty_objects(benchmark::State &state) {
    apply_answer(state, list_answer("items", "{}"));
}
void BM_reports(benchmark::State &state) {
    apply_answer(state, list_answer("battle_reports", R"({"id":1})"));
}
void BM_armies(benchmark::State &state) {
    apply_answer(state, list_answer("armies", R"({"id":1})"));
}
void BM_incoming_armies(benchmark::State &state) {
    apply_answer(state, list_answer("incoming_armies", R"({"id":1})"));
}
void BM_shipments(benchmark::State &state) {
    apply_answer(state, list_answer("merchant_shipments", R"({"id":1})"));
}
void BM_camps(benchmark::State &state) {
    apply_answer(state, list_answer("world_camps", R"({"id":1})"));
}
void BM_troop_keys(benchmark::State &state) {
    apply_answer(state, keyed_answer());
}
void BM_one_text(benchmark::State &state) {
    QByteArray body = "{\"name\":\"";
    body += QByteArray(DEFAULT_ANSWER_SIZE_LIMIT - 16, 'x');
    body += "\"}";
    apply_answer(state, body);
}

} // namespace

BENCHMARK(BM_empty_objects)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_reports)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_armies)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_incoming_armies)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_shipments)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_camps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_troop_keys)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_one_text)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
