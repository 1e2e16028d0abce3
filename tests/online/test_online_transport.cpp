// The transport every server operation goes through: header rules, the five
// result shapes and their texts, and what happens when the server misbehaves.
#include "fixture_online.h"

#include <QNetworkReply>
#include <QtTest>

// Runs client calls against the scripted local server of an OnlineFixture and checks both ends:
// the request the server recorded and the ApiResult the caller got back. A typical test builds a
// fixture, takes a client from it, scripts answers by queue or by route, and then either runs a
// call to its end or holds it as a PendingTask to look at it midway. Scripting has to come before
// the call it is meant for. Fixtures are local to each test function, so request counts start
// afresh with each test and each data row. Failures without an HTTP answer are told apart by
// status 0 and by the Qt error number or reason inside the text.
class TestOnlineTransport : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this slot once before the first test, so the proxy setting is in place before
    // any client opens a connection.
    void initTestCase() { use_no_proxy(); }

    // Qt Test pairs slots by name: a slot ending in _data fills the table, and the slot with the
    // same name without that ending runs once per row. Renaming one of a pair without the other
    // leaves QFETCH with no data.
    void header_rules_data();
    void header_rules();
    void extra_headers_follow_the_fixed_ones();
    void header_lines_cannot_add_lines();
    void no_session_sends_nothing();
    void error_answers_data();
    void error_answers();
    void success_bodies_data();
    void success_bodies();
    void extract_error_data();
    void extract_error();
    void redirects_are_not_followed();
    void silent_server_times_out();
    void the_whole_call_limit_is_fifteen_seconds();
    void refused_connection();
    void bad_address_never_starts_data();
    void bad_address_never_starts();
    void calls_in_flight_do_not_share_state();
    void destroying_the_client_ends_its_calls();
    void accessors_give_empty_records_data();
    void accessors_give_empty_records();
    void invalid_utf8_is_read_as_text();
};

void TestOnlineTransport::header_rules_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("authenticated");
    QTest::addColumn<QByteArray>("expected_body");
    QTest::addColumn<bool>("expect_authorization");

    // The payload is handed over but must be dropped: the expected body is empty, and with it the
    // Content-Type header goes too.
    QTest::newRow("GET never carries a body")
        << "GET" << QByteArray(R"({"a":1})") << true << QByteArray() << true;
    QTest::newRow("POST without payload") << "POST" << QByteArray() << true << QByteArray() << true;
    // An empty record counts as no payload, so "{}" gives the same bare request as the row above,
    // not a two-byte body.
    QTest::newRow("POST with empty record") << "POST" << QByteArray("{}") << true << QByteArray() << true;
    QTest::newRow("POST with payload")
        << "POST" << QByteArray(R"({"a":1,"b":"دژ"})") << true << compact_json(R"({"a":1,"b":"دژ"})") << true;
    QTest::newRow("PUT with payload")
        << "PUT" << QByteArray(R"({"x":[1,2]})") << true << compact_json(R"({"x":[1,2]})") << true;
    QTest::newRow("PATCH with payload")
        << "PATCH" << QByteArray(R"({"name":"n"})") << true << compact_json(R"({"name":"n"})") << true;
    // The client is signed in here as in the other rows, so the missing Authorization header comes
    // from the authenticated argument being false and not from a missing token.
    QTest::newRow("sign-in call carries no bearer")
        << "POST" << QByteArray(R"({"u":"a"})") << false << compact_json(R"({"u":"a"})") << false;
}

