#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// What the game reads of the machine. Tests hand in their own clocks, files
// and asset checks; the application hands in the platform's.
struct GameEnvironment {
    // Milliseconds since the application started (a monotonic clock).
    std::function<qint64()> monotonic_msec;
    // The wall clock as Unix milliseconds; only server time conversion reads it.
    std::function<qint64()> unix_msec;
    // Whether a packaged asset exists at a path such as "Assets/Images/Avatars/1.png".
    std::function<bool(const QString &asset_path)> asset_exists;
    // The preferences file, "account_preferences.cfg" in the per-user data folder.
    QString preferences_file_path;
    // The device's local date and time, which chat messages carry. Unset: the
    // Unix clock above in the device's zone.
    std::function<QDateTime()> local_date_time;
    // Microseconds of the monotonic clock, the stem of message ids. Unset:
    // the millisecond clock times 1000.
    std::function<qint64()> monotonic_usec;
    // Seeds the game's random numbers (the offline world, canned replies), so
    // a test gets the same world every time. None: seeded from the system.
    std::optional<quint32> random_seed;

    // The device's local date and time as the game stamps chat and reports.
    QDateTime local_now() const;

    // The platform's clocks, the packaged resource and the per-user data folder.
    static GameEnvironment platform();
};
