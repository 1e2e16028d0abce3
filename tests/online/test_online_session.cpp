// The session: signing in, the stored token (keychain or session file),
// restore_session, logout, and caches that only answers of the current
// session may fill.
#include "fixture_online.h"

#include "online/KeychainSecretStore.h"
#include "online/ServerAddress.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Runs an OnlineClient against a scripted server and compares three things after each step: what
// the client reports, what its session file holds and which requests the server saw. A test that
// needs a server builds its own fixture, so no session file or request count carries over from
// another test. Answers are enqueued before the call that consumes them. A call is then either run
// to its end or held as a pending task, so that a logout or a keychain answer can fall in the
// middle of it. The token has two possible homes: with a usable keychain the file stays behind
// without a token, otherwise the file holds it.
const QString TOKEN_KEY = QStringLiteral("session/access_token");

// Used as a mask: a file's permissions ANDed with this must be empty, which leaves the owner's own
// bits out of the comparison.
QFileDevice::Permissions group_or_other() {
    return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
           QFileDevice::WriteOther | QFileDevice::ExeOther;
}

// What the session file holds, read the way the next start reads it.
std::optional<QString> stored_token(const OnlineFixture &fixture) {
    // An existing file without a token gives an optional that holds an empty string. The tests
    // compare against that form, so an optional without a value would fail them.
    return SessionFile::read_token(fixture.session_path());
}

// Lists the top-level sections and the keys outside any section, so an empty list means that the
// file has no entries at all.
QStringList file_groups(const OnlineFixture &fixture) {
    QSettings settings(fixture.session_path(), QSettings::IniFormat);
    return settings.childGroups() + settings.childKeys();
}

// A keychain that has not answered yet: the test lets it answer.
class SlowSecretStore final : public QObject, public SecretStore {
    Q_OBJECT
  public:
    // Ignores the key and suspends until answer() is emitted. The wait catches the next emission,
    // so a signal sent before the read has started would be lost and the read would hang.
    QCoro::Task<ReadResult> read_secret(QString) override {
        co_await qCoro(this, &SlowSecretStore::answer);
        co_return ReadResult{ReadStatus::Found, QStringLiteral("from-keychain")};
    }
    QCoro::Task<bool> write_secret(QString, QString) override { co_return true; }
    QCoro::Task<bool> remove_secret(QString) override { co_return true; }
  signals:
    void answer();
};

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot ending in _data is not a test
// of its own: it builds the rows for the slot with the same name, which then runs once per row.
class TestOnlineSession : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this once before the first test function, so the proxy setting is in place
    // before any request goes out.
    void initTestCase() { use_no_proxy(); }

    void sign_in_operations_take_the_token_data();
    void sign_in_operations_take_the_token();
    void token_goes_to_the_keychain_when_one_answers();
    void failed_sign_in_keeps_the_session();
    void sign_in_answer_without_token_stays_signed_out();
    void an_overlong_token_is_refused_data();
    void an_overlong_token_is_refused();
    void session_file_is_owner_only();
    void restore_session_data();
    void restore_session();
    void restore_session_waits_for_the_keychain();
    void logout_empties_everything();
    void next_start_after_logout_is_signed_out();
    void missing_file_starts_signed_out();
    void plain_token_in_the_file_is_still_read();
    void answers_after_logout_fill_no_cache_data();
    void answers_after_logout_fill_no_cache();
    void store_village_if_present_keeps_the_old_village_data();
    void store_village_if_present_keeps_the_old_village();
    void fetch_village_keeps_the_village_on_a_bare_answer();
    void server_address_override_data();
    void server_address_override();
    void environment_overrides_the_default();
    void keychain_without_a_session_bus_is_no_keychain();
    void game_state_sees_the_session_through_its_interface();
};

// The operation number selects the client call in the test body, where any number other than 0, 1
// or 2 ends in login_bale. A new row therefore needs a new branch there as well.
void TestOnlineSession::sign_in_operations_take_the_token_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("register_account") << 0 << QByteArray("/api/v1/auth/register");
    QTest::newRow("login") << 1 << QByteArray("/api/v1/auth/login");
    QTest::newRow("login_telegram") << 2 << QByteArray("/api/v1/auth/telegram");
    QTest::newRow("login_bale") << 3 << QByteArray("/api/v1/auth/bale");
}

