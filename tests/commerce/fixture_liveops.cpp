/*
 * Gives the live-events tests a fake game server, a client pointed at it, a settable clock and a
 * temporary folder, with helpers that run coroutines to their end. The services and the client
 * hang under one root object, which deletes them with the fixture. Manifests and cache files are
 * written before the service or request that reads them.
 */
#include "fixture_liveops.h"

#include "online/SecretStore.h"
#include "online/SessionFile.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkProxy>
#include <QTimeZone>

double utc(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<double>(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()).toSecsSinceEpoch());
}

// finish() tells an ended task from a timed-out one by whether a value came back, so a task
// without a value has to yield one.
QCoro::Task<bool> as_finished(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

bool finish(QCoro::Task<> task, int timeout_ms) {
    return run_to_completion(as_finished(std::move(task)), timeout_ms).has_value();
}

std::optional<ApiResult> run(QCoro::Task<ApiResult> task, int timeout_ms) {
    return run_to_completion(std::move(task), timeout_ms);
}

Json json_of(const QByteArray &text) {
    // Bad JSON gives a discarded value instead of an exception.
    return Json::parse(text.cbegin(), text.cend(), nullptr, false);
}

QStringList ids_of(const LiveOpsEventList &events) {
    QStringList ids;
    for (const LiveOpsEvent &event : events)
        ids << event.event_id();
    return ids;
}

LiveOpsFixture::LiveOpsFixture(bool signed_in) {
    // Requests go straight to the fake server, whatever proxy the machine has set.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    server.start();
    OnlineClientOptions options;
    options.default_base_url = server.base_url();
    options.session_path = dir.filePath(QStringLiteral("online_session.cfg"));
    options.request_time_limit = std::chrono::seconds(5);
    // The token must be on disk before the client is built with this path.
    if (signed_in)
        SessionFile::write_token(options.session_path, QStringLiteral("tok-1"));
    client = new OnlineClient(std::make_unique<InMemorySecretStore>(false), options, &root);
}

GameEnvironment LiveOpsFixture::environment() {
    GameEnvironment env;
    env.unix_msec = [this] { return static_cast<qint64>(system_seconds * 1000.0); };
    env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
    return env;
}

QString LiveOpsFixture::cache_path() const {
    return dir.filePath(QStringLiteral("liveops_events.json"));
}

void LiveOpsFixture::write_cache(const QByteArray &text) const {
    QFile file(cache_path());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

QByteArray LiveOpsFixture::read_cache() const {
    QFile file(cache_path());
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LiveOpsService &LiveOpsFixture::live_ops(quint32 seed) {
    // Each call makes another service, owned by root.
    return *new LiveOpsService(environment(), QRandomGenerator(seed), &root);
}

DailyMissionsService &LiveOpsFixture::daily_missions() {
    return *new DailyMissionsService(&root);
}

void LiveOpsFixture::serve_manifest(const QByteArray &manifest) {
    server.route("GET", "/api/v1/liveops/events", ScriptedResponse::json(200, manifest));
}
