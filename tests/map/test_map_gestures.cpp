/*
 * Feeds presses, moves, releases and wheel steps into MapGestures and checks what comes out:
 * camera motion, zoom, the selected cell and the menus asked for. The Gestures fixture is also the
 * Host that the handler questions about villages, dots, terrain and panels, so a test sets those
 * as plain fields, sends events and reads the recorded taps and counters. Events go through
 * send(), which moves a fake clock on, while some tests call the hit tests directly. An opened
 * menu stays open and changes what the next tap does, so tests clear menu_open between taps.
 */
#include "map/MapGestures.h"
#include "map/WorldTerrain.h"
#include "tests/state/fixture_game.h"

#include <QImage>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using Kind = MapPointer::Kind;

// One finger or pointer step of a gesture table, at 16 ms a step.
struct Step {
    Kind kind;
    QPointF pos;
    // Single-finger tables can leave this out; a second finger needs its own number to be told
    // apart.
    int finger = 1;
};
using Steps = std::vector<Step>;

// Unlike a rebel in play, one made here gets no level, as tapping only needs to know that a site
// stands on the cell. The id "player" alone marks the player's own village.
std::shared_ptr<WorldVillage> site(const char *id, QPoint cell, bool rebel = false) {
    auto village = std::make_shared<WorldVillage>();
    village->id = QString::fromLatin1(id);
    village->pos = cell;
    village->is_player = village->id == u"player";
    if (rebel)
        village->is_rebel = true;
    return village;
}

// The founder and alliance decide how a tap treats the camp: founded by "player" it is an own
// camp, and with the alliance of the player's village it is an allied one.
std::shared_ptr<WorldCamp> camp(const char *id, QPoint cell, const char *founder, const char *alliance = "") {
    auto record = std::make_shared<WorldCamp>();
    record->id = QString::fromLatin1(id);
    record->pos = QPointF(cell);
    record->founder_id = QString::fromLatin1(founder);
    record->alliance_id = QString::fromLatin1(alliance);
    return record;
}

// The position is in view pixels, not cells, so a dot stays where it was put even if the test
// moves or zooms the camera.
MovementMarker marker(const char *id, QPointF screen_pos) {
    MovementMarker dot;
    dot.kind = QStringLiteral("army");
    dot.id = QString::fromLatin1(id);
    dot.screen_pos = screen_pos;
    return dot;
}

// The gestures over a 600 x 600 view of an all-grass world (water left of
// x = -5), with what they ask of the map written down.
struct Gestures : GameFixture, MapGestures::Host {
    MapCamera camera;
    WorldTerrain terrain;
    WorldVillageList villages;
    std::vector<MovementMarker> markers;
    std::optional<QRectF> panel;
    bool menu_open = false;
    std::vector<MapTap> taps;
    int menus_closed = 0;
    int redraws = 0;
    int camera_moves = 0;
    // Stays NO_CELL until show_coords() is called, which lets a test prove that a tap reported no
    // cell.
    QPoint coords = MapCamera::NO_CELL;
    // Fake time in milliseconds. It moves only through send() or when a test adds to it, so drag
    // speeds do not depend on how fast the test runs.
    qint64 clock = 5000;
    // Must come after camera, since members are built in order of declaration and the handler
    // works on that same camera.
    MapGestures gestures{camera, *this};

    Gestures() {
        gm->init_game();
        camera.view_size = QSizeF(600, 600);
        // One pixel stands for one cell, with column 0 at the world's left edge.
        QImage layout(WorldTerrain::WORLD_SIZE, WorldTerrain::WORLD_SIZE, QImage::Format_RGB32);
        layout.fill(QColor(34, 177, 76));
        // The last column painted is WORLD_LIMIT - 6, which is cell x = -6; from -5 on the grass
        // stays.
        for (int x = 0; x < WorldTerrain::WORLD_LIMIT - 5; ++x) {
            for (int y = 0; y < WorldTerrain::WORLD_SIZE; ++y)
                layout.setPixelColor(x, y, QColor(0, 162, 232));
        }
        // The picture has to be set before the cache is built from it.
        terrain.set_map_image(layout);
        terrain.build_terrain_cache();
    }

    // The view pixel of a cell's centre.
    QPointF centre_of(QPoint cell) const { return camera._grid_to_screen(QPointF(cell) + QPointF(0.5, 0.5)); }

