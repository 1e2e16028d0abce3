#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

// Protected per-user storage for the session token (a system keychain where
// one answers). Every call answers, and answers in bounded time: a store that
// cannot be used says so, and the caller falls back to the session file.
class SecretStore {
  public:
    enum class ReadStatus { Found, NotFound, Unavailable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Unavailable;
        QString value;
    };

    virtual ~SecretStore();

    virtual QCoro::Task<ReadResult> read_secret(QString key) = 0;
    // True when the value is now held by the store.
    virtual QCoro::Task<bool> write_secret(QString key, QString value) = 0;
    // True when the store no longer holds the key (also when it never did).
    virtual QCoro::Task<bool> remove_secret(QString key) = 0;

  protected:
    SecretStore() = default;
    SecretStore(const SecretStore &) = default;
    SecretStore &operator=(const SecretStore &) = default;
};

// Keeps secrets in memory only: for tests, and for runs that must leave
// nothing behind. An unavailable one behaves like a machine without a
// keychain, so the session file is used.
class InMemorySecretStore final : public SecretStore {
  public:
    explicit InMemorySecretStore(bool available = true) : m_available(available) {}

    QCoro::Task<ReadResult> read_secret(QString key) override;
    QCoro::Task<bool> write_secret(QString key, QString value) override;
    QCoro::Task<bool> remove_secret(QString key) override;

    bool available() const { return m_available; }
    const QHash<QString, QString> &values() const { return m_values; }
    void set_value(const QString &key, const QString &value) { m_values.insert(key, value); }

  private:
    bool m_available;
    QHash<QString, QString> m_values;
};
