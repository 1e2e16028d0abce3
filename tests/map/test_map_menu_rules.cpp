/*
 * Feeds hand-made markers, camps, cells and rectangles straight into MapRelations, CampTileTarget
 * and MapControlsLayout and compares the exact answers, without building a map view. The table
 * tests come in pairs: QtTest runs the slot ending in _data first, then its namesake once per row,
 * so the two names and the column names and types must stay in step. The camp test is the one that
 * needs a game, and it changes the village between checks, so the order of its steps matters. The
 * layout tests work in pixels, and a 5 px margin recurs through the menu cases.
 */
#include "map/MapControlsLayout.h"
#include "map/MapRelations.h"
#include "state/armies/ArmyTarget.h"
#include "tests/state/fixture_game.h"

#include <QtTest>

namespace Layout = MapControlsLayout;

namespace {

// Fills in an attack on its way out. The recall test overwrites every field set here, and the
// origin camp too, so these defaults never decide a row.
MovementMarker dot(const char *kind, const char *id) {
    MovementMarker marker;
    marker.kind = QString::fromLatin1(kind);
    marker.id = QString::fromLatin1(id);
    marker.mission = QStringLiteral("attack");
    marker.state = QStringLiteral("marching");
    marker.phase = QStringLiteral("outgoing");
    return marker;
}

} // namespace

// The rules behind the 2D map's menus: which movements may be turned back,
// which camps count as found by the watchtower, the target of empty land,
// and where the menus and the search panel stand.
class TestMapMenuRules : public QObject {
    Q_OBJECT

