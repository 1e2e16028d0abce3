#pragma once

#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

// A game manager on a clock the test moves by hand, with its own preferences
// file, every avatar picture present, seeded random numbers and a device
// clock that stands still unless the test moves it.
struct GameFixture {
    QTemporaryDir dir;
    qint64 monotonic = 1'000'000;
    qint64 monotonic_usec = 1'000'000'000;
    qint64 unix_ms = 1'700'000'000'000;
    QDateTime local_now = QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3));
    GameData data;
    std::unique_ptr<GameManager> gm;

    explicit GameFixture(quint32 seed = 7) {
        GameEnvironment env;
        env.monotonic_msec = [this] { return monotonic; };
        env.monotonic_usec = [this] { return monotonic_usec; };
        env.local_date_time = [this] { return local_now; };
        env.random_seed = seed;
        env.unix_msec = [this] { return unix_ms; };
        env.local_date_time = [this] { return local_now; };
        env.asset_exists = [](const QString &path) { return path.startsWith(u"Assets/Images/Avatars/"); };
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        gm = std::make_unique<GameManager>(data, env);
    }

    VillageState &village() { return gm->state->village; }
};