void TestOnlineSession::sign_in_operations_take_the_token() {
    QFETCH(int, operation);
    QFETCH(QByteArray, path);
    OnlineFixture fixture;
    auto client = fixture.signed_out_client();
    QSignalSpy signed_in(client.get(), &OnlineClient::signed_in);
    fixture.server.enqueue(
        ScriptedResponse::json(200, R"({"access_token":"tok-new","token_type":"bearer"})"));
    // Just the chosen branch of the conditional is evaluated, so one sign-in is started and the
    // single enqueued answer is enough.
    QCoro::Task<ApiResult> task = operation == 0   ? client->register_account("ali", "pw", "Dezh")
                                  : operation == 1 ? client->login("ali", "pw")
                                  : operation == 2 ? client->login_telegram("init")
                                                   : client->login_bale("init");
    const auto result = run(std::move(task));
    QVERIFY(result && result->ok);
    QCOMPARE(signed_in.count(), 1);
    QCOMPARE(fixture.server.last_request().path(), path);
    // The sign-in request itself must go out without a token; the header is expected from the next
    // call on.
    QVERIFY(!fixture.server.last_request().has_header("Authorization"));
    QVERIFY(client->is_authenticated());
    // No keychain here, so the session file holds it.
    QCOMPARE(stored_token(fixture), std::optional<QString>(QStringLiteral("tok-new")));
    // Later calls carry it.
    QVERIFY(run(client->fetch_village_live())->ok);
    // No answer was enqueued for this fetch, so the test relies on the server replying with
    // success by itself once its script is used up.
    QCOMPARE(fixture.server.last_request().header("Authorization"), QByteArray("Bearer tok-new"));
}

void TestOnlineSession::token_goes_to_the_keychain_when_one_answers() {
    OnlineFixture fixture;
    auto keychain = std::make_unique<InMemorySecretStore>(true);
    // The raw pointer is taken before ownership moves on with the unique_ptr. It may be used here
    // because the client, and the store with it, lives until the end of the test.
    InMemorySecretStore *store = keychain.get();
    auto client = fixture.client_with(std::move(keychain));
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"access_token":"tok-secret"})"));
    QVERIFY(run(client->login("ali", "pw"))->ok);
    QCOMPARE(store->values().value(TOKEN_KEY), QStringLiteral("tok-secret"));
    // The file exists but keeps no token in plain form.
    QVERIFY(QFileInfo::exists(fixture.session_path()));
    // The optional has a value but the string is empty: the file was found and read, and no token
    // was in it.
    QCOMPARE(stored_token(fixture), std::optional<QString>(QString()));

    // The next start finds it again.
    auto again = std::make_unique<InMemorySecretStore>(true);
    // The first store belongs to the first client, so a second one is filled by hand with the same
    // entry. The file that the first client left behind matters too: without it the keychain would
    // not be asked, as missing_file_starts_signed_out shows.
    again->set_value(TOKEN_KEY, QStringLiteral("tok-secret"));
    auto next = fixture.client_with(std::move(again));
    QVERIFY(next->is_authenticated());
}

// Covers two ways to fail, a refusal by the server and no server at all. Neither may touch the
// token that was in force before.
void TestOnlineSession::failed_sign_in_keeps_the_session() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client(QStringLiteral("tok-old"));
    QSignalSpy signed_in(client.get(), &OnlineClient::signed_in);
    fixture.server.enqueue(ScriptedResponse::json(401, R"({"detail":"Invalid username or password"})"));
    const auto result = run(client->login("ali", "wrong"));
    QVERIFY(result);
    QVERIFY(!result->ok);
    QCOMPARE(signed_in.count(), 0);
    // The message shown is the "detail" text from the body of the answer, passed on unchanged.
    QCOMPARE(result->error, QStringLiteral("Invalid username or password"));
    QVERIFY(client->is_authenticated());
    QCOMPARE(stored_token(fixture), std::optional<QString>(QStringLiteral("tok-old")));

    // With the server stopped the call gets no HTTP answer, which has to leave the session alone
    // just as the 401 did.
    fixture.server.stop();
    QVERIFY(!run(client->register_account("ali", "pw", "v"))->ok);
    QCOMPARE(stored_token(fixture), std::optional<QString>(QStringLiteral("tok-old")));
}

