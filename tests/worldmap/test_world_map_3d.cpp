// The 3D world map's taps, floating menu, requests, focus and search, on the
// offscreen platform (which draws nothing: the map makes no GL view there).
#include "kit/Fonts.h"
#include "map/3d/FloatingMenu3D.h"
#include "map/3d/Projection.h"
#include "tests/main/fixture_main.h"
#include "worldmap/WorldMap3D.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

#include <variant>

namespace {

using Json = nlohmann::ordered_json;

// A 3D map on a signed-out main screen, on a clock the test moves.
struct Map3D {
    // Members are destroyed in reverse order, so the map goes first, while the main screen it was
    // built on and the clock value its lambda reads are still there.
    MainFixture fixture;
    qint64 now = 50'000;
    std::unique_ptr<WorldMap3D> map;

    // The clock is set before the first shown frame, so the start-up focus is stamped with the
    // test's time. That focus starts the tap guard, and later() moves the clock on to 50,400 so
    // that a test's first tap counts. The lambda keeps a pointer to this object, which must stay
    // where it was built.
    explicit Map3D(QSize size = QSize(412, 915)) {
        Main &main = fixture.open(size);
        map = std::make_unique<WorldMap3D>(main);
        map->set_clock([this] { return now; });
        map->resize(size);
        map->show();
        fixture.end_frame(); // the start-up focus on home
        frame();
        later();
    }

    // Takes seconds and leaves the tap guard's clock alone: frames move the camera, later() lets
    // the guard run out, and a test that needs both calls both.
    void frame(double dt = 1.0 / 60.0) { map->process(dt); }
    // Past the tap guard.
    void later(qint64 msec = 400) { now += msec; }

    // Uses the camera as it stands now, so after a focus a frame has to run before the point is
    // right.
    QPointF screen_of(QPoint cell) const {
        return projection::project_to_screen(*map->scene().camera_rig->camera,
                                             map_space::cell_to_world_3d(cell))
            .point;
    }
    void tap_cell(QPoint cell) { map->handle_screen_click(screen_of(cell)); }

    QString title() const {
        QFrame *menu = map->floating_action_menu();
        QLabel *label = menu ? menu->findChild<QLabel *>(QStringLiteral("MenuTitle")) : nullptr;
        return label ? label->text() : QString();
    }
    QStringList buttons() const {
        QStringList names;
        if (QFrame *menu = map->floating_action_menu())
            for (QPushButton *button : menu->findChildren<QPushButton *>())
                names.append(button->objectName());
        return names;
    }
    QPushButton *button(const char *name) const {
        QFrame *menu = map->floating_action_menu();
        return menu ? menu->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
    }
    bool ring_shown() const { return map->scene().selection_ring->visible; }
};

} // namespace

// Each test that needs a map builds its own, so selection, guard and rows don't carry over. A slot
// ending in _data fills the table for the slot it is named after.
class TestWorldMap3D : public QObject {
    Q_OBJECT

  private slots:
    // QSignalSpy keeps signal arguments as QVariants, so this variant type must be known to the
    // meta-type system before a spy listens to request_village_details.
    void initTestCase() { qRegisterMetaType<MapDetailsTarget>(); }

    void start_up_looks_at_home_with_the_ring_and_no_menu() {
        Map3D m;
        QCOMPARE(m.map->objectName(), QStringLiteral("WorldMap3D"));
        QCOMPARE(m.map->selected_cell(), m.map->scene().player_home_coord);
        QVERIFY(m.ring_shown());
        QVERIFY(!m.map->floating_action_menu());
        QCOMPARE(m.map->get_current_camera_cell(), m.map->scene().player_home_coord);
        QVERIFY(m.map->gl_view() == nullptr); // never GL offscreen
        QCOMPARE(m.fixture.main->world_map_3d.world_map_3d_rows, static_cast<WorldMap3DRows *>(m.map.get()));
        // The main screen outlives the map, so the map has to take its pointer out as it goes;
        // otherwise a dangling one would stay behind.
        m.map.reset();
        QVERIFY(!m.fixture.main->world_map_3d.world_map_3d_rows);
    }

