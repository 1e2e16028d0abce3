#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <deque>
#include <optional>

class QTcpServer;

// One request as it reached the fake server, byte for byte.
struct RecordedRequest {
    QByteArray method;
    QByteArray target; // the raw request target: path and query as sent
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;
    int connection = 0; // which connection it came on, counted from 1

    QByteArray path() const;  // the target up to any "?"
    QByteArray query() const; // after the "?", "" when none
    // Header names compare without regard to case; the first value counts.
    bool has_header(QByteArrayView name) const;
    QByteArray header(QByteArrayView name) const;
};

// What the fake server does with one request.
struct ScriptedResponse {
    int status = 200;
    QByteArray body = QByteArrayLiteral("{}");
    QByteArray content_type = QByteArrayLiteral("application/json");
    QList<QPair<QByteArray, QByteArray>> headers; // further header lines
    std::chrono::milliseconds delay{0};           // wait this long before answering
    bool silent = false;                          // never answer (the connection stays open)
    bool held = false;                            // answer only when release_held() is called
    bool close_after = false;                     // close the connection after answering
    // How the body's end is told: by its length (the default), by a length
    // that is not the body's (a lie, or a huge claim), or by closing the
    // connection after it (no Content-Length at all).
    std::optional<qint64> declared_length;
    bool length_by_close = false;
    // Sends the body `trickle_bytes` at a time, one piece every
    // `trickle_interval`, instead of all at once; 0 sends it whole.
    qsizetype trickle_bytes = 0;
    std::chrono::milliseconds trickle_interval{0};
    // After the head (and the body, if any), keep the connection open and quiet.
    bool stall_after_head = false;

    static ScriptedResponse json(int status, QByteArray body);
    static ScriptedResponse text(int status, QByteArray body);
    static ScriptedResponse never_answer();
    // Answers when the test says so: for calls that must be in flight while
    // something else happens.
    static ScriptedResponse held_until_released(int status, QByteArray body);
};

// A scriptable HTTP/1.1 game server on 127.0.0.1 at a free port, running in
// the test's own event loop. It records every request and answers each with,
// in this order of choice: the next response queued by enqueue(), the route
// set for the request's method and path, or the default response (200 "{}").
//
// It reads Content-Length bodies, keeps connections alive unless the client
// or the script says otherwise, and answers requests of one connection in
// their order even when a later one is scripted to answer sooner.
class FakeGameServer : public QObject {
    Q_OBJECT
  public:
    explicit FakeGameServer(QObject *parent = nullptr);
    ~FakeGameServer() override;

    // Listens on 127.0.0.1 at a port the system picks; false when it cannot.
    bool start();
    // Stops listening and drops every open connection; the port is then
    // refused (until the system hands it to someone else).
    void stop();
    bool is_listening() const;
    quint16 port() const;
    QString base_url() const; // "http://127.0.0.1:<port>"

    // Requests of these methods and paths are the traffic of a screen the
    // test is not about: they are answered by their route (or the default),
    // never take a queued response and are not recorded.
    void set_unrecorded(QList<QPair<QByteArray, QByteArray>> method_paths);

    void enqueue(ScriptedResponse response);
    void route(const QByteArray &method, const QByteArray &path, ScriptedResponse response);
    void set_default_response(ScriptedResponse response);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    int request_count() const { return static_cast<int>(m_requests.size()); }
    const RecordedRequest &last_request() const;
    void clear_requests() { m_requests.clear(); }

    // Spins the event loop until `count` requests have arrived or the time is up.
    bool wait_for_requests(int count, int timeout_ms = 5000);

    // Sends every held answer (in each connection's order); the number released.
    int release_held();
    int held_count() const { return static_cast<int>(m_held.size()); }

    int open_connections() const;

  signals:
    void request_received(int index);

  private:
    class Connection;
    friend class Connection;

    ScriptedResponse choose_response(const RecordedRequest &request);
    ScriptedResponse routed_response(const RecordedRequest &request) const;
    bool is_unrecorded(const RecordedRequest &request) const;
    void record(RecordedRequest request);

    QTcpServer *m_server;
    QList<QPointer<QObject>> m_open;
    int m_connections_made = 0;
    std::deque<ScriptedResponse> m_queue;
    QHash<QByteArray, ScriptedResponse> m_routes;
    QSet<QByteArray> m_unrecorded;
    ScriptedResponse m_default;
    QList<RecordedRequest> m_requests;
    QList<QPair<QPointer<QObject>, std::size_t>> m_held;
};