// A 200 without access_token counts as a successful call, but it does not create a session.
void TestOnlineSession::sign_in_answer_without_token_stays_signed_out() {
    OnlineFixture fixture;
    auto client = fixture.signed_out_client();
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"user":"ali"})"));
    QVERIFY(run(client->login("ali", "pw"))->ok);
    QVERIFY(!client->is_authenticated());
    const auto next = run(client->fetch_account());
    QVERIFY(next);
    // This 401 comes from the client itself: the request count below is still 1, the login, so
    // fetch_account without a token never reached the server.
    QCOMPARE(next->status, 401);
    QCOMPARE(fixture.server.request_count(), 1);
}

void TestOnlineSession::an_overlong_token_is_refused_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("taken");
    // The limit is inclusive: 8 * 1024 = 8192 bytes are taken, and 8193 are refused.
    QTest::newRow("8 KiB") << qsizetype(8 * 1024) << true;
    QTest::newRow("one byte more") << qsizetype(8 * 1024 + 1) << false;
    QTest::newRow("9 KiB") << qsizetype(9 * 1024) << false;
    // Within the answer limit, but past what the session file may hold.
    QTest::newRow("2 MiB") << qsizetype(2 * 1024 * 1024) << false;
}

// A token is refused by its length in bytes: the session stays as it was, in
// memory and in the file, and the player reads why.
void TestOnlineSession::an_overlong_token_is_refused() {
    QFETCH(qsizetype, length);
    QFETCH(bool, taken);
    OnlineFixture fixture;
    auto client = fixture.signed_in_client(QStringLiteral("tok-old"));
    QSignalSpy signed_in(client.get(), &OnlineClient::signed_in);
    const QByteArray token(length, 't');
    // The token is spliced into the JSON as it is. That works because it consists of the letter t
    // alone, which needs no escaping and takes one byte per character, so length is also its size
    // in bytes.
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"access_token":")" + token + R"("})"));
    const auto result = run(client->login("ali", "password1"));
    QVERIFY(result);
    QCOMPARE(result->ok, taken);
    QCOMPARE(signed_in.count(), taken ? 1 : 0);
    // The token that must be in force afterwards, new or old. Both outcomes then go through the
    // same checks of the file and of the Authorization header.
    const QString expected = taken ? QString::fromLatin1(token) : QStringLiteral("tok-old");
    QCOMPARE(stored_token(fixture), std::optional<QString>(expected));
    QVERIFY(run(client->fetch_village_live())->ok);
    QCOMPARE(fixture.server.last_request().header("Authorization"), "Bearer " + expected.toLatin1());
    if (taken)
        return;
    // A refused token turns a good HTTP answer into a failed result: the status stays 200, while
    // ok is false, the data is dropped and the error carries the reason.
    QCOMPARE(result->status, 200);
    QVERIFY(!result->has_data());
    QCOMPARE(result->error, QStringLiteral("پاسخ سرور پذیرفته نشد (token too long)"));
}

