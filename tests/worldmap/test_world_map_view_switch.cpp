// The world map page's switch between the 2D and the 3D map on the main
// screen: what each mode shows, the centre cell and zoom carried across, the
// 3D map's controls and search, and the container's input (taps, drags, the
// mouse twin of a touch), on the offscreen platform without GL.
#include "kit/TabContainer.h"
#include "map/3d/Projection.h"
#include "tests/main/fixture_main.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMap3D.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <cmath>

namespace {

// Made on the first call and shared by all tests of the run. The press, move and release of one
// gesture must come from the same device to be taken as one touch sequence.
QPointingDevice *touch_screen() {
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// A shown main screen on the world map page.
struct MapPage {
    // Must stay declared above main: members are initialised in the order of declaration, and main
    // refers to the screen that fx opens.
    MainFixture fx;
    Main &main;

    // The default size is a phone held upright. The closing frame lets the page settle on the map
    // tab before a test reads it.
    explicit MapPage(QSize size = QSize(412, 915)) : main(fx.open(size)) {
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
        frame();
    }

    // Runs the screen's own step first and ends the fixture's frame after it. A test passes a
    // larger dt to look at a glide partway.
    void frame(double dt = 1.0 / 60.0) {
        main.process(dt);
        fx.end_frame();
    }
    // Only moves the fixture's clock forward; nothing waits and no frame runs. Tests use it to get
    // past time limits on input.
    void later(qint64 msec = 400) { fx.monotonic += msec; }
    // Clicks the real button and ends the frame, but doesn't run the screen's process step. Tests
    // that check what the step updates, such as the coordinates label, call frame() afterwards.
    void toggle() {
        main.world_map_3d.world_map_3d_toggle_btn->click();
        fx.end_frame();
    }
    WorldMap &map2d() { return *main.world_map(); }
    // The 3D map exists only after the first toggle(), so calling this or rig() earlier ends the
    // run with a message instead of a null access.
    WorldMap3D &map3d() {
        WorldMap3D *map = main.world_map_3d_view();
        if (!map)
            qFatal("no 3D map yet");
        return *map;
    }
    OrbitCameraController3D &rig() { return *map3d().scene().camera_rig; }
    QWidget *container() { return main.findChild<QWidget *>(QStringLiteral("WorldMap3DContainer")); }
    QWindow *window() { return main.windowHandle(); }
    // Where a ground point of the 3D map is in the window.
    QPoint window_point(QVector3D world) {
        // The projection gives a point in the 3D map's own coordinates. Events are sent to the top
        // window, so the next line shifts it by the map's place inside the main screen.
        const QPointF on_map = projection::project_to_screen(*rig().camera, world).point;
        return map3d().mapTo(&main, on_map.toPoint());
    }
};

// Progress is half the duration, which puts the figure midway on its route: with the target 4
// cells from home it is tapped 2 cells from home.
std::shared_ptr<ArmyMovement> standing_army(QPointF target) {
    auto army = std::make_shared<ArmyMovement>();
    army->id = QStringLiteral("a1");
    army->target_pos = target;
    army->mission = QStringLiteral("attack");
    army->state = QStringLiteral("marching");
    army->duration = 10.0;
    army->progress = 5.0;
    return army;
}

} // namespace

// Every test slot builds its own MapPage and starts in 2D mode; only the touch device is shared
// between tests.
class TestWorldMapViewSwitch : public QObject {
    Q_OBJECT

