#pragma once

#include "fixture_game.h"
#include "fixture_troops.h"

#include "rules/ResourceAmounts.h"
#include "rules/UnitDefinition.h"

#include <QMetaType>
#include <QTest>

// A started game whose clock the test sets by hand, for the village's jobs.
struct JobsFixture : GameFixture {
    JobsFixture() { gm->init_game(); }

    qint64 now() { return gm->game_now_msec(); }
    void set_now(qint64 msec) { gm->clock().game_clock_msec = double(msec); }
    void set_level(const char *building_id, int level) {
        village().buildings[QString::fromLatin1(building_id)].level = level;
    }
    void research(const char *research_id) {
        village().completed_researches.append(QString::fromLatin1(research_id));
    }
};

// A unit table of made-up kinds: each row a price and a training time.
inline UnitDefinition unit_row(ResourceAmounts cost, int time) {
    UnitDefinition row;
    row.cost = cost;
    row.time = time;
    return row;
}

Q_DECLARE_METATYPE(ResourceAmounts)

namespace QTest {
// Prices in failure messages: "wood=70 clay=50 iron=110 food=35".
template <> inline char *toString(const ResourceAmounts &amounts) {
    return qstrdup(QStringLiteral("wood=%1 clay=%2 iron=%3 food=%4")
                       .arg(amounts.wood)
                       .arg(amounts.clay)
                       .arg(amounts.iron)
                       .arg(amounts.food)
                       .toUtf8()
                       .constData());
}
} // namespace QTest