  private slots:
    void which_movements_offer_a_recall_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("origin_camp");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("offered");
        // The base case for armies. The refused army rows below each differ from it in one field,
        // so a failing row points at the field that was misjudged.
        QTest::newRow("attack marching") << "army"
                                         << "a1"
                                         << "attack"
                                         << "marching"
                                         << ""
                                         << "" << true;
        QTest::newRow("raid marching") << "army"
                                       << "a1"
                                       << "raid"
                                       << "marching"
                                       << ""
                                       << "" << true;
        QTest::newRow("camp marching") << "army"
                                       << "a1"
                                       << "camp"
                                       << "marching"
                                       << ""
                                       << "" << true;
        QTest::newRow("spy") << "army"
                             << "a1"
                             << "spy"
                             << "marching"
                             << ""
                             << "" << false;
        QTest::newRow("support") << "army"
                                 << "a1"
                                 << "support"
                                 << "marching"
                                 << ""
                                 << "" << false;
        QTest::newRow("returning") << "army"
                                   << "a1"
                                   << "attack"
                                   << "returning"
                                   << ""
                                   << "" << false;
        // A non-empty origin camp is enough to withdraw the offer, though mission, state and id
        // are those of the first row.
        QTest::newRow("from a camp") << "army"
                                     << "a1"
                                     << "attack"
                                     << "marching"
                                     << "camp_3"
                                     << "" << false;
        // Nothing could say which army to turn back (the local game's armies).
        QTest::newRow("army without id") << "army"
                                         << ""
                                         << "attack"
                                         << "marching"
                                         << ""
                                         << "" << false;
        // The incoming rows do carry an id, so having one is not enough to be offered a recall.
        QTest::newRow("incoming attack") << "incoming"
                                         << "m1"
                                         << ""
                                         << ""
                                         << ""
                                         << "" << false;
        QTest::newRow("incoming support") << "incoming_support"
                                          << "m1"
                                          << ""
                                          << ""
                                          << ""
                                          << "" << false;
        // Merchants leave mission and state empty and are judged by phase and id. The army rows
        // leave the phase empty in turn, so neither kind may come to depend on the other's fields.
        QTest::newRow("merchant going") << "merchant"
                                        << "s1"
                                        << ""
                                        << ""
                                        << ""
                                        << "outgoing" << true;
        QTest::newRow("merchant coming back") << "merchant"
                                              << "s1"
                                              << ""
                                              << ""
                                              << ""
                                              << "returning" << false;
        QTest::newRow("merchant without id") << "merchant"
                                             << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "outgoing" << false;
    }
    void which_movements_offer_a_recall() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QString, mission);
        QFETCH(QString, state);
        QFETCH(QString, origin_camp);
        QFETCH(QString, phase);
        QFETCH(bool, offered);
        MovementMarker marker = dot("army", "");
        marker.kind = kind;
        marker.id = id;
        marker.mission = mission;
        marker.state = state;
        marker.origin_camp_id = origin_camp;
        marker.phase = phase;
        QCOMPARE(MapRelations::_movement_offers_recall(marker), offered);
    }

    void camps_in_a_cell_and_which_the_watchtower_found() {
        GameFixture fx;
        fx.gm->init_game();
        // Puts the record into the world's list and hands back the same shared pointer, so the
        // later comparisons check for the very same objects and not for equal copies.
        const auto camp = [&](const char *id, QPointF pos, const char *founder, const char *alliance) {
            auto record = std::make_shared<WorldCamp>();
            record->id = QString::fromLatin1(id);
            record->pos = pos;
            record->founder_id = QString::fromLatin1(founder);
            record->alliance_id = QString::fromLatin1(alliance);
            fx.gm->state->world_camps.push_back(record);
            return record;
        };
        const auto own = camp("own", QPointF(2, 2), "player", "");
        const auto ally = camp("ally", QPointF(2, 2), "v1", "al1");
        const auto stranger = camp("stranger", QPointF(2, 2), "v2", "al2");
        // Half a cell away from (2, 2) and founded by the player: it must stay out of every result
        // below, so a position is not rounded or truncated into the cell.
        camp("between", QPointF(2.5, 2), "player", "");
        QCOMPARE(MapRelations::_camps_at_map_position(nullptr, QPoint(2, 2)).size(), std::size_t(0));
        // Without an alliance or a watchtower the player sees the own camp only.
        QCOMPARE(MapRelations::_camps_at_map_position(fx.gm.get(), QPoint(2, 2)),
                 (std::vector<std::shared_ptr<WorldCamp>>{own}));
        // Both conditions change at once, and the same query then returns all three camps in the
        // order they were added.
        fx.village().alliance_id = QStringLiteral("al1");
        fx.village().buildings[QStringLiteral("WatchTower")].level = 1;
        QCOMPARE(MapRelations::_camps_at_map_position(fx.gm.get(), QPoint(2, 2)),
                 (std::vector<std::shared_ptr<WorldCamp>>{own, ally, stranger}));

        // A plain pointer into the game held by fx. Later edits made through fx.village() are seen
        // through it, which the check after the alliance is cleared relies on.
        const GameState *state = &*fx.gm->state;
        QVERIFY(!MapRelations::_is_detected_foreign_camp(state, *own));
        QVERIFY(!MapRelations::_is_detected_foreign_camp(state, *ally));
        QVERIFY(MapRelations::_is_detected_foreign_camp(state, *stranger));
        fx.village().alliance_id.clear();
        // The camp itself has not changed. With the player's alliance gone its "al1" matches
        // nothing, so a former ally's camp now counts as foreign.
        QVERIFY(MapRelations::_is_detected_foreign_camp(state, *ally));
        QVERIFY(!MapRelations::_is_detected_foreign_camp(nullptr, *own));
    }

    void empty_land_is_a_camp_tile_target() {
        // The sign goes into the id unchanged, so (-3, 7) and (3, 7) get different ids.
        const CampTileTarget tile = CampTileTarget::of_cell(QPoint(-3, 7));
        QCOMPARE(tile.id, QStringLiteral("camp_tile_-3_7"));
        QCOMPARE(tile.name, QStringLiteral("کمپ [-3، 7]"));
        QCOMPARE(tile.pos, std::optional<QPointF>(QPointF(-3, 7)));
        QVERIFY(tile.is_camp_target);
    }

    void an_anchored_menu_stands_above_its_cell() {
        MapCamera camera;
        camera.view_size = QSizeF(1000, 800);
        camera.zoom = 1.0;
        // The view's middle is (500, 400) and a cell is 64 px wide at zoom 1. The middle of cell
        // (2, 1) is 2 * 64 + 32 = 160 px right and 64 + 32 = 96 px down, and the menu's centre
        // stands 72 px above that.
        QCOMPARE(Layout::anchored_menu_centre(camera, QPointF(2, 1)), QPointF(500 + 160, 400 + 96 - 72));
        camera.zoom = 2.0;
        // Zoom scales the lift along with the cell: half a cell is now 64 px and the 72 px become
        // 144.
        QCOMPARE(Layout::anchored_menu_centre(camera, QPointF(0, 0)), QPointF(500 + 64, 400 + 64 - 144));
    }

    // Centred on its aim, and 5 px inside the map at whichever edge it meets.
    void a_menu_stays_five_pixels_inside_data() {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QRect>("placed");
        const QSize size = Layout::VILLAGE_MENU;
        // The menu is 360 by 270, so centring it on (500, 400) puts its corner at 500 - 180 = 320
        // and 400 - 135 = 265. The other rows limit that corner to 5..635 across and 5..525 down.
        QTest::newRow("middle") << QPointF(500, 400) << QRect(QPoint(320, 265), size);
        QTest::newRow("left") << QPointF(-300, 400) << QRect(QPoint(5, 265), size);
        QTest::newRow("right") << QPointF(990, 400) << QRect(QPoint(1000 - 5 - 360, 265), size);
        QTest::newRow("top") << QPointF(500, 20) << QRect(QPoint(320, 5), size);
        QTest::newRow("bottom") << QPointF(500, 2000) << QRect(QPoint(320, 800 - 5 - 270), size);
        // Each axis is limited on its own, so an aim far outside on both ends up in a corner.
        QTest::newRow("corner") << QPointF(-1e9, 1e9) << QRect(QPoint(5, 800 - 5 - 270), size);
    }
    void a_menu_stays_five_pixels_inside() {
        QFETCH(QPointF, centre);
        QFETCH(QRect, placed);
        QCOMPARE(Layout::clamp_menu(centre, Layout::VILLAGE_MENU, QSizeF(1000, 800)), placed);
    }

    void menu_sizes_and_narrow_maps() {
        // Two more rows add 128 px, which is 64 px a row on top of a fixed 28: 3 * 64 + 28 = 220
        // and 64 + 28 = 92.
        QCOMPARE(Layout::owner_list_size(3), QSize(420, 220));
        QCOMPARE(Layout::owner_list_size(1), QSize(420, 92));
        QCOMPARE(Layout::fitted_menu_size(Layout::DETECTED_CAMPS_MENU, 1184), QSize(450, 112));
        // A phone's map page: the menu keeps its margins and its height.
        QCOMPARE(Layout::fitted_menu_size(Layout::DETECTED_CAMPS_MENU, 316), QSize(306, 112));
        // A 306 px menu on a 316 px map has a single place left, since 5 is both the smallest and
        // the largest left edge allowed. Fitting the size first is what keeps these two limits
        // from crossing.
        QCOMPARE(Layout::clamp_menu(QPointF(0, 300), QSize(306, 112), QSizeF(316, 700)).left(), 5);
    }

    void a_menu_steps_aside_from_controls_over_the_map() {
        const QSizeF map(316, 760);
        // The drawer's tab on the left edge, the page's buttons at the top.
        const std::vector<QRect> controls = {QRect(0, 435, 42, 86), QRect(18, 18, 150, 38),
                                             QRect(220, 0, 96, 96)};
        const QRect beside_tab(5, 420, 306, 112);
        // The menu covers rows 420 to 531 and meets the tab at 435 to 520. Going up to 435 - 5 -
        // 112 = 318 costs 102 px, going down to 526 costs 106, and going right to 47 would run
        // past the map's edge. The smaller menu below does fit on the right, for 42 px against 86
        // up or down.
        const QRect moved = Layout::keep_menu_clear(beside_tab, controls, map);
        QCOMPARE(moved.size(), beside_tab.size());
        QCOMPARE(moved, QRect(5, 318, 306, 112)); // the least way: up, above the tab
        // A small menu beside the tab moves right of it instead.
        QCOMPARE(Layout::keep_menu_clear(QRect(5, 440, 130, 76), controls, map), QRect(47, 440, 130, 76));
        // Clear of everything: left alone.
        QCOMPARE(Layout::keep_menu_clear(QRect(60, 200, 240, 72), controls, map), QRect(60, 200, 240, 72));

        // The panel gives up its side under the tab while it stays wide enough.
        QCOMPARE(Layout::keep_panel_clear(QRect(5, 375, 306, 300), controls, 250), QRect(47, 375, 264, 300));
        // The panel lies under both groups of buttons at the top. Clearing one from the side would
        // leave 311 - 173 = 138 px and clearing the other 210, both under the 250 asked for, so it
        // keeps its place and width. Beside the tab 306 - 42 = 264 px were still enough.
        QCOMPARE(Layout::keep_panel_clear(QRect(5, 8, 306, 300), controls, 250), QRect(5, 8, 306, 300));
    }

    void the_search_panel_and_the_keyboard_data() {
        QTest::addColumn<double>("keyboard");
        QTest::addColumn<double>("map_height");
        QTest::addColumn<double>("lift");
        QTest::newRow("hidden") << 0.0 << 600.0 << 0.0;
        // The panel rests with its top 390 px above the map's bottom, here at 600 - 390 = 210. It
        // may rise until 8 px are left, so the lift is 202 and not the keyboard's 400. On a map
        // 1000 high the limit is 602, and the keyboard's 300 applies in full.
        QTest::newRow("400 over 600: top stops 8 px below the edge") << 400.0 << 600.0 << 202.0;
        QTest::newRow("300 over 1000") << 300.0 << 1000.0 << 300.0;
        // The resting top is already 40 px above the map, so the limit is negative and must become
        // no lift, not a push downwards.
        QTest::newRow("a map shorter than the panel's rest") << 300.0 << 350.0 << 0.0;
    }
    void the_search_panel_and_the_keyboard() {
        QFETCH(double, keyboard);
        QFETCH(double, map_height);
        QFETCH(double, lift);
        QCOMPARE(Layout::search_panel_lift(keyboard, map_height), lift);
    }

    void the_map_controls_at_rest() {
        const QSizeF desk(1824, 993);
        // All four are placed from the middle, 912. The panel starts at 912 - 205 = 707, and the
        // home button follows the 34 px half of the search button after a 10 px gap. Both buttons
        // end 10 px above the bottom.
        QCOMPARE(Layout::search_panel_rest(desk), QRect(707, 993 - 390, 410, 300));
        QCOMPARE(Layout::search_button_rect(desk), QRect(912 - 34, 993 - 78, 68, 68));
        QCOMPARE(Layout::home_button_rect(desk), QRect(912 + 44, 993 - 64, 120, 54));
        QCOMPARE(Layout::coords_label_rect(desk), QRect(727, 6, 370, 76));
        // A phone: the home button keeps 10 px from the right edge, the
        // search button beside it, the label above them.
        const QSizeF phone(316, 765);
        // QRect::right() is the last pixel inside, left + width - 1, so the added 1 gives the true
        // edge. Kept at its desk offset the button would end at 158 + 44 + 120 = 322, beyond the
        // map.
        QCOMPARE(Layout::home_button_rect(phone).right() + 1, 316 - 10);
        QCOMPARE(Layout::home_button_rect(phone).left() - Layout::search_button_rect(phone).right() - 1, 10);
        QVERIFY(Layout::coords_label_rect(phone).bottom() < Layout::search_button_rect(phone).top());
        // The usual 410 px do not fit, so the panel takes the map's 316 less 5 on each side.
        QCOMPARE(Layout::search_panel_rest(phone).width(), 306);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// class, for its slots to be found.
QTEST_MAIN(TestMapMenuRules)
#include "test_map_menu_rules.moc"
