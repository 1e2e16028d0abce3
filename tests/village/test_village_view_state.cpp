// The pan and zoom rules of a village view, without widgets.
#include "village/VillageViewState.h"

#include <QTest>

#include <cmath>

namespace {

// Checks the numbers behind dragging, gliding, zooming and the intro on plain values, so no window
// or event loop takes part. The tests of the view state start from a city state whose focal point
// is set before update_base_position, because the base position is worked out from the view size
// and the focal point together. They then write the gesture fields directly or go through drag_to,
// zoom_by and glide, and read the same fields back. The default view of 1280 by 640 has its centre
// at (640, 320), which the expected numbers build on.
VillageViewState city_state(QSizeF view = QSizeF(1280, 640)) {
    VillageViewState state;
    state.focal_point = VillageViewState::CITY_FOCAL_POINT;
    state.update_base_position(view);
    return state;
}

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data fills
// the table for the slot it is named after, which then runs once per row.
class TestVillageViewState : public QObject {
    Q_OBJECT
  private slots:
    // Each row: the pointer's places after the press at (0, 0), one step
    // every 16 ms, and the pan after the last step.
    void drag_follows_the_pointer_out_of_the_dead_zone_data() {
        QTest::addColumn<QList<QPointF>>("steps");
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<bool>("moved");
        QTest::newRow("7 px stays") << QList<QPointF>{{7, 0}} << QPointF(0, 0) << false;
        // The distance is the straight line, hypot(5, 5) = 7.07, and not the sum of the axes,
        // which would be 10 and outside the zone.
        QTest::newRow("diagonal 7.07 px stays") << QList<QPointF>{{5, 5}} << QPointF(0, 0) << false;
        QTest::newRow("8 px moves all of it") << QList<QPointF>{{8, 0}} << QPointF(8, 0) << true;
        // The pan becomes the whole offset from the press, (0, 12), and not the last step's own
        // delta of (-6, 12).
        QTest::newRow("first step out moves the whole way")
            << QList<QPointF>{{3, 0}, {6, 0}, {0, 12}} << QPointF(0, 12) << true;
        // (2, 1) is only 2.24 px from the press, but the drag has already begun, so the dead zone
        // no longer holds the pan back.
        QTest::newRow("once out, even back inside follows")
            << QList<QPointF>{{10, 0}, {2, 1}} << QPointF(2, 1) << true;
        // At zoom 1 in this view the limit comes to 1305.6 across and 908.8 down; each axis is cut
        // on its own and keeps its sign.
        QTest::newRow("clamped to the limit")
            << QList<QPointF>{{5000, -5000}} << QPointF(1536 + 640 - 870.4, -(1024 + 320 - 435.2)) << true;
    }
    void drag_follows_the_pointer_out_of_the_dead_zone() {
        QFETCH(QList<QPointF>, steps);
        QFETCH(QPointF, pan);
        QFETCH(bool, moved);
        VillageViewState state = city_state();
        bool has_moved = false;
        QPointF last;
        for (const QPointF &point : steps) {
            // has_moved must live outside the loop: drag_to sets it on leaving the dead zone and
            // relies on it at the next step.
            state.drag_to(point, QPointF(), point - last, 0.016, has_moved);
            last = point;
        }
        QCOMPARE(has_moved, moved);
        QVERIFY2(length(state.gesture_pan - pan) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2").arg(state.gesture_pan.x()).arg(state.gesture_pan.y())));
        // A press that stayed in the dead zone must leave no speed behind, or lifting the finger
        // would start a glide.
        if (!moved)
            QCOMPARE(state.gesture_velocity, QPointF());
    }

    void a_fast_flick_glides_about_seventy_pixels_and_stops() {
        // Distance and duration must come out alike at 60 and 120 frames a second, so the slowing
        // has to depend on time and not on the number of frames.
        for (const double frame : {1.0 / 60.0, 1.0 / 120.0}) {
            VillageViewState state = city_state();
            bool has_moved = false;
            state.drag_to(QPointF(40, 0), QPointF(), QPointF(40, 0), 0.02, has_moved); // 2000 px/s
            QCOMPARE(length(state.gesture_velocity), VillageViewState::GLIDE_SPEED_CAP);
            const double lifted_at = state.gesture_pan.x();
            double time = 0.0;
            while (state.glide(frame))
                time += frame;
            const double glided = state.gesture_pan.x() - lifted_at;
            QVERIFY2(glided >= 65.0 && glided <= 75.0, qPrintable(QString::number(glided)));
            QVERIFY2(time > 0.7 && time < 0.9, qPrintable(QString::number(time)));
            QCOMPARE(state.gesture_velocity, QPointF());
        }
    }

    void a_clamped_axis_stops_while_the_other_glides_on() {
        VillageViewState state = city_state();
        const QPointF limit = state.pan_limit();
        // One pixel is left on x, while 300 px/s covers nearly 5 px in this frame, so x hits the
        // limit at once and y does not.
        state.gesture_pan = QPointF(limit.x() - 1.0, 0.0);
        state.gesture_velocity = QPointF(300.0, 200.0);
        QVERIFY(state.glide(1.0 / 60.0));
        QCOMPARE(state.gesture_pan.x(), limit.x());
        QCOMPARE(state.gesture_velocity.x(), 0.0);
        QVERIFY(state.gesture_velocity.y() > 150.0);
        const double y = state.gesture_pan.y();
        QVERIFY(state.glide(1.0 / 60.0));
        QVERIFY(state.gesture_pan.y() > y);
    }

    void wheel_steps_multiply_the_zoom_within_its_range_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("zoom");
        QTest::newRow("one up") << 1 << 1.04;
        QTest::newRow("one down") << -1 << 0.96;
        // 0.96 to the 7th is about 0.751, just above the least zoom; an eighth step would give
        // 0.721 and is held at 0.75.
        QTest::newRow("seven down") << -7 << std::pow(0.96, 7);
        QTest::newRow("eight down stops at the least") << -8 << 0.75;
        QTest::newRow("far up stops at the most") << 40 << 2.5;
    }
    void wheel_steps_multiply_the_zoom_within_its_range() {
        QFETCH(int, steps);
        QFETCH(double, zoom);
        VillageViewState state = city_state();
        for (int i = 0; i < std::abs(steps); ++i)
            state.zoom_by(steps > 0 ? VillageViewState::WHEEL_ZOOM_IN : VillageViewState::WHEEL_ZOOM_OUT);
        QVERIFY2(std::abs(state.gesture_zoom - zoom) < 1e-9, qPrintable(QString::number(state.gesture_zoom)));
        if (steps == -7)
            QVERIFY(std::abs(state.gesture_zoom - 0.751) < 0.001);
    }

