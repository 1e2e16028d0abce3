#pragma once

#include "commerce/DailyMissionsService.h"
#include "commerce/LiveOpsService.h"
#include "online/OnlineClient.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/TaskRunner.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

using Json = nlohmann::ordered_json;

// Unix seconds of a clock time in UTC.
double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// A coroutine without a value as one that gives true at its end, for
// PendingTask; and one run to its end (false when it did not end in time).
QCoro::Task<bool> as_finished(QCoro::Task<> task);
bool finish(QCoro::Task<> task, int timeout_ms = 10000);
std::optional<ApiResult> run(QCoro::Task<ApiResult> task, int timeout_ms = 10000);

Json json_of(const QByteArray &text);
QStringList ids_of(const LiveOpsEventList &events);

// The application's arrangement in small: a server client pointed at a fake
// game server and the live-events services beside it under one root; a
// system clock the test sets; a data folder of its own for the cache.
struct LiveOpsFixture {
    QTemporaryDir dir;
    FakeGameServer server;
    // The system clock, an hour after the first built-in event starts.
    double system_seconds = utc(2026, 9, 7, 21, 30);
    QObject root;
    OnlineClient *client = nullptr;

    // Signed in means the client starts with a stored access token.
    explicit LiveOpsFixture(bool signed_in = true);

    GameEnvironment environment();
    QString cache_path() const;
    void write_cache(const QByteArray &text) const;
    QByteArray read_cache() const;

    // Made under the root, beside the client; the live-events service reads
    // the cache at once.
    LiveOpsService &live_ops(quint32 seed = 7);
    DailyMissionsService &daily_missions();

    // Answers the events request with this manifest.
    void serve_manifest(const QByteArray &manifest);
};
