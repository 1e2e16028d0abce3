#include "fixture_main.h"

#include "kit/CloseButton.h"
#include "kit/LayerHost.h"
#include "kit/NodePath.h"
#include "tests/support/TaskRunner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

const QString ONLINE_ONLY = QStringLiteral("این بخش فقط در حالت آنلاین در دسترس است.");

QWidget *header_row(Main &main) {
    return node_at<QWidget>(&main,
                            QStringLiteral("MarginContainer/MainVBox/PlayerHeader/HeaderScroll/HeaderRow"));
}

QString slot_text(Main &main) {
    QWidget *popup = main.resource_details_popup.data();
    if (!popup)
        return {};
    QStringList texts;
    for (QLabel *label : popup->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u'|');
}

} // namespace

// The strip across the top, the XP popup and the test speed switch.
class TestMainHeader : public QObject {
    Q_OBJECT

  private slots:
    void the_header_row_runs_left_to_right_and_builds_once() {
        MainFixture fx;
        Main &main = fx.open(QSize(1920, 1080));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(main.main_vbox->layout()->itemAt(0)->widget()->objectName() == u"PlayerHeader");
        QVERIFY(main.findChild<QWidget *>(QStringLiteral("PlayerHeader"))->height() >= 74);

        const QList<QWidget *> order{
            main.header.player_avatar_button,
            main.header.xp_button,
            main.header.gold_button,
            main.power_label,
            main.header.test_speed_button,
            main.header.missions_button,
            main.food_label,
            main.iron_label,
            main.clay_label,
            main.wood_label,
        };
        const auto left_edges = [&] {
            QList<int> edges;
            for (QWidget *widget : order)
                edges << widget->mapTo(&main, QPoint(0, 0)).x();
            return edges;
        };
        const QList<int> before = left_edges();
        for (int i = 1; i < before.size(); ++i)
            QVERIFY2(before[i] > before[i - 1], qPrintable(order[i]->objectName()));
        const QList<QSize> sizes{QSize(46, 46), QSize(66, 58), QSize(66, 58), QSize(58, 46)};
        const QList<QWidget *> sized{main.header.player_avatar_button, main.header.xp_button,
                                     main.header.gold_button, main.header.test_speed_button};
        for (int i = 0; i < sized.size(); ++i)
            QCOMPARE(sized[i]->size(), sizes[i]);
        QVERIFY(main.power_label->minimumSize() == QSize(70, 56));

        // A second build adds nothing.
        const int children = header_row(main)->findChildren<QObject *>().size();
        main._build_top_header();
        fx.end_frame();
        QCOMPARE(header_row(main)->findChildren<QObject *>().size(), children);
        QCOMPARE(main.findChildren<QWidget *>(QStringLiteral("PlayerHeader")).size(), 1);
        QCOMPARE(main.findChildren<QWidget *>(QStringLiteral("EventsButton")).size(), 1);
    }

    void the_events_button_floats_beside_the_navigation_and_the_row_scrolls_on_a_phone() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fx.end_frame();
        QAbstractButton *events = main.header.events_button;
        QCOMPARE(events->parentWidget(), &main);
        QCOMPARE(LayerHost::layer_of(events), LayerHost::HEADER_BUTTONS);
        const QRect place = events->geometry();
        QCOMPARE(place.size(), QSize(100, 100));
        QCOMPARE(place.top(), 84);
        QCOMPARE(place.x() + place.width(), 412 - (84 + main._screen_margin_right() + 10));