    void zooming_out_pulls_the_pan_back_and_the_limit_has_a_floor() {
        VillageViewState state = city_state();
        state.zoom_by(10.0);
        QCOMPARE(state.gesture_zoom, 2.5);
        state.gesture_pan = state.pan_limit();
        const QPointF far = state.gesture_pan;
        // The zoom drops from 2.5 to 1.25 and the limit shrinks with it, so a pan that was allowed
        // before must be cut in the same call.
        state.zoom_by(0.5);
        QCOMPARE(state.gesture_pan, state.pan_limit());
        QVERIFY(state.gesture_pan.x() < far.x() && state.gesture_pan.y() < far.y());

        // A view much larger than the content still lets it move the least limit.
        VillageViewState huge = city_state(QSizeF(20000, 20000));
        // By the sum in the clamped drag row, x would be 1536 + 10000 - 13600 = -2064, so without
        // the floor the limit would be negative.
        QCOMPARE(huge.pan_limit(), VillageViewState::PAN_LIMIT);
    }

    void the_focal_point_stays_at_the_view_centre_moved_by_the_pan() {
        VillageViewState state = city_state();
        state.gesture_pan = QPointF(30, -20);
        for (const double zoom : {0.75, 1.0, 1.7, 2.5}) {
            state.gesture_zoom = zoom;
            const QRectF rect = state.content_rect();
            // The focal point is in unzoomed content pixels and has to be scaled first. At zoom
            // 0.75 it lies (576, 337.5) into the content, which puts the top left at (94, -37.5).
            QCOMPARE(rect.topLeft() + state.focal_point * zoom, QPointF(640 + 30, 320 - 20));
            QCOMPARE(rect.size(), VillageViewState::CONTENT_SIZE * zoom);
        }
        // A resize keeps pan and zoom and re-centres.
        state.update_base_position(QSizeF(412, 700));
        QCOMPARE(state.gesture_pan, QPointF(30, -20));
        QCOMPARE(state.gesture_zoom, 2.5);
        QCOMPARE(state.content_rect().topLeft() + state.focal_point * 2.5, QPointF(206 + 30, 350 - 20));
        // The base position leaves out pan and zoom: half the new view less the unscaled focal
        // point.
        QCOMPARE(state.gesture_base_position, QPointF(206, 350) - state.focal_point);
    }

    void the_intro_eases_out_and_ends_exactly_at_one() {
        QCOMPARE(village_intro_zoom(0.0), 0.85);
        QVERIFY(village_intro_zoom(0.6) > 0.85 + 0.15 * 0.85); // cubic: 87.5 % of the way at half time
        QVERIFY(village_intro_zoom(0.6) < 1.0);
        // The end value has to be exact, and any later time must hold it rather than run past 1.
        QCOMPARE(village_intro_zoom(1.2), 1.0);
        QCOMPARE(village_intro_zoom(5.0), 1.0);
    }
};

// No application object is created, which is enough as long as the tests use no widgets.
QTEST_APPLESS_MAIN(TestVillageViewState)
#include "test_village_view_state.moc"
