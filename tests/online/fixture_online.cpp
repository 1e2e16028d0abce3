/*
 * Sets up what the online tests share: constructing the fixture starts the fake server, options()
 * points a client at that server and at the session file, and both ready-made clients go through
 * client_with(), differing in whether a token was written to the file first.
 */
#include "fixture_online.h"

#include <QNetworkProxy>

OnlineFixture::OnlineFixture() {
    server.start();
}

QString OnlineFixture::session_path() const {
    return folder.filePath(QStringLiteral("online_session.cfg"));
}

OnlineClientOptions OnlineFixture::options() const {
    OnlineClientOptions options;
    options.default_base_url = server.base_url();
    options.session_path = session_path();
    // Stays below run()'s default of 10000 ms, so a silent server ends the call before the runner
    // gives up on it.
    options.request_time_limit = std::chrono::seconds(5);
    return options;
}

std::unique_ptr<OnlineClient> OnlineFixture::signed_in_client(const QString &token) {
    SessionFile::write_token(session_path(), token);
    return client_with(std::make_unique<InMemorySecretStore>(false));
}

std::unique_ptr<OnlineClient> OnlineFixture::signed_out_client() {
    return client_with(std::make_unique<InMemorySecretStore>(false));
}

std::unique_ptr<OnlineClient> OnlineFixture::client_with(std::unique_ptr<SecretStore> store) {
    return std::make_unique<OnlineClient>(std::move(store), options());
}

void use_no_proxy() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

Json parse_json(const QByteArray &text) {
    // Exceptions are off: text that is not JSON yields a discarded value instead of a throw.
    return Json::parse(text.cbegin(), text.cend(), nullptr, false);
}

QByteArray compact_json(const char *text) {
    const Json value = Json::parse(text, nullptr, false);
    return QByteArray::fromStdString(value.dump());
}

std::optional<ApiResult> run(QCoro::Task<ApiResult> task, int timeout_ms) {
    return run_to_completion(std::move(task), timeout_ms);
}
