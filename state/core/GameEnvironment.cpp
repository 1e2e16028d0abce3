/*
 * Binds the environment's clocks, asset lookup and preferences path to Qt, and chooses where local
 * time comes from when some clocks are unset.
 */
#include "state/core/GameEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

namespace {

const QElapsedTimer &since_start() {
    // Started once, on the first reading; both monotonic clocks share it, so they count from the
    // same origin.
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer;
}

} // namespace

GameEnvironment GameEnvironment::platform() {
    GameEnvironment env;
    env.monotonic_msec = [] { return since_start().elapsed(); };
    env.monotonic_usec = [] { return since_start().nsecsElapsed() / 1000; };
    env.local_date_time = [] { return QDateTime::currentDateTime(); };
    env.unix_msec = [] { return QDateTime::currentMSecsSinceEpoch(); };
    env.asset_exists = [](const QString &asset_path) {
        // An empty path would otherwise name the resource root itself.
        return !asset_path.isEmpty() && QFile::exists(QStringLiteral(":/") + asset_path);
    };
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    env.preferences_file_path = QDir(folder).filePath(QStringLiteral("account_preferences.cfg"));
    return env;
}

QDateTime GameEnvironment::local_now() const {
    // An injected local clock wins, then the Unix clock; the system clock is the last resort.
    if (local_date_time)
        return local_date_time();
    if (unix_msec)
        return QDateTime::fromMSecsSinceEpoch(unix_msec());
    return QDateTime::currentDateTime();
}
