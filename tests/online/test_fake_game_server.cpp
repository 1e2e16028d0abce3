// The fake game server itself, spoken to over a raw socket: every later
// online test relies on its parsing and on the order of its answers.
#include "tests/support/FakeGameServer.h"

#include <QTcpSocket>
#include <QtTest>

namespace {

// Reads from the socket until `count` whole answers (head and body) arrived.
QList<QByteArray> read_answers(QTcpSocket &socket, int count) {
    QByteArray buffer;
    QList<QByteArray> answers;
    (void)QTest::qWaitFor(
        [&] {
            // Bytes may arrive in any split, so they pile up here across calls of the predicate
            // until a whole answer can be cut off.
            buffer += socket.readAll();
            // One read can carry several pipelined answers; the loop cuts off the whole ones and
            // leaves a partial one for the next call.
            while (true) {
                const qsizetype head_end = buffer.indexOf("\r\n\r\n");
                if (head_end < 0)
                    break;
                const QByteArray head = buffer.left(head_end);
                const qsizetype mark = head.indexOf("Content-Length: ");
                const qsizetype line_end = head.indexOf("\r\n", mark);
                // 16 is the length of "Content-Length: " with its blank, so the slice holds the
                // digits alone.
                const qsizetype length = head.mid(mark + 16, line_end - mark - 16).toLongLong();
                // The 4 is the blank line after the head: a head of 40 bytes with a length of 2
                // needs 46 bytes in the buffer.
                if (buffer.size() < head_end + 4 + length)
                    break;
                answers.append(buffer.left(head_end + 4 + length));
                buffer.remove(0, head_end + 4 + length);
            }
            return answers.size() >= count;
        },
        5000);
    // After a time-out this returns the answers that did arrive, so callers compare the size
    // before they index the list.
    return answers;
}

} // namespace

class TestFakeGameServer : public QObject {
    Q_OBJECT
  private slots:
    void records_requests_byte_for_byte();
    void answers_in_request_order();
    void script_order_queue_route_default();
    void unrecorded_requests_leave_the_queue_and_the_record();
    void closes_when_asked();
    void held_answers_wait_for_release();
};

