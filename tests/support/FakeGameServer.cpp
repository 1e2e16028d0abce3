/*
 * Runs a small HTTP server on a loopback port, so that tests can script what a client meets,
 * including delays, silence and bodies sent in pieces. Each accepted socket is wrapped in a
 * Connection, which cuts requests out of a byte buffer, asks the server for a response, has the
 * request recorded and queues the answer. Recorded requests use up the one-shot queue first, then
 * fall back to the routes and the default response. Answers leave a connection in request order,
 * so one that is not ready holds back those behind it. Reading and timed sending run on signals
 * and timers, so the event loop must turn for them to happen.
 */
#include "tests/support/FakeGameServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace {

// Only the wording depends on this table; an unlisted status such as 429 is still sent with its
// number, followed by "Status".
QByteArray reason_phrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 422:
        return "Unprocessable Entity";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Lookups build the key from path(), which has no query, so a route registered with a "?" in its
// path never matches.
QByteArray route_key(const QByteArray &method, const QByteArray &path) {
    return method + ' ' + path;
}

} // namespace

// ---- RecordedRequest ----

QByteArray RecordedRequest::path() const {
    const qsizetype mark = target.indexOf('?');
    // "/a/b?x=1" gives "/a/b".
    return mark < 0 ? target : target.left(mark);
}

