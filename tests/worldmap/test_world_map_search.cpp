// The 2D map's own controls on the main screen: the coordinates label, the
// search panel and its searches, the home pan and the focus on a record.
#include "kit/TabContainer.h"
#include "map/LocalWorld.h"
#include "map/MapControlsLayout.h"
#include "tests/main/fixture_main.h"
#include "worldmap/WorldMap.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVariantAnimation>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The main screen with an on-screen keyboard of a height the test sets.
class KeyboardMain : public Main {
  public:
    using Main::Main;
    // Read afresh at each call of the override below, so a test can raise or drop the keyboard
    // between two _process calls without rebuilding the screen.
    double keyboard_height = 0.0;
    double virtual_keyboard_height() override { return keyboard_height; }
};

// Call open_map before anything else here: both pointers are null until it runs, and panel_button
// goes straight through map. Neither pointer is deleted here.
struct MapPage : MainFixture {
    KeyboardMain *screen = nullptr;
    WorldMap *map = nullptr;

    // The tab is chosen before the screen shows, and one frame ends after the window is exposed,
    // so the map has its real size when a test reads geometry. A timeout goes to qFatal because
    // QVERIFY fails with a bare return, which a method that returns a reference can't use.
    WorldMap &open_map(QSize size = QSize(1280, 720)) {
        screen = &open_as<KeyboardMain>(size);
        screen->main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
        screen->show();
        if (!QTest::qWaitForWindowExposed(screen))
            qFatal("the main screen never showed");
        end_frame();
        map = screen->findChild<WorldMap *>(QStringLiteral("WorldMap"));
        return *map;
    }
    // Looks only below the search panel, by object name, so a button of the same name elsewhere on
    // the screen can't be picked up. The result is null when no button has the name, and callers
    // click it unchecked.
    QPushButton *panel_button(const char *name) const {
        return map->search_panel()->findChild<QPushButton *>(QString::fromLatin1(name));
    }
};

// Compares each axis by itself with an absolute tolerance, not the distance between the points. It
// serves positions read in the middle of an animation, where rounding rules out an exact match.
bool near(QPointF a, QPointF b, double tolerance = 1e-6) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

// Every test slot opens its own MapPage, so the tests share no camera, panel or village state and
// can run alone or in any order.
class TestWorldMapSearch : public QObject {
    Q_OBJECT

  private slots:
    void the_controls_at_start() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        QCOMPARE(map.coords_label()->text(), QStringLiteral("X: 0   Y: 0"));
        QCOMPARE(map.home_button()->text(), QStringLiteral("دهکده من"));
        QCOMPARE(map.search_button()->toolTip(), QStringLiteral("جست‌وجو در نقشه"));
        QVERIFY(map.search_panel()->isHidden());
        QCOMPARE(map.search_mode()->currentIndex(), 0);
        QCOMPARE(map.search_mode()->itemText(1), QStringLiteral("شورشی"));
        // The panel is still closed here, so isVisible would be false for everything in it.
        // isHidden reads the widget's own flag and can tell the two field groups apart.
        QVERIFY(!map.search_coordinate_fields()->isHidden());
        QVERIFY(map.search_rebel_fields()->isHidden());
        for (QSpinBox *field : {map.search_x(), map.search_y()}) {
            QCOMPARE(field->value(), 0);
            QCOMPARE(field->minimum(), -100);
            QCOMPARE(field->maximum(), 100);
            QVERIFY(field->inputMethodHints() & Qt::ImhDigitsOnly);
        }
        QCOMPARE(map.search_x()->prefix(), QStringLiteral("X: "));

        // Persian at first; after a move, the level as the slider gives it.
        QCOMPARE(map.search_rebel_level_label()->text(), QStringLiteral("۱"));
        // The slider goes to 5 and back to 1 so that the same level is seen in both forms: the
        // Persian digit from the start, then the Latin one written by the change handler.
        map.search_rebel_level()->setValue(5);
        QCOMPARE(map.search_rebel_level_label()->text(), QStringLiteral("5"));
        map.search_rebel_level()->setValue(1);
        QCOMPARE(map.search_rebel_level_label()->text(), QStringLiteral("1"));
        // Calls the handler with the index of the rebel entry instead of going through the combo
        // box, so only the swap of the two field groups is under test.
        map._on_map_search_mode_changed(1);
        QVERIFY(map.search_coordinate_fields()->isHidden());
        QVERIFY(!map.search_rebel_fields()->isHidden());

