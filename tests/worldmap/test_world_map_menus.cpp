// The 2D map's floating menus on the main screen: their sizes and buttons,
// the requests they send, where they stand, and taps through real touches
// and clicks.
#include "kit/TabContainer.h"
#include "map/LocalWorld.h"
#include "military/AttackDispatchModal.h"
#include "tests/main/fixture_main.h"
#include "worldmap/WorldMap.h"

#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <variant>

namespace {

// The touch device is created on the first call and kept for the whole run, so the touches in
// these tests come from one device. The mouse event posing as a finger's twin names it as its
// source too.
QPointingDevice *touch_screen() {
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// Finds the map by object name at any depth below the main screen. A missing map ends the whole
// run through qFatal, so callers may use the reference without a check.
WorldMap &map_of(Main &main) {
    auto *map = main.findChild<WorldMap *>(QStringLiteral("WorldMap"));
    if (!map)
        qFatal("no 2D map on the main screen");
    return *map;
}

// Builds a camp record that belongs to no list. The founder decides which menu it gets: "player"
// opens the own camp's, "v1" the allied one's. Without a name, founder_name keeps its default,
// which the owner list must handle. Names are read as UTF-8 because they may be Persian, while ids
// are plain Latin-1.
std::shared_ptr<WorldCamp> camp(const char *id, QPoint cell, const char *founder,
                                const char *name = nullptr) {
    auto record = std::make_shared<WorldCamp>();
    record->id = QString::fromLatin1(id);
    record->pos = QPointF(cell);
    record->founder_id = QString::fromLatin1(founder);
    if (name)
        record->founder_name = QString::fromUtf8(name);
    return record;
}

// A marching army on the attack mission. An empty id is allowed and yields a menu with one button
// instead of two.
MovementMarker dot(const char *id, QPointF screen_pos) {
    MovementMarker marker;
    marker.kind = QStringLiteral("army");
    marker.id = QString::fromLatin1(id);
    marker.mission = QStringLiteral("attack");
    marker.state = QStringLiteral("marching");
    marker.screen_pos = screen_pos;
    return marker;
}

// Looks in the menu that is open at the time of the call, so a result must not be kept past a
// click that closes the menu. Null means either no menu or no button of that name.
QPushButton *button(WorldMap &map, const char *name) {
    QWidget *menu = map.floating_menu();
    return menu ? menu->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

// Goes through QRectF because QRect::center() works on whole pixels: a 240 wide menu at x = 380
// has its centre at 500.0 here, but at 499 with QRect.
QPointF centre_of(const QWidget *widget) {
    return QRectF(widget->geometry()).center();
}

// Widgets sit on whole pixels while the camera's positions are fractional, so each axis may be off
// by up to half a pixel.
bool near(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) <= 0.5 && std::abs(a.y() - b.y()) <= 0.5;
}

// The texts come in the order in which the buttons are children of the menu, which the owner
// list's check relies on. With no menu open the list is empty.
QStringList button_texts(WorldMap &map) {
    QStringList texts;
    if (QWidget *menu = map.floating_menu()) {
        for (const QPushButton *b : menu->findChildren<QPushButton *>())
            texts.append(b->text());
    }
    return texts;
}

// A shown main screen on the world map page, the map's own site and its first
// rebel at hand.
struct MapPage : MainFixture {
    // Both pointers stay null until open_map() has run; the helpers below use the map without a
    // check, so open_map() must come first.
    Main *screen = nullptr;
    WorldMap *map = nullptr;

    WorldMap &open_map(QSize size = QSize(1280, 720)) {
        screen = &open(size);
        screen->main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
        // Shown, so the page lays the map out at its size.
        screen->show();
        // Real clicks and touches need a window that is on the screen, so the wait ends the run on
        // failure instead of letting later checks fail for an unrelated reason.
        if (!QTest::qWaitForWindowExposed(screen))
            qFatal("the main screen never showed");
        end_frame();
        map = &map_of(*screen);
        return *map;
    }
    std::shared_ptr<WorldVillage> own() const { return map->local_world()->own_village(); }
    // Returns the list's own entry, not a copy, so tests can compare pointers and see changes made
    // through it. Null if no site is a rebel.
    std::shared_ptr<WorldVillage> first_rebel() const {
        for (const auto &site : map->local_world()->villages) {
            if (site->rebel())
                return site;
        }
        return nullptr;
    }
    // Another player's village, added to the map's own list.
    std::shared_ptr<WorldVillage> add_village(QPoint cell) {
        // The id is made from the cell, (3, 1) giving "v_3_1", so two villages added on one cell
        // would share an id.
        auto village = std::make_shared<WorldVillage>();
        village->id = QStringLiteral("v_%1_%2").arg(cell.x()).arg(cell.y());
        village->name = QStringLiteral("دژ همسایه");
        village->pos = cell;
        map->local_world()->villages.push_back(village);
        // The index and the visible set are refreshed after the push, since the new entry has to
        // be in the list before either can take it in.
        map->local_world()->build_village_index();
        map->update_visible_villages();
        return village;
    }
    QPoint on_screen(QPoint cell) const {
        // Half a cell is added to aim at the middle, so (3, 3) is converted as (3.5, 3.5) and
        // rounding to a pixel cannot slip into a neighbouring cell. mapTo() then turns map
        // coordinates into the main screen's, where the clicks and touches are sent.
        return map->mapTo(screen, map->camera()._grid_to_screen(QPointF(cell) + QPointF(0.5, 0.5)).toPoint());
    }
};

} // namespace

// Each test builds its own MapPage, so menus, camera and villages never carry over from one test,
// or one data row, to the next.
class TestWorldMapMenus : public QObject {
    Q_OBJECT