void TestOnlineSession::session_file_is_owner_only() {
    OnlineFixture fixture;
    // A file left world-readable by an older build (or a copy) is narrowed
    // as soon as it is read, and its folder with it.
    {
        // The file is written by hand, not through SessionFile, so that its permissions can be
        // loosened before any client sees it. The section and key match TOKEN_KEY, so the value is
        // found as a token.
        QFile old(fixture.session_path());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[session]\naccess_token=stale\n");
        old.close();
        // Adds the two read bits to whatever the file was created with, so the file is readable by
        // others whatever the umask was.
        QVERIFY(old.setPermissions(old.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The folder is opened to group and others for reading and entering. The owner keeps full
        // access, since the client still has to read and replace the file inside it.
        QVERIFY(QFile::setPermissions(
            fixture.folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    // Despite the helper's name this client comes up signed in, because the file already holds
    // "stale". Starting it is what narrows the file and the folder, before any sign-in.
    auto client = fixture.signed_out_client();
    QVERIFY(client->is_authenticated());
    QCOMPARE(QFileInfo(fixture.session_path()).permissions() & group_or_other(), QFileDevice::Permissions());
    QCOMPARE(QFileInfo(fixture.folder.path()).permissions() & group_or_other(), QFileDevice::Permissions());
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"access_token":"tok-2"})"));
    QVERIFY(run(client->login("a", "b"))->ok);
    // Signing in writes the file again, so the permissions are checked once more after the write.
    QCOMPARE(QFileInfo(fixture.session_path()).permissions() & group_or_other(), QFileDevice::Permissions());

    // A fresh file is owner-only from the start.
    QVERIFY(QFile::remove(fixture.session_path()));
    // The same client signs in again with its file gone, so this write has to create the file, not
    // update it.
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"access_token":"tok-3"})"));
    QVERIFY(run(client->login("a", "b"))->ok);
    QCOMPARE(QFileInfo(fixture.session_path()).permissions() & group_or_other(), QFileDevice::Permissions());
    QCOMPARE(stored_token(fixture), std::optional<QString>(QStringLiteral("tok-3")));
}

// Of these outcomes just the 401 ends the session. A server error or a missing connection says
// nothing about the token, so restoring fails but the player stays signed in.
void TestOnlineSession::restore_session_data() {
    QTest::addColumn<int>("status"); // 0: the server is unreachable
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("still_signed_in");
    QTest::newRow("accepted") << 200 << true << true;
    QTest::newRow("token refused") << 401 << false << false;
    QTest::newRow("server error keeps the token") << 500 << false << true;
    QTest::newRow("unreachable keeps the token") << 0 << false << true;
}

void TestOnlineSession::restore_session() {
    QFETCH(int, status);
    QFETCH(bool, restored);
    QFETCH(bool, still_signed_in);
    OnlineFixture fixture;
    auto client = fixture.signed_in_client(QStringLiteral("tok-stored"));
    QSignalSpy signed_out(client.get(), &OnlineClient::logged_out);
    // Status 0 is never sent as an answer: it stands for stopping the server before the call.
    if (status == 0)
        fixture.server.stop();
    else
        fixture.server.enqueue(ScriptedResponse::json(
            status, status == 200 ? R"({"id":"p1","username":"ali","village":{"id":"v1","name":"Dezh"}})"
                                  : R"({"detail":"no"})"));
    // The result has two layers: whether the call finished at all, checked first, and then the
    // bool inside it that says whether the session was restored.
    const auto result = run_to_completion(client->restore_session());
    QVERIFY(result);
    QCOMPARE(*result, restored);
    QCOMPARE(client->is_authenticated(), still_signed_in);
    // A refused token signs the client out with one logged_out signal; a kept token must not emit
    // it.
    QCOMPARE(signed_out.count(), still_signed_in ? 0 : 1);
    // The file stays in place even after a refusal. Just the token in it is cleared, which the
    // next check reads as an empty string.
    QVERIFY(QFileInfo::exists(fixture.session_path()));
    QCOMPARE(stored_token(fixture),
             std::optional<QString>(still_signed_in ? QStringLiteral("tok-stored") : QString()));
    if (status == 200) {
        QCOMPARE(fixture.server.last_request().path(), QByteArray("/api/v1/me"));
        QCOMPARE(client->account().value("username", ""), "ali");
        // The village nested in the account answer is also put into the village cache, without a
        // request of its own.
        QCOMPARE(client->village(), parse_json(R"({"id":"v1","name":"Dezh"})"));
    } else {
        QVERIFY(client->account().empty());
    }
}

void TestOnlineSession::restore_session_waits_for_the_keychain() {
    OnlineFixture fixture;
    // Writes a file without a token. The file has to exist for the keychain to be asked, and an
    // empty token leaves the keychain as the one source.
    SessionFile::write_token(fixture.session_path(), QString());
    auto slow = std::make_unique<SlowSecretStore>();
    SlowSecretStore *store = slow.get();
    auto client = fixture.client_with(std::move(slow));
    // While the keychain has not answered, the client is neither ready nor signed in. A caller
    // that looked at is_authenticated() alone would take this state for signed out.
    QVERIFY(!client->is_session_ready());
    QVERIFY(!client->is_authenticated());
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"id":"p1","username":"u"})"));
    PendingTask<bool> restoring(client->restore_session());
    // Gives waiting events a turn, so that a request sent too early would have a chance to show
    // before the checks below.
    QTest::qWait(0);
    QVERIFY(!restoring.done());
    QCOMPARE(fixture.server.request_count(), 0);
    // Resumes the read, which hands its token to the client. The waiting restore_session then goes
    // on and sends its check with that token.
    emit store->answer();
    QVERIFY(restoring.wait());
    QVERIFY(restoring.value());
    QCOMPARE(fixture.server.last_request().header("Authorization"), QByteArray("Bearer from-keychain"));

    // With no token at all there is nothing to check and nothing is sent.
    OnlineFixture empty;
    auto signed_out = empty.signed_out_client();
    const auto none = run_to_completion(signed_out->restore_session());
    // The call finishes and gives false: having no token is an ordinary outcome, not a hang or an
    // error.
    QVERIFY(none && !*none);
    QCOMPARE(empty.server.request_count(), 0);
}

