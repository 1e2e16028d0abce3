/*
 * Fills an environment with the real clocks, the check for bundled assets and the preferences
 * path.
 */
#include "state/GameEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

GameEnvironment GameEnvironment::platform() {
    GameEnvironment env;
    env.monotonic_msec = [] {
        // Static, so the timer starts at the first reading and later calls measure from that same
        // moment.
        static QElapsedTimer since_start = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return since_start.elapsed();
    };
    env.unix_msec = [] { return QDateTime::currentMSecsSinceEpoch(); };
    env.asset_exists = [](const QString &asset_path) {
        // The ":/" prefix looks the path up in Qt's compiled-in resources, not on disk.
        return !asset_path.isEmpty() && QFile::exists(QStringLiteral(":/") + asset_path);
    };
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    env.preferences_file_path = QDir(folder).filePath(QStringLiteral("account_preferences.cfg"));
    return env;
}
