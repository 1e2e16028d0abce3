/*
 * Builds the main screen and checks the parts that other code relies on: node paths, unique object
 * names, page order, start-up visibility, late decoding of the village grounds, the world map
 * toolbar and the layout at several window sizes. Each test that needs a screen makes a local
 * MainFixture and works on the Main that open() returns. Nodes are reached by path with node_at,
 * by name with Qt's child search or unique_node, and through Main's own members, and some tests
 * compare two of these routes so that they stay in step. Table-driven tests pair a _data slot,
 * which adds the rows, with the slot of the same name that runs once per row.
 */
#include "fixture_main.h"

#include "kit/NodePath.h"
#include "kit/PictureButton.h"
#include "kit/TabContainer.h"
#include "village/VillageContent.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QtTest>

// The fixed nodes of the main screen, found the way other screens find them.
class TestMainScene : public QObject {
    Q_OBJECT

  private slots:
    void every_contract_node_is_at_its_path_data() {
        // The column names and types must match the QFETCH lines in
        // every_contract_node_is_at_its_path, which looks the values up by name.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        // By the end of start-up the header has taken over the resource bar
        // and the navigation has put the pages into its content row.
        const QString tabs = QStringLiteral("MarginContainer/MainVBox/ContentRow/MainTabs/");
        const QString bar =
            QStringLiteral("MarginContainer/MainVBox/PlayerHeader/HeaderScroll/HeaderRow/TopBar");
        // The tabs prefix ends in a slash and bar does not, so rows below bar add their own:
        // village + "ResourceView" gives ".../MainTabs/Village/ResourceView", and bar +
        // "/ResourceIconWrap_wood/WoodLabel" continues after TopBar.
        const QString village = tabs + QStringLiteral("Village/");
        // Names are matched exactly as written, IronLable included;
        // members_hold_the_contract_nodes expects the same spelling, so a rename has to touch both
        // tests and the screen.
        const QList<QPair<QString, QString>> rows{
            {QStringLiteral("MarginContainer"), QStringLiteral("QWidget")},
            {QStringLiteral("MarginContainer/MainVBox"), QStringLiteral("QWidget")},
            {bar, QStringLiteral("QWidget")},
            {bar + QStringLiteral("/ResourceIconWrap_wood/WoodLabel"), QStringLiteral("QLabel")},
            {bar + QStringLiteral("/ResourceIconWrap_clay/ClayLabel"), QStringLiteral("QLabel")},
            {bar + QStringLiteral("/ResourceIconWrap_iron/IronLable"), QStringLiteral("QLabel")},
            {bar + QStringLiteral("/ResourceIconWrap_food/FoodLabel"), QStringLiteral("QLabel")},
            {QStringLiteral("MarginContainer/MainVBox/PlayerHeader/HeaderScroll/HeaderRow/PowerLabel"),
             QStringLiteral("QLabel")},
            {QStringLiteral("MarginContainer/MainVBox/ContentRow/MainTabs"), QStringLiteral("TabContainer")},
            {QStringLiteral("UpgradeModal"), QStringLiteral("QWidget")},
            {QStringLiteral("UpgradeModal/Panel"), QStringLiteral("QWidget")},
            {village + QStringLiteral("ResourceView"), QStringLiteral("VillageView")},
            {village + QStringLiteral("ResourceView/Background"), QStringLiteral("VillageContent")},
            {village + QStringLiteral("ResourceView/Background/VillageCenter"),
             QStringLiteral("PictureButton")},
            {village + QStringLiteral("CityView"), QStringLiteral("VillageView")},
            {village + QStringLiteral("CityView/CityBackground"), QStringLiteral("VillageContent")},
            {village + QStringLiteral("CityView/BuildModal"), QStringLiteral("QWidget")},
            {village + QStringLiteral("CityView/BuildModal/Panel"), QStringLiteral("QWidget")},
            {village + QStringLiteral("CityView/BuildModal/Panel/ScrollContainer"),
             QStringLiteral("QScrollArea")},
            {village + QStringLiteral("CityView/BuildModal/Panel/ScrollContainer/BuildList"),
             QStringLiteral("QWidget")},
            {village + QStringLiteral("CityView/BuildModal/Panel/CloseModalBtn"),
             QStringLiteral("QPushButton")},
            {tabs + QStringLiteral("ارتش/ArmyLayout/ArmyListScroll"), QStringLiteral("QScrollArea")},
        };
        // The path doubles as the row's tag, so a failing row names its node in the report.
        for (const auto &[path, kind] : rows)
            QTest::newRow(qPrintable(path)) << path << kind;
    }