  private slots:
    void each_mode_shows_its_map_and_controls() {
        MapPage p;
        Main &main = p.main;
        auto &hud = main.world_map_3d_hud;
        QVERIFY(p.container() && p.container()->isHidden());
        QVERIFY(!main.world_map_3d_view()); // made on the first switch only
        // The order counts, since the checks below take slices from the front: the first two are
        // the buttons at the page's foot, the first three lie directly on the page, the first five
        // show as soon as 3D is on, and the last is the search panel, which opens on demand.
        const QList<QWidget *> three_d_only = {hud.world_map_3d_home_btn,
                                               hud.world_map_3d_search_btn,
                                               hud.world_map_3d_coords_label,
                                               main.world_map_3d.world_map_3d_pitch_btn,
                                               main.world_map_3d.world_map_3d_north_btn,
                                               hud.world_map_3d_search_panel};
        for (QWidget *control : three_d_only)
            QVERIFY(control && control->isHidden());
        QCOMPARE(hud.world_map_3d_home_btn->objectName(), QStringLiteral("Home3DBtn"));
        QCOMPARE(hud.world_map_3d_home_btn->text(), QStringLiteral("دهکده من"));
        QCOMPARE(hud.world_map_3d_search_btn->objectName(), QStringLiteral("Search3DBtn"));
        QCOMPARE(hud.world_map_3d_search_btn->toolTip(), QStringLiteral("جست\u200cوجو در نقشه"));
        QCOMPARE(hud.world_map_3d_search_btn->font().pixelSize(), 34);
        QCOMPARE(hud.world_map_3d_coords_label->text(), QStringLiteral("X: 0   Y: 0"));

        p.toggle();
        QVERIFY(main.world_map_3d.world_map_3d_mode);
        QVERIFY(p.map2d().isHidden());
        QVERIFY(p.container()->isVisible());
        // The container is there from the start; the map is put into it when it is made.
        QCOMPARE(p.map3d().parentWidget(), p.container());
        QVERIFY(!p.map3d().gl_view()); // no GL offscreen: the map draws nothing
        QCOMPARE(main.world_map_3d.world_map_3d_toggle_btn->text(),
                 QStringLiteral("🗺️ نقشه دوبعدی"));
        // Leaves out the sixth entry, the search panel, which must stay closed after the switch.
        for (QWidget *control : three_d_only.mid(0, 5))
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        QVERIFY(hud.world_map_3d_search_panel->isHidden());
        // The controls stand over the 3D map, and every toolbar button is
        // whole on a phone held upright.
        QWidget *page = main.world_map_page();
        // For these three, geometry() is compared with the page's rectangle as it is. The toolbar
        // buttons below are mapped to the page first, since their geometry is relative to their
        // own parent.
        for (QWidget *control : three_d_only.mid(0, 3))
            QVERIFY2(page->rect().contains(control->geometry()), qPrintable(control->objectName()));
        // Measured on the page, not on the page's state before it first
        // showed: the buttons stand at its foot.
        for (QWidget *control : three_d_only.mid(0, 2))
            QVERIFY2(control->geometry().top() > page->height() * 3 / 4, qPrintable(control->objectName()));
        // The casts give the braced list one element type, which a range-for over it needs.
        for (QWidget *button : {static_cast<QWidget *>(main.world_map_3d.world_map_3d_toggle_btn.data()),
                                static_cast<QWidget *>(main.world_map_3d.world_map_3d_pitch_btn.data()),
                                static_cast<QWidget *>(main.world_map_3d.world_map_3d_north_btn.data())})
            QVERIFY2(page->rect().contains(QRect(button->mapTo(page, QPoint(0, 0)), button->size())),
                     qPrintable(button->objectName()));

        // Leaving the tab keeps the mode.
        main.main_tabs->set_current_tab(0);
        // A frame runs while another tab is open, so a step that dropped the mode away from the
        // map would be caught.
        p.frame();
        main.main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
        p.frame();
        QVERIFY(main.world_map_3d.world_map_3d_mode);
        QVERIFY(p.container()->isVisible());

        // The panel is opened just before leaving 3D, so the last loop also shows that the switch
        // closes it.
        hud.world_map_3d_search_btn->click();
        QVERIFY(hud.world_map_3d_search_panel->isVisible());
        p.toggle();
        QVERIFY(!main.world_map_3d.world_map_3d_mode);
        QVERIFY(p.map2d().isVisible());
        QVERIFY(p.container()->isHidden());
        QCOMPARE(main.world_map_3d.world_map_3d_toggle_btn->text(), QStringLiteral("🌐 نقشه سه\u200cبعدی"));
        for (QWidget *control : three_d_only)
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
    }

