// The main screen's input handler with real touch events: taps, drags,
// pinches, wheel steps, the swallowing after a drag, the popup slot and the
// guards, on the village views and elsewhere.
#include "fixture_village.h"

#include "kit/InputRouter.h"
#include "kit/TabContainer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The device is made on the first call and then shared by all tests in the program, so a press and
// its later release come from the same screen and Qt can pair them by finger number.
QPointingDevice *touch_screen() {
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// Counts the events of one type that reach a control.
struct EventCounter : QObject {
    QEvent::Type type;
    int seen = 0;
    explicit EventCounter(QEvent::Type counted) : type(counted) {}
    // Returning false lets the event go on to the control, so counting it does not change what the
    // control does.
    bool eventFilter(QObject *, QEvent *event) override {
        seen += event->type() == type;
        return false;
    }
};

} // namespace

// Each slot builds its own fixture, so no pan, zoom, popup or finger record passes from one test
// to the next. The checks read the fields of Main directly, between single events.
class TestVillageInputRouting : public QObject {
    Q_OBJECT

    static Main &open_city(VillageFixture &fx) {
        Main &main = fx.open_village();
        main._on_village_center_pressed();
        fx.end_frame();
        return main;
    }
    // Each touchEvent statement sends its event when the temporary sequence is destroyed at the
    // semicolon, so the press has been handled before the release is built. Points are in the
    // coordinates of main.
    static void tap(Main &main, QPoint at, int finger = 0) {
        QTest::touchEvent(&main, touch_screen()).press(finger, at, &main);
        QTest::touchEvent(&main, touch_screen()).release(finger, at, &main);
    }
    // The path is sent as two moves, to the half and to the end, each rounded to whole pixels.
    // From x = 100 with by = (8.5, 0) the finger goes to 104 and then to 109.
    static void drag(Main &main, QPoint from, QPointF by, int finger = 0) {
        QTest::touchEvent(&main, touch_screen()).press(finger, from, &main);
        QTest::touchEvent(&main, touch_screen()).move(finger, from + (by * 0.5).toPoint(), &main);
        const QPointF end = QPointF(from) + by;
        QTest::touchEvent(&main, touch_screen()).move(finger, end.toPoint(), &main);
        QTest::touchEvent(&main, touch_screen()).release(finger, end.toPoint(), &main);
    }

  private slots:
    void a_tap_clicks_and_a_drag_pans_then_blocks_the_next_tap() {
        VillageFixture fx;
        Main &main = open_city(fx);
        QSignalSpy clicks(fx.plot, &QAbstractButton::clicked);
        const QPoint at = fx.centre_of(fx.plot);
        tap(main, at);
        QCOMPARE(clicks.count(), 1);

        VillageViewState &state = main.city_content()->view_state();
        QTest::touchEvent(&main, touch_screen()).press(0, at, &main);
        fx.monotonic += 16;
        QTest::touchEvent(&main, touch_screen()).move(0, at + QPoint(12, 0), &main);
        // The pan takes the full 12 px of the first move; the 9 px that tell a drag from a tap are
        // not taken off.
        QCOMPARE(state.gesture_pan, QPointF(12, 0));
        fx.monotonic += 16;
        QTest::touchEvent(&main, touch_screen()).release(0, at + QPoint(12, 0), &main);
        QCOMPARE(clicks.count(), 1);
        main.process(0.0);

        // The first tap, 100 after the release, is swallowed and the count stays at 1. The second,
        // another 100 later, clicks. The centre is measured anew for each, because the pan has
        // moved the plot.
        fx.monotonic += 100;
        tap(main, fx.centre_of(fx.plot));
        QCOMPARE(clicks.count(), 1);
        fx.monotonic += 100;
        tap(main, fx.centre_of(fx.plot));
        QCOMPARE(clicks.count(), 2);
    }