    // Returns what handle() returns: whether the map took the event. False leaves it to whatever
    // lies behind.
    bool send(Kind kind, QPointF pos, int finger = 1) {
        clock += 16;
        return gestures.handle({kind, pos, finger, clock});
    }
    void run(const Steps &steps) {
        for (const Step &step : steps)
            send(step.kind, step.pos, step.finger);
    }

    const WorldVillageList &visible_villages() const override { return villages; }
    const std::vector<MovementMarker> &drawn_movement_markers() const override { return markers; }
    const WorldTerrain *terrain_cache() const override { return &terrain; }
    const GameManager *game() const override { return gm.get(); }
    std::optional<QRectF> visible_search_panel() const override { return panel; }
    void hide_search_panel() override { panel.reset(); }
    bool floating_menu_open() const override { return menu_open; }
    // Closes the menu as the real map would and counts it, so a test can tell a tap that closed a
    // menu from one that did nothing.
    void hide_floating_menu() override {
        menu_open = false;
        ++menus_closed;
    }
    // Leaves the menu open, so a second tap in the same test closes it instead of finding
    // something, unless menu_open is reset first.
    void open_tap_menu(const MapTap &tap) override {
        taps.push_back(tap);
        menu_open = true;
    }
    void show_coords(QPoint cell) override { coords = cell; }
    void camera_moved() override { ++camera_moves; }
    void request_redraw() override { ++redraws; }
};

} // namespace

// QTest::addColumn and QFETCH carry the steps through Qt's meta-type system, which needs the type
// declared at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Steps)

// The 2D map's touches, mouse and wheel, and what a tap finds.
class TestMapGestures : public QObject {
    Q_OBJECT

  private slots:
    // Whether a press ends as a tap (on open land, which opens its menu).
    void taps_and_drags_data() {
        // The column names must match the variable names in QFETCH below, as the lookup goes by
        // that text.
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<bool>("taps");
        const QPointF a(300, 300);
        QTest::newRow("finger still") << Steps{{Kind::touch_press, a}, {Kind::touch_release, a}} << true;
        QTest::newRow("finger moved 9 px")
            << Steps{{Kind::touch_press, a}, {Kind::touch_move, a + QPointF(9, 0)}, {Kind::touch_release, a}}
            << true;
        // The offset (6, 8) is exactly 10 px long, so the limit is measured in a straight line and
        // 10 px already counts as a drag.
        QTest::newRow("finger ends exactly 10 px away")
            << Steps{{Kind::touch_press, a}, {Kind::touch_move, a + QPointF(6, 8)}, {Kind::touch_release, a}}
            << false;
        // Once past the limit a press stays a drag: the distance at release is 0, yet no tap
        // follows.
        QTest::newRow("finger went 11 px and came back") << Steps{{Kind::touch_press, a},
                                                                  {Kind::touch_move, a + QPointF(11, 0)},
                                                                  {Kind::touch_move, a},
                                                                  {Kind::touch_release, a}}
                                                         << false;
        // A second finger spoils the tap for good, even though neither finger moved and the first
        // one lifts last.
        QTest::newRow("a second finger joined") << Steps{{Kind::touch_press, a},
                                                         {Kind::touch_press, a + QPointF(40, 0), 2},
                                                         {Kind::touch_release, a + QPointF(40, 0), 2},
                                                         {Kind::touch_release, a}}
                                                << false;
        QTest::newRow("mouse moved 9 px")
            << Steps{{Kind::left_press, a}, {Kind::mouse_motion, a + QPointF(0, 9)}, {Kind::left_release, a}}
            << true;
        QTest::newRow("mouse moved 10 px")
            << Steps{{Kind::left_press, a}, {Kind::mouse_motion, a + QPointF(0, 10)}, {Kind::left_release, a}}
            << false;
        // The pointer twin of a finger's release finds no drag: no second tap.
        QTest::newRow("finger, then its pointer release")
            << Steps{{Kind::touch_press, a}, {Kind::touch_release, a}, {Kind::left_release, a}} << true;
    }
    void taps_and_drags() {
        QFETCH(Steps, steps);
        QFETCH(bool, taps);
        Gestures fx;
        fx.run(steps);
        QCOMPARE(fx.taps.size(), std::size_t(taps ? 1 : 0));
        // Whatever the steps were, no finger, drag or pending tap may be left over to affect the
        // next press.
        QVERIFY(fx.gestures.touches.empty());
        QVERIFY(!fx.camera.is_dragging);
        QVERIFY(!fx.gestures.is_tap);
        if (taps)
            QCOMPARE(fx.taps.front().kind, MapTap::Kind::empty_land);
    }