void TestOnlineTransport::header_rules() {
    QFETCH(QString, method);
    QFETCH(QByteArray, payload);
    QFETCH(bool, authenticated);
    QFETCH(QByteArray, expected_body);
    QFETCH(bool, expect_authorization);

    OnlineFixture fixture;
    QVERIFY(fixture.server.is_listening());
    auto client = fixture.signed_in_client(QStringLiteral("tok-1"));
    // An empty payload cell stands for a null Json, the "no body given" case, while the cell "{}"
    // is parsed into an empty object. Keeping the two apart lets the table cover both.
    const Json body = payload.isEmpty() ? Json() : parse_json(payload);
    const auto result =
        run(client->_json_request(method, QStringLiteral("/api/v1/thing"), body, authenticated));
    // QVERIFY returns from the test function when it fails, so this check must stand before the
    // first use of result->. No answer is scripted in this test, so it relies on the fixture
    // server answering such a request with success.
    QVERIFY(result);
    QVERIFY(result->ok);

    QCOMPARE(fixture.server.request_count(), 1);
    const RecordedRequest &request = fixture.server.last_request();
    QCOMPARE(request.method, method.toLatin1());
    QCOMPARE(request.target, QByteArray("/api/v1/thing"));
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.body, expected_body);
    // Content-Type is tied to the body in both directions: present when bytes were sent, absent
    // when none were. For the POST row with "{}" the expected body is empty, so the header must be
    // missing.
    QCOMPARE(request.has_header("Content-Type"), !expected_body.isEmpty());
    if (!expected_body.isEmpty())
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.has_header("Authorization"), expect_authorization);
    if (expect_authorization)
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
}

void TestOnlineTransport::extra_headers_follow_the_fixed_ones() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    const auto result = run(
        client->_json_request(QStringLiteral("POST"), QStringLiteral("/api/v1/x"), parse_json(R"({"k":1})"),
                              true, {QStringLiteral("X-First: one"), QStringLiteral("X-Second: two")}));
    QVERIFY(result && result->ok);
    const RecordedRequest &request = fixture.server.last_request();
    QCOMPARE(request.header("X-First"), QByteArray("one"));
    QCOMPARE(request.header("X-Second"), QByteArray("two"));
    // Qt's network stack adds headers of its own, such as Host, so only the names under test are
    // collected. Names are lowered first because header names are case-insensitive; "accept" is
    // matched whole, which keeps Accept-Encoding out of the list.
    QStringList order;
    for (const auto &[name, value] : request.headers) {
        const QString lower = QString::fromLatin1(name).toLower();
        if (lower == u"accept" || lower == u"content-type" || lower == u"authorization" ||
            lower.startsWith(u"x-"))
            order << lower;
    }
    QCOMPARE(order, QStringList({"accept", "content-type", "authorization", "x-first", "x-second"}));
}

void TestOnlineTransport::header_lines_cannot_add_lines() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // Four ways a line can fail: no colon at all, a line break inside the value, nothing before
    // the colon, and a space in the name. One bad line refuses the whole call; it is not merely
    // left out of the request.
    for (const QString &line : {QStringLiteral("NoColonHere"), QStringLiteral("X-A: b\r\nX-Evil: 1"),
                                QStringLiteral(": empty name"), QStringLiteral("Bad Name: v")}) {
        const auto result = run(
            client->_json_request(QStringLiteral("GET"), QStringLiteral("/api/v1/x"), Json(), true, {line}));
        QVERIFY(result);
        QVERIFY(!result->ok);
        // Status 0 means that no HTTP answer was received, and in that case the result carries no
        // data either.
        QCOMPARE(result->status, 0);
        QCOMPARE(result->error, QStringLiteral("اتصال به سرور آغاز نشد (invalid header)"));
        QVERIFY(!result->has_data());
    }
    // A token holding a line break (from a hostile sign-in answer) is refused the same way.
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"access_token":"abc\r\nX-Evil: 1"})"));
    // The answer is a raw string literal, so \r\n reaches the client as JSON escapes and turns
    // into a real line break only when the body is parsed. The sign-in itself still succeeds; the
    // refusal comes with the next call that puts the token into a header.
    QVERIFY(run(client->login(QStringLiteral("u"), QStringLiteral("p")))->ok);
    const auto refused = run(client->fetch_village());
    QVERIFY(refused);
    QCOMPARE(refused->error, QStringLiteral("اتصال به سرور آغاز نشد (invalid header)"));
    // The one request counted is the sign-in. Neither the four calls in the loop nor fetch_village
    // reached the server.
    QCOMPARE(fixture.server.request_count(), 1);
}