    void the_village_rule_swallows_a_short_drag_that_reaches_a_list() {
        VillageFixture fx;
        Main &main = open_city(fx);
        QSignalSpy plot_clicks(fx.plot, &QAbstractButton::clicked);
        const QPoint at = fx.centre_of(fx.plot);
        fx.monotonic += 16;
        drag(main, at, QPointF(8.5, 0));
        // Rounded to whole pixels by the platform's points.
        QVERIFY(main.city_content()->view_state().gesture_pan.x() >= 8.0);
        // The village pans and drops the click even though the drag is too short to start a block,
        // so the two rules are checked apart.
        QCOMPARE(plot_clicks.count(), 0);
        // No drag by the 9 px rule: no block follows.
        QVERIFY(!main.touch_block_running());

        auto *button = new QPushButton(QStringLiteral("لشکر"), main.army_list_container);
        // The new button gets its place from the layout, so the frame has to end before its centre
        // is measured below.
        main.army_list_container->layout()->addWidget(button);
        main.main_tabs->set_current_tab(Main::ARMY_TAB);
        fx.end_frame();
        // The list's own drag rule decides what the release means; the
        // handler lets it through and blocks nothing after it.
        EventCounter releases(QEvent::MouseButtonRelease);
        // The filter sits on the button itself and counts the releases delivered to it, whether or
        // not the button makes a click of them.
        button->installEventFilter(&releases);
        // 6 px each way is a distance of sqrt(72), about 8.49 px, so this drag too stays under the
        // 9 px rule.
        drag(main, fx.centre_of(button), QPointF(6, 6)); // 8.5 px
        // (the list's drag takes the press back with a release of its own)
        QVERIFY(releases.seen >= 1);
        QVERIFY(!main.touch_block_running());
    }

    void two_fingers_click_nothing_and_pinch_about_the_focal_point() {
        VillageFixture fx;
        Main &main = open_city(fx);
        QSignalSpy clicks(fx.plot, &QAbstractButton::clicked);
        const QPoint at = fx.centre_of(fx.plot);
        QTest::touchEvent(&main, touch_screen()).press(0, at, &main);
        // stationary(0) keeps the first finger in the event while the second one lands; the
        // handler then sees two fingers down at once. Neither of the two releases that follow may
        // click.
        QTest::touchEvent(&main, touch_screen()).stationary(0).press(1, at + QPoint(40, 0), &main);
        QTest::touchEvent(&main, touch_screen()).release(0, at, &main).stationary(1);
        QTest::touchEvent(&main, touch_screen()).release(1, at + QPoint(40, 0), &main);
        QCOMPARE(clicks.count(), 0);
        fx.monotonic += 1000;

        VillageContent *city = main.city_content();
        VillageViewState &state = city->view_state();
        // Multiplying by the zoom turns the content point (768, 450) into a position inside the
        // zoomed widget, and mapTo turns that into a window position. It is taken before the
        // pinch, to be compared with the same content point afterwards.
        const QPoint focal_on_screen = city->mapTo(&main, (QPointF(768, 450) * state.gesture_zoom).toPoint());
        const QPoint centre(main.width() / 2, main.height() / 2);
        QTest::touchEvent(&main, touch_screen()).press(0, centre - QPoint(100, 0), &main);
        QTest::touchEvent(&main, touch_screen()).stationary(0).press(1, centre + QPoint(100, 0), &main);
        // The fingers start 200 px apart and each round adds 20 px, up to 300 px. The zoom follows
        // the ratio of the distances, 300 / 200 = 1.5, and a frame is processed after each move.
        // The small tolerance below allows for rounding over five steps.
        for (int spread = 110; spread <= 150; spread += 10) {
            QTest::touchEvent(&main, touch_screen())
                .move(0, centre - QPoint(spread, 0), &main)
                .move(1, centre + QPoint(spread, 0), &main);
            main.process(0.0);
        }
        QVERIFY(std::abs(state.gesture_zoom - 1.5) < 1e-9);
        QCOMPARE(city->mapTo(&main, (QPointF(768, 450) * 1.5).toPoint()), focal_on_screen);
        QTest::touchEvent(&main, touch_screen()).release(0, centre - QPoint(150, 0), &main).stationary(1);
        QTest::touchEvent(&main, touch_screen()).release(1, centre + QPoint(150, 0), &main);
        QCOMPARE(clicks.count(), 0);
        // Both releases must have removed their finger, or a later single tap would be counted
        // together with a finger that is no longer down.
        QVERIFY(main.global_touch_starts.isEmpty());
    }

