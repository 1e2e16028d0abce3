// An answer as large as the transport takes (DEFAULT_ANSWER_SIZE_LIMIT),
// in the shapes that cost the most memory per byte, parsed as the client
// parses an answer and applied as a village update. The counter `peak_mb`
// is the process's peak resident memory after the run; run one shape per
// process (--benchmark_filter) to read each shape's own peak, e.g. with
//   /usr/bin/time -v build/release/bench/bench_answer_at_limit --benchmark_filter=reports
#include "SignedInSession.h"
#include "online/ApiResult.h"
#include "online/JsonTransport.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

using Json = nlohmann::ordered_json;

// `{"<key>":[item,...]}` with as many items as a list may hold, each
// `{"id":n,"baggage":[{},{},...]}` with as many empty records as fill the
// answer to its size limit: the most records of the game, each carrying the
// most JSON values it keeps as unknown keys.
QByteArray list_answer(const char *key) {
    const qint64 items = MAX_ANSWER_LIST;
    const qint64 room = (DEFAULT_ANSWER_SIZE_LIMIT - 128) / items;
    QByteArray body = QByteArray("{\"server_time\":\"2023-11-14T22:13:20Z\",\"") + key + "\":[";
    for (qint64 i = 0; i < items; ++i) {
        QByteArray item = "{\"id\":" + QByteArray::number(i) + ",\"baggage\":[";
        const qint64 empties = std::min<qint64>((room - item.size() - 3) / 3, MAX_ANSWER_LIST);
        for (qint64 e = 0; e < empties; ++e)
            item += e ? ",{}" : "{}";
        item += "]}";
        body += i ? "," + item : item;
    }
    return body + "]}";
}

// `{"troops":{"u0":1,"u1":1,...}}`: one key per unit name.
// `{"troops":{"u0":1,...}}` with as many members as a record may hold.
QByteArray keyed_answer() {
    QByteArray body = "{\"troops\":{";
    for (qint64 i = 0; i < MAX_ANSWER_RECORD; ++i)
        body += (i ? ",\"u" : "\"u") + QByteArray::number(i) + "\":1";
    return body + "}}";
}

// `[[{},...],[{},...],...]`: lists of empty records up to the size limit.
QByteArray empty_records_answer() {
    QByteArray inner = "[";
    for (qint64 e = 0; e < MAX_ANSWER_LIST - 1; ++e)
        inner += e ? ",{}" : "{}";
    inner += "]";
    QByteArray body = "{\"items\":[";
    while (body.size() + inner.size() + 3 <= DEFAULT_ANSWER_SIZE_LIMIT)
        body += body.endsWith('[') ? inner : "," + inner;
    return body + "]}";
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
    SignedInSession session;
    GameManager gm(data, env);
    gm.set_online_session(&session);
    gm.init_game();
    if (body.size() > DEFAULT_ANSWER_SIZE_LIMIT || answer_shape_exceeds_limits(body)) {
        state.SkipWithError("the answer is past the limits the client holds answers to");
        return;
    }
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
    apply_answer(state, empty_records_answer());
}
void BM_reports(benchmark::State &state) {
    apply_answer(state, list_answer("battle_reports"));
}
void BM_armies(benchmark::State &state) {
    apply_answer(state, list_answer("armies"));
}
void BM_incoming_armies(benchmark::State &state) {
    apply_answer(state, list_answer("incoming_armies"));
}
void BM_shipments(benchmark::State &state) {
    apply_answer(state, list_answer("merchant_shipments"));
}
void BM_camps(benchmark::State &state) {
    apply_answer(state, list_answer("world_camps"));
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