void TestOnlineSession::logout_empties_everything() {
    OnlineFixture fixture;
    auto keychain = std::make_unique<InMemorySecretStore>(true);
    InMemorySecretStore *store = keychain.get();
    auto client = fixture.client_with(std::move(keychain));
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"access_token":"tok-1"})"));
    QVERIFY(run(client->login("a", "b"))->ok);
    fixture.server.enqueue(
        ScriptedResponse::json(200, R"({"id":"p1","username":"u","village":{"id":"v1"}})"));
    QVERIFY(run(client->fetch_account())->ok);
    // The setters fill these caches without a request, so the count at the end covers just the
    // login and the account fetch.
    client->set_market_state(parse_json(R"({"capacity":5})"));
    client->set_alliance_state(parse_json(R"({"id":"al"})"));
    client->set_message_unread(parse_json(R"({"reports":1})"));
    // The accessor returns a reference to the cache itself, so assigning to it fills the cache.
    client->alliance_search_results() = parse_json(R"([{"id":"al"}])");
    QSignalSpy signed_out(client.get(), &OnlineClient::logged_out);

    client->logout();
    QCOMPARE(signed_out.count(), 1);
    QVERIFY(!client->is_authenticated());
    // An emptied cache is an empty record, not null, and the search results become an empty list.
    // Readers can go on treating each cache as the same kind of value after a logout.
    QCOMPARE(client->account(), Json::object());
    QCOMPARE(client->village(), Json::object());
    QCOMPARE(client->market_state(), Json::object());
    QCOMPARE(client->alliance_state(), Json::object());
    QCOMPARE(client->message_unread(), Json::object());
    QCOMPARE(client->alliance_search_results(), Json::array());
    // The entry is gone from the keychain as soon as logout() returns, with no wait in between;
    // this in-memory store answers at once.
    QVERIFY(!store->values().contains(TOKEN_KEY));
    // The file goes on existing, with no section and no key.
    QVERIFY(QFileInfo::exists(fixture.session_path()));
    QCOMPARE(file_groups(fixture), QStringList());
    // Nothing was sent to sign out.
    QCOMPARE(fixture.server.request_count(), 2);
}

void TestOnlineSession::next_start_after_logout_is_signed_out() {
    OnlineFixture fixture;
    {
        // The block ends the first client's life before the file is checked and the next client
        // starts, as when the program is closed and opened again.
        auto client = fixture.signed_in_client(QStringLiteral("tok-1"));
        QVERIFY(client->is_authenticated());
        client->logout();
    }
    QVERIFY(QFileInfo::exists(fixture.session_path()));
    QCOMPARE(stored_token(fixture), std::optional<QString>(QString()));
    auto next = fixture.signed_out_client();
    QVERIFY(!next->is_authenticated());
}

void TestOnlineSession::missing_file_starts_signed_out() {
    OnlineFixture fixture;
    // Without the file the keychain is not even asked: a player who never
    // signed in is never shown a keychain prompt.
    auto keychain = std::make_unique<InMemorySecretStore>(true);
    // This entry would sign the player in if it were read, so staying signed out shows that the
    // keychain was left alone.
    keychain->set_value(TOKEN_KEY, QStringLiteral("tok-left-behind"));
    auto client = fixture.client_with(std::move(keychain));
    // With nothing to wait for, the client is ready right after construction, unlike in
    // restore_session_waits_for_the_keychain.
    QVERIFY(client->is_session_ready());
    QVERIFY(!client->is_authenticated());
    // Starting up must not create the file either, or the following start would find it and ask
    // the keychain.
    QVERIFY(!QFileInfo::exists(fixture.session_path()));
}