    void an_open_message_takes_the_press_and_the_drawer_takes_everything() {
        VillageFixture fx;
        Main &main = open_city(fx);
        QSignalSpy clicks(fx.plot, &QAbstractButton::clicked);
        main._show_simple_message(QStringLiteral("پیام"));
        fx.end_frame();
        QVERIFY(main.resource_details_popup);
        // The tap lands on the plot, outside any button of the message, and is spent on closing
        // the message: the plot gets no click.
        tap(main, fx.centre_of(fx.plot));
        QCOMPARE(clicks.count(), 0);
        fx.end_frame();
        QVERIFY(!main.resource_details_popup);
        fx.monotonic += 300;

        main.activity_drawer_open = true;
        const QPointF pan = main.city_content()->view_state().gesture_pan;
        // The view must not pan under the drawer, so the plot stays where it was and the release
        // 40 px to the right of its centre still falls on it. That is why the count below becomes
        // 1.
        drag(main, fx.centre_of(fx.plot), QPointF(40, 0));
        main.process(0.1);
        QCOMPARE(main.city_content()->view_state().gesture_pan, pan);
        // Not swallowed: the press and release reach the plot.
        QCOMPARE(clicks.count(), 1);
    }

    void a_wheel_step_zooms_the_village_or_closes_a_popup() {
        VillageFixture fx;
        Main &main = open_city(fx);
        VillageViewState &state = main.city_content()->view_state();
        EventCounter wheels(QEvent::Wheel);
        fx.plot->installEventFilter(&wheels);
        // The event goes to the native window and not to the plot, so it takes the same way
        // through Qt as a real wheel event. A frame is processed before the caller reads the zoom.
        // An angle of 120 is one step.
        const auto wheel = [&main](QPoint at, int angle) {
            const QPointF global = main.mapToGlobal(QPointF(at));
            QWheelEvent event(QPointF(at), global, QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(main.windowHandle(), &event);
            main.process(0.0);
        };
        const QPoint at = fx.centre_of(fx.plot);
        wheel(at, 120);
        QCOMPARE(state.gesture_zoom, 1.04);
        wheel(fx.centre_of(fx.plot), -120);
        // A step in and a step out do not cancel: 1.04 * 0.96 is 0.9984, not 1.
        QCOMPARE(state.gesture_zoom, 1.04 * 0.96);
        QCOMPARE(wheels.seen, 0);
        // Parts of a step add up; two steps at once are two steps.
        wheel(fx.centre_of(fx.plot), 60);
        QCOMPARE(state.gesture_zoom, 1.04 * 0.96);
        wheel(fx.centre_of(fx.plot), 60);
        QCOMPARE(state.gesture_zoom, 1.04 * 0.96 * 1.04);
        wheels.seen = 0;
        // Two whole steps in one event multiply by 0.96 twice, from 1.038336 to about 0.95693. The
        // event still must not reach the plot.
        wheel(fx.centre_of(fx.plot), -240);
        QCOMPARE(state.gesture_zoom, 1.04 * 0.96 * 1.04 * 0.96 * 0.96);
        QCOMPARE(wheels.seen, 0);

        main._show_simple_message(QStringLiteral("پیام"));
        fx.end_frame();
        const double zoom = state.gesture_zoom;
        // With a message open the step is used up by closing it, so the zoom keeps the value
        // stored just before.
        wheel(fx.centre_of(fx.plot), 120);
        QCOMPARE(state.gesture_zoom, zoom);
        fx.end_frame();
        QVERIFY(!main.resource_details_popup);
    }

    void a_press_during_the_intro_stops_it_on_any_tab() {
        // Each tab needs a fresh window, because the tap ends the intro and the second pass has to
        // start with it running.
        for (const int tab : {Main::VILLAGE_TAB, Main::ARMY_TAB}) {
            VillageFixture fx;
            Main &main = fx.open(QSize(1280, 720));
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            fx.end_frame();
            main.main_tabs->set_current_tab(tab);
            // This stops partway through the intro: a zoom strictly between 0.85 and 1.0 shows
            // that it has begun and has not finished.
            main.process(0.3);
            QVERIFY(main.resource_intro_zoom_active);
            const double zoom = main.resource_content()->view_state().gesture_zoom;
            QVERIFY(zoom > 0.85 && zoom < 1.0);
            tap(main, QPoint(main.width() / 2, main.height() / 2));
            QVERIFY(!main.resource_intro_zoom_active);
            // Two more seconds must not move the zoom. The press freezes the intro where it was
            // and does not jump to its end.
            main.process(2.0);
            QCOMPARE(main.resource_content()->view_state().gesture_zoom, zoom);
        }
    }

    void a_press_outside_the_expanded_army_alert_collapses_it_and_still_acts() {
        VillageFixture fx;
        Main &main = open_city(fx);
        QSignalSpy clicks(fx.plot, &QAbstractButton::clicked);
        // A plain widget plays the part of the alert, 20 px from the right and bottom edges. It
        // needs show() because a child added to a window that is already visible starts hidden.
        // The window owns it as its parent.
        auto *alert = new QWidget(&main);
        alert->setGeometry(main.width() - 220, main.height() - 120, 200, 100);
        alert->show();
        main.army_alerts.army_movement_alert = alert;
        main.army_alerts.expanded_army_alert_group = QStringLiteral("incoming");
        // A tap inside the alert keeps the group expanded. The next one, on the plot, collapses it
        // and also clicks, so that press is not used up.
        tap(main, alert->geometry().center());
        QCOMPARE(main.army_alerts.expanded_army_alert_group, QStringLiteral("incoming"));
        tap(main, fx.centre_of(fx.plot));
        QVERIFY(main.army_alerts.expanded_army_alert_group.isEmpty());
        QCOMPARE(clicks.count(), 1);
    }

    // A release that an earlier step stops on must not leave its finger
    // recorded: the next lone tap would count as a second finger.
    void a_release_stopped_early_forgets_its_finger() {
        VillageFixture fx;
        Main &main = open_city(fx);
        QSignalSpy clicks(fx.plot, &QAbstractButton::clicked);
        const QPoint at = fx.centre_of(fx.plot);
        QTest::touchEvent(&main, touch_screen()).press(7, at, &main);
        QCOMPARE(main.global_touch_starts.size(), 1);
        // The drawer opens between press and release, so the release is handled under other
        // conditions than the press that recorded finger 7.
        main.activity_drawer_open = true;
        QTest::touchEvent(&main, touch_screen()).release(7, at, &main);
        main.activity_drawer_open = false;
        QVERIFY(main.global_touch_starts.isEmpty() && main.global_touch_dragged.isEmpty());
        // Another finger number is used on purpose: a leftover record of finger 7 would not be
        // overwritten by finger 8 and would show up as a second finger.
        tap(main, at, 8);
        QCOMPARE(clicks.count(), 2); // the drawer let the first release through
        QVERIFY(!main.touch_block_running());
    }

    void a_mouse_drag_swallows_its_release_and_a_click_clicks() {
        VillageFixture fx;
        Main &main = open_city(fx);
        QSignalSpy clicks(fx.plot, &QAbstractButton::clicked);
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, fx.centre_of(fx.plot));
        QCOMPARE(clicks.count(), 1);
        const QPoint at = fx.centre_of(fx.plot);
        QTest::mousePress(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        fx.monotonic += 16;
        QTest::mouseMove(main.windowHandle(), at + QPoint(20, 10));
        QCOMPARE(main.city_content()->view_state().gesture_pan, QPointF(20, 10));
        // The count stays at the 1 of the earlier click: a mouse release that ends a drag is
        // dropped like that of a finger.
        QTest::mouseRelease(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 10));
        QCOMPARE(clicks.count(), 1);
    }
};
// The macro supplies main() with an application object, which the widgets need. The moc file is
// included below because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestVillageInputRouting)
#include "test_village_input_routing.moc"