    // On the Persian line a negative cell still reads "(-3, -12)": each
    // minus before its number, x left of y.
    void open_land_shows_negative_coordinates_in_their_order() {
        Map3D m;
        const QPoint cell(-3, -12);
        m.map->select_cell_with_menu(cell);
        const QString title = m.title();
        QVERIFY(title.contains(QStringLiteral("-12")));
        QTextLayout layout(title, game_font(18, QFont::Bold));
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // In a right-to-left run the cursor before the first character stands at the right, so the
        // smaller of the two end positions is the left edge whichever way the part runs.
        const auto left_edge = [&](const QString &part) {
            const int at = int(title.indexOf(part));
            return std::min(line.cursorToX(at), line.cursorToX(at + int(part.size())));
        };
        const auto x_of = [&](int index) { return line.cursorToX(index); };
        const int minus = int(title.indexOf(QLatin1Char('-')));
        QVERIFY(x_of(minus) < x_of(minus + 1));
        QVERIFY(left_edge(QStringLiteral("-3")) < left_edge(QStringLiteral("-12")));
        QVERIFY(left_edge(QStringLiteral("-12")) < left_edge(QStringLiteral("زمین")));
    }

    // Signed out no rows arrive: every cell is open land and no rebel is found.
    void signed_out_every_cell_is_open_land() {
        Map3D m;
        const QPoint home = m.map->scene().player_home_coord;
        const QPoint cell = home + QPoint(2, 1);
        QSignalSpy selected(m.map.get(), &WorldMap3D::cell_selected);
        m.tap_cell(cell);
        QCOMPARE(m.map->selected_cell(), cell);
        // U+2066 and U+2069 isolate the pair as left-to-right text, which keeps x before y inside
        // the Persian line.
        QCOMPARE(m.title(), QStringLiteral("📍 زمین خالی \u2066(%1, %2)\u2069").arg(cell.x()).arg(cell.y()));
        QCOMPARE(m.buttons(), QStringList({"CampButton", "CloseButton"}));
        QCOMPARE(m.button("CampButton")->text(), QStringLiteral("⛺ برپایی اردوگاه"));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0][0].toPoint(), cell);
        QVERIFY(m.ring_shown());

        QSignalSpy camp(m.map.get(), &WorldMap3D::request_camp_modal);
        m.button("CampButton")->click();
        QCOMPARE(camp.size(), 1);
        const CampTileTarget target = camp[0][0].value<CampTileTarget>();
        QVERIFY(target.pos == QPointF(cell));
        QVERIFY(target.id.isEmpty() && target.name.isEmpty()); // the cell alone
        QVERIFY(!m.map->floating_action_menu());
        QVERIFY(!m.ring_shown());

        // (99999, 99999) is the answer for no rebel found, so a caller has to compare with it
        // before using the cell. The selection made above must survive these failed searches.
        for (int level = 1; level <= 20; ++level)
            QCOMPARE(m.map->search_nearest_rebel(level), QPoint(99999, 99999));
        QCOMPARE(m.map->selected_cell(), cell);
    }

    // Every closing (and so every opening, and every focus) starts a 350 ms
    // guard against a second tap.
    void taps_close_to_a_closing_are_ignored() {
        Map3D m;
        const QPoint home = m.map->scene().player_home_coord;
        // The clock stands at 50,400 and the focus stamps that time. Taps at 50,400 and 50,749 are
        // dropped, and the one at 50,750 opens the menu: a gap of exactly 350 ms is enough.
        m.map->focus_on_cell(home);
        m.tap_cell(home);
        QVERIFY(!m.map->floating_action_menu());
        m.later(349);
        m.tap_cell(home);
        QVERIFY(!m.map->floating_action_menu());
        // One more millisecond suffices only because a dropped tap doesn't restart the guard.
        m.later(1);
        m.tap_cell(home);
        QVERIFY(m.map->floating_action_menu());
        // The opening closed the nothing before it: a tap elsewhere now is
        // still inside the guard.
        m.tap_cell(home + QPoint(3, 3));
        QVERIFY(m.map->floating_action_menu());
        QCOMPARE(m.map->selected_cell(), home);
    }

    // A tap near the open menu (its rectangle widened by 12 px) is the
    // menu's; one farther off only closes it, and the next one selects.
    void a_tap_outside_the_open_menu_only_closes_it() {
        Map3D m;
        const QPoint home = m.map->scene().player_home_coord;
        m.tap_cell(home + QPoint(1, 0));
        QFrame *menu = m.map->floating_action_menu();
        QVERIFY(menu && menu->isVisible());
        const QRect r = menu->geometry();
        // The opening started the guard; once it has run out, the place of the taps alone decides.
        // One wait serves all three, since the first two close nothing.
        m.later();
        // 11 px to the left is inside the 12 px rim. QRect's bottom() is the last row within the
        // rectangle, so bottom + 12 in the next tap is the last row of the rim, while left - 14
        // falls outside.
        m.map->handle_screen_click(QPointF(r.left() - 11, r.center().y()));
        QVERIFY(m.map->floating_action_menu());
        m.map->handle_screen_click(QPointF(r.center().x(), r.bottom() + 12));
        QVERIFY(m.map->floating_action_menu());
        m.map->handle_screen_click(QPointF(r.left() - 14, r.center().y()));
        QVERIFY(!m.map->floating_action_menu());
        QVERIFY(!m.ring_shown());
        QVERIFY(m.map->last_menu_closed_msec == m.now);
        m.later();
        m.tap_cell(home + QPoint(-2, 0));
        QVERIFY(m.map->floating_action_menu());
        QCOMPARE(m.map->selected_cell(), home + QPoint(-2, 0));
        // The backdrop under the menu closes it too.
        QWidget *backdrop = m.map->menu_backdrop();
        QVERIFY(backdrop);
        // A real mouse event to the backdrop widget itself. The clock hasn't moved since the menu
        // opened, so the guard that drops early taps doesn't hold this closing back.
        QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!m.map->floating_action_menu());
        QVERIFY(!m.ring_shown());
    }

    void a_tap_on_the_sky_closes_the_menu_and_hides_the_ring() {
        Map3D m;
        // Nearly level, so the top of the view is above the horizon.
        auto *rig = m.map->scene().camera_rig;
        // Both angles are set so that the rig has nothing left to ease towards and the frame uses
        // the new pitch at once.
        rig->target_pitch = rig->current_pitch = qDegreesToRadians(-5.0);
        m.frame();
        // A ray that misses the ground gives huge coordinates, which is how sky is told from land.
        // The ring has been up since the start-up focus, so this tap is what hides it.
        QVERIFY(rig->get_ground_intersection(QPointF(200, 5)).x() >= 90000.0f);
        m.map->handle_screen_click(QPointF(200, 5));
        QVERIFY(!m.ring_shown());
        QVERIFY(!m.map->floating_action_menu());
    }

    void a_marching_figure_is_hit_before_the_cell_under_it() {
        Map3D m;
        const QPoint home = m.map->scene().player_home_coord;
        auto army = std::make_shared<ArmyMovement>();
        army->id = QStringLiteral("a1");
        army->target_pos = QPointF(home + QPoint(4, 0));
        army->mission = QStringLiteral("attack");
        army->state = QStringLiteral("marching");
        army->target_name = QStringLiteral("دژ");
        // Progress counts against duration: 5 of 10 is half the way, and half of the 4 cells from
        // home to the target puts the figure over home + (2, 0).
        army->duration = 10.0;
        army->progress = 5.0;
        m.fixture.village().armies.push_back(army);
        m.frame();
        QSignalSpy details(m.map.get(), &WorldMap3D::request_movement_details);
        QSignalSpy selected(m.map.get(), &WorldMap3D::cell_selected);
        // The figure stands half-way, over cell home + (2, 0); a tap 2 units
        // beside it still takes the figure.
        const QVector3D at = map_space::cell_to_world_3d(home + QPoint(2, 0)) + QVector3D(0, 0, 2.0f);
        m.map->handle_screen_click(
            projection::project_to_screen(*m.map->scene().camera_rig->camera, at).point);
        QCOMPARE(details.size(), 1);
        const MovementMarker marker = details[0][0].value<MovementMarker>();
        QCOMPARE(marker.kind, QStringLiteral("army"));
        QCOMPARE(marker.id, QStringLiteral("a1"));
        QCOMPARE(marker.target_name, QStringLiteral("دژ"));
        QCOMPARE(selected.size(), 0);
        QVERIFY(!m.map->floating_action_menu());
        QVERIFY(m.ring_shown()); // left as it was
        // Three units off is the cell's.
        m.map->handle_screen_click(
            projection::project_to_screen(*m.map->scene().camera_rig->camera, at + QVector3D(0, 0, 1.0f))
                .point);
        // Both taps fall at the same clock time. The second gets through to the cell, so taking
        // the figure didn't start the guard.
        QCOMPARE(details.size(), 1);
        QCOMPARE(selected.size(), 1);
    }

    void menus_offer_what_stands_on_the_cell_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("own village") << QPoint(0, 0) << QStringLiteral("👑 دهکده شما")
                                     << QStringList({"DetailsButton", "CloseButton"});
        QTest::newRow("other village")
            << QPoint(3, 0) << QStringLiteral("🏰 دژ سپید")
            << QStringList({"DetailsButton", "SpyButton", "AttackButton", "CloseButton"});
        QTest::newRow("rebel") << QPoint(0, 3) << QStringLiteral("💀 شورشی سطح 4")
                               << QStringList({"DetailsButton", "AttackButton", "CloseButton"});
        // This cell holds a village and a camp at once; the title and buttons are the camp's, so
        // the camp wins.
        QTest::newRow("village and camp")
            << QPoint(-3, 0) << QStringLiteral("⛺ اردوگاه بابک")
            << QStringList({"SupportButton", "CombatButton", "RecallButton", "CloseButton"});
    }
    void menus_offer_what_stands_on_the_cell() {
        QFETCH(QPoint, cell);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        Map3D m;
        WorldMap3D &map = *m.map;
        // The last argument is the player's own id: the row with id 7 becomes the own village, and
        // the other two are strangers'.
        map.apply_online_villages(
            Json::array({Json{{"id", 7}, {"x", 0}, {"y", 0}, {"name", "خانه"}},
                         Json{{"id", 8}, {"x", 3}, {"y", 0}, {"name", "دژ سپید"}},
                         Json{{"id", 9}, {"x", -3}, {"y", 0}, {"name", "زیر اردوگاه"}}}),
            QStringLiteral("7"));
        map.apply_online_rebels(Json::array({Json{{"x", 0}, {"y", 3}, {"rebel_level", 4}}}));
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_2");
        camp->pos = QPointF(-3, 0);
        camp->player_name = QStringLiteral(" بابک ");
        map.apply_world_camps({camp});
        m.frame();
        // tap_cell projects with the camera, so the camera has to be over (0, 0) first for cells 3
        // away to fall where they are tapped. later() then waits out the guard that the focus
        // started.
        map.focus_on_cell({0, 0}, true);
        m.frame();
        m.later();
        m.tap_cell(cell);
        QCOMPARE(m.title(), title);
        QCOMPARE(m.buttons(), buttons);
        // On a phone held upright every button is whole on the screen.
        const QRect menu = map.floating_action_menu()->geometry();
        QVERIFY2(menu.left() >= 12 && menu.right() < map.width() - 12,
                 qPrintable(QString::number(menu.width())));
        for (QPushButton *button : map.floating_action_menu()->findChildren<QPushButton *>()) {
            const QRect on_map(button->mapTo(&map, QPoint(0, 0)), button->size());
            QVERIFY(map.rect().contains(on_map));
            // Three action buttons of 125 px side by side take 375 of the 388 px between the
            // margins. CloseButton may be narrower.
            QVERIFY(button->width() >= 125 || button->objectName() == QLatin1String("CloseButton"));
        }
    }

    void buttons_send_their_requests_then_close() {
        Map3D m;
        WorldMap3D &map = *m.map;
        map.apply_online_villages(
            Json::array({Json{{"id", 8}, {"x", 3}, {"y", 0}, {"name", "دژ"}, {"power", 40}}}),
            QStringLiteral("7"));
        map.apply_online_rebels(Json::array({Json{{"id", "r1"}, {"x", 0}, {"y", 3}, {"level", 5}}}));
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_2");
        camp->pos = QPointF(-3, 0);
        map.apply_world_camps({camp});
        m.frame();
        map.focus_on_cell({0, 0}, true);
        m.frame();

        QSignalSpy attack(&map, &WorldMap3D::request_attack_modal);
        QSignalSpy details(&map, &WorldMap3D::request_village_details);
        QSignalSpy combat(&map, &WorldMap3D::request_camp_combat);
        QSignalSpy support(&map, &WorldMap3D::request_camp_support_modal);
        QSignalSpy recall(&map, &WorldMap3D::request_camp_recall);
        // A press closes the menu and so starts the guard, hence the wait before the next tap.
        // QVERIFY2 returns from the lambda alone and the test goes on after a failure, so the
        // spy's size is checked before it is indexed.
        const auto press = [&](QPoint cell, const char *button) {
            m.later();
            m.tap_cell(cell);
            QPushButton *b = m.button(button);
            QVERIFY2(b, button);
            b->click();
            QVERIFY(!map.floating_action_menu());
            QVERIFY(!m.ring_shown());
        };
        // SpyButton and AttackButton send the same signal; its second argument tells the two
        // apart.
        press({3, 0}, "SpyButton");
        QCOMPARE(attack.size(), 1);
        const auto spied = attack[0][0].value<std::shared_ptr<WorldVillage>>();
        QCOMPARE(spied->id, QStringLiteral("8"));
        QCOMPARE(spied->pos, QPoint(3, 0));
        QCOMPARE(spied->power, qint64(40));
        QVERIFY(!spied->is_player);
        QCOMPARE(attack[0][1].toString(), QStringLiteral("spy"));

        press({0, 3}, "AttackButton");
        QCOMPARE(attack.size(), 2);
        const auto rebel = attack[1][0].value<std::shared_ptr<WorldVillage>>();
        QVERIFY(rebel->rebel());
        QVERIFY(rebel->rebel_level == std::optional<int>(5));
        QCOMPARE(rebel->name, QStringLiteral("شورشی سطح 5"));
        QCOMPARE(rebel->pos, QPoint(0, 3));
        QCOMPARE(attack[1][1].toString(), QStringLiteral("attack"));

        press({0, 3}, "DetailsButton");
        QCOMPARE(details.size(), 1);
        const auto target = details[0][0].value<MapDetailsTarget>();
        QVERIFY(std::get<std::shared_ptr<WorldVillage>>(target)->rebel());

        press({-3, 0}, "CombatButton");
        QCOMPARE(combat.size(), 1);
        // Compares addresses: the signal hands on the very record given to apply_world_camps, not
        // a copy.
        QCOMPARE(combat[0][0].value<std::shared_ptr<WorldCamp>>().get(), camp.get());
        QCOMPARE(combat[0][1].toString(), QStringLiteral("attack"));
        press({-3, 0}, "SupportButton");
        QCOMPARE(support.size(), 1);
        press({-3, 0}, "RecallButton");
        QCOMPARE(recall.size(), 1);
    }

    void the_menu_stands_clear_of_the_edges_data() {
        // The view is 412 x 915. By these rows the menu is centred on the anchor's x, stands 45 px
        // above it and keeps 12 px from the sides.
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<QSizeF>("menu");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("above the point") << QPointF(200, 400) << QSizeF(300, 150) << QPointF(50, 205);
        // Above would give 279 - 45 - 150 = 84, one px short of the 85 that the next row still
        // accepts, so the menu goes below: 279 + 45 = 324.
        QTest::newRow("below when above is too high")
            << QPointF(200, 279) << QSizeF(300, 150) << QPointF(50, 324);
        QTest::newRow("just high enough above") << QPointF(200, 280) << QSizeF(300, 150) << QPointF(50, 85);
        QTest::newRow("left edge") << QPointF(20, 400) << QSizeF(300, 150) << QPointF(12, 205);
        QTest::newRow("right edge") << QPointF(400, 400) << QSizeF(300, 150) << QPointF(100, 205);
        // Above the point y would be 705; 685 leaves 915 - 685 - 150 = 80 px free at the bottom.
        QTest::newRow("bottom edge") << QPointF(200, 900) << QSizeF(300, 150) << QPointF(50, 685);
        // A menu not yet laid out has no size. The expected point is that of one 250 x 130: 200 -
        // 125 = 75 and 400 - 45 - 130 = 225.
        QTest::newRow("before layout") << QPointF(200, 400) << QSizeF(0, 0) << QPointF(75, 225);
        // Too wide for both margins, the menu keeps the left one and runs off at the right.
        QTest::newRow("wider than the view") << QPointF(200, 400) << QSizeF(500, 150) << QPointF(12, 205);
    }
    void the_menu_stands_clear_of_the_edges() {
        QFETCH(QPointF, anchor);
        QFETCH(QSizeF, menu);
        QFETCH(QPointF, at);
        QCOMPARE(floating_menu_3d::place(anchor, menu, QSizeF(412, 915)), at);
    }

    void the_menu_hides_while_its_cell_is_behind_the_camera() {
        Map3D m;
        const QPoint home = m.map->scene().player_home_coord;
        m.tap_cell(home);
        QFrame *menu = m.map->floating_action_menu();
        QVERIFY(menu && menu->isVisible());
        const QVector3D anchor = m.map->floating_menu_world_pos;
        // Move the camera's target far past the anchor, toward the camera's
        // back: the anchor is then behind it.
        auto *rig = m.map->scene().camera_rig;
        const QVector3D eye = m.map->scene().camera_rig->camera->world_position();
        // With d for eye minus anchor, measured along the ground, the new target is anchor - 3d.
        // The eye keeps its offset from the target and lands near anchor - 2d, still looking along
        // -d, which leaves the anchor behind it.
        rig->focus_on_position(anchor - (eye - anchor) * 3.0f, true);
        m.frame();
        // The menu stays open and is just hidden. The same widget shows again once the anchor is
        // back in front, without a new tap.
        QVERIFY(m.map->floating_action_menu());
        QVERIFY(!menu->isVisible());
        rig->focus_on_position(map_space::cell_to_world_3d(home), true);
        m.frame();
        QVERIFY(menu->isVisible());
    }

    void search_glides_and_opens_the_menu_at_once() {
        Map3D m;
        m.map->apply_online_rebels(Json::array({Json{{"x", 40}, {"y", 0}, {"level", 2}}}));
        m.frame();
        const QPoint home = m.map->scene().player_home_coord;
        // The search answers, selects and opens the menu within the call, before a frame has moved
        // the camera.
        QCOMPARE(m.map->search_nearest_rebel(2), QPoint(40, 0));
        QCOMPARE(m.map->selected_cell(), QPoint(40, 0));
        QCOMPARE(m.title(), QStringLiteral("💀 شورشی سطح 2"));
        m.frame(0.05);
        // Mid-glide the camera is between home and the rebel.
        const QPoint passing = m.map->get_current_camera_cell();
        QVERIFY2(passing.x() > home.x() && passing.x() < 40, qPrintable(QString::number(passing.x())));
        QVERIFY(m.map->floating_action_menu());
    }
};

QTEST_MAIN(TestWorldMap3D)
#include "test_world_map_3d.moc"
