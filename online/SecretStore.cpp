#include "online/SecretStore.h"

SecretStore::~SecretStore() = default;

QCoro::Task<SecretStore::ReadResult> InMemorySecretStore::read_secret(QString key) {
    if (!m_available)
        co_return ReadResult{ReadStatus::Unavailable, {}};
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return ReadResult{ReadStatus::NotFound, {}};
    co_return ReadResult{ReadStatus::Found, it.value()};
}

QCoro::Task<bool> InMemorySecretStore::write_secret(QString key, QString value) {
    if (!m_available)
        co_return false;
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> InMemorySecretStore::remove_secret(QString key) {
    if (!m_available)
        co_return false;
    m_values.remove(key);
    co_return true;
}