    void the_centre_and_zoom_carry_across_data() {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<double>("distance");
        // Distance and zoom multiply to 45: 45 / 0.75 = 60, and the rows below give 45 / 2.5 = 18
        // and 45 / 0.15 = 300. Halves round away from zero, so 10.5 becomes 11 and -3.5 becomes
        // -4, while 2.49 goes down to 2.
        QTest::newRow("zoom 0.75") << QPointF(10.5, -3.5) << 0.75 << QPoint(11, -4) << 60.0;
        QTest::newRow("nearest") << QPointF(-2.5, 2.49) << 2.5 << QPoint(-3, 2) << 18.0;
        QTest::newRow("farthest") << QPointF(0.2, 99.6) << 0.15 << QPoint(0, 100) << 300.0;
    }
    void the_centre_and_zoom_carry_across() {
        QFETCH(QPointF, centre);
        QFETCH(double, zoom);
        QFETCH(QPoint, cell);
        QFETCH(double, distance);
        MapPage p;
        MapCamera &camera = p.map2d().camera();
        // Position and target are set together, as are both zooms on the next line, so the 2D
        // camera has no glide under way when the switch reads it.
        camera.cam_pos = camera.target_cam_pos = centre;
        camera.zoom = camera.target_zoom = zoom;
        p.toggle();
        p.frame();
        QCOMPARE(p.map3d().selected_cell(), cell);
        QCOMPARE(p.map3d().get_current_camera_cell(), cell);
        QVERIFY(std::abs(p.rig().current_distance - distance) < 1e-9);
        QCOMPARE(p.main.world_map_3d_hud.world_map_3d_coords_label->text(),
                 QStringLiteral("X: %1   Y: %2").arg(cell.x()).arg(cell.y()));
        // Kept for the end of the test, where the third switch must find the 3D camera turned as
        // it was left.
        const double yaw = p.rig().current_yaw;

        p.toggle();
        // The way back carries the whole cell and not the fraction the test began with: a start at
        // (10.5, -3.5) returns as (11, -4). The zoom does return unchanged.
        QCOMPARE(camera.cam_pos, QPointF(cell));
        QCOMPARE(camera.target_cam_pos, QPointF(cell));
        QCOMPARE(camera.selected_map_cell, cell);
        QVERIFY(std::abs(camera.zoom - zoom) < 1e-9);
        QVERIFY(std::abs(camera.target_zoom - zoom) < 1e-9);
        QCOMPARE(p.map2d().coords_text(), QStringLiteral("X: %1   Y: %2").arg(cell.x()).arg(cell.y()));
        // The 3D camera's turn waits for the next switch.
        p.toggle();
        // Read straight after the switch, with no frame between that could turn the camera.
        QCOMPARE(p.rig().current_yaw, yaw);
    }

    void the_3d_distance_comes_back_as_a_zoom_within_the_limits_data() {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("zoom");
        // By the same 45 / distance, 4 would give 11.25 and is held to 2.5, 480 would give about
        // 0.094 and is held to 0.15, and 90 gives 0.5 with no limit in play.
        QTest::newRow("nearest") << 4.0 << 2.5;
        QTest::newRow("farthest") << 480.0 << 0.15;
        QTest::newRow("between") << 90.0 << 0.5;
    }
    void the_3d_distance_comes_back_as_a_zoom_within_the_limits() {
        QFETCH(double, distance);
        QFETCH(double, zoom);
        MapPage p;
        p.toggle();
        // No frame runs between this call and the switch, so the distance has to be in force at
        // once; a glide towards it would leave the old zoom.
        p.rig().set_distance(distance, true);
        p.toggle();
        QVERIFY(std::abs(p.map2d().camera().zoom - zoom) < 1e-9);
    }