void TestOnlineTransport::no_session_sends_nothing() {
    OnlineFixture fixture;
    auto client = fixture.signed_out_client();
    QVERIFY(!client->is_authenticated());
    // The authenticated argument is left at its default, and the outcome shows that the default
    // demands a session. The 401 here is made by the client itself, so a caller cannot take status
    // 401 as proof that the server was asked.
    const auto result =
        run(client->_json_request(QStringLiteral("POST"), QStringLiteral("/api/v1/village/build"),
                                  parse_json(R"({"building_id":"farm"})")));
    QVERIFY(result);
    QVERIFY(!result->ok);
    QCOMPARE(result->status, 401);
    QCOMPARE(result->error, QStringLiteral("ابتدا وارد حساب شوید"));
    QVERIFY(!result->has_data());
    // Settle the loop once: nothing was on its way either.
    QTest::qWait(0);
    QCOMPARE(fixture.server.request_count(), 0);
}

void TestOnlineTransport::error_answers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("data_is_text");

    QTest::newRow("detail text as it stands")
        << 400 << QByteArray(R"({"detail":"Invalid username or password"})")
        << QStringLiteral("Invalid username or password") << false;
    QTest::newRow("error code") << 409 << QByteArray(R"({"detail":"VERSION_CONFLICT"})")
                                << QStringLiteral("VERSION_CONFLICT") << false;
    // A detail that is not text is shown as its compact JSON text, so the list appears with its
    // brackets and quotes.
    QTest::newRow("detail list gives its text")
        << 422 << QByteArray(R"({"detail":[{"loc":["body"],"msg":"x"}]})")
        << QStringLiteral(R"([{"loc":["body"],"msg":"x"}])") << false;
    QTest::newRow("detail number") << 418 << QByteArray(R"({"detail":42})") << QStringLiteral("42") << false;
    // An empty or null detail says nothing to the user, so the general text with the status number
    // takes its place, here ending in (500).
    QTest::newRow("empty detail") << 500 << QByteArray(R"({"detail":""})")
                                  << QStringLiteral("خطای سرور (500)") << false;
    QTest::newRow("null detail") << 503 << QByteArray(R"({"detail":null})")
                                 << QStringLiteral("خطای سرور (503)") << false;
    QTest::newRow("no detail") << 404 << QByteArray("{}") << QStringLiteral("خطای سرور (404)") << false;
    // A body that does not parse is kept as a JSON string holding the raw text. It has no detail
    // member to read, so the error falls back to the general text with 502.
    QTest::newRow("not JSON") << 502 << QByteArray("<html>bad gateway</html>")
                              << QStringLiteral("خطای سرور (502)") << true;
    QTest::newRow("401 of an operation is an ordinary failure")
        << 401 << QByteArray(R"({"detail":"Token expired"})") << QStringLiteral("Token expired") << false;
}

void TestOnlineTransport::error_answers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(bool, data_is_text);

    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    fixture.server.enqueue(ScriptedResponse::json(status, body));
    const auto result = run(client->fetch_village_live());
    QVERIFY(result);
    QVERIFY(!result->ok);
    QCOMPARE(result->status, status);
    QCOMPARE(result->error, error);
    // A failed call still hands over the server's body, so callers can look at more than the error
    // text.
    QVERIFY(result->has_data());
    QCOMPARE(result->data->is_string(), data_is_text);
    if (data_is_text)
        QCOMPARE(result->data_text(), QString::fromUtf8(body));
    else
        QCOMPARE(*result->data, parse_json(body));
    // Only restore_session signs out on a 401.
    QVERIFY(client->is_authenticated());
}