        auto *scroll = main.findChild<QScrollArea *>(QStringLiteral("HeaderScroll"));
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        QCOMPARE(events->geometry(), place);
        // Nothing squeezed: the resource boxes keep their width.
        QVERIFY(main.wood_label->parentWidget()->width() >= 160);
    }

    void the_events_button_gives_way_to_a_page_that_fills_the_screen_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("build list") << "build list";
        QTest::newRow("evolution tree") << "tree";
        QTest::newRow("temple") << "temple";
        QTest::newRow("market") << "market";
    }

    // It lay over the build list's first card, and over the pages' panels.
    void the_events_button_gives_way_to_a_page_that_fills_the_screen() {
        QFETCH(QString, page);
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        fx.village().buildings[QStringLiteral("HouseOfKnowledge")].level = 1;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QAbstractButton *events = main.header.events_button;
        const auto frame = [&] {
            fx.end_frame();
            main.process(0.016);
        };
        frame();
        QVERIFY(events->isVisible());

        QPointer<QWidget> opened;
        if (page == u"build list") {
            main._on_village_center_pressed();
            main._on_plot_pressed(main.city_background->findChild<QWidget *>(QStringLiteral("EmptyPlot")));
            opened = main.build_modal;
        } else if (page == u"tree") {
            main._open_evolution_tree_page();
            opened = main.modals.evolution_tree_modal;
        } else if (page == u"temple") {
            main._open_conversion_page();
            opened = main.modals.conversion_modal;
        } else {
            main._open_market_trade_page();
            opened = main.modals.market_trade_modal;
        }
        frame();
        QVERIFY(opened && opened->isVisible());
        QVERIFY(!events->isVisible());
        frame();
        QVERIFY(!events->isVisible());

        // Closed by its own button: the events button is back.
        QAbstractButton *close = page == u"build list" ? static_cast<QAbstractButton *>(main.close_modal_btn)
                                                       : opened->findChild<CloseButton *>();
        QVERIFY(close);
        close->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame();
        QVERIFY(!opened || !opened->isVisible());
        QVERIFY(events->isVisible());
        QCOMPARE(events->geometry().size(), QSize(100, 100));
    }

    void signed_out_missions_and_events_say_they_need_the_server() {
        MainFixture fx;
        Main &main = fx.open();
        for (QAbstractButton *button :
             {main.header.missions_button.data(), main.header.events_button.data()}) {
            main._set_popup_slot(nullptr);
            button->click();
            QCOMPARE(slot_text(main), ONLINE_ONLY);
        }
    }

    void the_power_box_does_nothing_and_a_resource_box_reaches_the_details_hook() {
        MainFixture fx;
        Main &main = fx.open();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QStringList asked;
        main.hooks.show_resource_details = [&](QLabel *label, const QString &id) {
            asked << id + u':' + label->objectName();
        };
        QTest::mouseClick(main.power_label, Qt::LeftButton);
        QVERIFY(asked.isEmpty());
        QVERIFY(!main.resource_details_popup);
        QWidget *box = main.food_label->parentWidget();
        QCOMPARE(box->toolTip(), QStringLiteral("نمایش جزئیات تولید"));
        QCOMPARE(box->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(asked, QStringList{QStringLiteral("food:FoodLabel")});
    }

    void the_xp_popup_shows_the_larger_total_and_writes_nothing() {
        MainFixture fx;
        Main &main = fx.open(QSize(1280, 720));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fx.village().xp_total = 800;
        fx.village().xp_current = 1000;

        // It takes the slot from whatever popup held it.
        main._show_resource_name_popup(main.food_label, QStringLiteral("food"));
        QPointer<QWidget> previous = main.resource_details_popup.data();
        QVERIFY(previous);
        main.header.xp_button->click();
        QWidget *popup = main.resource_details_popup;
        QCOMPARE(popup->objectName(), QStringLiteral("XPDetailsPopup"));
        QVERIFY(previous.isNull() || previous->isHidden());
        QVERIFY(slot_text(main).contains(QStringLiteral("کل تجربه به\u200cدست\u200cآمده: 1000 XP")));
        QCOMPARE(fx.village().xp_total, qint64(800));
        QCOMPARE(LayerHost::layer_of(popup), LayerHost::SMALL_POPUPS);
        QVERIFY(popup->width() >= 245 && popup->height() >= 104);

        // Right edge on the button's, 5 px below it; kept 4 px inside the screen.
        QAbstractButton *xp = main.header.xp_button;
        const QPoint button_corner = xp->mapTo(&main, QPoint(xp->width(), xp->height()));
        const int expected_x = std::max(4, button_corner.x() - 245);
        QCOMPARE(popup->pos(), QPoint(expected_x, button_corner.y() + 5));
        // The button lies near the left edge: the popup is pushed right to 4 px.
        QVERIFY(button_corner.x() - 245 < 4);
        QCOMPARE(popup->x(), 4);
    }

    void signed_out_the_toggle_changes_only_the_local_speed() {
        MainFixture fx;
        Main &main = fx.open();
        QAbstractButton *speed = main.header.test_speed_button;
        QVERIFY(!speed->isChecked());
        speed->click();
        QVERIFY(fx.gm->is_test_speed_enabled());
        QCOMPARE(speed->property("tint").value<QColor>(), QColor::fromRgbF(1.0f, 0.92f, 0.65f));
        QVERIFY(!fx.server.wait_for_requests(1, 200));
        QVERIFY(!main.resource_details_popup);
        speed->click();
        QVERIFY(!fx.gm->is_test_speed_enabled());
        QCOMPARE(speed->property("tint").value<QColor>(), QColor(255, 255, 255));
    }

    void the_toggle_starts_as_the_speed_is_without_running_its_handler() {
        MainFixture fx(true);
        fx.server.route("GET", "/api/v1/village",
                        ScriptedResponse::json(200, R"({"test_settings": {"speed_10x": true}})"));
        QVERIFY(run_to_completion(fx.client->fetch_village()));
        fx.server.clear_requests();
        Main &main = fx.open();
        QVERIFY(fx.gm->is_test_speed_enabled());
        QVERIFY(main.header.test_speed_button->isChecked());
        fx.run_frames(1.0);
        QTest::qWait(200);
        for (const RecordedRequest &request : fx.server.requests())
            QVERIFY(request.path() != "/api/v1/test/settings");
    }

    void signed_in_the_toggle_sends_both_switches_and_follows_the_servers_answer() {
        MainFixture fx(true);
        Main &main = fx.open();
        fx.gm->set_test_ignore_building_prerequisites(true);
        // The server keeps 10x off: the toggle shows it, and the next press
        // turns it on again instead of sending "off" once more.
        fx.server.route("PUT", "/api/v1/test/settings",
                        ScriptedResponse::json(200, R"({"village": {"name": "دژ",
                            "test_settings": {"speed_10x": false, "ignore_building_prerequisites": true}}})"));
        QAbstractButton *speed = main.header.test_speed_button;
        speed->click();
        QVERIFY(fx.server.wait_for_requests(1));
        const QByteArray body = fx.server.requests().first().body;
        QVERIFY2(body.contains("\"speed_10x\":true") &&
                     body.contains("\"ignore_building_prerequisites\":true"),
                 body.constData());
        QTRY_VERIFY(fx.village().name == u"دژ");
        QVERIFY(!fx.gm->is_test_speed_enabled());
        QVERIFY(!speed->isChecked());
        QCOMPARE(speed->property("tint").value<QColor>(), QColor(255, 255, 255));
        QCOMPARE(fx.client->village().value("name", ""), std::string("دژ"));

        fx.server.clear_requests();
        speed->click();
        QVERIFY(fx.server.wait_for_requests(1));
        QVERIFY(fx.server.requests().first().body.contains("\"speed_10x\":true"));
    }

    void a_server_refresh_that_switches_the_speed_moves_the_toggle_without_a_request() {
        MainFixture fx(true);
        Main &main = fx.open();
        fx.gm->set_test_speed_enabled(true);
        main.process(0.016);
        QVERIFY(main.header.test_speed_button->isChecked());
        QTest::qWait(200);
        for (const RecordedRequest &request : fx.server.requests())
            QVERIFY(request.path() != "/api/v1/test/settings");
    }

    void a_failed_upload_keeps_the_players_choice_and_says_so() {
        MainFixture fx(true);
        Main &main = fx.open();
        fx.server.route("PUT", "/api/v1/test/settings", ScriptedResponse::json(500, "{}"));
        main.header.test_speed_button->click();
        QTRY_VERIFY(main.resource_details_popup);
        QVERIFY(!slot_text(main).isEmpty());
        QVERIFY(fx.gm->is_test_speed_enabled());
        QVERIFY(main.header.test_speed_button->isChecked());
    }
};

QTEST_MAIN(TestMainHeader)
#include "test_main_header.moc"