QByteArray RecordedRequest::query() const {
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

// Tells a header that is present but empty from one that is missing, which header() cannot do.
bool RecordedRequest::has_header(QByteArrayView name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The first match wins when a name is repeated, and a missing header gives an empty value.
QByteArray RecordedRequest::header(QByteArrayView name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// ---- ScriptedResponse ----

ScriptedResponse ScriptedResponse::json(int status, QByteArray body) {
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

ScriptedResponse ScriptedResponse::text(int status, QByteArray body) {
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.content_type = QByteArrayLiteral("text/plain; charset=utf-8");
    return response;
}

// No bytes are written for this response and the connection stays open, so the client sees a
// server that hangs.
ScriptedResponse ScriptedResponse::never_answer() {
    ScriptedResponse response;
    response.silent = true;
    return response;
}

ScriptedResponse ScriptedResponse::held_until_released(int status, QByteArray body) {
    ScriptedResponse response = json(status, std::move(body));
    response.held = true;
    return response;
}

// ---- one client connection: parse requests, answer them in order ----

class FakeGameServer::Connection : public QObject {
  public:
    Connection(FakeGameServer *server, QTcpSocket *socket, int number)
        : QObject(server), m_server(server), m_socket(socket), m_number(number) {
        // The socket now belongs to the connection and is deleted with it, instead of living on as
        // a child of the QTcpServer.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] { read_requests(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
    }

    // Sends the answer at `index` (counted over the connection's life) once
    // all before it have gone.
    void mark_ready(std::size_t index) {
        // Indexes count from the connection's first answer, while the deque holds only the unsent
        // ones. With 3 answers sent, index 4 is m_answers[1].
        if (index < m_answered)
            return;
        m_answers[index - m_answered].ready = true;
        // Answers leave in the order their requests came.
        while (!m_trickling && !m_answers.empty() && m_answers.front().ready) {
            Answer answer = std::move(m_answers.front());
            m_answers.pop_front();
            ++m_answered;
            m_socket->write(answer.bytes);
            if (answer.stall) {
                // Nothing more goes out on this connection.
                m_closing = true;
                return;
            }
            if (!answer.trickle.isEmpty()) {
                // The loop must stop here: the pieces go out on a timer, and trickle() comes back
                // to the answers behind it when the body is done.
                trickle(std::move(answer));
                return;
            }
            if (answer.close_after) {
                m_closing = true;
                // disconnectFromHost() first lets the bytes just written go out, unlike the
                // abort() in drop().
                m_socket->disconnectFromHost();
                return;
            }
        }
    }

    // Cuts the connection at once and discards unsent bytes. The explicit deleteLater() covers a
    // socket that is already disconnected and so emits no signal.
    void drop() {
        m_socket->abort();
        deleteLater();
    }

  private:
    struct Answer {
        QByteArray bytes;   // sent at once
        QByteArray trickle; // sent after `bytes`, piece by piece
        // Bytes sent per timer tick. It is above zero whenever trickle is filled; at zero the body
        // would never shrink and the timer would never end.
        qsizetype piece = 0;
        std::chrono::milliseconds interval{0};
        bool ready = false;
        bool silent = false;
        bool close_after = false;
        bool stall = false;
    };

    // Sends the rest of a trickled body, then goes on with the answers after it.
    void trickle(Answer answer) {
        // While this is set, mark_ready() only flags answers and writes nothing, so no other
        // answer can land in the middle of this body.
        m_trickling = true;
        auto *timer = new QTimer(this);
        timer->setInterval(answer.interval);
        // Each tick must shorten the same copy, and the lambda's own captures are const, so the
        // answer sits behind a shared pointer.
        auto rest = std::make_shared<Answer>(std::move(answer));
        connect(timer, &QTimer::timeout, this, [this, timer, rest] {
            if (m_socket->state() != QAbstractSocket::ConnectedState) {
                timer->deleteLater();
                return;
            }
            // The first piece leaves one interval after the head. A body of 10 bytes with a piece
            // of 4 goes out as 4, 4 and 2.
            m_socket->write(rest->trickle.left(rest->piece));
            rest->trickle.remove(0, rest->piece);
            if (!rest->trickle.isEmpty())
                return;
            timer->deleteLater();
            m_trickling = false;
            if (rest->close_after) {
                m_closing = true;
                m_socket->disconnectFromHost();
                return;
            }
            // An answer that became ready during the trickle was only flagged. The front always
            // has index m_answered, so marking it again restarts the sending loop.
            if (!m_answers.empty() && m_answers.front().ready)
                mark_ready(m_answered);
        });
        timer->start();
    }

    // One arrival may hold part of a request or several at once, so bytes gather in m_buffer and
    // the loop takes out as many whole requests as it finds.
    void read_requests() {
        m_buffer += m_socket->readAll();
        while (!m_closing) {
            const qsizetype head_end = m_buffer.indexOf("\r\n\r\n");
            if (head_end < 0)
                return;
            RecordedRequest request;
            qint64 content_length = 0;
            if (!parse_head(m_buffer.left(head_end), request, content_length)) {
                queue_failure(400);
                return;
            }
            // Chunked bodies are not parsed. Without this check such a request would count as
            // having no body, and its chunks would be read as the next request.
            if (request.has_header("Transfer-Encoding")) {
                queue_failure(501);
                return;
            }
            const qsizetype body_start = head_end + 4;
            // Nothing has been removed from the buffer yet, so the head is simply parsed again
            // when more bytes arrive.
            if (m_buffer.size() - body_start < content_length)
                return; // the rest of the body is still on its way
            request.body = m_buffer.mid(body_start, static_cast<qsizetype>(content_length));
            // With head_end at 100 and a length of 20, the body is bytes 104 to 123 and 124 bytes
            // are removed; what remains starts the next request.
            m_buffer.remove(0, body_start + static_cast<qsizetype>(content_length));
            request.connection = m_number;

            // HTTP/1.1 keeps the connection unless the client says close, and HTTP/1.0 closes it
            // unless the client says keep-alive.
            const bool client_closes =
                request.header("Connection").compare("close", Qt::CaseInsensitive) == 0 ||
                (request.version == "HTTP/1.0" &&
                 request.header("Connection").compare("keep-alive", Qt::CaseInsensitive) != 0);
            // Such a request gets a routed or default response, so it never uses up one from the
            // queue that a test meant for another call.
            if (m_server->is_unrecorded(request)) {
                queue_answer(m_server->routed_response(request), client_closes);
                continue;
            }
            // The response is chosen before recording, because record() takes the request over and
            // emits a signal whose slots may change the script.
            ScriptedResponse response = m_server->choose_response(request);
            m_server->record(std::move(request));
            queue_answer(response, client_closes);
        }
    }

    static bool parse_head(const QByteArray &head, RecordedRequest &request, qint64 &content_length) {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> start = lines.first().trimmed().split(' ');
        // The start line must split at single spaces into exactly three parts, as in "GET /a
        // HTTP/1.1"; a doubled space is refused.
        if (start.size() != 3 || start[0].isEmpty() || start[1].isEmpty() || !start[2].startsWith("HTTP/1."))
            return false;
        request.method = start[0];
        request.target = start[1];
        request.version = start[2];
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            // Refuses a line without a colon as well as one with an empty name.
            if (colon <= 0)
                return false;
            request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        content_length = 0;
        if (request.has_header("Content-Length")) {
            bool ok = false;
            content_length = request.header("Content-Length").toLongLong(&ok);
            // The upper bound also keeps the length within what the cast to qsizetype in
            // read_requests() can hold.
            if (!ok || content_length < 0 || content_length > std::numeric_limits<int>::max())
                return false;
        }
        return true;
    }

    // The refusal queues behind earlier answers, so requests that came before it are still
    // answered first. Setting m_closing ends parsing, which matters because the bad bytes stay in
    // the buffer.
    void queue_failure(int status) {
        m_closing = true;
        ScriptedResponse response = ScriptedResponse::text(status, reason_phrase(status));
        queue_answer(response, true);
    }

    void queue_answer(const ScriptedResponse &response, bool client_closes) {
        Answer answer;
        answer.silent = response.silent;
        // A body without a Content-Length ends only when the connection does, so length_by_close
        // has to force the close.
        answer.close_after = client_closes || response.close_after || response.length_by_close;
        answer.stall = response.stall_after_head;
        if (!response.silent) {
            QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                               reason_phrase(response.status) + "\r\n";
            bytes += "Content-Type: " + response.content_type + "\r\n";
            // declared_length lets the header disagree with the body: declaring 10 for a body of 4
            // bytes leaves the client waiting for 6 more.
            if (!response.length_by_close)
                bytes += "Content-Length: " +
                         QByteArray::number(response.declared_length.value_or(response.body.size())) + "\r\n";
            for (const auto &[name, value] : response.headers)
                bytes += name + ": " + value + "\r\n";
            bytes += answer.close_after ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
            bytes += "\r\n";
            if (response.trickle_bytes > 0 && !response.body.isEmpty()) {
                answer.trickle = response.body;
                answer.piece = response.trickle_bytes;
                answer.interval = response.trickle_interval;
            } else {
                bytes += response.body;
            }
            answer.bytes = std::move(bytes);
        }
        m_answers.push_back(std::move(answer));
        // The position stays valid as earlier answers leave: with 3 sent and 2 now waiting, this
        // one is 4.
        const std::size_t index = m_answered + m_answers.size() - 1;
        // A silent answer stays in the deque and never becomes ready, which blocks later answers
        // on this connection.
        if (response.silent)
            return;
        if (response.held) {
            // The connection may be gone before the release, so it is held through a QPointer that
            // turns null on deletion.
            m_server->m_held.append({QPointer<QObject>(this), index});
            return;
        }
        if (response.delay.count() <= 0) {
            mark_ready(index);
            return;
        }
        // With this as the context object, the pending call is dropped if the connection is
        // deleted first.
        QTimer::singleShot(response.delay, this, [this, index] { mark_ready(index); });
    }

    FakeGameServer *m_server;
    QTcpSocket *m_socket;
    int m_number;
    QByteArray m_buffer;
    std::deque<Answer> m_answers;
    std::size_t m_answered = 0;
    bool m_closing = false;
    bool m_trickling = false;
};

// ---- FakeGameServer ----

FakeGameServer::FakeGameServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Several clients may be waiting when the signal arrives, so all are taken.
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            m_open.append(new Connection(this, socket, ++m_connections_made));
    });
}

FakeGameServer::~FakeGameServer() = default;

bool FakeGameServer::start() {
    // Port 0 lets the system pick a free one. A running server keeps its port, but a restart may
    // get another, so read base_url() again after it.
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, 0);
}