void TestOnlineTransport::success_bodies_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected_data"); // the data's JSON text

    // The expected column holds JSON text, so an empty body is written as two quote characters:
    // data is present and is an empty string.
    QTest::newRow("empty body is empty text") << 200 << QByteArray() << QByteArray(R"("")");
    QTest::newRow("204 no content") << 204 << QByteArray() << QByteArray(R"("")");
    // A body of null becomes the four-letter string "null" and not a JSON null, whereas 42 and
    // true in the rows below keep their own types.
    QTest::newRow("JSON null is its text") << 200 << QByteArray("null") << QByteArray(R"("null")");
    QTest::newRow("not JSON is its text")
        << 200 << QByteArray("plain words") << QByteArray(R"("plain words")");
    QTest::newRow("number") << 200 << QByteArray("42") << QByteArray("42");
    QTest::newRow("list") << 201 << QByteArray("[1,2]") << QByteArray("[1,2]");
    QTest::newRow("text") << 200 << QByteArray(R"("hi")") << QByteArray(R"("hi")");
    QTest::newRow("boolean") << 200 << QByteArray("true") << QByteArray("true");
    QTest::newRow("object keeps the server's key order")
        << 200 << QByteArray(R"({"z":1,"a":{"y":2,"b":3}})") << QByteArray(R"({"z":1,"a":{"y":2,"b":3}})");
    // One bracket pair more than MAX_ANSWER_DEPTH. The brackets are well-formed JSON, so only the
    // depth limit can turn them into text; the expected value is that same text dumped as a quoted
    // string. The row after it uses exactly the limit and must stay a list, which fixes the
    // boundary from both sides.
    const QByteArray deep = QByteArray(MAX_ANSWER_DEPTH + 1, '[') + QByteArray(MAX_ANSWER_DEPTH + 1, ']');
    QTest::newRow("nesting past the limit is text")
        << 200 << deep << QByteArray::fromStdString(Json(deep.toStdString()).dump());
    const QByteArray at_limit = QByteArray(MAX_ANSWER_DEPTH, '[') + QByteArray(MAX_ANSWER_DEPTH, ']');
    QTest::newRow("nesting at the limit is JSON") << 200 << at_limit << at_limit;
}

void TestOnlineTransport::success_bodies() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected_data);

    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    fixture.server.enqueue(ScriptedResponse::json(status, body));
    const auto result = run(client->fetch_village_live());
    QVERIFY(result);
    QVERIFY(result->ok);
    QCOMPARE(result->status, status);
    QVERIFY(result->error.isEmpty());
    QVERIFY(result->has_data());
    // Comparing the dumped text and not parsed values makes key order count, so {"z":1,"a":...}
    // must not come back sorted. It also separates the number 42 from the string "42".
    QCOMPARE(QByteArray::fromStdString(result->data->dump()), expected_data);
}

void TestOnlineTransport::extract_error_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    QTest::newRow("detail") << QByteArray(R"({"detail":"Username already exists"})") << 400
                            << QStringLiteral("Username already exists");
    QTest::newRow("code prefix kept whole") << QByteArray(R"({"detail":"ENDGAME_CLAIM_COOLDOWN:3600"})")
                                            << 429 << QStringLiteral("ENDGAME_CLAIM_COOLDOWN:3600");
    QTest::newRow("detail object") << QByteArray(R"({"detail":{"code":"X"}})") << 400
                                   << QStringLiteral(R"({"code":"X"})");
    // False is a real value and is shown as "false"; only an empty text or a null gives way to the
    // general message. Testing the detail for mere truthiness would break this row.
    QTest::newRow("detail false") << QByteArray(R"({"detail":false})") << 400 << QStringLiteral("false");
    QTest::newRow("empty detail") << QByteArray(R"({"detail":""})") << 400
                                  << QStringLiteral("خطای سرور (400)");
    // The list contains the word detail, but only an object can have a detail member, so the
    // status text is used.
    QTest::newRow("list data") << QByteArray(R"(["detail"])") << 500 << QStringLiteral("خطای سرور (500)");
    QTest::newRow("text data") << QByteArray(R"("oops")") << 500 << QStringLiteral("خطای سرور (500)");
    QTest::newRow("other keys only") << QByteArray(R"({"message":"m"})") << 404
                                     << QStringLiteral("خطای سرور (404)");
}

