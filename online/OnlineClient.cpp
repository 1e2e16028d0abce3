#include "online/OnlineClient.h"

#include "online/JsonTransport.h"
#include "online/SessionFile.h"

OnlineClient::OnlineClient(std::unique_ptr<SecretStore> secrets, OnlineClientOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_secrets(std::move(secrets)),
      m_transport(new JsonTransport(m_options.request_time_limit, this)),
      m_base_url(m_options.default_base_url) {
    setObjectName(QStringLiteral("OnlineClient"));
    m_transport->set_answer_size_limit(m_options.answer_size_limit);
    if (!m_secrets)
        m_secrets = std::make_unique<InMemorySecretStore>(false);
    // Runs to its end here when the secrets answer at once; a keychain may
    // answer later, and restore_session() waits for it.
    _load_session();
}

OnlineClient::~OnlineClient() {
    // Callers still waiting get their transport failure now, while every
    // member is whole; the new generation keeps their answers out of the caches.
    ++m_generation;
    m_transport->shut_down();
}

bool OnlineClient::is_authenticated() const {
    return !m_access_token.isEmpty();
}

void OnlineClient::set_alliance_state(Json alliance) {
    m_alliance_state = alliance.is_object() ? std::move(alliance) : Json::object();
}

void OnlineClient::set_message_unread(Json unread) {
    m_message_unread = unread.is_object() ? std::move(unread) : Json::object();
}

void OnlineClient::set_market_state(Json market) {
    m_market_state = market.is_object() ? std::move(market) : Json::object();
}

bool OnlineClient::is_current_session(const ApiResult &result) const {
    return result.session_generation == m_generation;
}

bool OnlineClient::store_village_if_present(const ApiResult &result) {
    if (!result.ok || !is_current_session(result))
        return false;
    const Json &village = result.object_at("village");
    if (village.empty())
        return false;
    m_village = village;
    return true;
}

std::chrono::milliseconds OnlineClient::request_time_limit() const {
    return m_transport->time_limit();
}

void OnlineClient::set_request_time_limit(std::chrono::milliseconds limit) {
    m_transport->set_time_limit(limit);
}

qint64 OnlineClient::answer_size_limit() const {
    return m_transport->answer_size_limit();
}

void OnlineClient::set_answer_size_limit(qint64 limit) {
    m_transport->set_answer_size_limit(limit);
}

void OnlineClient::logout() {
    m_access_token.clear();
    ++m_generation;
    m_account = Json::object();
    m_village = Json::object();
    m_market_state = Json::object();
    m_alliance_state = Json::object();
    m_alliance_search_results = Json::array();
    m_message_unread = Json::object();
    // The file is emptied before this returns; a keychain entry goes as soon
    // as the keychain answers.
    _save_session();
    emit logged_out();
}

QString OnlineClient::_extract_error(const Json &data, int status_code) {
    return extract_api_error(data, status_code);
}