    void a_drag_follows_the_finger_and_coasts_after() {
        Gestures fx;
        // The goal is set along with the position, so the camera starts at rest with nothing to
        // ease towards.
        fx.camera.cam_pos = fx.camera.target_cam_pos = QPointF(4, 4);
        fx.camera.start_following_movement(QStringLiteral("army"), QStringLiteral("a1"), nullptr);
        fx.send(Kind::touch_press, QPointF(300, 300));
        // Any first touch ends the following.
        QVERIFY(!fx.camera.is_following());
        // 48 px at zoom 0.75 is one cell: the camera moves a cell the other way.
        fx.send(Kind::touch_move, QPointF(324, 300));
        fx.send(Kind::touch_move, QPointF(348, 276));
        // The finger went (+48, -24) px in total, so the camera goes (-1, +0.5) cells from (4, 4).
        QCOMPARE(fx.camera.cam_pos, QPointF(3, 4.5));
        // The goal moves with the camera during a drag; left behind, it would pull the camera
        // back.
        QCOMPARE(fx.camera.target_cam_pos, fx.camera.cam_pos);
        QCOMPARE(fx.coords, QPoint(3, 5)); // halves away from zero
        QVERIFY(fx.camera_moves >= 2);
        // Kept to compare after the release. The signs are opposite to the finger's movement, like
        // the camera's.
        const QPointF velocity = fx.camera.drag_velocity;
        QVERIFY(velocity.x() < 0.0 && velocity.y() > 0.0);
        // Resting before the lift keeps the last move's speed to coast on.
        fx.clock += 300;
        fx.send(Kind::touch_release, QPointF(348, 276));
        QCOMPARE(fx.camera.drag_velocity, velocity);
        QVERIFY(fx.taps.empty());
        // One frame of 1/60 s reports motion and carries the camera on past x = 3, in the
        // direction of the drag.
        QVERIFY(fx.camera._step_motion(1.0 / 60.0));
        QVERIFY(fx.camera.cam_pos.x() < 3.0);

        // The camera stops at the world's edge however far the finger goes.
        fx.send(Kind::left_press, QPointF(300, 300));
        // 300 cells of travel would put the camera near x = -297; it is held at -100.
        fx.send(Kind::mouse_motion, QPointF(300 + 48 * 300, 300));
        QCOMPARE(fx.camera.cam_pos.x(), -100.0);
    }

    // The camera's own position is the fixed point of the zoom, not the point between the fingers.
    // That point wanders to x = 325 and later to 800, and the camera still stands on (7, -3).
    void a_pinch_zooms_at_once_about_the_middle() {
        Gestures fx;
        fx.camera.cam_pos = fx.camera.target_cam_pos = QPointF(7, -3);
        fx.send(Kind::touch_press, QPointF(200, 300), 1);
        fx.send(Kind::touch_press, QPointF(400, 300), 2);
        fx.send(Kind::touch_move, QPointF(450, 300), 2);
        fx.send(Kind::touch_move, QPointF(150, 300), 1);
        // The fingers go from 200 px apart to 250 and then 300, a factor of 1.5 on the starting
        // zoom of 0.75.
        QVERIFY(std::abs(fx.camera.zoom - 0.75 * 1.5) < 1e-12);
        // Goal and zoom are equal, so nothing is left to ease once the fingers stop, unlike with
        // the wheel.
        QCOMPARE(fx.camera.target_zoom, fx.camera.zoom);
        QCOMPARE(fx.camera.cam_pos, QPointF(7, -3));
        QVERIFY(!fx.camera.is_dragging);

        // Spreading on stops at the largest zoom.
        fx.send(Kind::touch_move, QPointF(1450, 300), 2);
        // The fingers are now 1300 px apart, 6.5 times the start, which would ask for a zoom of
        // 4.875.
        QCOMPARE(fx.camera.zoom, MapCamera::ZOOM_MAX);

        // One finger lifted: the other drags on from where it stands, with
        // no jump; lifting it too ends the gesture without a tap.
        fx.send(Kind::touch_release, QPointF(1450, 300), 2);
        QVERIFY(fx.camera.is_dragging);
        // The drag starts anew from the remaining finger's place; measured from its first press at
        // x = 200, the camera would jump.
        QCOMPARE(fx.gestures.drag_start_pos, QPointF(150, 300));
        fx.send(Kind::touch_move, QPointF(150 + 160, 300), 1);
        // At the largest zoom a cell is 160 px wide, so this move is one cell.
        QCOMPARE(fx.camera.cam_pos, QPointF(6, -3));
        // Back on the spot where the drag began, so only the memory of the earlier pinch and drag
        // keeps the release from being a tap.
        fx.send(Kind::touch_move, QPointF(150, 300), 1);
        fx.send(Kind::touch_release, QPointF(150, 300), 1);
        QVERIFY(fx.taps.empty());
        QVERIFY(!fx.camera.is_dragging);
    }