    // Mid-glide both the label and a switch back read where the camera is,
    // not where it goes.
    void the_label_and_the_switch_follow_the_glide() {
        MapPage p;
        p.toggle();
        p.frame();
        const QPoint home = p.map3d().scene().player_home_coord;
        p.map3d().focus_on_cell(home + QPoint(60, 0));
        // One step of 0.05 s is enough to leave home but not to cover 60 cells, which leaves the
        // camera in between.
        p.frame(0.05);
        const QPoint passing = p.map3d().get_current_camera_cell();
        // Both bounds are strict: at either end the camera's place and its start or goal would be
        // the same cell, and the checks below would prove nothing.
        QVERIFY2(passing.x() > home.x() && passing.x() < home.x() + 60,
                 qPrintable(QString::number(passing.x())));
        QCOMPARE(p.main.world_map_3d_hud.world_map_3d_coords_label->text(),
                 QStringLiteral("X: %1   Y: %2").arg(passing.x()).arg(passing.y()));
        p.toggle();
        // The 2D map opens on the cell being passed, not on the glide's goal 60 cells from home.
        QCOMPARE(p.map2d().camera().cam_pos, QPointF(passing));
    }

    void home_pitch_and_north_move_the_3d_camera() {
        MapPage p;
        p.toggle();
        p.frame();
        const QPoint home = p.map3d().scene().player_home_coord;
        // Moves the camera off home first, so that the home button has something to undo.
        p.map3d().focus_on_cell(home + QPoint(30, 30), true);
        p.main.world_map_3d_hud.world_map_3d_home_btn->click();
        QCOMPARE(p.map3d().selected_cell(), home);
        // Checks where the rig is heading, so no frames are needed for it to arrive.
        QCOMPARE(p.rig().target_pos, map_space::cell_to_world_3d(home));
        QVERIFY(!p.rig().is_in_top_down_view);
        p.main.world_map_3d.world_map_3d_pitch_btn->click();
        QVERIFY(p.rig().is_in_top_down_view);
        p.main.world_map_3d.world_map_3d_pitch_btn->click();
        QVERIFY(!p.rig().is_in_top_down_view);
        // 1 radian is about 57 degrees, away from the 45 the button must set, so the check can't
        // pass by chance. North is a yaw of 45 degrees here, not 0.
        p.rig().target_yaw = 1.0;
        p.main.world_map_3d.world_map_3d_north_btn->click();
        QCOMPARE(p.rig().target_yaw, qDegreesToRadians(45.0));
    }

    // The 3D map's search panel keeps clear of the drawer's tab and the
    // page's corner buttons, as the 2D map's own does, and stays whole.
    void the_search_panel_keeps_clear_of_the_page_controls_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("phone") << QSize(412, 915);
        QTest::newRow("desktop") << QSize(1920, 1080);
    }

    void the_search_panel_keeps_clear_of_the_page_controls() {
        QFETCH(QSize, screen);
        MapPage p(screen);
        p.toggle();
        p.frame();
        auto &hud = p.main.world_map_3d_hud;
        hud.world_map_3d_search_btn->click();
        // The panel is measured only after a full frame with it open, so its final place is
        // compared.
        p.frame();
        QWidget *page = p.main.world_map_page();
        QWidget *panel = hud.world_map_3d_search_panel;
        QVERIFY(panel->isVisible());
        QVERIFY(page->rect().contains(panel->geometry()));
        // Goes through global coordinates because mapTo works only towards an ancestor, and the
        // drawer's tab and the events button need not be children of the page.
        const auto on_page = [page](QWidget *control) {
            return QRect(page->mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size());
        };
        QWidget *tab = p.main.findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle"));
        QVERIFY(tab && tab->isVisible());
        QVERIFY(!panel->geometry().intersects(on_page(tab)));
        // The events button counts only where it is present and showing; a hidden one takes no
        // room from the panel.
        if (QWidget *events = p.main.header.events_button; events && events->isVisible())
            QVERIFY(!panel->geometry().intersects(on_page(events)));
    }

