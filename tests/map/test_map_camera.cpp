/*
 * Drives the map camera by hand, frame by frame, with no window. The motion tests set a speed or a
 * goal and call _step_motion directly; the follow and redraw tests go through update_camera with a
 * game from GameFixture, whose armies, camps and incoming movements they edit between frames. The
 * camera's centre is in cells and its view in pixels, with the zoom linking the two. The last
 * tests check those conversions, the coordinate label and the zoom steps at which map details
 * appear.
 */
#include "map/MapCamera.h"
#include "map/MapDetail.h"
#include "map/VillageIndex.h"
#include "tests/state/fixture_game.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// In seconds, the unit that _step_motion and update_camera take.
constexpr double FRAME = 1.0 / 60.0;

// Progress and duration share one unit, and their quotient is the part of the way covered. A null
// id leaves the record's id unset, which one of the follow cases needs.
std::shared_ptr<ArmyMovement> army(const char *id, QPointF target, double progress, double duration,
                                   const char *state = "marching") {
    auto record = std::make_shared<ArmyMovement>();
    if (id)
        record->id = QString::fromLatin1(id);
    record->target_pos = target;
    record->progress = progress;
    record->duration = duration;
    record->state = QString::fromLatin1(state);
    return record;
}

// An attack or support from `from` to home that set out `gone` of `span` ms ago.
IncomingMovement incoming(const char *id, QPointF from, qint64 now, qint64 gone, qint64 span) {
    IncomingMovement movement;
    movement.movement_id = QString::fromLatin1(id);
    movement.attacker_pos = from;
    // Both times are counted back from now: 5000 gone of 10000 sets out 5000 ms ago and arrives in
    // 5000 ms, so it is half-way.
    movement.departure_time = now - gone;
    movement.arrival_time = now - gone + span;
    return movement;
}

// Compares each axis by its absolute difference, which also works for coordinates at or near 0,
// where a relative tolerance is of little use.
bool near(QPointF a, QPointF b, double tolerance = 1e-9) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

// The 2D map's camera: coasting, glides, the follow of a movement, the
// conversions between cells and pixels, and what each zoom shows.
class TestMapCamera : public QObject {
    Q_OBJECT

  private slots:
    void coasting_and_gliding_at_sixty_frames() {
        // A flick at the top speed keeps e^(-5/60) of its speed per frame and
        // stops once at 0.08 cells/s or less.
        MapCamera flick;
        flick.drag_velocity = QPointF(MapCamera::INERTIA_MAX_SPEED, 0.0);
        int frames = 0;
        while (flick._step_motion(FRAME))
            ++frames;
        // After 76 frames e^(-5 × 76 / 60), about 0.0018 of the starting speed, is left.
        QCOMPARE(frames, 76);
        QVERIFY2(std::abs(flick.cam_pos.x() - 9.36) < 0.005, qPrintable(QString::number(flick.cam_pos.x())));
        QCOMPARE(flick.drag_velocity, QPointF(0.0, 0.0));
        // The goal has to end where the coasting ended. Left at its old place, it would make the
        // next frame glide back there.
        QCOMPARE(flick.target_cam_pos, flick.cam_pos);

        // Into the left edge: x stops at -100, y goes on decaying.
        MapCamera edge;
        // One frame at -30 cells/s covers -0.5, which would reach -100.3, so the edge is met in
        // the first step.
        edge.cam_pos = edge.target_cam_pos = QPointF(-99.8, 0.0);
        edge.drag_velocity = QPointF(-30.0, 12.0);
        QVERIFY(edge._step_motion(FRAME));
        QCOMPARE(edge.cam_pos.x(), -100.0);
        // The axes stop separately: the speed into the edge is dropped, and the camera can still
        // slide along it.
        QCOMPARE(edge.drag_velocity.x(), 0.0);
        QVERIFY(edge.drag_velocity.y() > 0.0 && edge.drag_velocity.y() < 12.0);
        QVERIFY(edge._step_motion(FRAME));
        // The first frame moves y by at most 12 / 60 = 0.2, so a value above that proves the
        // second frame went on moving.
        QVERIFY(edge.cam_pos.y() > 0.2);

        // A glide covers 8/60 of the gap in a frame and stands still within
        // 0.01 cells of its goal.
        MapCamera glide;
        glide.target_cam_pos = QPointF(10.0, -5.0);
        QVERIFY(glide._step_motion(FRAME));
        // From (0, 0) one frame leads to about (1.33, -0.67).
        QVERIFY(near(glide.cam_pos, QPointF(10.0, -5.0) * (8.0 / 60.0)));
        int glide_frames = 1;
        while (glide._step_motion(FRAME))
            ++glide_frames;
        // A gap of 11.18 cells shrinks to 13/15 of itself per frame and needs about 50 frames to
        // fall to 0.01. The limit of 120 leaves room but still catches a glide that does not
        // settle.
        QVERIFY(glide_frames < 120);
        QVERIFY(QLineF(glide.cam_pos, glide.target_cam_pos).length() <= MapCamera::GLIDE_STOP_DISTANCE);
        QVERIFY(!glide._step_motion(FRAME));

        // A drag holds the camera still: the finger moves it.
        MapCamera held;
        held.is_dragging = true;
        held.drag_velocity = QPointF(20.0, 0.0);
        held.target_cam_pos = QPointF(5.0, 5.0);
        // With both a speed and a distant goal set, neither may act while the drag lasts.
        QVERIFY(!held._step_motion(FRAME));
        QCOMPARE(held.cam_pos, QPointF(0.0, 0.0));
    }