void FakeGameServer::stop() {
    // Closing only ends listening; sockets already accepted stay open and must be dropped one by
    // one. Routes, queued responses and recorded requests are kept.
    m_server->close();
    for (const QPointer<QObject> &connection : std::as_const(m_open)) {
        if (connection)
            static_cast<Connection *>(connection.data())->drop();
    }
    m_open.clear();
}

bool FakeGameServer::is_listening() const {
    return m_server->isListening();
}

quint16 FakeGameServer::port() const {
    return m_server->serverPort();
}

QString FakeGameServer::base_url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FakeGameServer::enqueue(ScriptedResponse response) {
    m_queue.push_back(std::move(response));
}

void FakeGameServer::route(const QByteArray &method, const QByteArray &path, ScriptedResponse response) {
    m_routes.insert(route_key(method, path), std::move(response));
}

void FakeGameServer::set_default_response(ScriptedResponse response) {
    m_default = std::move(response);
}

// The reference points into the request list, so copy it if more requests may arrive. With none
// recorded it refers to a shared empty request.
const RecordedRequest &FakeGameServer::last_request() const {
    static const RecordedRequest none;
    return m_requests.isEmpty() ? none : m_requests.constLast();
}

bool FakeGameServer::wait_for_requests(int count, int timeout_ms) {
    // qWaitFor() processes events while it waits, which lets the server read its sockets on the
    // same thread.
    return QTest::qWaitFor([this, count] { return request_count() >= count; }, timeout_ms);
}