void TestOnlineSession::plain_token_in_the_file_is_still_read() {
    OnlineFixture fixture;
    SessionFile::write_token(fixture.session_path(), QStringLiteral("tok-plain"));
    // With no keychain the file stays as it is.
    {
        // The helper supplies no token, so the signed-in state comes from the file written above.
        auto client = fixture.signed_out_client();
        QVERIFY(client->is_authenticated());
        QCOMPARE(stored_token(fixture), std::optional<QString>(QStringLiteral("tok-plain")));
    }
    // Once a keychain answers, the token moves into it and leaves the file.
    auto keychain = std::make_unique<InMemorySecretStore>(true);
    InMemorySecretStore *store = keychain.get();
    auto client = fixture.client_with(std::move(keychain));
    QVERIFY(client->is_authenticated());
    QCOMPARE(store->values().value(TOKEN_KEY), QStringLiteral("tok-plain"));
    // The move has both halves: the keychain has the token and the file is left without it. The
    // fetch below shows that the running client still uses the token after the move.
    QCOMPARE(stored_token(fixture), std::optional<QString>(QString()));
    QVERIFY(run(client->fetch_village_live())->ok);
    QCOMPARE(fixture.server.last_request().header("Authorization"), QByteArray("Bearer tok-plain"));
}

// Each row: a call that fills a cache, started before logout and answered after it.
void TestOnlineSession::answers_after_logout_fill_no_cache_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("fetch_account") << QByteArray("/api/v1/me")
                                   << QByteArray(R"({"id":"p","village":{"id":"v"}})");
    QTest::newRow("fetch_village") << QByteArray("/api/v1/village") << QByteArray(R"({"id":"v"})");
    QTest::newRow("fetch_market") << QByteArray("/api/v1/market") << QByteArray(R"({"capacity":1})");
    QTest::newRow("fetch_alliance") << QByteArray("/api/v1/alliance") << QByteArray(R"({"id":"al"})");
    QTest::newRow("fetch_alliances") << QByteArray("/api/v1/alliances") << QByteArray(R"([{"id":"al"}])");
    QTest::newRow("fetch_message_unread")
        << QByteArray("/api/v1/messages/unread") << QByteArray(R"({"reports":3})");
    // Stands for calls that change something on the server and get the village back inside their
    // answer.
    QTest::newRow("a write answer") << QByteArray("/api/v1/research/start")
                                    << QByteArray(R"({"village":{"id":"v"}})");
}

void TestOnlineSession::answers_after_logout_fill_no_cache() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, answer);
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // The server takes the request but keeps the answer back until release_held(), which opens the
    // gap in which the logout happens.
    fixture.server.enqueue(ScriptedResponse::held_until_released(200, answer));

    // The path column picks the call. A path that is not listed falls through to start_research,
    // and the path check below would then catch a mistyped row.
    QCoro::Task<ApiResult> task = path == "/api/v1/me"          ? client->fetch_account()
                                  : path == "/api/v1/village"   ? client->fetch_village()
                                  : path == "/api/v1/market"    ? client->fetch_market()
                                  : path == "/api/v1/alliance"  ? client->fetch_alliance()
                                  : path == "/api/v1/alliances" ? client->fetch_alliances(QStringLiteral("x"))
                                  : path == "/api/v1/messages/unread"
                                      ? client->fetch_message_unread()
                                      : client->start_research(QStringLiteral("E1"));
    PendingTask<ApiResult> pending(std::move(task));
    // The request must have reached the server before logout() is called. Otherwise the call might
    // not belong to the old session, and the test would prove nothing.
    QVERIFY(fixture.server.wait_for_requests(1));
    QCOMPARE(fixture.server.last_request().path(), path);
    client->logout();
    // Logging out does not cut the running call short: it is still waiting for its answer.
    QVERIFY(!pending.done());
    // The return value is the number of answers let go, here the one that was held.
    QCOMPARE(fixture.server.release_held(), 1);
    QVERIFY(pending.wait());
    // The caller still gets its answer ...
    QVERIFY(pending.value().ok);
    // ... but the signed-out client keeps nothing of it.
    QVERIFY(!client->is_current_session(pending.value()));
    // Storing by hand is refused too, although the last row's answer does contain a village: the
    // result belongs to the session that has ended.
    QVERIFY(!client->store_village_if_present(pending.value()));
    QCOMPARE(client->account(), Json::object());
    QCOMPARE(client->village(), Json::object());
    QCOMPARE(client->market_state(), Json::object());
    QCOMPARE(client->alliance_state(), Json::object());
    QCOMPARE(client->alliance_search_results(), Json::array());
    QCOMPARE(client->message_unread(), Json::object());
}