    // After a long frame the glides arrive instead of passing their goal
    // (a share of 8 x dt above 1 used to overshoot and diverge, and the
    // zoom could reach 0, where the visible set walked every chunk).
    void long_frames_never_overshoot_data() {
        QTest::addColumn<double>("dt");
        QTest::addColumn<double>("goal_zoom");
        QTest::addColumn<double>("reached_zoom");
        // The share of the gap covered is 8 × 0.1 = 0.8, still below 1. At 0.2 s it would be 1.6
        // and has to be held at 1, which is arrival in a single frame.
        QTest::newRow("a tenth of a second") << 0.1 << 2.5 << 2.5;
        QTest::newRow("a fifth of a second") << 0.2 << 0.15 << 0.15;
        QTest::newRow("half a second") << 0.5 << 2.5 << 2.5;
        QTest::newRow("three seconds") << 3.0 << 0.15 << 0.15;
        // Goals outside the limits are accepted as input, but the zoom itself stops at the limit.
        QTest::newRow("a goal beyond the far limit") << 0.5 << 0.0 << MapCamera::ZOOM_MIN;
        QTest::newRow("a goal beyond the near limit") << 0.5 << 40.0 << MapCamera::ZOOM_MAX;
    }
    void long_frames_never_overshoot() {
        QFETCH(double, dt);
        QFETCH(double, goal_zoom);
        QFETCH(double, reached_zoom);
        MapCamera camera;
        camera.view_size = QSizeF(1080, 1920);
        camera.target_cam_pos = QPointF(40.0, -30.0);
        camera.target_zoom = goal_zoom;
        for (int frame = 0; frame < 5; ++frame) {
            camera._step_motion(dt);
            const double x = camera.cam_pos.x();
            QVERIFY2(x >= 0.0 && x <= 40.0, qPrintable(QString::number(x)));
            QVERIFY(camera.zoom >= MapCamera::ZOOM_MIN && camera.zoom <= MapCamera::ZOOM_MAX);
            // The radius grows as the zoom shrinks, so its upper bound shows that a long frame
            // cannot make the map walk an unbounded number of chunks.
            const int radius = VillageIndex::visible_chunk_radius(camera.view_diagonal(), camera.zoom);
            QVERIFY2(radius >= 4 && radius <= 25, qPrintable(QString::number(radius)));
        }
        // From 1/8 s on, one frame covers the whole gap. In the row of 0.1 s five frames still
        // leave 0.2^5 of it, about 0.013 cells of 40, so the exact position is not asked for
        // there.
        if (dt >= 1.0 / MapCamera::GLIDE_RATE)
            QCOMPARE(camera.cam_pos, QPointF(40.0, -30.0));
        QCOMPARE(camera.zoom, reached_zoom);
        // A clock that runs backward or breaks moves nothing.
        MapCamera still;
        still.target_cam_pos = QPointF(3.0, 3.0);
        still._step_motion(-dt);
        // NaN makes every ordered comparison false, so a guard such as dt <= 0 would let it
        // through and the position would become NaN.
        still._step_motion(std::nan(""));
        QCOMPARE(still.cam_pos, QPointF(0.0, 0.0));
    }