void TestOnlineTransport::extract_error() {
    QFETCH(QByteArray, data);
    QFETCH(int, status);
    QFETCH(QString, error);
    // Called without a client or server, which allows data and status pairs to be tried directly.
    QCOMPARE(OnlineClient::_extract_error(parse_json(data), status), error);
}

void TestOnlineTransport::redirects_are_not_followed() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    ScriptedResponse moved = ScriptedResponse::json(302, "{}");
    // The target is on the same fixture server, so a followed redirect would show up as a second
    // recorded request.
    moved.headers.append({"Location", fixture.server.base_url().toUtf8() + "/api/v1/elsewhere"});
    fixture.server.enqueue(moved);
    const auto result = run(client->fetch_village_live());
    QVERIFY(result);
    QVERIFY(!result->ok);
    QCOMPARE(result->status, 302);
    // The body "{}" has no detail, so a 302 is reported with the same general text as any other
    // answer that is not a success.
    QCOMPARE(result->error, QStringLiteral("خطای سرور (302)"));
    QTest::qWait(0);
    QCOMPARE(fixture.server.request_count(), 1);
}

void TestOnlineTransport::silent_server_times_out() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // A short limit keeps the test quick, and it applies to both calls below, as the client is
    // reused.
    client->set_request_time_limit(std::chrono::milliseconds(150));
    fixture.server.enqueue(ScriptedResponse::never_answer());
    const auto result = run(client->fetch_village_live());
    QVERIFY(result);
    QVERIFY(!result->ok);
    QCOMPARE(result->status, 0);
    QVERIFY(!result->has_data());
    // The number in the brackets is Qt's own error code; TimeoutError is 4, so the text ends in
    // (4). The plain cancel code, 5, would mean that the time limit was mistaken for a cancelled
    // call.
    QCOMPARE(result->error,
             QStringLiteral("ارتباط با سرور قطع شد (%1)").arg(int(QNetworkReply::TimeoutError)));
    QCOMPARE(fixture.server.request_count(), 1);

    // An answer that starts only after the limit is just as late.
    ScriptedResponse late = ScriptedResponse::json(200, "{}");
    // With a limit of 150 ms and a delay of 1000 ms, the call is over well before the server
    // starts to answer.
    late.delay = std::chrono::milliseconds(1000);
    fixture.server.enqueue(late);
    const auto late_result = run(client->fetch_village_live());
    QVERIFY(late_result);
    QCOMPARE(late_result->error,
             QStringLiteral("ارتباط با سرور قطع شد (%1)").arg(int(QNetworkReply::TimeoutError)));
}

