/*
 * Drives the orbit camera with input events and direct calls, then reads its state back. Input
 * changes the target values, while process() carries the current values and the camera towards
 * them; a test that reads a target needs no frames, one that reads the glided view has to run
 * some. Tests that need a camera build their own Rig, which holds the nodes, the controller and a
 * hand-set clock, so nothing carries over between tests or table rows. Angles are stored in
 * radians with pitch negative when looking down, whereas the tables give tilt in positive degrees.
 */
#include "map/3d/OrbitCameraController3D.h"
#include "map/3d/Projection.h"

#include <QTest>
#include <QtMath>

#include <cmath>

using namespace rig_input;

namespace {

// One tolerance serves both degrees and distance units; checks that need a tighter or looser bound
// write their own.
constexpr double EPS = 1e-3;

double deg(double radians) {
    return qRadiansToDegrees(radians);
}

// A rig over the standard nodes with a clock the test moves by hand.
struct Rig {
    // Must stay above rig: members are constructed in declaration order and destroyed in reverse,
    // so the controller gets a root that already exists and is gone before the nodes are.
    std::unique_ptr<SceneNode> nodes = OrbitCameraController3D::make_rig_nodes();
    OrbitCameraController3D rig{nodes.get()};
    qint64 now = 100000;

    Rig() {
        // The lambda holds this, so the clock follows later changes to now. A Rig therefore has to
        // stay at the address where it was built.
        rig.set_clock([this] { return now; });
        // Puts the screen centre at (640, 360), the point the picking checks aim through.
        rig.camera->lens.viewport = QSizeF(1280, 720);
    }
    // Runs 200 frames of 1/60 s, about 3.3 s in all, which brings the current values to their
    // targets before a test reads the camera.
    void settle() {
        for (int i = 0; i < 200; ++i)
            rig.process(1.0 / 60.0);
    }
    // The result tells whether the controller took the event. Several tests depend on a false
    // here, for example for a plain left press or a key release.
    bool feed(const RigInputEvent &event) { return rig.handle_unhandled_input(event); }
};

} // namespace

class TestCameraRig : public QObject {
    Q_OBJECT

  private slots:
    // The expected offset follows from distance 45, tilt 48 and yaw 45 degrees: the height is 45 x
    // sin 48 = 33.44, the horizontal reach 45 x cos 48 = 30.11, and yaw splits that evenly into
    // 30.11 x sin 45 = 21.29 along both x and z.
    void start_up_gives_the_standard_offset() {
        Rig r;
        QCOMPARE(r.rig.current_distance, 45.0);
        QVERIFY(std::abs(deg(r.rig.current_pitch) + 48.0) < EPS);
        QVERIFY(std::abs(deg(r.rig.current_yaw) - 45.0) < EPS);
        const QVector3D offset = r.rig.camera->world_position() - r.rig.current_pos;
        QVERIFY2(std::abs(offset.x() - 21.29f) < 0.01f, qPrintable(QString::number(offset.x())));
        QVERIFY(std::abs(offset.y() - 33.44f) < 0.01f);
        QVERIFY(std::abs(offset.z() - 21.29f) < 0.01f);
        // The static formula has to agree with where the camera node really stands. It takes
        // distance, yaw, pitch in that order, with both angles in radians.
        QVERIFY(
            (OrbitCameraController3D::camera_offset(45, qDegreesToRadians(45.0), qDegreesToRadians(-48.0)) -
             offset)
                .length() < 0.001f);
        // The camera looks at the target: the screen centre hits it.
        const QVector3D hit = r.rig.get_ground_intersection(QPointF(640, 360));
        QVERIFY(hit.length() < 0.01f);
    }

