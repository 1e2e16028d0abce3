/*
 * Opens a main screen through MainFixture, presses its navigation buttons and checks which page,
 * view and state result. Buttons and pages share the Main tab constants as indexes, so a press on
 * navigation_buttons[X] is expected to make X the current tab. Each test builds its own fixture,
 * so nothing carries over between them. The refresh test also scripts a fake server and counts the
 * requests that reach it.
 */
#include "fixture_main.h"

#include "kit/LayerHost.h"
#include "kit/NodePath.h"
#include "kit/TabContainer.h"
#include "tests/support/TaskRunner.h"

#include <QAbstractButton>
#include <QtTest>

// The page column along the right edge and what a change of page does.
class TestMainNavigation : public QObject {
    Q_OBJECT

  private slots:
    void the_column_stands_beside_the_pages_and_a_fresh_screen_presses_the_village() {
        MainFixture fx;
        Main &main = fx.open(QSize(1280, 720));
        main.show();
        // Qt settles pending layouts when a window is shown, so the geometry below is read only
        // after that.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The column has to be a direct child of the screen, which puts its geometry in the same
        // coordinates as the window size.
        auto *column =
            main.findChild<QWidget *>(QStringLiteral("CustomNavigation"), Qt::FindDirectChildrenOnly);
        QVERIFY(column);
        QCOMPARE(LayerHost::layer_of(column), LayerHost::NAVIGATION);
        // With a right margin of 0 the column would start at x = 1196 and run from y = 84 down to
        // 720, a height of 636.
        QCOMPARE(column->geometry(), QRect(1280 - 84 - main._screen_margin_right(), 84, 84, 720 - 84));
        QVERIFY(node_at<QWidget>(&main, QStringLiteral("MarginContainer/MainVBox/ContentRow/MainTabs")));
        auto *gutter = main.findChild<QWidget *>(QStringLiteral("NavigationGutter"));
        QCOMPARE(gutter->width(), 96);
        QVERIFY(gutter->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The pages end where the gutter begins.
        QVERIFY(main.main_tabs->mapTo(&main, QPoint(main.main_tabs->width(), 0)).x() <= column->x());

        QCOMPARE(main.navigation_buttons.size(), 7);
        const QStringList titles{QStringLiteral("به مرکز شهر"),   QStringLiteral("نقشه جهان"),
                                 QStringLiteral("ارتش"),          QStringLiteral("اتحاد"),
                                 QStringLiteral("رده\u200cبندی"), QStringLiteral("نامه\u200cها"),
                                 QStringLiteral("فرمانده")};
        for (int i = 0; i < 7; ++i) {
            QAbstractButton *button = main.navigation_buttons[i];
            QCOMPARE(button->toolTip(), titles[i]);
            QVERIFY(button->width() >= 76 && button->height() >= 70);
            QCOMPARE(button->isChecked(), i == Main::VILLAGE_TAB);
        }
        // A second build adds nothing.
        main._build_custom_navigation();
        QCOMPARE(main.findChildren<QWidget *>(QStringLiteral("CustomNavigation")).size(), 1);
        QCOMPARE(main.findChildren<QWidget *>(QStringLiteral("ContentRow")).size(), 1);
    }

    void each_village_press_swaps_the_views_also_from_another_page() {
        MainFixture fx;
        Main &main = fx.open();
        QAbstractButton *village = main.navigation_buttons[Main::VILLAGE_TAB];
        village->click();
        QVERIFY(!main.city_view->isHidden() && main.resource_view->isHidden());
        QCOMPARE(village->toolTip(), QStringLiteral("به خارج شهر"));
        // A lone checkable button would uncheck on a click; the button of the open page must stay
        // pressed.
        QVERIFY(village->isChecked());
        village->click();
        QVERIFY(main.city_view->isHidden() && !main.resource_view->isHidden());
        QCOMPARE(village->toolTip(), QStringLiteral("به مرکز شهر"));
        QVERIFY(village->isChecked());

        main.navigation_buttons[Main::ARMY_TAB]->click();
        QCOMPARE(main.main_tabs->current_tab(), Main::ARMY_TAB);
        QVERIFY(!village->isChecked());
        village->click();
        QCOMPARE(main.main_tabs->current_tab(), Main::VILLAGE_TAB);
        // The outside view was showing before the army page, so this single press both returns to
        // the village and swaps to the city.
        QVERIFY(!main.city_view->isHidden());
    }

    void rankings_and_map_refresh_on_every_press_once() {
        MainFixture fx(true);
        fx.server.route("GET", "/api/v1/village",
                        ScriptedResponse::json(200, R"({"position": {"x": 10, "y": 12}})"));
        // The client must hold a village before the screen opens, because the world refresh is
        // centred on its position.
        QVERIFY(run_to_completion(fx.client->fetch_village()));
        Main &main = fx.open();
        // The start-up's own world refresh first.
        QTRY_COMPARE(fx.server.request_count() >= 3, true);
        // The village fetch is one of the three requests awaited, so the last world request may
        // still be on its way; it must land before the list is cleared.
        QTest::qWait(200);
        fx.server.clear_requests();
        int rankings = 0;
        main.hooks.refresh_rankings = [&] { ++rankings; };
        // Each world refresh asks for the villages around the player first.
        const auto worlds = [&] {
            int asked = 0;
            for (const RecordedRequest &request : fx.server.requests())
                asked += request.path() == "/api/v1/world/villages" ? 1 : 0;
            return asked;
        };
        main.navigation_buttons[Main::RANKING_TAB]->click();
        // The page is already open, so the second refresh comes from the press itself, not from a
        // change of tab.
        main.navigation_buttons[Main::RANKING_TAB]->click();
        QCOMPARE(rankings, 2);
        // An absent request cannot be waited for, so a stray one gets 100 ms to show up.
        QTest::qWait(100);
        QCOMPARE(worlds(), 0);

        // A value other than zero makes the reset by the press visible.
        main.refresh.online_world_refresh_elapsed = 17.0;
        main.navigation_buttons[Main::WORLD_MAP_TAB]->click();
        QTRY_COMPARE(worlds(), 1);
        QCOMPARE(main.refresh.online_world_refresh_elapsed, 0.0);
        main.refresh.online_world_refresh_elapsed = 12.0;
        main.navigation_buttons[Main::WORLD_MAP_TAB]->click();
        QTRY_COMPARE(worlds(), 2);
        QCOMPARE(main.refresh.online_world_refresh_elapsed, 0.0);
        QCOMPARE(rankings, 2);
        // A page changed by code passes through the selection too.
        main.main_tabs->set_current_tab(Main::RANKING_TAB);
        QCOMPARE(rankings, 3);
        QVERIFY(main.navigation_buttons[Main::RANKING_TAB]->isChecked());
    }

    void leaving_the_mail_page_resets_it_and_a_chat_opened_from_elsewhere_stays() {
        MainFixture fx;
        Main &main = fx.open();
        // Opening a direct chat from elsewhere sets the chat before the switch.
        main.mail.mail_mode = QStringLiteral("chat");
        main.mail.active_chat_player_id = QStringLiteral("p-7");
        main.mail.mail_signature = QStringLiteral("sig");
        main.main_tabs->set_current_tab(Main::MAIL_TAB);
        // Syncing again to the page already selected must not count as leaving it, or the chat
        // would be lost.
        main._sync_navigation_selection(Main::MAIL_TAB);
        QCOMPARE(main.mail.mail_mode, QStringLiteral("chat"));
        QCOMPARE(main.mail.active_chat_player_id, QStringLiteral("p-7"));

        main.navigation_buttons[Main::ARMY_TAB]->click();
        main.navigation_buttons[Main::MAIL_TAB]->click();
        QCOMPARE(main.mail.mail_mode, QStringLiteral("reports"));
        QVERIFY(main.mail.active_chat_player_id.isEmpty());
        QVERIFY(main.mail.mail_signature.isEmpty());
    }
};

QTEST_MAIN(TestMainNavigation)
#include "test_main_navigation.moc"
