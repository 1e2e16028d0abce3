#pragma once

#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

inline constexpr double FRAME_SECONDS = 1.0 / 60.0;
inline constexpr qint64 FAR_AWAY_MSEC = 1'000'000'000'000;

// Both research slots and both build slots running, far into the future.
inline void start_never_ending_queues(VillageState &village, qint64 now) {
    ResearchQueueEntry research;
    research.research_id = QStringLiteral("E10");
    research.start_time = now;
    research.end_time = FAR_AWAY_MSEC;
    village.research_queue = research;
    research.research_id = QStringLiteral("M9");
    village.research_queues = ResearchSlotMap{{QStringLiteral("secondary"), research}};

    BuildQueueEntry build;
    build.building_id = QStringLiteral("Warehouse");
    build.start_time = now;
    build.end_time = FAR_AWAY_MSEC;
    build.duration = FAR_AWAY_MSEC - now;
    village.build_queue = build;
    build.building_id = QStringLiteral("town_hall");
    village.build_queues = BuildSlotMap{{QStringLiteral("extra"), build}};
}

// A busy late village: every building at level 10, every training building
// with a queue that never runs dry, both research slots and both build slots
// running. Benchmarks add the jobs they measure on top.
struct BusyVillage {
    QTemporaryDir dir;
    GameData data;
    std::unique_ptr<GameManager> gm;

    explicit BusyVillage(const QStringList &researches) {
        GameEnvironment env;
        env.monotonic_msec = [] { return qint64(1'000'000); };
        env.unix_msec = [] { return qint64(1'700'000'000'000); };
        env.asset_exists = [](const QString &) { return true; };
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        gm = std::make_unique<GameManager>(data, env);
        gm->init_game();
        VillageState &village = gm->state->village;
        for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
            village.buildings[it->first].level = 10;
        village.buildings[QStringLiteral("Armory")].level = 15;
        village.completed_researches = researches;
        for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
            village.troops[it->first] = 500;

        // A million of every unit kind its building may train.
        village.resources = {1e18, 1e18, 1e18, 1e18};
        for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
            gm->start_unit_training(it->second.building, it->first, 1'000'000);

        start_never_ending_queues(village, gm->game_now_msec());
    }
};