// The one test that waits out the real limit: whether a timer fires early
// shows only on the clock. Polled every few milliseconds, so the bounds hold
// on a busy machine too: a precise timer is never early, and late by far
// less than the tenth of a second allowed.
void TestOnlineTransport::the_whole_call_limit_is_fifteen_seconds() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // Takes the limit from default-built options, so the value tested is the one in
    // OnlineClientOptions and not one the fixture may have chosen.
    client->set_request_time_limit(OnlineClientOptions{}.request_time_limit);
    QCOMPARE(client->request_time_limit(), std::chrono::milliseconds(15000));
    fixture.server.enqueue(ScriptedResponse::never_answer());

    QElapsedTimer clock;
    // The clock starts before the call is created, so the measured time can only be slightly
    // longer than the call itself, never shorter.
    clock.start();
    PendingTask<ApiResult> call(client->fetch_village_live());
    // Stops at 14900 ms or as soon as the call settles, and the next line tells the two apart. A
    // call ending at 14000 ms would leave this wait early and fail there with its time. The 20000
    // is only an outer bound for the wait.
    QVERIFY(QTest::qWaitFor([&] { return call.done() || clock.elapsed() >= 14900; }, 20000));
    QVERIFY2(!call.done(), qPrintable(QStringLiteral("settled after %1 ms").arg(clock.elapsed())));
    // Waits through the remaining window up to 15100 ms. A call that settles at 15003 ms ends the
    // wait at the next poll, and settled_at is read right after it, so the polling delay counts
    // against the upper bound too.
    QVERIFY(QTest::qWaitFor([&] { return call.done() || clock.elapsed() > 15100; }, 2000));
    const qint64 settled_at = clock.elapsed();
    QVERIFY2(call.done() && settled_at <= 15100, qPrintable(QStringLiteral("%1 ms").arg(settled_at)));
    QCOMPARE(call.value().error,
             QStringLiteral("ارتباط با سرور قطع شد (%1)").arg(int(QNetworkReply::TimeoutError)));
}

void TestOnlineTransport::refused_connection() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // Stopping comes after the client is built, so the client still holds an address on which
    // nothing listens any more.
    fixture.server.stop();
    const auto result = run(client->fetch_village_live());
    QVERIFY(result);
    QVERIFY(!result->ok);
    QCOMPARE(result->status, 0);
    QVERIFY(!result->has_data());
    QCOMPARE(result->error,
             QStringLiteral("ارتباط با سرور قطع شد (%1)").arg(int(QNetworkReply::ConnectionRefusedError)));
}

void TestOnlineTransport::bad_address_never_starts_data() {
    QTest::addColumn<QString>("base_url");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no host") << QStringLiteral("https://") << QStringLiteral("invalid address");
    QTest::newRow("not an address") << QStringLiteral("::not a url::") << QStringLiteral("invalid address");
    // This address has a host and parses well, so it gets past the address check and is refused
    // for its scheme, with a reason of its own.
    QTest::newRow("other scheme") << QStringLiteral("ftp://127.0.0.1")
                                  << QStringLiteral("unsupported scheme");
}

void TestOnlineTransport::bad_address_never_starts() {
    QFETCH(QString, base_url);
    QFETCH(QString, reason);
    OnlineFixture fixture;
    // The token must be on disk before the client is built. Without a session the call would end
    // with the 401 sign-in text and never get as far as the address.
    SessionFile::write_token(fixture.session_path(), QStringLiteral("tok"));
    OnlineClientOptions options = fixture.options();
    options.default_base_url = base_url;
    OnlineClient client(std::make_unique<InMemorySecretStore>(false), options);
    const auto result = run(client.fetch_village_live());
    QVERIFY(result);
    QVERIFY(!result->ok);
    QCOMPARE(result->status, 0);
    QVERIFY(!result->has_data());
    QCOMPARE(result->error, QStringLiteral("اتصال به سرور آغاز نشد (%1)").arg(reason));

    const auto method = run(client._json_request(QStringLiteral("DELETE"), QStringLiteral("/api/v1/x")));
    QVERIFY(method);
    QCOMPARE(method->status, 0);
}

void TestOnlineTransport::calls_in_flight_do_not_share_state() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // Answers are bound to paths here, not queued, so each call gets its own answer whichever
    // request arrives first.
    fixture.server.route("GET", "/api/v1/village/live",
                         ScriptedResponse::held_until_released(200, R"({"which":"slow"})"));
    fixture.server.route("GET", "/api/v1/inventory", ScriptedResponse::json(200, R"({"which":"fast"})"));

    PendingTask<ApiResult> first(client->fetch_village_live());
    PendingTask<ApiResult> second(client->fetch_inventory());
    // The second call comes back while the first is still waiting.
    QVERIFY(second.wait());
    // Shows that the two calls really overlap. If the first had already ended, the checks below
    // would say nothing about shared state.
    QVERIFY(!first.done());
    // The return value is the number of answers let go; 1 confirms that the slow request had
    // reached the server and was being held.
    QCOMPARE(fixture.server.release_held(), 1);
    QVERIFY(first.wait());
    QCOMPARE(first.value().text_at("which"), QStringLiteral("slow"));
    QCOMPARE(second.value().text_at("which"), QStringLiteral("fast"));
    QCOMPARE(fixture.server.request_count(), 2);
}

