// What one server round trip costs the client: the request, the answer's
// read and parse, and storing the village record, against a local server
// that answers at once with a large village.
#include "online/OnlineClient.h"
#include "online/SessionFile.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A village as a late-game player's: every building, queues, many armies on
// the move and a long report list, about a megabyte of JSON.
QByteArray large_village_payload() {
    nlohmann::ordered_json village = nlohmann::ordered_json::object();
    // BM_FetchLargeVillage compares the stored village with this id after its loop; change both
    // together.
    village["id"] = "v-000123";
    village["name"] = "دژ بزرگ";
    village["server_time"] = 1700000000000LL;
    village["position"] = {{"x", 17}, {"y", -42}};
    village["resources"] = {{"wood", 123456.5}, {"clay", 98765.25}, {"iron", 55555.0}, {"food", 77777.75}};
    nlohmann::ordered_json buildings = nlohmann::ordered_json::object();
    // Levels cycle through 0 to 20: building_20 has level 20, building_21 starts again at 0 and
    // building_39 ends at 18.
    for (int i = 0; i < 40; ++i)
        buildings["building_" + std::to_string(i)] = {{"level", i % 21},
                                                      {"plot", "EmptyPlot" + std::to_string(i)}};
    village["buildings"] = std::move(buildings);
    nlohmann::ordered_json troops = nlohmann::ordered_json::object();
    for (int i = 0; i < 22; ++i)
        troops["unit_" + std::to_string(i)] = 1000 + i;
    // Copied, since each of the 300 armies below embeds the whole table of 22 units again. That
    // repetition makes up much of the payload.
    village["troops"] = troops;
    nlohmann::ordered_json armies = nlohmann::ordered_json::array();
    for (int i = 0; i < 300; ++i) {
        armies.push_back({{"id", "army_" + std::to_string(i)},
                          {"mission", "attack"},
                          {"target_name", "شورشی سطح ۱۲"},
                          {"troops", troops},
                          {"departure_time", 1700000000000LL + i},
                          {"arrival_time", 1700000360000LL + i},
                          {"state", "marching"}});
    }
    village["armies"] = std::move(armies);
    nlohmann::ordered_json reports = nlohmann::ordered_json::array();
    // The 400-character bodies alone add 240,000 bytes over the 600 reports.
    for (int i = 0; i < 600; ++i) {
        reports.push_back({{"id", "report_" + std::to_string(i)},
                           {"kind", "battle"},
                           {"victory", i % 2 == 0},
                           {"title", "نبرد با شورشیان در نزدیکی دهکده"},
                           {"body", std::string(400, 'x')},
                           {"loot", {{"wood", 100}, {"clay", 200}, {"iron", 300}, {"food", 400}}}});
    }
    village["battle_reports"] = std::move(reports);
    return QByteArray::fromStdString(village.dump());
}

// Answers every request at once with the same body, keeping connections open.
class InstantServer {
  public:
    // The full response is put together once, so answering costs the server no more than a write.
    // Content-Length counts bytes, not characters, which matters for the Persian text; on a
    // connection kept open it tells the client where the answer ends.
    explicit InstantServer(QByteArray body) {
        m_response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Takes all waiting connections, not just one. The socket is the context object of its
            // own handlers, so they are disconnected when it is deleted.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
        // Port 0 lets the system pick a free port, so parallel runs do not collide. base_url()
        // reads the chosen port and is meaningful only after this call.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString base_url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

  private:
    // The client sends GETs without bodies: every blank line ends a request.
    void answer(QTcpSocket *socket) {
        // TCP may split a request or join several, so bytes are gathered per socket. Half a header
        // block gets no answer yet; two complete ones in a single read get two answers.
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        qsizetype end = 0;
        while ((end = pending.indexOf("\r\n\r\n")) >= 0) {
            // The four extra bytes are the blank line itself. Leaving them in would make the next
            // search find the same end again.
            pending.remove(0, end + 4);
            socket->write(m_response);
        }
    }

    QTcpServer m_server;
    QByteArray m_response;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

struct Done {
    bool done = false;
};

// The flag is taken by value so that the coroutine's frame shares ownership while it is suspended.
// The client is a plain pointer and must outlive the fetch. A failed answer sets the flag too, so
// the waiting loop still ends.
QCoro::Task<void> fetch_once(OnlineClient *client, std::shared_ptr<Done> flag) {
    const ApiResult result = co_await client->fetch_village();
    benchmark::DoNotOptimize(result.ok);
    flag->done = true;
}

void BM_FetchLargeVillage(benchmark::State &state) {
    const QByteArray payload = large_village_payload();
    InstantServer server(payload);
    QTemporaryDir folder;
    OnlineClientOptions options;
    options.default_base_url = server.base_url();
    options.session_path = folder.filePath(QStringLiteral("online_session.cfg"));
    // The token is written before the client is constructed with the same path, in a temporary
    // folder that keeps the run away from a real session file.
    SessionFile::write_token(options.session_path, QStringLiteral("bench-token"));
    OnlineClient client(std::make_unique<InMemorySecretStore>(false), options);

    for (auto _ : state) {
        auto flag = std::make_shared<Done>();
        // The coroutine runs at once up to its first suspension, and the returned task is dropped;
        // completion is seen through the flag alone.
        fetch_once(&client, flag);
        // Server and client share this thread's event loop, so the server's small share is timed
        // as well. WaitForMoreEvents sleeps until something arrives instead of spinning.
        while (!flag->done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (client.village().value("id", "") != "v-000123")
        state.SkipWithError("the village was not stored");
    // Counts the body only, without the HTTP headers, so the rate compares directly with the parse
    // benchmark's.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * payload.size());
}
BENCHMARK(BM_FetchLargeVillage)->Unit(benchmark::kMillisecond);

// The client-side share alone: reading the answer's body as JSON.
void BM_ParseLargeVillage(benchmark::State &state) {
    const QByteArray payload = large_village_payload();
    for (auto _ : state) {
        nlohmann::ordered_json data = parse_answer_body(payload);
        benchmark::DoNotOptimize(data.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * payload.size());
}
BENCHMARK(BM_ParseLargeVillage)->Unit(benchmark::kMillisecond);

} // namespace

// The application object has to exist before the benchmarks run, since sockets and processEvents
// depend on it; hence a main of its own in place of BENCHMARK_MAIN.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