int FakeGameServer::release_held() {
    // The list is taken out first, so an answer held during the release waits for the next call.
    const auto held = std::exchange(m_held, {});
    int released = 0;
    for (const auto &[connection, index] : held) {
        if (!connection)
            continue;
        static_cast<Connection *>(connection.data())->mark_ready(index);
        ++released;
    }
    return released;
}

// Entries of closed connections stay in m_open as null pointers until stop(), so the list's size
// would count too many.
int FakeGameServer::open_connections() const {
    return static_cast<int>(std::count_if(m_open.cbegin(), m_open.cend(),
                                          [](const QPointer<QObject> &c) { return !c.isNull(); }));
}

ScriptedResponse FakeGameServer::choose_response(const RecordedRequest &request) {
    if (!m_queue.empty()) {
        ScriptedResponse response = std::move(m_queue.front());
        m_queue.pop_front();
        return response;
    }
    return routed_response(request);
}

ScriptedResponse FakeGameServer::routed_response(const RecordedRequest &request) const {
    const auto route = m_routes.constFind(route_key(request.method, request.path()));
    return route != m_routes.constEnd() ? route.value() : m_default;
}

// Replaces the earlier set, so an empty list makes every request recorded again.
void FakeGameServer::set_unrecorded(QList<QPair<QByteArray, QByteArray>> method_paths) {
    m_unrecorded.clear();
    for (const auto &[method, path] : method_paths)
        m_unrecorded.insert(route_key(method, path));
}

bool FakeGameServer::is_unrecorded(const RecordedRequest &request) const {
    return m_unrecorded.contains(route_key(request.method, request.path()));
}

void FakeGameServer::record(RecordedRequest request) {
    m_requests.append(std::move(request));
    // Emitted after the append, so a slot can already look the request up by this zero-based
    // index.
    emit request_received(static_cast<int>(m_requests.size()) - 1);
}
