/*
 * Drives the game's main window through a fixture and checks the strip across the top: its layout,
 * its popups and the test speed switch. Each test builds its own fixture, opens the window at a
 * chosen size and reads positions back from the live widgets, so no layout state passes from one
 * test to the next. Presses go in through clicks or synthetic mouse and touch events, and results
 * are read from the shared popup slot, from a recording hook or from the fixture's village. The
 * signed-in tests script the fixture's server first, then inspect the requests it recorded.
 * Time-dependent rules use the fixture's own clock, while checks that no request was sent wait a
 * short real time.
 */
#include "fixture_main.h"

#include "kit/CloseButton.h"
#include "kit/LayerHost.h"
#include "kit/NodePath.h"
#include "kit/TabContainer.h"
#include "tests/support/TaskRunner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

namespace {

// Compared with the whole result of slot_text, so the popup has to hold this text in a single
// label. A second label, even an empty one, would add a '|' and fail the comparison.
const QString ONLINE_ONLY = QStringLiteral("این بخش فقط در حالت آنلاین در دسترس است.");

// Walks a fixed path of object names down from the main window, so renaming or re-nesting a
// container on that path breaks the lookup.
QWidget *header_row(Main &main) {
    return node_at<QWidget>(&main,
                            QStringLiteral("MarginContainer/MainVBox/PlayerHeader/HeaderScroll/HeaderRow"));
}

// Joins the text of every label at any depth of the popup in the slot, hidden ones included. An
// empty slot gives an empty string, so an absent popup and one without label text look the same to
// the caller.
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

        // Expected order from left to right. The power label stands among the buttons, between
        // gold and the speed switch, and wood comes last, at the right end.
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
        // Positions are mapped to the main window because the widgets do not share a parent: a
        // resource label sits inside its own box, so its plain x() would be relative to that box.
        const auto left_edges = [&] {
            QList<int> edges;
            for (QWidget *widget : order)
                edges << widget->mapTo(&main, QPoint(0, 0)).x();
            return edges;
        };
        const QList<int> before = left_edges();
        for (int i = 1; i < before.size(); ++i)
            QVERIFY2(before[i] > before[i - 1], qPrintable(order[i]->objectName()));
        // Runs parallel to the list of widgets below: entry i is the exact size of widget i, so
        // both lists must keep the same order and length.
        const QList<QSize> sizes{QSize(46, 46), QSize(66, 58), QSize(66, 58), QSize(58, 46)};
        const QList<QWidget *> sized{main.header.player_avatar_button, main.header.xp_button,
                                     main.header.gold_button, main.header.test_speed_button};
        for (int i = 0; i < sized.size(); ++i)
            QCOMPARE(sized[i]->size(), sizes[i]);
        QVERIFY(main.power_label->minimumSize() == QSize(70, 56));