    void following_a_movement_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QPointF>("target");
        QTest::newRow("army marching 30 of 60 s") << "army"
                                                  << "a1" << true << QPointF(5.0, 0.0);
        // A returning army counts its progress from the target: a quarter of the way back from x =
        // 10 to home at 0 is 7.5.
        QTest::newRow("army returning 15 of 60 s") << "army"
                                                   << "a2" << true << QPointF(7.5, 0.0);
        // The march starts at the camp on (0, 4), so half-way to (12, 4) is (6, 4). Measured from
        // home it would be (6, 2).
        QTest::newRow("army sent from a camp") << "army"
                                               << "a3" << true << QPointF(6.0, 4.0);
        QTest::newRow("incoming attack half-way") << "incoming"
                                                  << "i1" << true << QPointF(10.0, -5.0);
        // Incoming movements run towards home: after a quarter of the way from x = -8, three
        // quarters remain, which is -6.
        QTest::newRow("incoming support a quarter in") << "incoming_support"
                                                       << "s1" << true << QPointF(-6.0, 0.0);
        QTest::newRow("army that is done") << "army"
                                           << "a4" << false << QPointF();
        // An army with an unset id is in the list, and an empty request must not match it.
        QTest::newRow("army without an id") << "army"
                                            << "" << false << QPointF();
        QTest::newRow("id no record has") << "army"
                                          << "zz" << false << QPointF();
        QTest::newRow("merchant") << "merchant"
                                  << "m1" << false << QPointF();
    }
    void following_a_movement() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(bool, followed);
        QFETCH(QPointF, target);
        GameFixture f;
        f.gm->init_game();
        // The expected places are exact, so the game's clock has to stand still between this
        // reading and the follow.
        const qint64 now = f.gm->game_now_msec();
        ArmyList &armies = f.village().armies;
        armies.push_back(army("a1", QPointF(10, 0), 30, 60));
        armies.push_back(army("a2", QPointF(10, 0), 15, 60, "returning"));
        auto from_camp = army("a3", QPointF(12, 4), 1, 2);
        from_camp->origin_camp_id = QStringLiteral("camp_1");
        armies.push_back(from_camp);
        armies.push_back(army("a4", QPointF(10, 0), 30, 60, "done"));
        armies.push_back(army(nullptr, QPointF(10, 0), 30, 60));
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_1");
        camp->pos = QPointF(0, 4);
        f.gm->state->world_camps.push_back(camp);
        f.gm->state->incoming_attacks.push_back(incoming("i1", QPointF(20, -10), now, 5000, 10000));
        f.gm->state->incoming_supports.push_back(incoming("s1", QPointF(-8, 0), now, 1000, 4000));

        MapCamera camera;
        // Away from both home and the expected targets, so a jump to the wrong place, or one that
        // should not happen, shows up.
        camera.cam_pos = camera.target_cam_pos = QPointF(-3.0, -3.0);
        camera.start_following_movement(kind, id, f.gm.get());
        if (followed) {
            // The camera jumps there at once, and each frame aims at it.
            QCOMPARE(camera.cam_pos, target);
            // Clears the goal set by the jump, so the next check proves that update_camera works
            // it out again.
            camera.target_cam_pos = QPointF();
            camera.update_camera(FRAME, f.gm.get());
            QCOMPARE(camera.target_cam_pos, target);
            QVERIFY(camera.is_following());
        } else {
            QCOMPARE(camera.cam_pos, QPointF(-3.0, -3.0));
            camera.update_camera(FRAME, f.gm.get());
            QVERIFY(!camera.is_following());
            QCOMPARE(camera.cam_pos, QPointF(-3.0, -3.0));
        }

        // The follow ends with the movement, and the camera stays.
        armies.clear();
        f.gm->state->incoming_attacks.clear();
        f.gm->state->incoming_supports.clear();
        const QPointF before = camera.cam_pos;
        camera.update_camera(FRAME, f.gm.get());
        QVERIFY(!camera.is_following());
        // The goal is the camera's own place, so no glide starts once the movement is gone.
        QCOMPARE(camera.target_cam_pos, before);
    }

    void a_frame_asks_for_a_redraw_only_when_something_changed() {
        GameFixture f;
        f.gm->init_game();
        MapCamera camera;
        // The first frame learns the camps; after that a still map is still.
        camera.update_camera(FRAME, f.gm.get());
        QVERIFY(!camera.update_camera(FRAME, f.gm.get()).needs_redraw());
        // A frame without a game is allowed and changes nothing.
        QVERIFY(!camera.update_camera(FRAME, nullptr).needs_redraw());

        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_1");
        camp->pos = QPointF(30, 30);
        camp->founder_id = QStringLiteral("player");
        f.gm->state->world_camps.push_back(camp);
        CameraFrame frame = camera.update_camera(FRAME, f.gm.get());
        // A new camp is reported by its own flag, apart from movement, and once: the next frame is
        // still again.
        QVERIFY(frame.camps_changed && !frame.moved);
        QVERIFY(!camera.update_camera(FRAME, f.gm.get()).needs_redraw());
        // Moved, or gone from sight: a redraw again.
        camp->pos = QPointF(31, 30);
        QVERIFY(camera.update_camera(FRAME, f.gm.get()).camps_changed);
        // The camp stays in the list and only its founder changes, so the comparison must be of
        // the camps in sight and not of the list's length.
        camp->founder_id = QStringLiteral("someone");
        QVERIFY(camera.update_camera(FRAME, f.gm.get()).camps_changed);
        QVERIFY(!camera.update_camera(FRAME, f.gm.get()).needs_redraw());

        // Marching armies move their dots every frame.
        f.village().armies.push_back(army("a1", QPointF(10, 0), 0, 60));
        // Nothing here advances the army, whose progress stays 0. A marching army is reason enough
        // to redraw.
        QVERIFY(camera.update_camera(FRAME, f.gm.get()).moved);
        QVERIFY(camera.update_camera(FRAME, f.gm.get()).moved);
    }

    void cells_and_pixels_data() {
        QTest::addColumn<QPointF>("cam");
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<QPoint>("cell");
        // 1080 x 1920 at zoom 0.75: a cell is 48 px, the view 22.5 x 40 cells.
        QTest::newRow("the view's centre") << QPointF(3.25, -7.5) << QPointF(540, 960) << QPoint(3, -8);
        // The corner lies 11.25 and 20 cells from the centre: 3.25 - 11.25 = -8, and -7.5 - 20 =
        // -27.5, which gives -28.
        QTest::newRow("the top-left pixel") << QPointF(3.25, -7.5) << QPointF(0, 0) << QPoint(-8, -28);
        // -95 - 11.25 = -106.25 lies off the map, and the click is held to the edge cell at -100.
        QTest::newRow("beyond the left edge") << QPointF(-95.0, 0.0) << QPointF(0, 960) << QPoint(-100, 0);
        QTest::newRow("beyond the bottom-right corner")
            << QPointF(99.0, 99.0) << QPointF(1079, 1919) << QPoint(100, 100);
    }
    void cells_and_pixels() {
        QFETCH(QPointF, cam);
        QFETCH(QPointF, pixel);
        QFETCH(QPoint, cell);
        MapCamera camera;
        camera.view_size = QSizeF(1080, 1920);
        camera.cam_pos = cam;
        QCOMPARE(camera.get_map_coords_from_click(pixel), cell);
        // The round trip returns to the pixel even for rows beyond the edge, so _screen_to_grid
        // must not clamp. The limit belongs to get_map_coords_from_click.
        QVERIFY(near(camera._grid_to_screen(camera._screen_to_grid(pixel)), pixel, 1e-6));
        QCOMPARE(camera._grid_to_screen(cam), QPointF(540, 960));
    }

    void the_label_rounds_halves_away_from_zero() {
        QCOMPARE(MapCamera::_format_coords_text(MapCamera::coords_cell(QPointF(2.5, -2.5))),
                 QStringLiteral("X: 3   Y: -3"));
        QCOMPARE(MapCamera::coords_cell(QPointF(-0.49, 0.5)), QPoint(0, 1));
        // Converting NaN or a double as large as 1e300 to int is undefined in C++, so both have to
        // be handled before the conversion.
        QCOMPARE(MapCamera::coords_cell(QPointF(std::nan(""), 1e300)).x(), 0);
    }

    void what_each_zoom_shows_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("tiles");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("names");
        QTest::addColumn<int>("name_size");
        // The name sizes agree with 18 × zoom, held between 14 and 23 and rounded: 0.3 gives 5.4
        // and so 14, 0.86 gives 15.48 and so 15, and 2.5 gives 45 and so 23.
        QTest::newRow("0.3: no grid") << 0.3 << false << false << false << false << 14;
        QTest::newRow("0.35: flat colours and dots") << 0.35 << true << false << false << false << 14;
        QTest::newRow("0.5: tiles and outlines") << 0.5 << true << true << false << false << 14;
        QTest::newRow("0.55: still dots") << 0.55 << true << true << false << false << 14;
        QTest::newRow("0.6: pictures") << 0.6 << true << true << true << false << 14;
        // The limit for names is exclusive: they are still hidden at 0.85 and shown at 0.86. The
        // grid at 0.35 and the tiles at 0.5 already show at their limits.
        QTest::newRow("0.85: still no names") << 0.85 << true << true << true << false << 15;
        QTest::newRow("0.86: names at 15") << 0.86 << true << true << true << true << 15;
        QTest::newRow("1: names at 18") << 1.0 << true << true << true << true << 18;
        QTest::newRow("2.5: names at 23") << 2.5 << true << true << true << true << 23;
    }
    void what_each_zoom_shows() {
        QFETCH(double, zoom);
        // The zoom alone decides, so what is shown does not depend on the camera's position or the
        // size of the view.
        const MapDetail detail = MapDetail::at(zoom);
        QTEST(detail.grid, "grid");
        QTEST(detail.tiles, "tiles");
        QTEST(detail.village_pictures, "pictures");
        QTEST(detail.names, "names");
        QTEST(detail.name_size, "name_size");
    }
};

QTEST_GUILESS_MAIN(TestMapCamera)
#include "test_map_camera.moc"