    void the_wheel_steps_the_zoom_goal() {
        Gestures fx;
        fx.send(Kind::wheel_up, QPointF(10, 10));
        // A step up multiplies the goal by 1.12, and a step down by 0.88: 0.75 becomes 0.84 or
        // 0.66.
        QVERIFY(std::abs(fx.camera.target_zoom - 0.84) < 1e-12);
        QCOMPARE(fx.camera.zoom, 0.75); // eased by the frame update
        fx.camera.target_zoom = 0.75;
        fx.send(Kind::wheel_down, QPointF(10, 10));
        QVERIFY(std::abs(fx.camera.target_zoom - 0.66) < 1e-12);
        fx.camera.target_zoom = 0.75;
        // Ten steps give 0.75 x 1.12^10, about 2.33, still under the limit of 2.5. The eleventh
        // would reach about 2.61 and is cut to the limit, where the twelfth leaves it.
        for (int step = 0; step < 10; ++step)
            fx.send(Kind::wheel_up, QPointF(10, 10));
        QVERIFY(fx.camera.target_zoom < MapCamera::ZOOM_MAX);
        fx.send(Kind::wheel_up, QPointF(10, 10));
        QCOMPARE(fx.camera.target_zoom, MapCamera::ZOOM_MAX);
        fx.send(Kind::wheel_up, QPointF(10, 10));
        QCOMPARE(fx.camera.target_zoom, MapCamera::ZOOM_MAX);
        // The pointer was at (10, 10), far from the view's centre, yet the wheel does not shift
        // the camera towards it.
        QCOMPARE(fx.camera.cam_pos, QPointF(0, 0));
        // Other buttons are left to whatever lies behind the map.
        QVERIFY(!fx.send(Kind::other, QPointF(10, 10)));
    }

    // A dot is hit within max(12 x zoom + 12, 20) px of where it was drawn.
    void the_reach_of_a_movement_dot_data() {
        // At zoom 2/3 both parts of the formula give 20, so the rows cover the floor, the point
        // where it stops to matter, and two zooms above it.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("reach");
        QTest::newRow("0.5") << 0.5 << 20.0;
        QTest::newRow("2/3") << 2.0 / 3.0 << 20.0;
        QTest::newRow("0.75") << 0.75 << 21.0;
        QTest::newRow("2.5") << 2.5 << 42.0;
    }
    void the_reach_of_a_movement_dot() {
        QFETCH(double, zoom);
        QFETCH(double, reach);
        Gestures fx;
        fx.camera.zoom = zoom;
        fx.markers = {marker("a1", QPointF(100, 100))};
        // The edge belongs to the dot: exactly at the reach is a hit, half a pixel further is a
        // miss.
        QVERIFY(fx.gestures._movement_marker_at_screen_position(QPointF(100 + reach, 100)));
        QVERIFY(!fx.gestures._movement_marker_at_screen_position(QPointF(100 + reach + 0.5, 100)));
    }

    void the_nearest_dot_wins_and_the_first_drawn_a_tie() {
        Gestures fx;
        fx.markers = {marker("a1", QPointF(100, 100)), marker("a2", QPointF(110, 100)),
                      marker("a3", QPointF(90, 100))};
        // At the starting zoom the reach is 21 px, so all three dots are in reach, at 8, 2 and 18
        // px; distance picks a2.
        QCOMPARE(fx.gestures._movement_marker_at_screen_position(QPointF(108, 100))->id,
                 QStringLiteral("a2"));
        QCOMPARE(fx.gestures._movement_marker_at_screen_position(QPointF(100, 100))->id,
                 QStringLiteral("a1"));
        // Without a1, the dots a2 and a3 are both 10 px away, and a2 comes first in the list.
        fx.markers.erase(fx.markers.begin());
        QCOMPARE(fx.gestures._movement_marker_at_screen_position(QPointF(100, 100))->id,
                 QStringLiteral("a2"));
    }

