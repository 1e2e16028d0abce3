#pragma once

#include "online/SecretStore.h"

#include <QObject>

#include <chrono>

// The system keychain through QtKeychain. Any keychain error, or no answer
// within the time box, means "no keychain" for the rest of the run, and every
// later call says Unavailable at once. Where no session bus can be reached
// (a CI box, a bare console) it does not even ask, so nothing tries to
// launch one.
class KeychainSecretStore final : public QObject, public SecretStore {
    Q_OBJECT
  public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Kohandezh"),
                                 std::chrono::milliseconds time_box = std::chrono::seconds(3),
                                 QObject *parent = nullptr);

    QCoro::Task<ReadResult> read_secret(QString key) override;
    QCoro::Task<bool> write_secret(QString key, QString value) override;
    QCoro::Task<bool> remove_secret(QString key) override;

    // False once the keychain failed or could not be reached.
    bool usable() const;

  private:
    QString m_service;
    std::chrono::milliseconds m_time_box;
    bool m_failed = false;
};
