#pragma once

#include "fixture_game.h"
#include "fixture_troops.h"
#include "fixture_world_sites.h"

#include <QPointF>

#include <memory>

// A unit's count in a record; 0 when absent.
inline qint64 count_of(const TroopCounts &record, const QString &unit_id) {
    const auto it = record.find(unit_id);
    return it == record.end() ? 0 : it->second;
}

// A new game whose village can send armies: a camp ground, the village at
// the centre cell, and home troops of the given kinds.
struct ArmyFixture : GameFixture {
    explicit ArmyFixture(int camp_ground_level = 1) {
        gm->init_game();
        village().buildings[QStringLiteral("CampGround")].level = camp_ground_level;
        village().troops =
            troops({{"takabara", 100}, {"spearman", 50}, {"light_cav", 20}, {"shadow_walker", 10}});
    }

    // A target on a cell that no site holds.
    static ArmyTarget cell(double x, double y, const QString &id = {}) {
        return {id, QStringLiteral("هدف"), QPointF(x, y)};
    }

    ArmyMovement &army(std::size_t index = 0) { return *village().armies.at(index); }

    // Moves the game clock and the armies by one frame of that many seconds.
    void tick(double seconds) {
        gm->advance_game_time(seconds);
        gm->update_armies(seconds);
    }

    // A camp on the cell, founded by someone else unless the founder is "player".
    std::shared_ptr<WorldCamp> add_camp(const QString &id, QPointF pos, const QString &founder_id,
                                        const TroopCounts &camp_troops = {},
                                        const QString &alliance_id = {}) {
        auto camp = std::make_shared<WorldCamp>();
        camp->id = id;
        camp->pos = pos;
        camp->founder_id = founder_id;
        camp->founder_name = founder_id == u"player" ? gm->state->account.name : QStringLiteral("بیگانه");
        camp->alliance_id = alliance_id;
        camp->troops = camp_troops;
        gm->state->world_camps.push_back(camp);
        return camp;
    }

    // Registers a rebel "rebel_<number>" on cell (number, 0) with that garrison.
    void add_rebel(int number, const TroopCounts &garrison, int level = 5) {
        auto site = rebel_site(number, level);
        site->pos = QPoint(number, 0);
        site->rebel_troops = garrison;
        gm->register_world_rebel(*site);
    }
};