        // A second build adds nothing.
        const int children = header_row(main)->findChildren<QObject *>().size();
        // The count before and after covers all QObjects, not just widgets, so a second layout or
        // helper object would show up too.
        main._build_top_header();
        fx.end_frame();
        QCOMPARE(header_row(main)->findChildren<QObject *>().size(), children);
        QCOMPARE(main.findChildren<QWidget *>(QStringLiteral("PlayerHeader")).size(), 1);
        // Counted across the whole window because this button is a direct child of the main window
        // and the count of the header row does not include it.
        QCOMPARE(main.findChildren<QWidget *>(QStringLiteral("EventsButton")).size(), 1);
    }

    void the_events_button_floats_beside_the_navigation() {
        MainFixture fx;
        Main &main = fx.open(QSize(1920, 1080));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fx.end_frame();
        QAbstractButton *events = main.header.events_button;
        QCOMPARE(events->parentWidget(), &main);
        QCOMPARE(LayerHost::layer_of(events), LayerHost::HEADER_BUTTONS);
        const QRect place = events->geometry();
        QCOMPARE(place.size(), QSize(100, 100));
        QCOMPARE(place.top(), 84);
        // Uses x() + width() because QRect::right() is one pixel less. With a screen margin of 0
        // the right edge would be 1920 - 94 = 1826 and the button would start at x = 1726.
        QCOMPARE(place.x() + place.width(), 1920 - (84 + main._screen_margin_right() + 10));
    }

    // Every stock shows without dragging: where the row does not fit, the
    // resource boxes take lines of their own under the buttons, and what
    // stands under the header moves down by as much.
    void every_resource_box_shows_whole_at_every_width_data() {
        // QtTest pairs this slot with the test by the _data suffix and runs the test once per row;
        // the column names must match the QFETCH names. A box_lines of 0 means the boxes share the
        // row with the buttons, and a higher number is how many lines they take below them.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("box_lines");
        QTest::newRow("full HD: one row") << QSize(1920, 1080) << 0;
        QTest::newRow("small desktop: the boxes under the buttons") << QSize(800, 600) << 1;
        QTest::newRow("phone 412") << QSize(412, 915) << 1;
        QTest::newRow("phone 360: two boxes a line") << QSize(360, 800) << 2;
        QTest::newRow("phone 320") << QSize(320, 700) << 2;
    }

    void every_resource_box_shows_whole_at_every_width() {
        QFETCH(QSize, size);
        QFETCH(int, box_lines);
        MainFixture fx;
        // The header of one line, to measure the growth against.
        Main &main = fx.open(QSize(1920, 1080));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fx.end_frame();
        auto *header = main.findChild<QWidget *>(QStringLiteral("PlayerHeader"));
        // Some positions below are mapped to the window and others are plain y() values. That mix
        // works because each value is compared with an earlier reading of the same widget taken
        // the same way.
        const auto top_of = [&](QWidget *widget) { return widget->mapTo(&main, QPoint(0, 0)).y(); };
        QWidget *navigation = main.findChild<QWidget *>(QStringLiteral("CustomNavigation"));
        QWidget *drawer = main.findChild<QWidget *>(QStringLiteral("VillageActivityDrawer"));
        const int one_line = header->height();
        const QList<int> below_one_line{top_of(main.main_tabs), main.header.events_button->y(),
                                        navigation->y(), drawer->y()};

        // The window is opened wide, measured, and then resized, so one instance supplies both
        // readings. The frame ends and the 16 ms step come before the second reading, so placement
        // done in either stage is included in it.
        main.resize(size);
        fx.end_frame();
        main.process(0.016);
        fx.end_frame();
        QCOMPARE(header->width(), size.width());

        const QList<QWidget *> buttons{main.header.player_avatar_button, main.header.xp_button,
                                       main.header.gold_button,          main.power_label,
                                       main.header.test_speed_button,    main.header.missions_button};
        // Collects the lowest pixel row used by a button. QRect::bottom() is y + height - 1, so a
        // 46 px button at y = 10 gives 55 and a box starting at 56 already counts as below it.
        int buttons_bottom = 0;
        for (QWidget *button : buttons) {
            const QRect at(button->mapTo(&main, QPoint(0, 0)), button->size());
            QVERIFY2(main.rect().contains(at), qPrintable(button->objectName()));
            buttons_bottom = std::max(buttons_bottom, at.bottom());
        }
        // Distinct top edges stand for lines: four boxes, two to a line, leave two entries in the
        // set. Boxes on the same line must therefore share exactly the same top.
        QSet<int> box_tops;
        for (QLabel *label : {main.food_label, main.iron_label, main.clay_label, main.wood_label}) {
            QWidget *box = label->parentWidget();
            const QRect at(box->mapTo(&main, QPoint(0, 0)), box->size());
            QVERIFY2(main.rect().contains(at), qPrintable(box->objectName()));
            QVERIFY2(at.width() >= 88, qPrintable(box->objectName()));
            // The figure is never cut.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            if (box_lines > 0)
                QVERIFY2(at.top() > buttons_bottom, qPrintable(box->objectName()));
            else
                QVERIFY2(at.top() <= buttons_bottom, qPrintable(box->objectName()));
            box_tops.insert(at.top());
        }
        // With box_lines at 0 the boxes still form one line of their own height inside the button
        // row, hence the minimum of 1.
        QCOMPARE(box_tops.size(), std::max(1, box_lines));
        // Read from the right, as a right-to-left reader does: wood first.
        const auto right_of = [&](QLabel *label) {
            QWidget *box = label->parentWidget();
            return box->mapTo(&main, QPoint(box->width(), 0)).x();
        };
        // Strictly greater also rules out wood and clay stacked in one column. The next check lets
        // iron share wood's line or stand on a later one, so it holds for one line and for two.
        QVERIFY(right_of(main.wood_label) > right_of(main.clay_label));
        QVERIFY(top_of(main.wood_label) <= top_of(main.iron_label));
        auto *scroll = main.findChild<QScrollArea *>(QStringLiteral("HeaderScroll"));
        // A scroll bar maximum of 0 means there is nothing to scroll to, so the row fits the
        // visible width.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);

        const int growth = header->height() - one_line;
        // Each extra line must add at least 58 px, so two lines mean a growth of 116 or more,
        // while the one-row case must not grow at all.
        QVERIFY(box_lines == 0 ? growth == 0 : growth >= 58 * box_lines);
        const QList<int> below{top_of(main.main_tabs), main.header.events_button->y(), navigation->y(),
                               drawer->y()};
        // What lies below must move by exactly the growth, without gaps or overlap. If the header
        // grows by 120, the events button goes from 84 to 204.
        for (int i = 0; i < below.size(); ++i)
            QCOMPARE(below[i], below_one_line[i] + growth);
    }

    void the_events_button_gives_way_to_a_page_that_fills_the_screen_data() {
        // The test branches on these values, not on the row names, and its last branch takes any
        // value it does not recognise as the market page. A new row therefore needs a branch of
        // its own.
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
        // The checks of the button's visibility come after this pair, so a change made while the
        // frame ends or in the process step has taken effect by then.
        const auto frame = [&] {
            fx.end_frame();
            main.process(0.016);
        };
        frame();
        QVERIFY(events->isVisible());

        // A guarded pointer, because closing may destroy the page. It then becomes null instead of
        // dangling, which the check after the close relies on.
        QPointer<QWidget> opened;
        if (page == u"build list") {
            main._on_village_center_pressed();
            // The build list opens from a plot, so the village center is entered first and the
            // first empty plot found is pressed.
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
        // A second frame shows that the button stays hidden while the page is open, not just in
        // the frame after opening.
        frame();
        QVERIFY(!events->isVisible());

        // Closed by its own button: the events button is back.
        QAbstractButton *close = page == u"build list" ? static_cast<QAbstractButton *>(main.close_modal_btn)
                                                       : opened->findChild<CloseButton *>();
        // The build list offers its close button as a member; for the other pages it is searched
        // for by type and is null if none exists, hence the check before the click.
        QVERIFY(close);
        close->click();
        // Objects passed to deleteLater are normally destroyed once control returns to the event
        // loop. Naming this event type delivers those deletions now, for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame();
        // Both ways of closing pass: a page that is destroyed and one that is kept but hidden.
        QVERIFY(!opened || !opened->isVisible());
        QVERIFY(events->isVisible());
        QCOMPARE(events->geometry().size(), QSize(100, 100));
    }

    void signed_out_missions_and_events_say_they_need_the_server() {
        MainFixture fx;
        Main &main = fx.open();
        for (QAbstractButton *button :
             {main.header.missions_button.data(), main.header.events_button.data()}) {
            // Empties the slot before each click, so a message left by the first button cannot
            // pass for the second button's answer.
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
        // Replaces the details hook with a recorder that notes the resource id and the label it
        // was given, as in "food:FoodLabel".
        main.hooks.show_resource_details = [&](QLabel *label, const QString &id) {
            asked << id + u':' + label->objectName();
        };
        QTest::mouseClick(main.power_label, Qt::LeftButton);
        QVERIFY(asked.isEmpty());
        QVERIFY(!main.resource_details_popup);
        QWidget *box = main.food_label->parentWidget();
        QCOMPARE(box->toolTip(), QStringLiteral("نمایش جزئیات تولید"));
        QCOMPARE(box->cursor().shape(), Qt::PointingHandCursor);
        // Presses near the corner of the box instead of on its figure; the hook must still receive
        // the label, not the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(asked, QStringList{QStringLiteral("food:FoodLabel")});
    }

    // The production details answer the press, mouse or finger; a finger
    // also blocks what follows it for 140 ms (a platform's mouse press for
    // the same touch, a second tap), and a release does nothing.
    void a_resource_box_opens_on_the_press_and_a_touch_blocks_what_follows_data() {
        // after_msec is how far the fixture's clock moves between the two presses, and opened is
        // the total number of openings after both.
        QTest::addColumn<bool>("first_touch");
        QTest::addColumn<bool>("second_touch");
        QTest::addColumn<int>("after_msec");
        QTest::addColumn<int>("opened");
        QTest::newRow("a touch, then the platform's mouse press for it") << true << false << 0 << 1;
        // This row and the next sit 1 ms either side of the 140 ms limit: 139 is still blocked,
        // 141 is not.
        QTest::newRow("a second tap within the block") << true << true << 139 << 1;
        QTest::newRow("a second tap after the block") << true << true << 141 << 2;
        QTest::newRow("a click blocks nothing") << false << false << 20 << 2;
    }

    void a_resource_box_opens_on_the_press_and_a_touch_blocks_what_follows() {
        QFETCH(bool, first_touch);
        QFETCH(bool, second_touch);
        QFETCH(int, after_msec);
        QFETCH(int, opened);
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fx.end_frame();
        QStringList asked;
        main.hooks.show_resource_details = [&](QLabel *label, const QString &id) {
            asked << id + u':' + label->objectName();
        };
        QWidget *box = main.clay_label->parentWidget();
        // In window coordinates, because the events below are sent to the window and Qt itself
        // finds the widget under the point.
        const QPoint centre = box->mapTo(&main, box->rect().center());
        // Static, so one touch device serves all data rows instead of a new one being registered
        // for each.
        static QPointingDevice *screen = QTest::createTouchDevice();
        QWindow *window = main.windowHandle();

        // The temporary touch sequence sends its event when it is destroyed at the end of the
        // statement, so a press and its release arrive as two separate events. Both use touch
        // point 0, which makes them the same finger.
        const auto press = [&](bool touch) {
            if (touch)
                QTest::touchEvent(window, screen).press(0, centre, window);
            else
                QTest::mousePress(window, Qt::LeftButton, {}, centre);
        };
        const auto release = [&](bool touch) {
            if (touch)
                QTest::touchEvent(window, screen).release(0, centre, window);
            else
                QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
        };

        press(first_touch);
        // Checked before the release, which proves that the press alone opens the details.
        QCOMPARE(asked, QStringList{QStringLiteral("clay:ClayLabel")});
        // With the clock at 1000 a touch blocks until 1140, so a second tap at 1139 is dropped and
        // one at 1141 opens. A mouse click leaves the value at 0.
        QCOMPARE(main.touch_block_until_msec, first_touch ? fx.monotonic + 140 : 0);
        release(first_touch);
        QCOMPARE(asked.size(), 1);

        // Moves the fixture's clock by hand, so the test does not wait and the limit can be hit to
        // the millisecond.
        fx.monotonic += after_msec;
        press(second_touch);
        release(second_touch);
        QCOMPARE(asked.size(), opened);
    }

    void the_xp_popup_shows_the_larger_total_and_writes_nothing() {
        MainFixture fx;
        Main &main = fx.open(QSize(1280, 720));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The two figures disagree here: the popup must show 1000, the larger, while the stored
        // total stays at 800. The larger value is for display and is not written back.
        fx.village().xp_total = 800;
        fx.village().xp_current = 1000;

        // It takes the slot from whatever popup held it.
        main._show_resource_name_popup(main.food_label, QStringLiteral("food"));
        QPointer<QWidget> previous = main.resource_details_popup.data();
        QVERIFY(previous);
        main.header.xp_button->click();
        QWidget *popup = main.resource_details_popup;
        QCOMPARE(popup->objectName(), QStringLiteral("XPDetailsPopup"));
        // The replaced popup may already be destroyed or merely hidden; either way it no longer
        // shows.
        QVERIFY(previous.isNull() || previous->isHidden());
        QVERIFY(slot_text(main).contains(QStringLiteral("کل تجربه به\u200cدست\u200cآمده: 1000 XP")));
        QCOMPARE(fx.village().xp_total, qint64(800));
        QCOMPARE(LayerHost::layer_of(popup), LayerHost::SMALL_POPUPS);
        QVERIFY(popup->width() >= 245 && popup->height() >= 104);

        // Right edge on the button's, 5 px below it; kept 4 px inside the screen.
        QAbstractButton *xp = main.header.xp_button;
        const QPoint button_corner = xp->mapTo(&main, QPoint(xp->width(), xp->height()));
        // Aligning the right edges puts the popup at the button's right edge minus 245. A button
        // ending at x = 130 would give -115, which the lower bound turns into 4.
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
        // Built from the same fractions because 0.92 and 0.65 have no exact 8-bit value, so a
        // colour given as whole numbers from 0 to 255 would not compare equal.
        QCOMPARE(speed->property("tint").value<QColor>(), QColor::fromRgbF(1.0f, 0.92f, 0.65f));
        // Waits up to 200 ms for a first request and expects none to come.
        QVERIFY(!fx.server.wait_for_requests(1, 200));
        QVERIFY(!main.resource_details_popup);
        speed->click();
        QVERIFY(!fx.gm->is_test_speed_enabled());
        QCOMPARE(speed->property("tint").value<QColor>(), QColor(255, 255, 255));
    }

    void the_toggle_starts_as_the_speed_is_without_running_its_handler() {
        // Signed in. The village is fetched before the window opens, so the speed is already on
        // when the toggle is built and has to be picked up from there.
        MainFixture fx(true);
        fx.server.route("GET", "/api/v1/village",
                        ScriptedResponse::json(200, R"({"test_settings": {"speed_10x": true}})"));
        QVERIFY(run_to_completion(fx.client->fetch_village()));
        // Drops the fetch from the record, leaving what is sent from the opening of the window
        // onwards.
        fx.server.clear_requests();
        Main &main = fx.open();
        QVERIFY(fx.gm->is_test_speed_enabled());
        QVERIFY(main.header.test_speed_button->isChecked());
        fx.run_frames(1.0);
        QTest::qWait(200);
        // Paths are checked instead of a count, since other requests would not matter here; only
        // an upload of the settings would show that the toggle's handler ran.
        for (const RecordedRequest &request : fx.server.requests())
            QVERIFY(request.path() != "/api/v1/test/settings");
    }

    void signed_in_the_toggle_sends_both_switches_and_follows_the_servers_answer() {
        MainFixture fx(true);
        Main &main = fx.open();
        // Set before the press so that the upload can be seen to carry both switches, not just the
        // one that changed.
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
        // The new village name marks the moment the answer has been applied. The checks after it
        // can then run at once, without waiting on their own.
        QTRY_VERIFY(fx.village().name == u"دژ");
        QVERIFY(!fx.gm->is_test_speed_enabled());
        QVERIFY(!speed->isChecked());
        QCOMPARE(speed->property("tint").value<QColor>(), QColor(255, 255, 255));
        QCOMPARE(fx.client->village().value("name", ""), std::string("دژ"));

        // Clears the first upload, so that first() below is the request of the second press.
        fx.server.clear_requests();
        speed->click();
        QVERIFY(fx.server.wait_for_requests(1));
        QVERIFY(fx.server.requests().first().body.contains("\"speed_10x\":true"));
    }

    void a_server_refresh_that_switches_the_speed_moves_the_toggle_without_a_request() {
        MainFixture fx(true);
        Main &main = fx.open();
        // Changes the speed directly, as a refresh would, without touching the toggle. The process
        // step must carry the new state over to the button without this counting as a press.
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
        // Unlike an accepted upload, where the server's value wins, an error answer leaves the
        // local speed and the toggle switched on. The popup's wording is not fixed here, just that
        // it has some text.
        fx.server.route("PUT", "/api/v1/test/settings", ScriptedResponse::json(500, "{}"));
        main.header.test_speed_button->click();
        QTRY_VERIFY(main.resource_details_popup);
        QVERIFY(!slot_text(main).isEmpty());
        QVERIFY(fx.gm->is_test_speed_enabled());
        QVERIFY(main.header.test_speed_button->isChecked());
    }
};

// Supplies main() and runs the slots above. The generated moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainHeader)
#include "test_main_header.moc"