// Checks that a request is recorded once its body is complete, and that target, header values and
// body come out as they were sent.
void TestFakeGameServer::records_requests_byte_for_byte() {
    FakeGameServer server;
    QVERIFY(server.start());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    // The body arrives in two pieces, as a slow network would hand it over.
    socket.write(
        "POST /api/v1/a%20b?x=1 HTTP/1.1\r\nHost: h\r\nX-Case: One\r\ncontent-length: 7\r\n\r\n{\"a\"");
    // Pushes the first piece out on its own, so the server meets a body that is still short.
    socket.flush();
    QTest::qWait(20);
    // The head promises 7 bytes and 4 have been sent, so the request must not count yet; the 3
    // written next complete it.
    QCOMPARE(server.request_count(), 0);
    socket.write(":1}");
    QVERIFY(server.wait_for_requests(1));
    const RecordedRequest &request = server.last_request();
    QCOMPARE(request.method, QByteArray("POST"));
    // The target keeps its %20: the server records it undecoded, which the tests of id encoding
    // depend on.
    QCOMPARE(request.target, QByteArray("/api/v1/a%20b?x=1"));
    QCOMPARE(request.path(), QByteArray("/api/v1/a%20b"));
    QCOMPARE(request.query(), QByteArray("x=1"));
    // Sent as X-Case and content-length, asked for in another case: the lookup ignores the case of
    // header names.
    QCOMPARE(request.header("x-case"), QByteArray("One"));
    QCOMPARE(request.header("Content-Length"), QByteArray("7"));
    QCOMPARE(request.body, QByteArray("{\"a\":1}"));
    const QList<QByteArray> answers = read_answers(socket, 1);
    QCOMPARE(answers.size(), 1);
    // Nothing was queued or routed here, so this is the default answer: 200 with an empty object.
    QVERIFY(answers[0].startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(answers[0].endsWith("\r\n\r\n{}"));
}

// The first answer is delayed by 60 ms while the second could go at once; the second must still
// wait its turn, as HTTP/1.1 pipelining demands.
void TestFakeGameServer::answers_in_request_order() {
    FakeGameServer server;
    QVERIFY(server.start());
    ScriptedResponse slow = ScriptedResponse::json(200, "\"first\"");
    slow.delay = std::chrono::milliseconds(60);
    server.enqueue(slow);
    server.enqueue(ScriptedResponse::json(201, "\"second\""));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    // Two pipelined requests on one connection.
    socket.write("GET /one HTTP/1.1\r\nHost: h\r\n\r\nGET /two HTTP/1.1\r\nHost: h\r\n\r\n");
    const QList<QByteArray> answers = read_answers(socket, 2);
    QCOMPARE(answers.size(), 2);
    QVERIFY(answers[0].endsWith("\"first\""));
    QVERIFY(answers[1].startsWith("HTTP/1.1 201"));
    QVERIFY(answers[1].endsWith("\"second\""));
    // The same connection number on both records shows that the requests really shared one socket.
    QCOMPARE(server.requests()[0].connection, server.requests()[1].connection);
}

// A queued answer wins over a route, and a route over the default. The first GET of /r takes the
// queued answer though a route matches; with the queue empty, the second gets the route, whose
// match ignores the query ?q=1; /other falls to the default 404.
void TestFakeGameServer::script_order_queue_route_default() {
    FakeGameServer server;
    QVERIFY(server.start());
    server.set_default_response(ScriptedResponse::text(404, "nothing"));
    server.route("GET", "/r", ScriptedResponse::json(200, "\"route\""));
    server.enqueue(ScriptedResponse::json(200, "\"queued\""));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /r HTTP/1.1\r\n\r\nGET /r?q=1 HTTP/1.1\r\n\r\nGET /other HTTP/1.1\r\n\r\n");
    const QList<QByteArray> answers = read_answers(socket, 3);
    QCOMPARE(answers.size(), 3);
    QVERIFY(answers[0].endsWith("\"queued\""));
    QVERIFY(answers[1].endsWith("\"route\""));
    QVERIFY(answers[2].startsWith("HTTP/1.1 404"));
}

// Another screen's traffic is answered by its route and leaves the test's
// queue and record alone; another method on the same path does not.
void TestFakeGameServer::unrecorded_requests_leave_the_queue_and_the_record() {
    FakeGameServer server;
    QVERIFY(server.start());
    server.set_unrecorded({{"GET", "/bg"}});
    server.route("GET", "/bg", ScriptedResponse::json(200, "\"background\""));
    server.enqueue(ScriptedResponse::json(200, "\"queued\""));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    // The queued answer must go to the POST in the middle: had the first GET used it up, the POST
    // would get something else.
    socket.write("GET /bg?q=1 HTTP/1.1\r\n\r\nPOST /bg HTTP/1.1\r\n\r\nGET /bg HTTP/1.1\r\n\r\n");
    const QList<QByteArray> answers = read_answers(socket, 3);
    QCOMPARE(answers.size(), 3);
    QVERIFY(answers[0].endsWith("\"background\""));
    QVERIFY(answers[1].endsWith("\"queued\""));
    QVERIFY(answers[2].endsWith("\"background\""));
    // Three requests were answered, but the two unrecorded GETs do not count.
    QCOMPARE(server.request_count(), 1);
    QCOMPARE(server.last_request().method, QByteArray("POST"));
}

void TestFakeGameServer::closes_when_asked() {
    FakeGameServer server;
    QVERIFY(server.start());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /x HTTP/1.1\r\nConnection: close\r\n\r\n");
    // The answer has to arrive whole before the connection goes down, so it is read first.
    QCOMPARE(read_answers(socket, 1).size(), 1);
    QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));

    // A broken request line is answered 400 and the connection closed.
    QTcpSocket broken;
    broken.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(broken.waitForConnected(5000));
    broken.write("NONSENSE\r\n\r\n");
    const QList<QByteArray> answers = read_answers(broken, 1);
    QCOMPARE(answers.size(), 1);
    QVERIFY(answers[0].startsWith("HTTP/1.1 400"));
}

// A held answer separates the arrival of a request from its reply, so a test can act while a call
// is pending.
void TestFakeGameServer::held_answers_wait_for_release() {
    FakeGameServer server;
    QVERIFY(server.start());
    server.enqueue(ScriptedResponse::held_until_released(200, "\"late\""));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /x HTTP/1.1\r\n\r\n");
    // The request is recorded on arrival, although its answer is still held back.
    QVERIFY(server.wait_for_requests(1));
    QCOMPARE(server.held_count(), 1);
    QVERIFY(!socket.waitForReadyRead(50));
    // The return value is the number of answers let go, here the one that was held.
    QCOMPARE(server.release_held(), 1);
    const QList<QByteArray> answers = read_answers(socket, 1);
    QCOMPARE(answers.size(), 1);
    QVERIFY(answers[0].endsWith("\"late\""));
}

// Runs with a QCoreApplication, so no display is needed, while the sockets still get an event
// loop.
QTEST_GUILESS_MAIN(TestFakeGameServer)
#include "test_fake_game_server.moc"
