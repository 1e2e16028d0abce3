/*
 * Checks three parts of MapFocus: the timing and path of the pan home, the place a JSON row or a
 * PlayerProfile resolves to, and the search for the closest rebel of a given level. The inputs are
 * small hand-built village lists, so nothing is shared between tests. List order matters in the
 * search, where it settles ties.
 */
#include "map/MapFocus.h"
#include "state/records/PlayerProfile.h"

#include <QtTest>

#include <cmath>

namespace {

// Giving a level is what makes the site a rebel; without one, is_rebel and rebel_level keep their
// defaults.
std::shared_ptr<WorldVillage> site(const char *id, QPoint cell,
                                   std::optional<int> rebel_level = std::nullopt) {
    auto village = std::make_shared<WorldVillage>();
    village->id = QString::fromLatin1(id);
    village->pos = cell;
    if (rebel_level) {
        village->is_rebel = true;
        village->rebel_level = rebel_level;
    }
    return village;
}

} // namespace

// Where the 2D map's camera goes for a record, a rebel search and home.
class TestMapFocus : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs the slot of the same name without _data once per row. The time is cells / 20,
    // held between 0.4 and 2.5 s: 3 cells would give 0.15 and 80 would give 4, while 8 cells land
    // exactly on the lower limit.
    void the_home_pan_takes_a_second_per_20_cells_data() {
        QTest::addColumn<double>("cells");
        QTest::addColumn<double>("seconds");
        QTest::newRow("3 cells") << 3.0 << 0.4;
        QTest::newRow("8 cells") << 8.0 << 0.4;
        QTest::newRow("10 cells") << 10.0 << 0.5;
        QTest::newRow("30 cells") << 30.0 << 1.5;
        QTest::newRow("80 cells") << 80.0 << 2.5;
    }
    void the_home_pan_takes_a_second_per_20_cells() {
        QFETCH(double, cells);
        QFETCH(double, seconds);
        QCOMPARE(MapFocus::home_pan_seconds(cells), seconds);
    }

    // Progress is squared: at 0.5 the pan has covered 0.25 of (-20, 40), which is (-5, 10) from
    // the start.
    void the_home_pan_starts_slow_and_arrives_fast() {
        const QPointF from(10, -20);
        const QPointF to(-10, 20);
        QCOMPARE(MapFocus::home_pan_point(from, to, 0.0), from);
        QCOMPARE(MapFocus::home_pan_point(from, to, 0.5), QPointF(5, -10)); // a quarter of the way
        QCOMPARE(MapFocus::home_pan_point(from, to, 1.0), to);
        // Progress beyond 1 stays on the goal instead of overshooting it.
        QCOMPARE(MapFocus::home_pan_point(from, to, 3.0), to);
    }

    void where_a_record_lies() {
        const WorldVillageList villages = {site("player", QPoint(0, 0)), site("v7", QPoint(12, -4))};
        const auto at = [&](const nlohmann::ordered_json &row) {
            return MapFocus::focus_position(villages, MapFocus::FocusRecord::of_row(row));
        };
        // A server row with x and y in the 0 .. 1000 frame and an unknown id.
        QCOMPARE(at({{"id", "v99"}, {"x", 510}, {"y", 495}}), std::optional<QPointF>(QPointF(10, -5)));
        // The map's own entry wins over the record's own position.
        QCOMPARE(at({{"id", "v7"}, {"pos", {{"x", 1}, {"y", 1}}}}), std::optional<QPointF>(QPointF(12, -4)));
        // A numeric id matches no village, so the position decides, here written as an array
        // instead of an object.
        QCOMPARE(at({{"id", 7}, {"pos", {3, 4}}}), std::optional<QPointF>(QPointF(3, 4)));
        QCOMPARE(at({{"pos", {{"x", 2.5}, {"y", -1}}}}), std::optional<QPointF>(QPointF(2.5, -1)));
        // Nothing that tells a place.
        QCOMPARE(at({{"id", "v99"}, {"x", 510}}), std::nullopt);
        // A number held as text is not converted, so the row has no place.
        QCOMPARE(at({{"id", "v99"}, {"x", "510"}, {"y", 495}}), std::nullopt);
        QCOMPARE(at(nlohmann::ordered_json::array()), std::nullopt);

        PlayerProfile profile;
        profile.id = QStringLiteral("v7");
        profile.pos = QPoint(50, 50);
        // A profile follows the same rule as a row: the village list beats its own pos.
        QCOMPARE(MapFocus::focus_position(villages, MapFocus::FocusRecord::of(profile)),
                 std::optional<QPointF>(QPointF(12, -4)));
    }

    void the_nearest_rebel_of_a_level() {
        const WorldVillageList villages = {
            site("player", QPoint(0, 0)),      site("rebel_1", QPoint(5, 0), 3),
            site("rebel_2", QPoint(0, 2), 4),  site("rebel_3", QPoint(-3, 4), 3),
            site("rebel_4", QPoint(4, -3), 3), site("v1", QPoint(1, 1))};
        const QPoint origin(0, 0);
        // rebel_1, rebel_3 and rebel_4 are all 5 cells away: the first listed wins.
        QCOMPARE(MapFocus::_search_nearest_rebel(villages, origin, 3)->id, QStringLiteral("rebel_1"));
        // From here rebel_3 is one cell away, so distance decides before list order does.
        QCOMPARE(MapFocus::_search_nearest_rebel(villages, QPoint(-3, 3), 3)->id, QStringLiteral("rebel_3"));
        QCOMPARE(MapFocus::_search_nearest_rebel(villages, origin, 4)->id, QStringLiteral("rebel_2"));
        // No rebel has level 7, so the result is null rather than one of another level.
        QVERIFY(!MapFocus::_search_nearest_rebel(villages, origin, 7));
    }
};

QTEST_MAIN(TestMapFocus)
#include "test_map_focus.moc"