void TestOnlineSession::store_village_if_present_keeps_the_old_village_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("stored");
    QTest::newRow("village present") << 200 << QByteArray(R"({"village":{"id":"v1","name":"New"}})") << true;
    QTest::newRow("no village") << 200 << QByteArray(R"({"count":2})") << false;
    // An empty, null or non-record village counts as none. Storing it would wipe a good village
    // from the cache.
    QTest::newRow("empty village") << 200 << QByteArray(R"({"village":{}})") << false;
    QTest::newRow("null village") << 200 << QByteArray(R"({"village":null})") << false;
    QTest::newRow("village not a record") << 200 << QByteArray(R"({"village":"v1"})") << false;
    QTest::newRow("data is text") << 200 << QByteArray("done") << false;
    // The village in this body is well formed, so the row fails to store just because the call
    // itself failed.
    QTest::newRow("failed call") << 400 << QByteArray(R"({"detail":"x","village":{"id":"v1"}})") << false;
}

void TestOnlineSession::store_village_if_present_keeps_the_old_village() {
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, stored);
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // Has a "resources" field that the new village lacks, so the final comparison can tell
    // replacing from merging.
    const Json old_village = parse_json(R"({"id":"v1","name":"Old","resources":{"wood":5}})");
    fixture.server.enqueue(ScriptedResponse::json(200, QByteArray::fromStdString(old_village.dump())));
    QVERIFY(run(client->fetch_village())->ok);
    QCOMPARE(client->village(), old_village);

    fixture.server.enqueue(ScriptedResponse::json(status, answer));
    // The chest call serves as a carrier for the answer in the row; the test then stores the
    // village from it explicitly.
    const auto result = run(client->claim_daily_chest(QStringLiteral("chest1")));
    QVERIFY(result);
    QCOMPARE(client->store_village_if_present(*result), stored);
    // When stored, the cache equals the new village exactly, with "resources" gone: the old
    // village is replaced as a whole. Otherwise it is unchanged down to each field.
    QCOMPARE(client->village(), stored ? parse_json(R"({"id":"v1","name":"New"})") : old_village);
}

void TestOnlineSession::fetch_village_keeps_the_village_on_a_bare_answer() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"id":"v1"})"));
    QVERIFY(run(client->fetch_village())->ok);
    // Plain text, a number, an empty record and an empty list each come with status 200. The call
    // still reports ok, but none of them replaces the cached village.
    for (const QByteArray &body : {QByteArray("oops"), QByteArray("3"), QByteArray("{}"), QByteArray("[]")}) {
        fixture.server.enqueue(ScriptedResponse::json(200, body));
        QVERIFY(run(client->fetch_village())->ok);
        QCOMPARE(client->village(), parse_json(R"({"id":"v1"})"));
    }
    // A rename on an empty cache does not make up a village out of a name.
    client->logout();
    // A second client on the same fixture starts with an empty village cache. The rename succeeds
    // on the server's own reply, since no answer was enqueued for it.
    auto fresh = fixture.signed_in_client();
    QVERIFY(run(fresh->rename_village(QStringLiteral("x")))->ok);
    QCOMPARE(fresh->village(), Json::object());
}

void TestOnlineSession::server_address_override_data() {
    // Kept apart from the value so that a variable that is missing and one that is set but empty
    // are separate rows; both give the default.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    const QString fallback = QString::fromLatin1(DEFAULT_BASE_URL);
    QTest::newRow("not set") << false << QString() << fallback;
    QTest::newRow("empty") << true << QString() << fallback;
    QTest::newRow("https") << true << QStringLiteral("https://staging.example.org")
                           << QStringLiteral("https://staging.example.org");
    // The path survives and just the final slash goes, so ".../game/" becomes ".../game".
    QTest::newRow("trailing slash dropped") << true << QStringLiteral("https://staging.example.org/game/")
                                            << QStringLiteral("https://staging.example.org/game");
    QTest::newRow("plain http to this machine")
        << true << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("http://127.0.0.1:8080");
    QTest::newRow("localhost") << true << QStringLiteral("http://localhost:9000")
                               << QStringLiteral("http://localhost:9000");
    QTest::newRow("plain http elsewhere refused")
        << true << QStringLiteral("http://game.example.org") << fallback;
    QTest::newRow("other scheme refused") << true << QStringLiteral("ftp://127.0.0.1") << fallback;
    QTest::newRow("not an address") << true << QStringLiteral("not a url") << fallback;
    // Refused although the scheme is https: a name and password inside the address are enough to
    // fall back to the default.
    QTest::newRow("user info refused") << true << QStringLiteral("https://u:p@example.org") << fallback;
}

