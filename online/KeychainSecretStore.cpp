/*
 * Reads, writes and removes secrets in the system keychain, each call a coroutine that starts one
 * QtKeychain job and waits for its finished signal within the time box. All three share m_failed:
 * it starts true where no session bus is found, a failure or time-out sets it, and nothing here
 * clears it. Once it is set, calls return before a job is made.
 */
#include "online/KeychainSecretStore.h"

#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QPointer>

#include <qt6keychain/keychain.h>

namespace {

// Linux desktops reach their keychain over the session bus; without one, a
// keychain call would only try to launch a bus, which we never want.
bool session_bus_reachable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR at /run/user/1000, this looks for /run/user/1000/bus; only existence is
    // checked, no connection is tried.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
#else
    return true;
#endif
}

template <class Job> Job *make_job(const QString &service, const QString &key) {
    // The job deletes itself after finishing, so no caller may delete it. With the insecure
    // fallback off, a missing keychain gives an error instead of plain-text storage.
    auto *job = new Job(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds time_box, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_time_box(time_box),
      m_failed(!session_bus_reachable()) {}

bool KeychainSecretStore::usable() const {
    return !m_failed;
}

QCoro::Task<SecretStore::ReadResult> KeychainSecretStore::read_secret(QString key) {
    if (m_failed)
        co_return ReadResult{ReadStatus::Unavailable, {}};
    QPointer<KeychainSecretStore> self(this);
    auto *job = make_job<QKeychain::ReadPasswordJob>(m_service, key);
    job->start();
    const auto finished =
        co_await qCoro(static_cast<QKeychain::Job *>(job), &QKeychain::Job::finished, m_time_box);
    // The store may be destroyed during the wait, so this check must precede any use of m_failed.
    if (!self)
        co_return ReadResult{ReadStatus::Unavailable, {}};
    // An empty result means the time box ran out; the job has no answer to read yet.
    if (!finished) {
        m_failed = true;
        co_return ReadResult{ReadStatus::Unavailable, {}};
    }
    if (job->error() == QKeychain::NoError)
        co_return ReadResult{ReadStatus::Found, job->textData()};
    // A missing entry is a normal answer and leaves the keychain usable.
    if (job->error() == QKeychain::EntryNotFound)
        co_return ReadResult{ReadStatus::NotFound, {}};
    m_failed = true;
    co_return ReadResult{ReadStatus::Unavailable, {}};
}

QCoro::Task<bool> KeychainSecretStore::write_secret(QString key, QString value) {
    if (m_failed)
        co_return false;
    QPointer<KeychainSecretStore> self(this);
    auto *job = make_job<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    job->start();
    const auto finished =
        co_await qCoro(static_cast<QKeychain::Job *>(job), &QKeychain::Job::finished, m_time_box);
    if (!self)
        co_return false;
    // The time-out test comes first, so error() is read only from a finished job.
    if (!finished || job->error() != QKeychain::NoError) {
        m_failed = true;
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> KeychainSecretStore::remove_secret(QString key) {
    if (m_failed)
        co_return false;
    QPointer<KeychainSecretStore> self(this);
    auto *job = make_job<QKeychain::DeletePasswordJob>(m_service, key);
    job->start();
    const auto finished =
        co_await qCoro(static_cast<QKeychain::Job *>(job), &QKeychain::Job::finished, m_time_box);
    if (!self)
        co_return false;
    if (!finished) {
        m_failed = true;
        co_return false;
    }
    // An entry already gone counts as removed, so removing a key twice gives true both times.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return true;
    m_failed = true;
    co_return false;
}