    void the_search_panel_finds_a_cell_or_says_no_rebel_was_found() {
        MapPage p;
        p.toggle();
        p.frame();
        auto &hud = p.main.world_map_3d_hud;
        QCOMPARE(hud.world_map_3d_search_panel->objectName(), QStringLiteral("WorldMap3DSearchPanel"));
        QCOMPARE(hud.world_map_3d_search_mode->itemText(0), QStringLiteral("مختصات"));
        QCOMPARE(hud.world_map_3d_search_mode->itemText(1), QStringLiteral("شورشی"));
        QVERIFY(hud.world_map_3d_search_rebel_box->isHidden());
        QCOMPARE(hud.world_map_3d_search_x->minimum(), -100);
        QCOMPARE(hud.world_map_3d_search_y->maximum(), 100);
        QCOMPARE(hud.world_map_3d_search_rebel_label->text(), QStringLiteral("۱"));
        // Searched for inside the panel by object name. The HUD member with the similar name is
        // another button, the one that opens the panel, and its object name is "Search3DBtn".
        auto *find = hud.world_map_3d_search_panel->findChild<QPushButton *>(
            QStringLiteral("world_map_3d_search_btn"));
        QVERIFY(find);
        QCOMPARE(find->text(), QStringLiteral("پیدا کن"));

        hud.world_map_3d_search_btn->click();
        QVERIFY(hud.world_map_3d_search_panel->isVisible());
        hud.world_map_3d_search_x->setValue(-37);
        hud.world_map_3d_search_y->setValue(12);
        find->click();
        QVERIFY(hud.world_map_3d_search_panel->isHidden());
        QCOMPARE(p.map3d().selected_cell(), QPoint(-37, 12));
        // A cell found by coordinates is also opened: its action menu shows, as after a tap on it.
        QVERIFY(p.map3d().floating_action_menu());

        // Signed out the 3D map has no rebels.
        hud.world_map_3d_search_btn->click();
        hud.world_map_3d_search_mode->setCurrentIndex(1);
        QVERIFY(hud.world_map_3d_search_coord_box->isHidden());
        QVERIFY(!hud.world_map_3d_search_rebel_box->isHidden());
        hud.world_map_3d_search_rebel_level->setValue(5);
        QCOMPARE(hud.world_map_3d_search_rebel_label->text(), QStringLiteral("5"));
        find->click();
        QVERIFY(hud.world_map_3d_search_panel->isHidden());
        QVERIFY(p.main.resource_details_popup);
        QCOMPARE(p.main.resource_details_popup->findChild<QLabel *>()->text(),
                 QStringLiteral("شورشی با سطح 5 یافت نشد."));
        // The failed search leaves the selection on the cell found before.
        QCOMPARE(p.map3d().selected_cell(), QPoint(-37, 12));

        // A press outside the message closes it and reaches nothing, also
        // while the 3D map takes the page's input.
        p.later(1'000);
        // Made only now, since the coordinate search above selects a cell too; the spy must count
        // nothing but the press below.
        QSignalSpy selected(&p.map3d(), &WorldMap3D::cell_selected);
        // Sent to the window and not to the map, so the press takes the same way through the main
        // screen as a real one.
        QTest::mouseClick(p.window(), Qt::LeftButton, {}, QPoint(200, 300));
        QVERIFY(!p.main.resource_details_popup);
        QCOMPARE(selected.size(), 0);
    }

    // A touch tap reaches the map once, whatever mouse twin follows it; a
    // drag or a finger lifted while another stays down is no tap. A figure
    // shows each tap, since a tap on it leaves no guard behind.
    void the_container_tells_taps_from_drags() {
        MapPage p;
        p.toggle();
        p.frame();
        const QPoint home = p.map3d().scene().player_home_coord;
        // The target is 4 cells from home and the army is halfway, so the figure stands 2 cells
        // from home, where the taps below are aimed.
        p.fx.village().armies.push_back(standing_army(QPointF(home + QPoint(4, 0))));
        p.frame();
        p.later();
        QSignalSpy details(&p.map3d(), &WorldMap3D::request_movement_details);
        // An army's details open the army tab; these taps must all land on the map.
        QObject::disconnect(&p.map3d(), &WorldMap3D::request_movement_details, &p.main, nullptr);
        // Worked out once for the camera as it stands now. A tap that moved the view would leave
        // this point off the figure.
        const QPoint figure = p.window_point(map_space::cell_to_world_3d(home + QPoint(2, 0)));

        // The temporary sends its event when the statement ends, so the press and the release
        // reach the window as two separate events.
        QTest::touchEvent(p.window(), touch_screen()).press(0, figure, p.window());
        QTest::touchEvent(p.window(), touch_screen()).release(0, figure, p.window());
        QCOMPARE(details.size(), 1);
        p.later(100);
        // A click 100 ms after the touch counts as its mouse twin and is dropped.
        QTest::mouseClick(p.window(), Qt::LeftButton, {}, figure);
        QCOMPARE(details.size(), 1);
        p.later(200);
        // By now 300 ms have passed on the fixture's clock since the touch, so a click on the same
        // spot is a tap of its own.
        QTest::mouseClick(p.window(), Qt::LeftButton, {}, figure);
        QCOMPARE(details.size(), 2);

        p.later();
        QTest::touchEvent(p.window(), touch_screen()).press(0, figure, p.window());
        // A move of 13 pixels is already a drag, so the release after it must not count as a tap.
        QTest::touchEvent(p.window(), touch_screen()).move(0, figure + QPoint(13, 0), p.window());
        QTest::touchEvent(p.window(), touch_screen()).release(0, figure + QPoint(13, 0), p.window());
        QCOMPARE(details.size(), 2);

        p.later();
        QTest::touchEvent(p.window(), touch_screen()).press(0, figure, p.window());
        // A touch event lists every finger that is down, so the first one is reported as
        // stationary while the second lands.
        QTest::touchEvent(p.window(), touch_screen())
            .stationary(0)
            .press(1, figure + QPoint(0, 150), p.window());
        // The first finger lifts exactly where it landed, which alone would be a tap; the second
        // one still being down rules it out.
        QTest::touchEvent(p.window(), touch_screen()).stationary(1).release(0, figure, p.window());
        QCOMPARE(details.size(), 2);
        // The last finger to lift didn't move either, but it was part of a gesture with two
        // fingers and gives no tap.
        QTest::touchEvent(p.window(), touch_screen()).release(1, figure + QPoint(0, 150), p.window());
        QCOMPARE(details.size(), 2);
    }

    void the_profile_overlay_keeps_events_from_the_camera() {
        MapPage p;
        p.toggle();
        p.frame();
        // Owned by the main screen through its parent, so the test doesn't delete it.
        auto *overlay = new QWidget(&p.main);
        // Far too small to cover the map, so only the overlay being open can hold the event back,
        // not its place on the screen.
        overlay->setGeometry(0, 0, 10, 10);
        overlay->show();
        p.main.modals.personal_profile_modal = overlay;
        const double yaw = p.rig().target_yaw;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
        // Calls the container's handler directly, so neither keyboard focus nor event delivery
        // plays a part in the result.
        p.main._on_world_map_3d_container_gui_input(&key);
        QCOMPARE(p.rig().target_yaw, yaw);
        // The modal pointer stays set and the widget is only hidden, so the handler must go by
        // whether the overlay is visible and not by the pointer alone.
        overlay->hide();
        p.main._on_world_map_3d_container_gui_input(&key);
        // The same key now turns the camera, which shows that the first call was held back by the
        // overlay and not ignored as an unknown key.
        QVERIFY(p.rig().target_yaw != yaw);
    }
};

QTEST_MAIN(TestWorldMapViewSwitch)
#include "test_world_map_view_switch.moc"