void TestOnlineSession::server_address_override() {
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // A warning is due when a non-empty value was turned down, and not for a missing or empty one.
    // Qt Test fails the row if an announced message does not appear, so this also checks that the
    // warning is given.
    if (expected == QString::fromLatin1(DEFAULT_BASE_URL) && set && !value.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("KOHANDEZH_SERVER_URL")));
    QCOMPARE(server_base_url(set ? std::optional<QString>(value) : std::nullopt), expected);
}

void TestOnlineSession::environment_overrides_the_default() {
    OnlineFixture fixture;
    // The variable is set just while the options are constructed, since that is when their default
    // address is taken from the environment.
    qputenv(SERVER_URL_ENV, fixture.server.base_url().toUtf8());
    OnlineClientOptions options;
    options.session_path = fixture.session_path();
    // Cleared before the client exists, so the test server's address can reach the client through
    // the options alone.
    qunsetenv(SERVER_URL_ENV);
    SessionFile::write_token(fixture.session_path(), QStringLiteral("tok"));
    // Reading the session file resets the address to the default, which the
    // environment replaced: the client still talks to the test server.
    OnlineClient client(std::make_unique<InMemorySecretStore>(false), options);
    QCOMPARE(client.base_url(), fixture.server.base_url());
    QVERIFY(run(client.fetch_village_live())->ok);
    QCOMPARE(fixture.server.request_count(), 1);
    // With the variable gone the default is the built-in address again, so the earlier override
    // was not remembered.
    QCOMPARE(default_base_url(), QString::fromLatin1(DEFAULT_BASE_URL));
}

void TestOnlineSession::keychain_without_a_session_bus_is_no_keychain() {
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");
    // Built while both variables are missing. They are put back before usable() is asked, so the
    // answer has to rest on what the store found when it was constructed.
    KeychainSecretStore keychain;
    if (!bus.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    if (!runtime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", runtime);
    QVERIFY(!keychain.usable());
    const auto read = run_to_completion(keychain.read_secret(TOKEN_KEY), 1000);
    QVERIFY(read);
    // The read comes back as Unavailable and the write below as false. Both finish without a
    // session bus, so a caller gets an answer and can fall back to the file.
    QCOMPARE(read->status, SecretStore::ReadStatus::Unavailable);
    const auto written = run_to_completion(keychain.write_secret(TOKEN_KEY, QStringLiteral("t")), 1000);
    QVERIFY(written && !*written);
}

void TestOnlineSession::game_state_sees_the_session_through_its_interface() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // The live-events service finds the client by this name.
    QCOMPARE(client->objectName(), QStringLiteral("OnlineClient"));
    fixture.server.enqueue(
        ScriptedResponse::json(200, R"([{"id":"al1","members":[{"id":"p1","power":0}]}])"));
    QVERIFY(run(client->fetch_alliances())->ok);

    // A reference to the same object through its base type. Writes through one side have to show
    // on the other, which the checks below test in both directions.
    OnlineSession &session = *client;
    QVERIFY(session.is_authenticated());
    // The rankings write the members' power into the list itself.
    session.alliance_search_results()[0]["members"][0]["power"] = 1234;
    QCOMPARE(client->alliance_search_results()[0]["members"][0]["power"], 1234);
    // Applying a village replaces the alliance; anything but a record empties it.
    session.set_alliance_state(parse_json(R"({"id":"al1"})"));
    QCOMPARE(client->alliance_state(), parse_json(R"({"id":"al1"})"));
    // A default-constructed Json is null, not a record, so the cache becomes an empty record
    // instead of taking the null.
    session.set_alliance_state(Json());
    QCOMPARE(session.alliance_state(), Json::object());
}

// Starts a core application without a GUI, which gives the coroutines and the network their event
// loop and needs no display. The moc include after it is required because classes with Q_OBJECT
// are defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOnlineSession)
#include "test_online_session.moc"