    void every_contract_node_is_at_its_path() {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        MainFixture fx;
        Main &main = fx.open();
        // Qt keeps a scroll area's content under its viewport, but paths such as
        // ScrollContainer/BuildList leave that step out and must still resolve.
        QObject *node = node_at(&main, path);
        // This check has to come first: on null it ends the test before the next line uses node.
        QVERIFY2(node, qPrintable(path));
        // inherits() also accepts subclasses, so a row that says QWidget passes for a more special
        // widget. On failure the message gives the real class name.
        QVERIFY2(node->inherits(kind.toLatin1().constData()), node->metaObject()->className());
    }

    // These nodes are looked up by name alone, so they may move within the tree, but a second
    // object with the same name breaks the lookup.
    void unique_nodes_are_found_anywhere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        const QList<QPair<const char *, const char *>> rows{
            {"UpgradeModal", "QWidget"},
            {"UpgradeIcon", "QLabel"},
            {"UpgradeName", "QLabel"},
            {"UpgradeLevel", "QLabel"},
            {"UpgradeDesc", "QLabel"},
            {"UpgradeCost", "QLabel"},
            {"DoUpgradeBtn", "QPushButton"},
            {"CloseUpgradeBtn", "QPushButton"},
            {"UnitListContainer", "QWidget"},
            {"UpgradeContent", "QWidget"},
            {"UnitListScroll", "QScrollArea"},
            {"WorldMap", "QWidget"},
            {"ArmyListContainer", "QWidget"},
            {"DispatchedArmyListContainer", "QWidget"},
            {"AlliedArmyListContainer", "QWidget"},
        };
        for (const auto &[name, kind] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind);
    }

    void unique_nodes_are_found_anywhere() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        MainFixture fx;
        Main &main = fx.open();
        const QList<QObject *> found = main.findChildren<QObject *>(name);
        // Checks for exactly one match, which catches both a missing node and a duplicate, and
        // also keeps first() below from running on an empty list.
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first()->inherits(kind.toLatin1().constData()),
                 found.first()->metaObject()->className());
    }

    void members_hold_the_contract_nodes() {
        MainFixture fx;
        Main &main = fx.open();
        // Comparing pointers demands the very object at that path; the objectName() checks below
        // only demand the right name.
        QCOMPARE(main.main_vbox, node_at(&main, QStringLiteral("MarginContainer/MainVBox")));
        QCOMPARE(main.iron_label->objectName(), QStringLiteral("IronLable"));
        QCOMPARE(main.upgrade_panel, node_at(&main, QStringLiteral("UpgradeModal/Panel")));
        QCOMPARE(main.unit_list_scroll->objectName(), QStringLiteral("UnitListScroll"));
        QCOMPARE(main.build_list->objectName(), QStringLiteral("BuildList"));
        QCOMPARE(main.city_background->objectName(), QStringLiteral("CityBackground"));
        QCOMPARE(main.resource_background->objectName(), QStringLiteral("Background"));
        QCOMPARE(main.village_center_btn->objectName(), QStringLiteral("VillageCenter"));
        QCOMPARE(main.mail_view, main.main_tabs->get_tab_control(Main::MAIL_TAB));
        QCOMPARE(main.army_list_scroll->objectName(), QStringLiteral("ArmyListScroll"));
    }

    void tab_pages_keep_their_fixed_order() {
        MainFixture fx;
        Main &main = fx.open();
        const QStringList pages{QStringLiteral("Village"),       QStringLiteral("نقشه جهان"),
                                QStringLiteral("ارتش"),          QStringLiteral("اتحاد"),
                                QStringLiteral("رده\u200cبندی"), QStringLiteral("نامه\u200cها"),
                                QStringLiteral("فرمانده")};
        // The loop below looks at the seven listed pages and would not notice an eighth, so the
        // count is checked first.
        QCOMPARE(main.main_tabs->get_tab_count(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(main.main_tabs->get_tab_title(i), pages[i]);
            // The object name matters apart from the title, because it is the step used in node
            // paths, as in the ArmyListScroll row above.
            QCOMPARE(main.main_tabs->get_tab_control(i)->objectName(), pages[i]);
        }
        QCOMPARE(main.main_tabs->current_tab(), Main::VILLAGE_TAB);
        // No tab headers anywhere on the screen: the navigation chooses pages.
        QVERIFY(main.findChildren<QTabBar *>().isEmpty());
    }

    void village_buttons_are_picture_buttons_under_their_views() {
        MainFixture fx;
        Main &main = fx.open();
        for (const QString &field : Main::RESOURCE_FIELD_NODES) {
            // Searching from the view instead of from main makes a button placed under the wrong
            // view fail as missing.
            auto *button = main.resource_view->findChild<PictureButton *>(field);
            QVERIFY2(button, qPrintable(field));
        }
        QVERIFY(main.city_view->findChild<PictureButton *>(QStringLiteral("TownHall")));
        QStringList plots;
        for (PictureButton *button : main.city_view->findChildren<PictureButton *>()) {
            if (button->objectName().startsWith(u"EmptyPlot"))
                plots.append(button->objectName());
        }
        // The first plot carries no number, so the names include EmptyPlot and EmptyPlot20 but not
        // EmptyPlot1.
        QCOMPARE(plots.size(), Main::CITY_PLOT_COUNT);
        QVERIFY(plots.contains(QStringLiteral("EmptyPlot")));
        QVERIFY(plots.contains(QStringLiteral("EmptyPlot20")));
        QVERIFY(!plots.contains(QStringLiteral("EmptyPlot1")));
    }

    void start_up_shows_the_resource_view_with_both_modals_closed() {
        MainFixture fx;
        Main &main = fx.open();
        // isHidden() reads the widget's own hidden state, whereas isVisible() is false for every
        // child of a window that is not shown.
        QVERIFY(main.build_modal->isHidden());
        QVERIFY(main.upgrade_modal->isHidden());
        QVERIFY(!main.resource_view->isHidden());
        QVERIFY(main.city_view->isHidden());
    }

    // A village ground is decoded when its view is first drawn: the shown
    // resource view's for the first frame, the hidden city's only once the
    // player goes there, and then it is drawn, not a flat ground.
    void a_ground_decodes_when_its_view_is_first_drawn() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        // The name must match in full, so "Background" does not pick up CityBackground.
        auto *resource = main.findChild<VillageContent *>(QStringLiteral("Background"));
        auto *city = main.findChild<VillageContent *>(QStringLiteral("CityBackground"));
        QVERIFY(resource && city);
        QVERIFY(!city->is_picture_decoded());
        // grab() paints the widget and its children that are not hidden. That is the first drawing
        // of the resource ground, while the hidden city view is passed over.
        main.grab();
        QVERIFY(resource->is_picture_decoded());
        QVERIFY(!city->is_picture_decoded());

        // Calls the handler directly in place of a press on the village centre; the city view then
        // has to draw its ground in the next grab.
        main._on_village_center_pressed();
        const QImage shown = main.city_view->grab().toImage();
        QVERIFY(city->is_picture_decoded());
        // The ground's own pixels, not the flat ground of a missing picture.
        city->set_picture(QPixmap());
        // With the picture replaced by a null pixmap the view paints differently. Equal images
        // would mean that the first grab had already shown a flat ground.
        QVERIFY(main.city_view->grab().toImage() != shown);
    }

    void world_map_toolbar_is_built_once() {
        MainFixture fx;
        Main &main = fx.open();
        QWidget *page = main.main_tabs->get_tab_control(Main::WORLD_MAP_TAB);
        QList<QWidget *> bars = page->findChildren<QWidget *>(QStringLiteral("WorldMap3DToolbar"));
        QCOMPARE(bars.size(), 1);
        QWidget *bar = bars.first();
        QCOMPARE(bar->pos(), QPoint(18, 18));

        const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
        // The children come back in tree order, so the indexes used below also check the order of
        // the buttons.
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0]->objectName(), QStringLiteral("Toggle3DBtn"));
        QCOMPARE(buttons[0]->text(), QStringLiteral("🌐 نقشه سه\u200cبعدی"));
        QVERIFY(!buttons[0]->isHidden());
        QCOMPARE(buttons[1]->objectName(), QStringLiteral("Pitch3DBtn"));
        QCOMPARE(buttons[1]->text(), QStringLiteral("📐 زاویه"));
        // Only the toggle button is offered at start-up; the angle and north buttons stay hidden.
        QVERIFY(buttons[1]->isHidden());
        QCOMPARE(buttons[2]->objectName(), QStringLiteral("North3DBtn"));
        QCOMPARE(buttons[2]->text(), QStringLiteral("🧭 شمال"));
        QVERIFY(buttons[2]->isHidden());
        QVERIFY(buttons[0]->minimumWidth() >= 130 && buttons[0]->minimumHeight() >= 38);
        QVERIFY(buttons[1]->minimumWidth() >= 80 && buttons[1]->minimumHeight() >= 38);
        // data() yields the raw pointer, which gives QCOMPARE two values of the same type.
        QCOMPARE(main.world_map_3d.world_map_3d_toggle_btn.data(), buttons[0]);
        QCOMPARE(main.world_map_3d.world_map_3d_pitch_btn.data(), buttons[1]);
        QCOMPARE(main.world_map_3d.world_map_3d_north_btn.data(), buttons[2]);

        // A second call adds nothing.
        main._build_world_map_3d_toggle_ui();
        QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("WorldMap3DToolbar")).size(), 1);

        // Without a 3D map, its buttons do nothing once shown.
        QVERIFY(!main.findChild<QWidget *>(QStringLiteral("WorldMap3D")));
        // Nothing is asserted after these clicks: the check is that both handlers return normally
        // when there is no WorldMap3D widget.
        buttons[1]->show();
        buttons[1]->click();
        buttons[2]->show();
        buttons[2]->click();
    }

    void screen_builds_at_phone_and_full_hd_sizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone portrait 412x915") << QSize(412, 915);
        QTest::newRow("desktop 1280x720") << QSize(1280, 720);
        QTest::newRow("full HD 1920x1080") << QSize(1920, 1080);
    }

    void screen_builds_at_phone_and_full_hd_sizes() {
        QFETCH(QSize, size);
        // Any warning while the screen is built, shown or run is a failure.
        // (The offscreen platform's own note about size hints aside.)
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
        MainFixture fx;
        Main &main = fx.open(size);
        main.show();
        // Sizes are settled once the window has been shown and laid out, so the geometry checks
        // come after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fx.end_frame();
        main.process(0.016);
        QCOMPARE(main.size(), size);
        // Everything fits the window: the header spans it (its row scrolls
        // when wider), the pages fill the rest.
        QCOMPARE(node_at<QWidget>(&main, QStringLiteral("MarginContainer/MainVBox/PlayerHeader"))->width(),
                 size.width());
        // bottom() is y + height - 1, so for a height of 915 the largest value that passes is 914.
        QVERIFY(main.main_tabs->geometry().bottom() < size.height());
        // The division is in whole numbers: 915 / 2 is 457, so the pages need at least 458 pixels.
        QVERIFY(main.main_tabs->height() > size.height() / 2);
        QCOMPARE(main.upgrade_modal->size(), size);
        // A label narrower than its size hint would cut off its figure.
        for (QLabel *label : {main.wood_label, main.clay_label, main.iron_label, main.food_label})
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        const QImage picture = main.grab().toImage();
        // The grabbed image is measured in device pixels: at a ratio of 2, a 412x915 window gives
        // 824x1830.
        QCOMPARE(picture.size(), size * main.devicePixelRatio());
    }

    void node_paths_see_through_qt_helpers_but_not_past_missing_steps() {
        MainFixture fx;
        Main &main = fx.open();
        // TopBar does exist, but under other parents; a step that cannot be found ends the lookup
        // with null instead of being skipped.
        QVERIFY(!node_at(&main, QStringLiteral("MarginContainer/Nowhere/TopBar")));
        QVERIFY(!node_at(&main, QStringLiteral("TopBar"))); // a path starts at the root
        QCOMPARE(node_at(&main, QString()), &main);
        QVERIFY(!node_at(nullptr, QStringLiteral("MarginContainer")));
        // The same string that node_at rejects above is found here, since unique_node searches at
        // any depth. The two also differ on an empty string: node_at returns the root, unique_node
        // returns null.
        QCOMPARE(unique_node(&main, QStringLiteral("TopBar")), main.top_bar);
        QVERIFY(!unique_node(&main, QString()));
    }
};

// Provides main() with a QApplication. The moc include has to follow the class, because the
// Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestMainScene)
#include "test_main_scene.moc"