void TestOnlineTransport::destroying_the_client_ends_its_calls() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    fixture.server.enqueue(ScriptedResponse::never_answer());
    PendingTask<ApiResult> pending(client->fetch_village());
    // Makes sure the request has arrived before the client goes, so the test covers a call that is
    // truly under way and not one still waiting to be sent.
    QVERIFY(fixture.server.wait_for_requests(1));
    QVERIFY(!pending.done());
    // The event loop does not run between this line and the next check, so the destructor itself
    // has to settle the call. The result is then read after the client is gone and must not depend
    // on it.
    client.reset();
    QVERIFY(pending.done());
    QVERIFY(!pending.value().ok);
    QCOMPARE(pending.value().error,
             QStringLiteral("ارتباط با سرور قطع شد (%1)").arg(int(QNetworkReply::OperationCanceledError)));
}

void TestOnlineTransport::accessors_give_empty_records_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("text") << QByteArray("just words");
    QTest::newRow("number") << QByteArray("7");
    // The village sits inside a list element, and the accessors must not search for it there: only
    // members of a top-level object count.
    QTest::newRow("list") << QByteArray(R"([{"village":{"id":"v"}}])");
    // Each member exists but has the wrong type: text for an object, an object for a list, text
    // for a number, a number for text.
    QTest::newRow("members of the wrong kind")
        << QByteArray(R"({"village":"v","entries":{},"refund":"ten","outcome":5})");
}

void TestOnlineTransport::accessors_give_empty_records() {
    QFETCH(QByteArray, body);
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    fixture.server.enqueue(ScriptedResponse::json(200, body));
    const auto result = run(client->start_research(QStringLiteral("E1")));
    QVERIFY(result && result->ok);
    QVERIFY(result->object_at("village").is_object());
    QVERIFY(result->object_at("village").empty());
    QVERIFY(result->array_at("entries").is_array());
    QVERIFY(result->array_at("entries").empty());
    QCOMPARE(result->integer_at("refund"), 0);
    // The second argument is what the caller gets when no usable number is there. "ten" is not
    // converted, so the results are 0 by default and 5 when asked for. In the same way the number
    // 5 under outcome gives an empty text and not "5".
    QCOMPARE(result->integer_at("refund", 5), 5);
    QCOMPARE(result->text_at("outcome"), QString());
    QVERIFY(result->data_object().is_object());
    // With no village object in the answer there is nothing to store, and the client reports that
    // by returning false.
    QVERIFY(!client->store_village_if_present(*result));
}

void TestOnlineTransport::invalid_utf8_is_read_as_text() {
    // The byte 0xff never occurs in valid UTF-8. It is replaced by U+FFFD before parsing, so one
    // bad byte does not cost the whole record. In these literals \xff must be followed by
    // something other than a hex digit, or the escape would swallow it.
    QCOMPARE(parse_answer_body(QByteArray("{\"a\":\"x\xff\"}")), parse_json(R"({"a":"x�"})"));
    // The same replacement happens when the body is not JSON and falls back to plain text.
    const Json text = parse_answer_body(QByteArray("bad \xff byte"));
    QVERIFY(text.is_string());
    QCOMPARE(QString::fromStdString(text.get<std::string>()), QStringLiteral("bad � byte"));
}

QTEST_GUILESS_MAIN(TestOnlineTransport)
#include "test_online_transport.moc"