        // The controls where the map places them, the panel at rest.
        const QSizeF size(map.size());
        // The expected rectangles come from the layout helper with the map's present size, so the
        // test follows a change of the layout numbers but fails if the map places a control some
        // other way.
        QCOMPARE(map.home_button()->geometry(), MapControlsLayout::home_button_rect(size));
        QCOMPARE(map.search_panel()->geometry(), MapControlsLayout::search_panel_rest(size));
        QVERIFY(map.is_control_in_search_panel(map.search_x()));
        // The panel doesn't count as a control inside itself; only what it contains does.
        QVERIFY(!map.is_control_in_search_panel(map.search_panel()));
        QVERIFY(!map.is_control_in_search_panel(map.home_button()));
    }

    void a_focused_number_field_selects_its_text() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        // A hidden widget can't take the focus, so the panel has to be open first.
        map._toggle_map_search();
        map.search_x()->setValue(-42);
        // The other field takes the focus first, so that the next line is a real change of focus
        // into X.
        map.search_y()->setFocus(Qt::MouseFocusReason);
        map.search_x()->setFocus(Qt::MouseFocusReason);
        // The selection is put off to the end of the frame: right after the focus change nothing
        // is selected yet. Once it is, the selected text is "-42", without the "X: " prefix.
        QCOMPARE(map.search_x()->findChild<QLineEdit *>()->selectedText(), QString());
        fx.end_frame();
        QCOMPARE(map.search_x()->findChild<QLineEdit *>()->selectedText(), QStringLiteral("-42"));
    }

    void the_panel_rises_over_the_keyboard_only_while_it_shows() {
        MapPage fx;
        WorldMap &map = fx.open_map(QSize(1280, 1000));
        const QRect rest = MapControlsLayout::search_panel_rest(QSizeF(map.size()));
        fx.screen->keyboard_height = 300;
        // The keyboard is up but the panel is closed, so the panel must stay at its rest place.
        map._process(0.016);
        QCOMPARE(map.search_panel()->geometry(), rest);
        map._toggle_map_search();
        map._process(0.016);
        // The lift is cut to whole pixels in the same way as the geometry it is compared with.
        const int lift = int(MapControlsLayout::search_panel_lift(300, map.height()));
        // With a lift of 0 the next comparison would pass for a panel that never moved.
        QVERIFY(lift > 0);
        QCOMPARE(map.search_panel()->geometry(), rest.translated(0, -lift));
        fx.screen->keyboard_height = 0;
        map._process(0.016);
        QCOMPARE(map.search_panel()->geometry(), rest);
    }

    void the_search_button_and_the_panel() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        // A tile menu is opened first, so that the search button has one to close.
        map._show_empty_tile_menu(QPoint(2, 2));
        map.search_button()->click();
        QVERIFY(!map.search_panel()->isHidden());
        QVERIFY(!map.floating_menu());
        fx.panel_button("CloseButton")->click();
        QVERIFY(map.search_panel()->isHidden());
        map.search_button()->click();
        // The second click in a row: the first opened the panel again, this one closes it, so the
        // button works as a toggle.
        map.search_button()->click();
        QVERIFY(map.search_panel()->isHidden());
        // The home button and the menus leave it open.
        map.search_button()->click();
        map.home_button()->click();
        map._show_empty_tile_menu(QPoint(2, 2));
        QVERIFY(!map.search_panel()->isHidden());
    }

    void a_coordinate_search_jumps_to_the_cell() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        map._show_empty_tile_menu(QPoint(2, 2));
        map._toggle_map_search();
        // Both values are the ends of the fields' range, so the search must reach the corner cell
        // without being cut short.
        map.search_x()->setValue(-100);
        map.search_y()->setValue(100);
        fx.panel_button("FindButton")->click();
        QCOMPARE(map.camera().cam_pos, QPointF(-100, 100));
        // Position and target are both on the cell, so the camera jumps there and has no glide
        // left to do.
        QCOMPARE(map.camera().target_cam_pos, QPointF(-100, 100));
        QCOMPARE(map.camera().selected_map_cell, QPoint(-100, 100));
        QCOMPARE(map.coords_text(), QStringLiteral("X: -100   Y: 100"));
        QCOMPARE(map.coords_label()->text(), map.coords_text());
        QVERIFY(map.search_panel()->isHidden());
        QVERIFY(!map.floating_menu());
        // The fields keep their values for the next opening.
        QCOMPARE(map.search_x()->value(), -100);
        // Beyond the world, the focus holds to its edge.
        map._focus_map_cell(QPoint(250, -300));
        // Each axis is held by itself: 250 becomes 100 and -300 becomes -100. Unlike in
        // focus_village, the label shows the held cell too. The fields stop at 100, so only a
        // direct call can ask for such a cell.
        QCOMPARE(map.camera().cam_pos, QPointF(100, -100));
        QCOMPARE(map.coords_text(), QStringLiteral("X: 100   Y: -100"));
    }

    void a_rebel_search_opens_the_rebel_menu() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        // A reference to the map's own list, so the erase further down changes what the next
        // search sees.
        WorldVillageList &villages = map.local_world()->villages;
        // The nearest rebel of the first rebel's level.
        const int level = villages.at(1)->rebel_level.value_or(0);
        // A village without a level gives 0 through value_or and stops the test here, before a
        // search for a level that can't exist.
        QVERIFY(level >= 1);
        std::shared_ptr<WorldVillage> expected;
        qint64 best = 0;
        for (const auto &site : villages) {
            // rebel_level is optional, and an empty one compares unequal to any number, so sites
            // without a level are skipped.
            if (!site->rebel() || site->rebel_level != level)
                continue;
            // The squared distance from cell (0, 0) is enough to rank the sites, so no root is
            // taken: (3, 4) gives 25 and loses to (0, 4) with 16.
            const qint64 d = qint64(site->pos.x()) * site->pos.x() + qint64(site->pos.y()) * site->pos.y();
            // The first match is taken whatever best holds. After it only a strictly nearer site
            // wins, so between two equally near ones the earlier in the list stays.
            if (!expected || d < best) {
                expected = site;
                best = d;
            }
        }
        QVERIFY(expected);
        map._toggle_map_search();
        map.search_mode()->setCurrentIndex(1);
        map.search_rebel_level()->setValue(level);
        fx.panel_button("FindButton")->click();
        QCOMPARE(map.camera().cam_pos, QPointF(expected->pos));
        QCOMPARE(map.camera().selected_map_cell, expected->pos);
        QVERIFY(map.search_panel()->isHidden());
        QVERIFY(map.floating_menu());
        QCOMPARE(map.floating_menu()->objectName(), QStringLiteral("RebelMenu"));
        // std::get throws if the menu's target holds another kind of record. The shared pointers
        // are compared by identity, so a copy of the village would fail.
        QCOMPARE(std::get<std::shared_ptr<WorldVillage>>(map.menu_target_village()), expected);

        // No rebel of the level: the player is told, and the camera stays.
        villages.erase(std::remove_if(villages.begin(), villages.end(),
                                      [level](const auto &site) { return site->rebel_level == level; }),
                       villages.end());
        map._search_nearest_rebel(level);
        // The village has left the list by now, but expected still shares its ownership, so its
        // position can be read.
        QCOMPARE(map.camera().cam_pos, QPointF(expected->pos));
        QVERIFY(fx.screen->resource_details_popup);
        QCOMPARE(fx.screen->resource_details_popup->findChild<QLabel *>()->text(),
                 QStringLiteral("شورشی با سطح %1 یافت نشد.").arg(level));
    }

    // The middle row starts at (6, 8), 10 cells from home, and takes 500 ms, or 50 ms a cell. At
    // that rate 3 cells would take 150 ms and 80 cells 4000 ms; the rows want 400 and 2500, so
    // short and long pans are held within limits.
    void the_home_pan_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<int>("msec");
        QTest::newRow("3 cells") << QPointF(3, 0) << 400;
        QTest::newRow("10 cells") << QPointF(6, 8) << 500;
        QTest::newRow("80 cells") << QPointF(-80, 0) << 2500;
    }
    void the_home_pan() {
        QFETCH(QPointF, from);
        QFETCH(int, msec);
        MapPage fx;
        WorldMap &map = fx.open_map();
        MapCamera &camera = map.camera();
        camera.cam_pos = camera.target_cam_pos = from;
        // The selection and the drag velocity start away from their home values, so the checks
        // after the click show that the button resets them.
        camera.selected_map_cell = QPoint(9, 9);
        camera.drag_velocity = QPointF(3, 3);
        map._show_empty_tile_menu(QPoint(2, 2));
        map.home_button()->click();
        QVERIFY(!map.floating_menu());
        QCOMPARE(camera.selected_map_cell, QPoint(0, 0));
        QCOMPARE(camera.drag_velocity, QPointF(0, 0));
        QVariantAnimation *pan = map.home_pan();
        QVERIFY(pan);
        QCOMPARE(pan->duration(), msec);
        // Half the time, a quarter of the way.
        pan->setCurrentTime(msec / 2);
        // The pan starts slowly: at half the time it has covered 0.5 * 0.5 = 0.25 of the way, so
        // 0.75 of the start is left. From (-80, 0) the camera is then at (-60, 0).
        QVERIFY(near(camera.cam_pos, from * 0.75));
        // The target travels with the camera during the pan rather than waiting at home.
        QCOMPARE(camera.target_cam_pos, camera.cam_pos);
        pan->setCurrentTime(msec);
        QCOMPARE(camera.cam_pos, QPointF(0, 0));
        QCOMPARE(map.coords_text(), QStringLiteral("X: 0   Y: 0"));

        // A new centring stops the running pan.
        camera.cam_pos = camera.target_cam_pos = from;
        map.home_button()->click();
        // A QPointer turns null if the stopped animation is deleted, so the check below accepts
        // both a deleted pan and one that is only stopped.
        QPointer<QVariantAnimation> first = map.home_pan();
        map._center_on_player_village();
        QVERIFY(!map.home_pan());
        QVERIFY(!first || first->state() == QAbstractAnimation::Stopped);
        QCOMPARE(camera.cam_pos, QPointF(0, 0));

        // Already home: no pan at all.
        map.home_button()->click();
        QVERIFY(!map.home_pan());
    }

    void a_press_takes_the_camera_from_the_home_pan() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        map.camera().cam_pos = map.camera().target_cam_pos = QPointF(40, 0);
        map.home_button()->click();
        QVERIFY(map.home_pan());
        // The press alone ends the pan, without any drag.
        map._handle_screen_touch(4, QPointF(300, 300), true);
        QVERIFY(!map.home_pan());
        // Lifts the same finger, so that the touch doesn't stay open.
        map._handle_screen_touch(4, QPointF(300, 300), false);
    }

    void a_village_in_focus() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        MapCamera &camera = map.camera();
        // A server row: x and y in the 0 .. 1000 frame.
        map._show_empty_tile_menu(QPoint(2, 2));
        // The frame's middle, 500, is the map's 0: 510 - 500 = 10 and 495 - 500 = -5. The id is
        // not on the map, so the row's own position is used.
        map.focus_village(nlohmann::ordered_json{{"id", "v_unknown"}, {"x", 510}, {"y", 495}});
        QCOMPARE(camera.cam_pos, QPointF(10, -5));
        QCOMPARE(camera.target_cam_pos, QPointF(10, -5));
        QCOMPARE(camera.selected_map_cell, QPoint(10, -5));
        QCOMPARE(map.coords_text(), QStringLiteral("X: 10   Y: -5"));
        QVERIFY(!map.floating_menu());

        // The map's own entry wins over the position a record carries.
        const std::shared_ptr<WorldVillage> rebel = map.local_world()->villages.at(3);
        PlayerProfile profile;
        profile.id = rebel->id;
        // A position that differs from the rebel's, so the check shows which of the two was used;
        // only the id links the profile to the map's entry.
        profile.pos = QPoint(0, 0);
        map.focus_village(profile);
        QCOMPARE(camera.cam_pos, QPointF(rebel->pos));

        // A place beyond the world: the label names it, the camera holds to the edge.
        map.focus_village(nlohmann::ordered_json{{"pos", {{"x", 130}, {"y", -2}}}});
        // Under "pos" the numbers are map cells already, with no 500 taken off. The camera holds x
        // at 100 while the label below keeps 130.
        QCOMPARE(camera.cam_pos, QPointF(100, -2));
        QCOMPARE(map.coords_text(), QStringLiteral("X: 130   Y: -2"));
        // A record that tells no place changes nothing.
        map.focus_village(nlohmann::ordered_json{{"id", "v_unknown"}});
        QCOMPARE(camera.cam_pos, QPointF(100, -2));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included below
// for the test to link.
QTEST_MAIN(TestWorldMapSearch)
#include "test_world_map_search.moc"