    // What a tap opens, in the map's order.
    void a_tap_finds_the_first_thing_in_order() {
        Gestures fx;
        const QPoint home(0, 0);
        fx.villages = {site("player", home), site("rebel_1", QPoint(3, 0), true)};
        fx.gm->state->world_camps.push_back(camp("own", QPoint(0, 0), "player"));
        fx.gm->state->world_camps.push_back(camp("lone", QPoint(2, 2), "player"));
        fx.gm->state->world_camps.push_back(camp("ally", QPoint(-2, 2), "v2", "al1"));
        fx.gm->state->world_camps.push_back(camp("twin_a", QPoint(1, -2), "player"));
        fx.gm->state->world_camps.push_back(camp("twin_b", QPoint(1, -2), "v3", "al1"));
        // Makes the "al1" camps allied ones; the camps founded by "player" count as own
        // regardless.
        fx.village().alliance_id = QStringLiteral("al1");

        // A dot over a site: the dot's menu, and the selection stays.
        fx.camera.selected_map_cell = QPoint(9, 9);
        // The dot sits about 7 px from the tapped point, well within reach, so it competes with
        // the village and the camp on the same cell.
        fx.markers = {marker("a1", fx.centre_of(home) + QPointF(5, 5))};
        MapTap tap = fx.gestures._on_map_tapped(fx.centre_of(home));
        QCOMPARE(tap.kind, MapTap::Kind::movement);
        QCOMPARE(tap.marker.id, QStringLiteral("a1"));
        QCOMPARE(fx.camera.selected_map_cell, QPoint(9, 9));
        // A dot is not a cell, so no coordinates are shown either.
        QCOMPARE(fx.coords, MapCamera::NO_CELL);

        // With a menu open, a tap only closes it, even on a site.
        tap = fx.gestures._on_map_tapped(fx.centre_of(QPoint(3, 0)));
        QCOMPARE(tap.kind, MapTap::Kind::closed_menu);
        QCOMPARE(fx.menus_closed, 1);
        // Still the one tap from the dot: closing a menu does not go through open_tap_menu().
        QCOMPARE(fx.taps.size(), std::size_t(1));
        // The dot near home would otherwise win over the village in the first case.
        fx.markers.clear();

        struct Case {
            QPoint cell;
            MapTap::Kind kind;
            std::size_t camps;
        };
        // The order tested is site, then camps, then bare ground. Two camps on one cell give the
        // list kind even though one is own and the other allied.
        const Case cases[] = {
            {home, MapTap::Kind::village, 0},                 // a site over its camp
            {QPoint(3, 0), MapTap::Kind::village, 0},         // a rebel
            {QPoint(2, 2), MapTap::Kind::camp, 1},            // the one own camp
            {QPoint(-2, 2), MapTap::Kind::camp, 1},           // the one allied camp
            {QPoint(1, -2), MapTap::Kind::detected_camps, 2}, // two camps
            {QPoint(4, 4), MapTap::Kind::empty_land, 0},      // open land
            {QPoint(-20, 4), MapTap::Kind::nothing, 0},       // water
        };
        for (const Case &c : cases) {
            // The tap before may have opened a menu, and then this one would only close it.
            fx.menu_open = false;
            tap = fx.gestures._on_map_tapped(fx.centre_of(c.cell));
            QCOMPARE(tap.kind, c.kind);
            QCOMPARE(tap.cell, c.cell);
            QCOMPARE(tap.camps.size(), c.camps);
            // Selection and coordinates follow the tap even on water, where there is nothing to
            // open.
            QCOMPARE(fx.camera.selected_map_cell, c.cell);
            QCOMPARE(fx.coords, c.cell);
        }
        // The picture of a site spreads over its neighbour; the neighbour is hit.
        fx.menu_open = false;
        // At zoom 0.75 a cell is 48 px wide, so 30 px from the centre is 6 px past the border at
        // 24.
        tap = fx.gestures._on_map_tapped(fx.centre_of(home) + QPointF(30, 0));
        QCOMPARE(tap.kind, MapTap::Kind::empty_land);
        QCOMPARE(tap.cell, QPoint(1, 0));
        // Beyond the world's edge: its edge cell.
        fx.camera.cam_pos = QPointF(100, 100);
        fx.menu_open = false;
        // The point is 290 px, about 6 cells, beyond the camera on both axes, so without the limit
        // the cell would lie outside the world.
        tap = fx.gestures._on_map_tapped(QPointF(590, 590));
        QCOMPARE(tap.cell, QPoint(100, 100));
    }