  private slots:
    void menus_open_at_their_sizes_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("buttons");
        // Disabled buttons count as well: the own village shows three although two of them cannot
        // be pressed.
        QTest::newRow("own village") << "own"
                                     << "VillageMenu" << QSize(360, 270) << 3;
        QTest::newRow("another village") << "village"
                                         << "VillageMenu" << QSize(360, 270) << 3;
        QTest::newRow("rebel") << "rebel"
                               << "RebelMenu" << QSize(240, 72) << 2;
        QTest::newRow("open land") << "land"
                                   << "EmptyTileMenu" << QSize(180, 100) << 1;
        QTest::newRow("own camp") << "own camp"
                                  << "OwnCampMenu" << QSize(390, 112) << 2;
        QTest::newRow("allied camp") << "allied camp"
                                     << "AlliedCampMenu" << QSize(220, 112) << 1;
        QTest::newRow("camps found") << "detected"
                                     << "DetectedCampsMenu" << QSize(450, 112) << 3;
        // Two buttons for each camp, the owner's name and the action, make 6 for three camps. The
        // test passes the same camp three times, so equal entries must not be merged.
        QTest::newRow("owners of three camps") << "owners"
                                               << "CampOwnerList" << QSize(420, 220) << 6;
        QTest::newRow("army to recall") << "recall"
                                        << "MovementMenu" << QSize(240, 76) << 2;
        // The local game's armies have no id: nothing to recall by.
        QTest::newRow("army without id") << "no id"
                                         << "MovementMenu" << QSize(130, 76) << 1;
    }
    void menus_open_at_their_sizes() {
        QFETCH(QString, which);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(int, buttons);
        MapPage fx;
        WorldMap &map = fx.open_map();
        const auto own_camp = camp("c1", QPoint(2, 2), "player");
        // Each row opens its menu through the method that serves its kind of target. The last
        // branch takes what is left, the "no id" row, so a new row needs a branch of its own above
        // it.
        if (which == u"own")
            map._show_floating_menu(fx.own());
        else if (which == u"village")
            map._show_floating_menu(fx.add_village(QPoint(3, 1)));
        else if (which == u"rebel")
            map._show_floating_menu(fx.first_rebel());
        else if (which == u"land")
            map._show_empty_tile_menu(QPoint(4, 4));
        else if (which == u"own camp")
            map._show_camp_floating_menu(own_camp);
        else if (which == u"allied camp")
            map._show_camp_floating_menu(camp("c2", QPoint(2, 2), "v1"));
        else if (which == u"detected")
            map._show_detected_camps_menu(QPoint(2, 2), {own_camp});
        else if (which == u"owners")
            map._show_camp_owner_list({own_camp, own_camp, own_camp}, QStringLiteral("camp_attack"));
        else if (which == u"recall")
            map._show_movement_floating_menu(dot("a1", QPointF(300, 300)));
        else
            map._show_movement_floating_menu(dot("", QPointF(300, 300)));
        QWidget *menu = map.floating_menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), name);
        QCOMPARE(menu->size(), size);
        // findChildren() searches all depths, so buttons inside a row or panel of the menu are
        // counted too.
        QCOMPARE(int(menu->findChildren<QPushButton *>().size()), buttons);
        for (const QPushButton *b : menu->findChildren<QPushButton *>())
            QVERIFY2(menu->rect().contains(b->geometry()), qPrintable(b->objectName()));
        // One menu at most: the next replaces it.
        map._show_empty_tile_menu(QPoint(5, 5));
        // A widget given to deleteLater() remains a child until its DeferredDelete event is
        // delivered. Delivering those events here keeps a replaced menu out of the count below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The replacement is itself an EmptyTileMenu, so the open land row expects one widget of
        // that name, the new one, and the other rows expect none.
        QCOMPARE(int(map.findChildren<QWidget *>(name).size()), name == u"EmptyTileMenu" ? 1 : 0);
    }

    void the_own_village_may_not_be_spied_on_or_attacked() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        map._show_floating_menu(fx.own());
        QVERIFY(button(map, "DetailsButton")->isEnabled());
        // The forbidden buttons are still there, only disabled, so the menu keeps its size and
        // layout.
        QVERIFY(!button(map, "SpyButton")->isEnabled());
        QVERIFY(!button(map, "AttackButton")->isEnabled());
        QCOMPARE(button(map, "SpyButton")->text(), QStringLiteral("جاسوسی"));
        // An ally's village gets all three, like any other.
        fx.village().alliance_id = QStringLiteral("al1");
        auto ally = fx.add_village(QPoint(3, 1));
        // The added village gets the same alliance id as the player's before its menu opens,
        // because the button states are read right after that.
        ally->alliance_id = QStringLiteral("al1");
        map._show_floating_menu(ally);
        QVERIFY(button(map, "SpyButton")->isEnabled());
        QVERIFY(button(map, "AttackButton")->isEnabled());
    }

    // Every signal is caught in a local variable, then each button is pressed in turn and the
    // variable compared. Sender and receiver live in one thread, so the lambdas run inside click()
    // and the result can be read on the next line.
    void the_buttons_send_their_requests() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        std::shared_ptr<WorldVillage> attacked;
        QString mission;
        // A variant that carries either a site or a player's profile. std::get throws if the
        // request sent the other kind, so each read also checks which kind arrived.
        MapDetailsTarget details;
        // Optional, so that a request that never came differs from one with empty fields.
        std::optional<CampTileTarget> tile;
        std::shared_ptr<WorldCamp> supported, recalled, fought;
        QString fight;
        std::optional<MovementMarker> detailed, turned;
        connect(&map, &WorldMap::request_attack_modal, this, [&](auto village, const QString &type) {
            attacked = village;
            mission = type;
        });
        connect(&map, &WorldMap::request_village_details, this,
                [&](const MapDetailsTarget &t) { details = t; });
        connect(&map, &WorldMap::request_camp_modal, this, [&](const CampTileTarget &t) { tile = t; });
        connect(&map, &WorldMap::request_camp_support_modal, this, [&](auto c) { supported = c; });
        connect(&map, &WorldMap::request_camp_recall, this, [&](auto c) { recalled = c; });
        connect(&map, &WorldMap::request_camp_combat, this, [&](auto c, const QString &type) {
            fought = c;
            fight = type;
        });
        connect(&map, &WorldMap::request_movement_details, this,
                [&](const MovementMarker &m) { detailed = m; });
        connect(&map, &WorldMap::request_movement_recall, this, [&](const MovementMarker &m) { turned = m; });

        // The rebel's attack sends the map's own entry: a change through it
        // is the map's.
        const std::shared_ptr<WorldVillage> rebel = fx.first_rebel();
        map._show_floating_menu(rebel);
        button(map, "AttackButton")->click();
        QCOMPARE(attacked, rebel);
        QCOMPARE(mission, QStringLiteral("attack"));
        // Sending the request closes the menu, which is why a menu is opened again before each
        // further click.
        QVERIFY(!map.floating_menu());
        attacked->name = QStringLiteral("شورشی شکست‌خورده");
        QCOMPARE(fx.first_rebel()->name, QStringLiteral("شورشی شکست‌خورده"));
        map._show_floating_menu(rebel);
        button(map, "DetailsButton")->click();
        QCOMPARE(std::get<std::shared_ptr<WorldVillage>>(details), rebel);

        const auto neighbour = fx.add_village(QPoint(3, 1));
        map._show_floating_menu(neighbour);
        button(map, "SpyButton")->click();
        QCOMPARE(attacked, neighbour);
        QCOMPARE(mission, QStringLiteral("spy"));

        // A negative column shows that the sign survives in the id, the name and the position.
        map._show_empty_tile_menu(QPoint(-3, 7));
        QCOMPARE(button(map, "CampButton")->text(), QStringLiteral("کمپ"));
        button(map, "CampButton")->click();
        QVERIFY(tile);
        QCOMPARE(tile->id, QStringLiteral("camp_tile_-3_7"));
        QCOMPARE(tile->name, QStringLiteral("کمپ [-3، 7]"));
        // The position is the cell itself, (-3, 7), not its middle at (-2.5, 7.5).
        QCOMPARE(tile->pos, std::optional<QPointF>(QPointF(-3, 7)));
        QVERIFY(tile->is_camp_target);

        const auto own_camp = camp("c1", QPoint(2, 2), "player", "من");
        map._show_camp_floating_menu(own_camp);
        QCOMPARE(button(map, "SupportCampButton")->text(), QStringLiteral("تقویت کمپ"));
        button(map, "SupportCampButton")->click();
        QCOMPARE(supported, own_camp);
        map._show_camp_floating_menu(own_camp);
        button(map, "RecallCampButton")->click();
        QCOMPARE(recalled, own_camp);
        const auto allied = camp("c2", QPoint(2, 2), "v1");
        map._show_camp_floating_menu(allied);
        QCOMPARE(button(map, "SendToCampButton")->text(), QStringLiteral("اعزام به کمپ"));
        button(map, "SendToCampButton")->click();
        // An allied camp goes out through the same signal as the support of an own camp; only the
        // button differs.
        QCOMPARE(supported, allied);

        // The found camps' spy and attack ask nothing: they list the owners.
        const auto nameless = camp("c3", QPoint(2, 2), "stranger_without_profile");
        map._show_detected_camps_menu(QPoint(2, 2), {own_camp, nameless});
        button(map, "CampButton")->click();
        QCOMPARE(tile->id, QStringLiteral("camp_tile_2_2"));
        map._show_detected_camps_menu(QPoint(2, 2), {own_camp, nameless});
        button(map, "SpyButton")->click();
        // Still null, because no fight may be requested before an owner is chosen.
        QVERIFY(!fought);
        QCOMPARE(map.floating_menu()->objectName(), QStringLiteral("CampOwnerList"));
        // The target of a camp menu is a cell, so the variant holds a QPoint here and not a site.
        QCOMPARE(std::get<QPoint>(map.menu_target_village()), QPoint(2, 2));
        QCOMPARE(button_texts(map), (QStringList{QStringLiteral("من"), QStringLiteral("جاسوسی"),
                                                 QStringLiteral("بازیکن ناشناس"), QStringLiteral("جاسوسی")}));
        const QList<QPushButton *> rows = map.floating_menu()->findChildren<QPushButton *>();
        // With two buttons to a row, indexes 0 and 2 are the names of the first and second rows,
        // so this is the distance between rows.
        QCOMPARE(rows[2]->y() - rows[0]->y(), 64);
        // Index 3 is the second row's action. It must send that row's camp, with the spy type
        // carried over from the button that opened the list.
        rows[3]->click();
        QCOMPARE(fought, nameless);
        QCOMPARE(fight, QStringLiteral("camp_spy"));
        // The owner's details: the profile as the local game knows it; an
        // empty record for one it does not know.
        map._show_camp_owner_list({own_camp, nameless}, QStringLiteral("camp_attack"));
        map.floating_menu()->findChildren<QPushButton *>()[0]->click();
        QCOMPARE(std::get<PlayerProfile>(details).id, QStringLiteral("player"));
        map._show_camp_owner_list({own_camp, nameless}, QStringLiteral("camp_attack"));
        // Index 2 is the second owner's name, the founder without a profile.
        map.floating_menu()->findChildren<QPushButton *>()[2]->click();
        QVERIFY(std::get<PlayerProfile>(details).id.isEmpty());

        map._show_movement_floating_menu(dot("a7", QPointF(200, 200)));
        button(map, "DetailsButton")->click();
        QCOMPARE(detailed->id, QStringLiteral("a7"));
        map._show_movement_floating_menu(dot("a7", QPointF(200, 200)));
        QCOMPARE(button(map, "RecallButton")->text(), QStringLiteral("بازگشت"));
        button(map, "RecallButton")->click();
        QCOMPARE(turned->id, QStringLiteral("a7"));
        QVERIFY(!map.floating_menu());
    }

    void anchored_menus_follow_their_cell_and_the_dot_menu_stays() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        MapCamera &camera = map.camera();
        // Zoom and target are set together so that no zoom change is left to run, and the pixel
        // offsets below hold.
        camera.zoom = camera.target_zoom = 1.0;
        const auto rebel = fx.add_village(QPoint(2, 1));
        rebel->is_rebel = true;
        map._show_floating_menu(rebel);
        QWidget *menu = map.floating_menu();
        // Taken once, before the drag, and kept as the fixed point from which the later positions
        // are measured.
        const QPointF cell_centre = camera._grid_to_screen(QPointF(2.5, 1.5));
        // The menu's centre stands 72 pixels above the cell's. The rebel menu is 72 high, so its
        // lower edge is 36 pixels above the cell's centre and leaves the site in view.
        QVERIFY(near(centre_of(menu), cell_centre - QPointF(0, 72)));

        // A drag moves it with the map; the drag does not close it.
        MapGestures &gestures = map.gestures();
        gestures.handle({MapPointer::Kind::left_press, QPointF(600, 500), 0, 1000});
        gestures.handle({MapPointer::Kind::mouse_motion, QPointF(560, 470), 0, 1016});
        QCOMPARE(map.floating_menu(), menu);
        // The pointer went from (600, 500) to (560, 470), a shift of (-40, -30). Added to the 72
        // pixels above the cell, this gives 40 to the left and 102 up.
        QVERIFY(near(centre_of(menu), cell_centre - QPointF(40, 102)));
        gestures.handle({MapPointer::Kind::left_release, QPointF(560, 470), 0, 1032});

        const QPoint dot_at(500, 300);
        map._show_movement_floating_menu(dot("a1", dot_at));
        menu = map.floating_menu();
        const QRect placed = menu->geometry();
        // The dot's menu is centred on the dot itself. Its size of 240 by 76 is even, so it can
        // start at (380, 262) and hit (500, 300) exactly, with no tolerance.
        QCOMPARE(centre_of(menu), QPointF(dot_at));
        gestures.handle({MapPointer::Kind::left_press, QPointF(600, 500), 0, 2000});
        gestures.handle({MapPointer::Kind::mouse_motion, QPointF(500, 400), 0, 2016});
        // One frame is run in the middle of the drag, so a menu moved by the frame step would be
        // caught as well as one moved by the gesture.
        map._process(1.0 / 60.0);
        QCOMPARE(menu->geometry(), placed);
        gestures.handle({MapPointer::Kind::left_release, QPointF(500, 400), 0, 2032});
        // A tap closes it.
        gestures.handle({MapPointer::Kind::left_press, QPointF(604, 500), 0, 3000});
        // Released where it was pressed, with no motion between, which makes this a tap and not a
        // drag.
        gestures.handle({MapPointer::Kind::left_release, QPointF(604, 500), 0, 3016});
        QVERIFY(!map.floating_menu());
    }

    // Real clicks and touches on a shown screen, through its input handler.
    void a_tap_opens_what_it_shows() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        Main &main = *fx.screen;
        const QPoint home = fx.on_screen(QPoint(0, 0));
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, home);
        QVERIFY(map.floating_menu());
        QCOMPARE(map.floating_menu()->objectName(), QStringLiteral("VillageMenu"));
        QCOMPARE(map.coords_text(), QStringLiteral("X: 0   Y: 0"));
        // Its open middle is the map's: a click there closes the menu.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, home);
        QVERIFY(!map.floating_menu());

        // A finger on open land, then on the menu's button: the button
        // takes it and the map stays still.
        QPoint land = fx.on_screen(QPoint(3, 3));
        // The sequence is sent when the temporary object dies at the end of the statement, so
        // press and release must be two statements to arrive as two events.
        QTest::touchEvent(&main, touch_screen()).press(0, land, &main);
        QTest::touchEvent(&main, touch_screen()).release(0, land, &main);
        QVERIFY(map.floating_menu());
        QCOMPARE(map.floating_menu()->objectName(), QStringLiteral("EmptyTileMenu"));
        QCOMPARE(map.camera().selected_map_cell, QPoint(3, 3));
        std::optional<CampTileTarget> tile;
        connect(&map, &WorldMap::request_camp_modal, this, [&](const CampTileTarget &t) { tile = t; });
        // The button's centre is converted to the main screen's coordinates, because the touch is
        // sent to the screen and has to find the button from there.
        const QPoint camp_button =
            button(map, "CampButton")->mapTo(&main, button(map, "CampButton")->rect().center());
        // A copy from before the button is touched. It proves that the tap did not move the map,
        // and later serves as the start for the drag.
        const QPointF camera = map.camera().cam_pos;
        QTest::touchEvent(&main, touch_screen()).press(1, camp_button, &main);
        QTest::touchEvent(&main, touch_screen()).release(1, camp_button, &main);
        QVERIFY(tile);
        QCOMPARE(tile->id, QStringLiteral("camp_tile_3_3"));
        QCOMPARE(map.camera().cam_pos, camera);
        // The map must not be left holding a finger that the button took, or the next touch would
        // count as a second one.
        QVERIFY(map.gestures().touches.empty());
        // The request reached the dispatch modal, which opened or said why
        // it cannot (no CampGround yet); either covers the map: gone again.
        main.attack_dispatch().close();
        main._set_popup_slot(nullptr);

        // A dragged finger's lift is withheld by the screen and handed to
        // the map, which lets the finger go and coasts without a tap.
        fx.end_frame();
        land = fx.on_screen(QPoint(-2, 2));
        QTest::touchEvent(&main, touch_screen()).press(2, land, &main);
        // The press alone already gives the finger to the map, before any movement.
        QVERIFY(map.gestures().holds_finger(2));
        // The fixture's clock is moved on before the move and again before the lift, so the drag
        // has a duration from which a speed can come.
        fx.monotonic += 16;
        QTest::touchEvent(&main, touch_screen()).move(2, land + QPoint(30, 0), &main);
        fx.monotonic += 16;
        // The lift is at the place of the last move, so it adds no distance of its own.
        QTest::touchEvent(&main, touch_screen()).release(2, land + QPoint(30, 0), &main);
        QVERIFY(map.gestures().touches.empty());
        QVERIFY(!map.camera().is_dragging);
        // A tap on open land would have opened a menu here, so its absence shows that the lift did
        // not count as one.
        QVERIFY(!map.floating_menu());
        // The finger went 30 pixels to the right, so the camera goes left: both its speed and its
        // change in x are negative.
        QVERIFY(map.camera().drag_velocity.x() < 0.0);
        QVERIFY(map.camera().cam_pos.x() < camera.x());
    }

    void the_platform_twin_of_a_finger_is_ignored() {
        MapPage fx;
        WorldMap &map = fx.open_map();
        const QPointF at(400, 300);
        // This press differs from the one below only in its device. With the touch screen as its
        // source it stands for the mouse event a platform may send along with a touch, and acting
        // on it would handle one finger twice.
        QMouseEvent twin(QEvent::MouseButtonPress, at, map.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier, touch_screen());
        QCoreApplication::sendEvent(&map, &twin);
        QVERIFY(!map.camera().is_dragging);
        // With no device given, Qt uses the primary pointing device, so this is an ordinary mouse
        // press. It shows that the first press was refused for its source and not for its place or
        // button.
        QMouseEvent press(QEvent::MouseButtonPress, at, map.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&map, &press);
        QVERIFY(map.camera().is_dragging);
    }
};

// Supplies main() with an application object and runs the private slots as tests; a slot ending in
// _data only fills the table for the test whose name it extends.
QTEST_MAIN(TestWorldMapMenus)
#include "test_world_map_menus.moc"
