#include "online/OnlineClient.h"
#include "online/SessionFile.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace {

// The secret's name in the keychain: the session file's section and key.
const QString TOKEN_KEY = QStringLiteral("session/access_token");

nlohmann::ordered_json credentials(const QString &username, const QString &password) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["username"] = json_text(username);
    body["password"] = json_text(password);
    return body;
}

nlohmann::ordered_json init_data_body(const QString &init_data) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["init_data"] = json_text(init_data);
    return body;
}

} // namespace

QCoro::Task<ApiResult> OnlineClient::register_account(QString username, QString password,
                                                      QString village_name) {
    Json body = credentials(username, password);
    body["village_name"] = json_text(village_name);
    co_return co_await _sign_in(QStringLiteral("/api/v1/auth/register"), std::move(body));
}

QCoro::Task<ApiResult> OnlineClient::login(QString username, QString password) {
    co_return co_await _sign_in(QStringLiteral("/api/v1/auth/login"), credentials(username, password));
}

QCoro::Task<ApiResult> OnlineClient::login_telegram(QString init_data) {
    co_return co_await _sign_in(QStringLiteral("/api/v1/auth/telegram"), init_data_body(init_data));
}

QCoro::Task<ApiResult> OnlineClient::login_bale(QString init_data) {
    co_return co_await _sign_in(QStringLiteral("/api/v1/auth/bale"), init_data_body(init_data));
}

QCoro::Task<ApiResult> OnlineClient::_sign_in(QString path, Json payload) {
    ApiResult result = co_await _json_request(QStringLiteral("POST"), path, std::move(payload), false);
    // A failed sign-in leaves the session as it was.
    if (!result.ok || !is_current_session(result))
        co_return result;
    const QString token = result.text_at("access_token");
    // A token that long is no session a server hands out; kept, it would go
    // with every request and swell the session file past what a start reads.
    if (token.toUtf8().size() > MAX_ACCESS_TOKEN_BYTES) {
        ApiResult refused = ApiResult::answer_refused(result.status, QStringLiteral("token too long"));
        refused.session_generation = result.session_generation;
        co_return refused;
    }
    m_access_token = token;
    // A new session: answers still coming for the one before stay out of its caches.
    ++m_generation;
    result.session_generation = m_generation;
    emit signed_in();
    co_await _save_session();
    co_return result;
}

QCoro::Task<ApiResult> OnlineClient::fetch_account() {
    ApiResult result = co_await _json_request(QStringLiteral("GET"), QStringLiteral("/api/v1/me"));
    if (result.ok && is_current_session(result)) {
        m_account = result.data_object();
        m_village = result.object_at("village");
    }
    co_return result;
}

QCoro::Task<bool> OnlineClient::restore_session() {
    QPointer<OnlineClient> self(this);
    if (!m_session_ready) {
        co_await qCoro(this, &OnlineClient::session_ready);
        if (!self)
            co_return false;
    }
    if (m_access_token.isEmpty())
        co_return false;
    const ApiResult result = co_await fetch_account();
    if (!self)
        co_return false;
    // Only the server's refusal of the token signs out; an unreachable or
    // failing server keeps it for the next try.
    if (!result.ok && result.status == 401 && is_current_session(result)) {
        logout();
        co_return false;
    }
    co_return result.ok;
}

QCoro::Task<void> OnlineClient::_save_session() {
    QPointer<OnlineClient> self(this);
    const quint64 generation = m_generation;
    const QString token = m_access_token;
    const QString path = m_options.session_path;
    SecretStore *secrets = m_secrets.get();
    if (token.isEmpty()) {
        SessionFile::write_token(path, QString());
        co_await secrets->remove_secret(TOKEN_KEY);
        co_return;
    }
    const bool in_keychain = co_await secrets->write_secret(TOKEN_KEY, token);
    // Signed out or in anew meanwhile: that newer save stands.
    if (!self || self->m_generation != generation)
        co_return;
    // Where the keychain holds the token the file keeps none; a failed write
    // is not reported, and the session in memory stays.
    SessionFile::write_token(path, in_keychain ? QString() : token);
}

QCoro::Task<void> OnlineClient::_load_session() {
    QPointer<OnlineClient> self(this);
    const quint64 generation = m_generation;
    const std::optional<QString> file_token = SessionFile::read_token(m_options.session_path);
    if (!file_token) {
        // No readable session file: the game starts signed out.
        m_session_ready = true;
        emit session_ready();
        co_return;
    }
    m_base_url = m_options.default_base_url;
    const SecretStore::ReadResult stored = co_await m_secrets->read_secret(TOKEN_KEY);
    if (!self)
        co_return;
    bool tidy_file = false;
    // A sign-in or sign-out while the keychain was asked has the last word.
    if (m_generation == generation) {
        if (stored.status == SecretStore::ReadStatus::Found && !stored.value.isEmpty())
            m_access_token = stored.value;
        else
            m_access_token = *file_token;
        // A token left in plain form moves into the keychain once it answers.
        tidy_file = stored.status != SecretStore::ReadStatus::Unavailable && !file_token->isEmpty() &&
                    !m_access_token.isEmpty();
    }
    m_session_ready = true;
    emit session_ready();
    if (tidy_file)
        co_await _save_session();
}