    // Zooming in multiplies the distance by 0.8 (45 to 36) and zooming out by 1.25 (45 to 56.25),
    // held within 4 to 480. Pitch moves in steps of 12 degrees within 20 to 85. The preset goes by
    // the tilt it finds: 30 is below 36 and gives 48, 48 is below 60 and gives 72, and 60 itself
    // wraps to 28.
    void steps_and_presets_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("start_distance");
        QTest::addColumn<double>("start_tilt");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("tilt");
        QTest::newRow("zoom in") << "zoom_in" << 45.0 << 48.0 << 36.0 << 48.0;
        QTest::newRow("zoom out") << "zoom_out" << 45.0 << 48.0 << 56.25 << 48.0;
        QTest::newRow("zoom in at the nearest") << "zoom_in" << 4.0 << 48.0 << 4.0 << 48.0;
        QTest::newRow("zoom out at the farthest") << "zoom_out" << 480.0 << 48.0 << 480.0 << 48.0;
        QTest::newRow("distance past the farthest") << "set_1000" << 45.0 << 48.0 << 480.0 << 48.0;
        QTest::newRow("pitch up") << "pitch_up" << 45.0 << 48.0 << 45.0 << 36.0;
        QTest::newRow("pitch down") << "pitch_down" << 45.0 << 48.0 << 45.0 << 60.0;
        QTest::newRow("pitch up at the flattest") << "pitch_up" << 45.0 << 20.0 << 45.0 << 20.0;
        QTest::newRow("pitch down at the steepest") << "pitch_down" << 45.0 << 85.0 << 45.0 << 85.0;
        QTest::newRow("preset below 36") << "preset" << 45.0 << 30.0 << 45.0 << 48.0;
        QTest::newRow("preset below 60") << "preset" << 45.0 << 48.0 << 45.0 << 72.0;
        QTest::newRow("preset from 60") << "preset" << 45.0 << 60.0 << 45.0 << 28.0;
        QTest::newRow("wheel up") << "wheel_up" << 45.0 << 48.0 << 36.0 << 48.0;
        QTest::newRow("key minus") << "key_minus" << 45.0 << 48.0 << 56.25 << 48.0;
        QTest::newRow("keypad plus") << "keypad_plus" << 45.0 << 48.0 << 36.0 << 48.0;
        QTest::newRow("plus off the keypad") << "plain_plus" << 45.0 << 48.0 << 45.0 << 48.0;
        QTest::newRow("page down") << "page_down" << 45.0 << 48.0 << 45.0 << 60.0;
    }
    void steps_and_presets() {
        QFETCH(QString, operation);
        QFETCH(double, start_distance);
        QFETCH(double, start_tilt);
        QFETCH(double, distance);
        QFETCH(double, tilt);
        Rig r;
        r.rig.target_distance = start_distance;
        // The table's tilt is positive and the stored pitch negative, so the sign turns here and
        // turns back in the last check.
        r.rig.target_pitch = qDegreesToRadians(-start_tilt);
        // An operation name in the table needs its own branch here, or nothing is called for that
        // row. The branches from wheel_up on go through the input handler and also check its
        // answer: a plus from the keypad is taken, the same key off the keypad is refused and
        // leaves the distance at 45.
        if (operation == "zoom_in")
            r.rig.zoom_in();
        else if (operation == "zoom_out")
            r.rig.zoom_out();
        else if (operation == "set_1000")
            r.rig.set_distance(1000);
        else if (operation == "pitch_up")
            r.rig.pitch_up();
        else if (operation == "pitch_down")
            r.rig.pitch_down();
        else if (operation == "preset")
            r.rig.cycle_pitch_preset();
        else if (operation == "wheel_up")
            QVERIFY(r.feed(MouseButton{Button::wheel_up, false, {}}));
        else if (operation == "key_minus")
            QVERIFY(r.feed(Key{Qt::Key_Minus, true, false}));
        else if (operation == "keypad_plus")
            QVERIFY(r.feed(Key{Qt::Key_Plus, true, true}));
        else if (operation == "plain_plus")
            QVERIFY(!r.feed(Key{Qt::Key_Plus, true, false}));
        else if (operation == "page_down")
            QVERIFY(r.feed(Key{Qt::Key_PageDown, true, false}));
        // No frame has run, so the step shows in the target values and not yet in the current
        // ones.
        QVERIFY2(std::abs(r.rig.target_distance - distance) < EPS,
                 qPrintable(QString::number(r.rig.target_distance)));
        QVERIFY2(std::abs(-deg(r.rig.target_pitch) - tilt) < EPS,
                 qPrintable(QString::number(deg(r.rig.target_pitch))));
    }

    // The toggle saves pitch and yaw when it enters the top-down view and puts them back when it
    // leaves. Entering changes the pitch to 85 degrees down and keeps the heading.
    void top_down_toggles_and_restores() {
        Rig r;
        r.rig.toggle_top_down_view();
        QVERIFY(r.rig.is_in_top_down_view);
        QVERIFY(std::abs(deg(r.rig.target_pitch) + 85.0) < EPS);
        QVERIFY(std::abs(deg(r.rig.target_yaw) - 45.0) < EPS);
        // North while top-down keeps the flag; the next toggle restores what
        // was saved before the top-down view.
        r.rig.target_yaw = qDegreesToRadians(100.0);
        r.rig.reset_to_north();
        QVERIFY(r.rig.is_in_top_down_view);
        // Moves the heading off 45 once more, so the 45 found after the toggle must come from the
        // toggle and not from reset_to_north().
        r.rig.target_yaw = qDegreesToRadians(10.0);
        r.rig.toggle_top_down_view();
        QVERIFY(!r.rig.is_in_top_down_view);
        QVERIFY(std::abs(deg(r.rig.target_pitch) + 48.0) < EPS);
        QVERIFY(std::abs(deg(r.rig.target_yaw) - 45.0) < EPS);

        // Already tilted to 82 degrees by a gesture: the toggle restores.
        Rig steep;
        // The flag is still false here, so the toggle must also go by the pitch. Nothing was saved
        // by an earlier toggle, and the view it returns to equals the start-up one: 48 down, yaw
        // 45.
        steep.rig.target_pitch = qDegreesToRadians(-82.0);
        steep.rig.target_yaw = 1.0;
        steep.rig.toggle_top_down_view();
        QVERIFY(!steep.rig.is_in_top_down_view);
        QVERIFY(std::abs(deg(steep.rig.target_pitch) + 48.0) < EPS);
        QVERIFY(std::abs(deg(steep.rig.target_yaw) - 45.0) < EPS);
    }

    // Changing default_yaw_deg to 10 must not move north: R still gives 45 degrees, and brings the
    // tilt back to 48. Q then adds 22.5 degrees, making 67.5, and its release is not taken.
    void north_is_a_fixed_heading() {
        Rig r;
        r.rig.default_yaw_deg = 10.0;
        r.rig.target_yaw = 3.0;
        r.rig.target_pitch = qDegreesToRadians(-70.0);
        QVERIFY(r.feed(Key{Qt::Key_R, true, false}));
        QVERIFY(std::abs(deg(r.rig.target_yaw) - 45.0) < EPS);
        QVERIFY(std::abs(deg(r.rig.target_pitch) + 48.0) < EPS);
        QVERIFY(r.feed(Key{Qt::Key_Q, true, false}));
        QVERIFY(std::abs(deg(r.rig.target_yaw) - 67.5) < EPS);
        QVERIFY(!r.feed(Key{Qt::Key_Q, false, false}));
    }

    // At distance 45 a drag of 10 px is 45 x 0.0016 x 10 = 0.72 units, turned by the yaw of 45
    // degrees into about -0.51 on x and +0.51 on z. The glide velocity is that step times 30, so
    // 21.6 units per second.
    void mouse_pan_moves_by_distance_and_glides() {
        Rig r;
        QVERIFY(!r.feed(MouseButton{Button::left, true, {100, 100}}));
        QVERIFY(r.feed(MouseMotion{{110, 100}, {10, 0}, true, false, false}));
        // Dragging right moves the target to the camera's left by d x 0.0016
        // per pixel.
        const double step = 45.0 * 0.0016 * 10.0;
        const double y = qDegreesToRadians(45.0);
        const QVector3D expected(float(-std::cos(y) * step), 0.0f, float(std::sin(y) * step));
        QVERIFY((r.rig.target_pos - expected).length() < 1e-4f);
        QVERIFY((r.rig.pan_velocity - expected * 30.0f).length() < 1e-3f);
        QVERIFY(!r.feed(MouseButton{Button::left, false, {110, 100}}));
        const QVector3D before = r.rig.target_pos;
        r.rig.process(0.01);
        // The frame moves the target by the velocity it started with and slows down afterwards.
        // For 0.01 s the factor left is 0.93, a loss of 7 per second.
        QVERIFY((r.rig.target_pos - (before + expected * 30.0f * 0.01f)).length() < 1e-4f);
        QVERIFY((r.rig.pan_velocity - expected * 30.0f * 0.93f).length() < 1e-3f);
    }

    // With the same loss of 7 per second, a frame of 0.5 s would leave a factor of 1 - 3.5 = -2.5
    // and send the glide backwards, so it has to stop at zero. The target still moves 3 x 0.5 =
    // 1.5 in that frame, and the next frame adds nothing.
    void a_long_frame_stops_the_glide_instead_of_reversing_it() {
        Rig r;
        r.rig.pan_velocity = QVector3D(3.0f, 0.0f, 0.0f);
        r.rig.process(0.5);
        QCOMPARE(r.rig.pan_velocity, QVector3D());
        QVERIFY(std::abs(r.rig.target_pos.x() - 1.5f) < 1e-5f);
        r.rig.process(0.5);
        QVERIFY(std::abs(r.rig.target_pos.x() - 1.5f) < 1e-5f);
    }

    void glide_follows_the_shorter_arc_with_the_frame_fraction() {
        Rig r;
        r.rig.current_yaw = qDegreesToRadians(350.0);
        r.rig.target_yaw = qDegreesToRadians(10.0);
        r.rig.target_distance = 100.0;
        r.rig.process(1.0 / 32.0); // t = 0.5
        // From 350 to 10 degrees the short way is +20, so half of it gives 360; the long way would
        // have given 180. The current yaw is not wrapped back to 0. The distance goes half of the
        // 55 units from 45 to 100, to 72.5.
        QVERIFY(std::abs(deg(r.rig.current_yaw) - 360.0) < EPS);
        QVERIFY(std::abs(r.rig.current_distance - 72.5) < EPS);
        r.rig.process(5.0); // t clamps to 1
        QVERIFY(std::abs(r.rig.current_distance - 100.0) < EPS);
    }

    void taps_and_drags_data() {
        QTest::addColumn<double>("moved");
        QTest::addColumn<bool>("dragged");
        QTest::newRow("12 px stays a tap") << 12.0 << false;
        QTest::newRow("13 px is a drag") << 13.0 << true;
    }
    // The touch moves sideways and the mouse downwards, so both axes count towards the limit. The
    // answer must still be readable after the release, when a caller decides between tap and drag.
    void taps_and_drags() {
        QFETCH(double, moved);
        QFETCH(bool, dragged);
        Rig touch;
        touch.feed(TouchPress{0, {100, 100}});
        touch.feed(TouchDrag{0, {100 + moved, 100}, {moved, 0}});
        touch.feed(TouchRelease{0, {100 + moved, 100}});
        QCOMPARE(touch.rig.is_dragged(), dragged);
        Rig mouse;
        mouse.feed(MouseButton{Button::left, true, {100, 100}});
        mouse.feed(MouseMotion{{100, 100 + moved}, {0, moved}, true, false, false});
        mouse.feed(MouseButton{Button::left, false, {100, 100 + moved}});
        QCOMPARE(mouse.rig.is_dragged(), dragged);
        // The next first press starts over.
        mouse.feed(MouseButton{Button::left, true, {0, 0}});
        QVERIFY(!mouse.rig.is_dragged());
    }

    void pinch_zooms_and_the_last_finger_is_never_a_tap() {
        Rig r;
        QVERIFY(r.feed(TouchPress{0, {400, 300}}));
        QVERIFY(r.feed(TouchPress{1, {600, 300}}));
        QVERIFY(r.feed(TouchDrag{1, {700, 300}, {100, 0}}));
        // The fingers go from 200 to 300 px apart. The plain ratio would give 45 x 200 / 300 = 30;
        // the expected 30.75 is 95% of the way there.
        QVERIFY2(std::abs(r.rig.target_distance - 30.75) < EPS,
                 qPrintable(QString::number(r.rig.target_distance)));
        // Lifting the fingers one by one, the last without moving, selects
        // nothing.
        r.feed(TouchRelease{1, {700, 300}});
        QVERIFY(r.rig.is_dragged());
        QVERIFY(!r.rig.is_panning);
        // The remaining finger's drags within 220 ms move nothing.
        const QVector3D target = r.rig.target_pos;
        // One millisecond short of the settling time. The next test waits the full 220 ms and
        // expects the same drag to pan, so the two fix the limit from both sides.
        r.now += 219;
        r.feed(TouchDrag{0, {450, 300}, {50, 0}});
        QCOMPARE(r.rig.target_pos, target);
        r.feed(TouchRelease{0, {450, 300}});
        QVERIFY(r.rig.is_dragged());
        // A new first press is a tap again.
        r.feed(TouchPress{0, {100, 100}});
        r.feed(TouchRelease{0, {100, 100}});
        QVERIFY(!r.rig.is_dragged());
        // Lifting the last finger leaves no glide.
        QCOMPARE(r.rig.pan_velocity, QVector3D());
    }

    void after_settling_the_remaining_finger_pans() {
        Rig r;
        r.feed(TouchPress{0, {400, 300}});
        r.feed(TouchPress{1, {600, 300}});
        r.feed(TouchRelease{1, {600, 300}});
        r.now += 220;
        const QVector3D target = r.rig.target_pos;
        r.feed(TouchDrag{0, {450, 300}, {50, 0}});
        QVERIFY(r.rig.target_pos != target);
        QVERIFY(r.rig.is_panning);
    }

    void two_finger_twist_and_tilt() {
        Rig r;
        r.feed(TouchPress{0, {400, 300}});
        r.feed(TouchPress{1, {600, 300}});
        const double yaw = r.rig.target_yaw;
        // Turn the pair by 90 degrees around the first finger.
        r.feed(TouchDrag{1, {400, 500}, {-200, 200}});
        // The pair turns from (200, 0) to (0, 200), a quarter turn, and yaw falls by 1.35 times
        // that angle, about 2.12 radians. The fingers stay 200 px apart but their midpoint moves,
        // which is why the tilt is tested on a fresh rig.
        QVERIFY(std::abs(r.rig.target_yaw - (yaw - 1.35 * M_PI / 2.0)) < 1e-6);
        // Both fingers down by 40 px: the midpoint moved by 20 and then 20.
        Rig t;
        t.feed(TouchPress{0, {400, 300}});
        t.feed(TouchPress{1, {600, 300}});
        const double pitch = t.rig.target_pitch;
        t.feed(TouchDrag{0, {400, 340}, {0, 40}});
        t.feed(TouchDrag{1, {600, 340}, {0, 40}});
        // The two 20 px moves add up to 40 x 0.007 x 1.4 = 0.392 radians, about 22.5 degrees. From
        // 48 that leaves a tilt near 25.5, clear of the limit at 20 that would otherwise cut the
        // result.
        QVERIFY(std::abs(t.rig.target_pitch - (pitch + 40.0 * 0.007 * 1.4)) < 1e-6);
        QVERIFY(t.rig.target_pitch > pitch); // flatter
    }

    // The fingers start 3 px apart. A ratio taken from so small a gap, 3 / 100 here, would throw
    // the camera to its nearest distance.
    void a_pinch_closer_than_five_pixels_keeps_the_distance() {
        Rig r;
        r.feed(TouchPress{0, {400, 300}});
        r.feed(TouchPress{1, {403, 300}});
        r.feed(TouchDrag{1, {500, 300}, {97, 0}});
        QCOMPARE(r.rig.target_distance, 45.0);
    }

    void mouse_is_ignored_while_a_finger_is_down() {
        Rig r;
        r.feed(TouchPress{0, {10, 10}});
        QVERIFY(!r.feed(MouseButton{Button::right, true, {}}));
        QVERIFY(!r.feed(MouseButton{Button::wheel_up, true, {}}));
        QCOMPARE(r.rig.target_distance, 45.0);
        QVERIFY(!r.rig.is_orbiting);
    }

    // A right press counts as dragged at once, without any movement. Each pixel turns 0.008
    // radians, so 10 px lower yaw and pitch by 0.08, the latter meaning steeper. A motion that
    // reports no button held ends the orbit even though no release came.
    void right_drag_orbits() {
        Rig r;
        QVERIFY(r.feed(MouseButton{Button::right, true, {}}));
        QVERIFY(r.rig.is_dragged());
        const double yaw = r.rig.target_yaw;
        const double pitch = r.rig.target_pitch;
        QVERIFY(r.feed(MouseMotion{{}, {10, 10}, false, true, false}));
        QVERIFY(std::abs(r.rig.target_yaw - (yaw - 0.08)) < 1e-9);
        QVERIFY(std::abs(r.rig.target_pitch - (pitch - 0.08)) < 1e-9);
        QVERIFY(!r.feed(MouseMotion{{}, {10, 10}, false, false, false}));
        QVERIFY(!r.rig.is_orbiting);
    }

    void ground_picking() {
        Rig r;
        r.settle();
        // Above the horizon the ray misses the ground.
        QCOMPARE(r.rig.get_ground_intersection(QPointF(640, -5000)), OrbitCameraController3D::GROUND_MISS);
        // A point projected to the screen picks itself back.
        const QVector3D point(8.0f, 0.0f, -4.0f);
        // Projection and picking must undo each other. The point lies on the ground at y = 0,
        // since a ground pick can return no other height.
        const ScreenProjection s = projection::project_to_screen(*r.rig.camera, point);
        QVERIFY(!s.behind);
        QVERIFY((r.rig.get_ground_intersection(s.point) - point).length() < 0.01f);
        // Behind the camera.
        const QVector3D behind = r.rig.camera->world_position() + (r.rig.camera->world_position() - point);
        // The point is mirrored through the camera position, so it lies exactly opposite to one
        // known to be in view.
        QVERIFY(projection::project_to_screen(*r.rig.camera, behind).behind);
        // Without a camera, the miss value.
        SceneNode bare(QStringLiteral("CameraRig"));
        OrbitCameraController3D no_camera(&bare);
        QCOMPARE(no_camera.get_ground_intersection(QPointF(640, 360)), OrbitCameraController3D::GROUND_MISS);
        // Distance and frames must work without a camera node too; the immediate flag sets the
        // current distance without waiting for a frame.
        no_camera.set_distance(10, true);
        QCOMPARE(no_camera.current_distance, 10.0);
        no_camera.process(0.1);
    }

    // The height of 7 is dropped, as the target stays on the ground. A plain call sets the target
    // alone; an immediate one also moves the current position and the root node. Neither touches
    // the pan velocity, so a running glide goes on.
    void focus_jumps_only_when_immediate() {
        Rig r;
        r.rig.pan_velocity = QVector3D(1, 0, 0);
        r.rig.focus_on_position(QVector3D(40, 7, 80));
        QCOMPARE(r.rig.target_pos, QVector3D(40, 0, 80));
        QCOMPARE(r.rig.current_pos, QVector3D());
        r.rig.focus_on_position(QVector3D(40, 7, 80), true);
        QCOMPARE(r.rig.current_pos, QVector3D(40, 0, 80));
        QCOMPARE(r.nodes->position, QVector3D(40, 0, 80));
        QCOMPARE(r.rig.pan_velocity, QVector3D(1, 0, 0));
    }

    // A cell is 4 units wide: 2.0 / 4 = 0.5 rounds to 1 and -0.5 to -1, while 1.99 stays in cell
    // 0. Far positions clamp to 100 either way. A cell's y becomes the world's z.
    void cells_round_halves_away_from_the_centre() {
        QCOMPARE(map_space::world_3d_to_cell(2.0, -2.0), QPoint(1, -1));
        QCOMPARE(map_space::world_3d_to_cell(1.99, 6.0), QPoint(0, 2));
        QCOMPARE(map_space::world_3d_to_cell(9999.0, -9999.0), QPoint(100, -100));
        QCOMPARE(map_space::cell_to_world_3d(QPoint(3, -2)), QVector3D(12, 0, -8));
    }
};

// Runs the tests without a GUI application. The moc file has to be included after it because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestCameraRig)
#include "test_camera_rig.moc"