    // The founder v9 is neither the player nor given an alliance, so only the watchtower can
    // reveal these camps. One alone still gives the detected kind, not the camp kind that own and
    // allied camps get.
    void a_foreign_camp_seen_by_the_watchtower_is_a_detected_camp() {
        Gestures fx;
        fx.village().buildings[QStringLiteral("WatchTower")].level = 1;
        fx.gm->state->world_camps.push_back(camp("far_off", QPoint(3, 3), "v9"));
        fx.gm->state->world_camps.push_back(camp("unseen", QPoint(40, 40), "v9"));
        MapTap tap = fx.gestures._on_map_tapped(fx.centre_of(QPoint(3, 3)));
        QCOMPARE(tap.kind, MapTap::Kind::detected_camps);
        QCOMPARE(tap.camps.size(), std::size_t(1));
        fx.menu_open = false;
        // Brings the far camp's cell into view, so that the tap on it is an ordinary one.
        fx.camera.cam_pos = QPointF(40, 40);
        tap = fx.gestures._on_map_tapped(fx.centre_of(QPoint(40, 40)));
        // A camp out of the tower's sight must not show itself through a tap: its cell looks like
        // open land.
        QCOMPARE(tap.kind, MapTap::Kind::empty_land);
    }

    void the_press_that_closes_the_search_panel_does_nothing_else() {
        Gestures fx;
        fx.villages = {site("player", QPoint(0, 0))};
        // Covers x 100 to 500 and y 400 to 550, so the first press at (300, 450) is inside and the
        // later one on the village is outside.
        fx.panel = QRectF(100, 400, 400, 150);
        // Inside the panel the map goes on as usual.
        QVERIFY(fx.send(Kind::touch_press, QPointF(300, 450)));
        QVERIFY(fx.panel);
        fx.send(Kind::touch_release, QPointF(300, 450));
        QCOMPARE(fx.taps.size(), std::size_t(1));
        fx.menu_open = false;

        const QPointF own = fx.centre_of(QPoint(0, 0));
        const QPointF camera = fx.camera.cam_pos;
        QVERIFY(fx.send(Kind::touch_press, own));
        QVERIFY(!fx.panel);
        // This flag spans the whole gesture, since hiding the panel at the press means later
        // events can no longer be recognised by it.
        QVERIFY(fx.gestures.search_dismiss_pointer_active);
        QVERIFY(fx.gestures.touches.empty());
        // The village under the press must not look pressed, as no tap on it will follow.
        QCOMPARE(fx.camera.pressed_village_cell, MapCamera::NO_CELL);
        // Everything up to the release is swallowed: no drag, no zoom, no tap.
        QVERIFY(fx.send(Kind::touch_move, own + QPointF(80, 0)));
        // Swallowed events still count as taken, so they do not fall through to what lies behind.
        // Unswallowed, this step would raise the zoom goal to 0.84.
        QVERIFY(fx.send(Kind::wheel_up, own));
        QVERIFY(fx.send(Kind::touch_release, own));
        QCOMPARE(fx.camera.cam_pos, camera);
        QCOMPARE(fx.camera.target_zoom, 0.75);
        QCOMPARE(fx.taps.size(), std::size_t(1));
        QVERIFY(!fx.gestures.search_dismiss_pointer_active);
        // The next press is the map's again.
        fx.send(Kind::left_press, own);
        // A normal press marks the village at once, before the release decides whether it is a
        // tap.
        QCOMPARE(fx.camera.pressed_village_cell, QPoint(0, 0));
        fx.send(Kind::left_release, own);
        QCOMPARE(fx.taps.size(), std::size_t(2));
        QCOMPARE(fx.taps.back().kind, MapTap::Kind::village);
    }

    // Finger 7 was never pressed here. Its release must not open a menu, and its 50 px move, more
    // than a cell, must not drag the camera.
    void a_release_the_map_does_not_hold_changes_nothing_while_idle() {
        Gestures fx;
        fx.send(Kind::touch_release, QPointF(300, 300), 7);
        fx.send(Kind::touch_move, QPointF(350, 300), 7);
        QVERIFY(fx.taps.empty());
        QCOMPARE(fx.camera.cam_pos, QPointF(0, 0));
        QVERIFY(!fx.camera.is_dragging);
    }
};

// Supplies main() and runs the private slots. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMapGestures)
#include "test_map_gestures.moc"
