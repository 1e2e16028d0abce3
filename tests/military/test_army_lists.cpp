// The army tab's lists on the main screen: what each sub-tab lists and in
// what order, the rebuild that only a new signature brings, the countdowns
// between rebuilds and the details kept open across them.
#include "kit/TabContainer.h"
#include "main/Main.h"
#include "military/ArmyCountdownLabel.h"
#include "military/ArmyLists.h"
#include "military/ArmySubtabs.h"
#include "state/GameManager.h"
#include "tests/main/fixture_main.h"
#include "tests/main/look_checks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <memory>

namespace {

// Appends the army to the village and also returns it. Both share one record, so a test can change
// the army later and the lists will see it. The order of calls is the order of the armies in the
// state.
std::shared_ptr<ArmyMovement> own_army(GameManager &gm, const QString &mission, const QString &state,
                                       const QString &target) {
    auto army = std::make_shared<ArmyMovement>();
    army->mission = mission;
    army->state = state;
    army->target_id = target + QStringLiteral("_id");
    army->target_name = target;
    // 6 and 4 make the total of 10 that the details drawer is expected to show.
    army->troops[QStringLiteral("spearman")] = 6;
    army->troops[QStringLiteral("takabara")] = 4;
    army->duration = 600;
    army->distance = 7.24;
    army->slowest_speed = 3;
    army->departure_time = gm.game_now_msec();
    // Ten minutes on the game clock, the same as the duration of 600 seconds, so a new army starts
    // at 00:10:00 whichever of the two the line counts by.
    army->arrival_time = gm.game_now_msec() + 600'000;
    gm.state->village.armies.push_back(army);
    return army;
}

// Only builds the movement; the caller decides whether it joins the attacks or the supports. Both
// name fields are filled so that it serves as either. No speed is set, which is why the hostile
// line later shows 1.0.
IncomingMovement coming(GameManager &gm, const QString &name, qint64 seconds) {
    IncomingMovement movement;
    movement.attacker_id = name + QStringLiteral("_id");
    movement.attacker_name = name;
    movement.source_name = name;
    movement.distance = 4.0;
    movement.arrival_time = gm.game_now_msec() + seconds * 1000;
    return movement;
}

// The founder decides whether the camp is listed: "player" marks an own camp, while a camp with
// another founder has to stay out of the outgoing list.
std::shared_ptr<WorldCamp> camp(const QString &id, const QString &founder, QPointF cell) {
    auto record = std::make_shared<WorldCamp>();
    record->id = id;
    record->founder_id = founder;
    record->pos = cell;
    record->troops[QStringLiteral("spearman")] = 2;
    return record;
}

// The list of a sub-tab, shown as a player would have it.
QWidget *list_of(Main &main, const QString &subtab) {
    // Selecting the sub-tab comes first, so every helper built on this one also switches the tab.
    // Use section() directly where the selection must stay as it is.
    main.army_subtabs()._set_army_subtab(subtab);
    return main.army_subtabs().section(subtab);
}

// Each item of a list as one line: its kind and its title, or the empty line.
QStringList shown(Main &main, const QString &subtab) {
    QWidget *list = list_of(main, subtab);
    QStringList lines;
    QLayout *layout = list->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *item = layout->itemAt(i)->widget();
        // Layout entries that hold no widget, such as spacers, are not list items.
        if (!item)
            continue;
        // The empty text is a bare label without a title inside, so its own text becomes the line.
        // Tests can then compare an empty list just like a filled one.
        if (auto *label = qobject_cast<QLabel *>(item); label && item->objectName() == u"EmptyListLabel") {
            lines.append(label->text());
            continue;
        }
        // An item without a title still gives a line, its kind followed by nothing, so the
        // comparison fails with a readable text instead of a crash.
        auto *title = item->findChild<QLabel *>(QStringLiteral("ArmyItemTitleText"));
        lines.append(item->objectName() + QStringLiteral(": ") + (title ? title->text() : QString()));
    }
    return lines;
}

// Needs a list with at least one entry. For an empty list that entry is the label with the empty
// text, so tests also check the object name where it matters.
QWidget *first_item(Main &main, const QString &subtab) {
    return list_of(main, subtab)->layout()->itemAt(0)->widget();
}

// Works for items that carry a countdown, such as armies, attacks and supports; the label is used
// without a null check.
QString countdown(QWidget *item) {
    return item->findChild<ArmyCountdownLabel *>(QStringLiteral("ArmyCountdownLabel"))->text();
}

// A village with nothing at home: no troops and the commander away.
void empty_village(GameManager &gm) {
    // Clearing the troops is not enough to empty the home list, because a commander at home gets a
    // table of his own. He has to be away as well.
    gm.state->village.troops.clear();
    gm.state->village.commander.status = QStringLiteral("deployed");
}

} // namespace

class TestArmyLists : public QObject {
    Q_OBJECT
  private slots:
    void empty_lists_say_so() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        empty_village(*fx.gm);
        // Called directly, so the test needs no frames to pass before the lists match the changed
        // state.
        main.army_lists()._refresh_army_list();
        QCOMPARE(shown(main, "home"), QStringList{"هنوز نیرویی در دهکده آموزش ندیده است."});
        QCOMPARE(shown(main, "allied"), QStringList{"نیرویی از متحدان در دهکده مستقر نیست."});
        QCOMPARE(shown(main, "outgoing"), QStringList{"در حال حاضر لشکری اعزام نشده است."});
        QCOMPARE(shown(main, "returning"), QStringList{"نیروی بازگشتی یا کمکی در حال حرکت نیست."});
        QCOMPARE(shown(main, "hostile"), QStringList{"لشکری در حال حرکت به سمت دهکده نیست."});
    }

    void each_record_lands_in_its_list_in_order() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        empty_village(gm);
        // The missions are mixed on purpose: support and camp_recall must end up in the returning
        // list, the other three in the outgoing one, and each list keeps the order in which they
        // were added.
        own_army(gm, "support", "marching", "Anshan");
        own_army(gm, "attack", "marching", "Susa");
        own_army(gm, "camp", "marching", "Gor");
        own_army(gm, "camp_recall", "returning", "Ray");
        own_army(gm, "spy", "marching", "Tus");
        // Founded by someone else, this camp must not appear anywhere in the outgoing list. It
        // stands before the own camp, so a list that simply took the first camp would fail.
        gm.state->world_camps.push_back(camp("camp_9", "p2", QPointF(1, 1)));
        // The fractions are dropped in the heading: 40.8 and 12.2 read as 40 and 12.
        gm.state->world_camps.push_back(camp("camp_1", "player", QPointF(40.8, 12.2)));
        // The attack that arrives later, after 300 seconds, goes in first. Sorting by arrival
        // would put Hamadan with its 60 seconds on top and break the expected order.
        gm.state->incoming_attacks.push_back(coming(gm, "Ecbatana", 300));
        gm.state->incoming_attacks.push_back(coming(gm, "Hamadan", 60));
        gm.state->incoming_supports.push_back(coming(gm, "Babylon", 90));
        main.army_lists()._refresh_army_list();

        QCOMPARE(shown(main, "outgoing"), (QStringList{
                                              "DispatchedArmyItem: در حال حرکت — مقصد: Susa",
                                              "DispatchedArmyItem: در حال حرکت — مقصد: Gor",
                                              "DispatchedArmyItem: در حال حرکت — مقصد: Tus",
                                              "WorldCampItem: کمپ مستقر در [40، 12]",
                                          }));
        // Own armies come before incoming supports, whatever their arrival times.
        QCOMPARE(shown(main, "returning"), (QStringList{
                                               "DispatchedArmyItem: در حال حرکت — مقصد: Anshan",
                                               "DispatchedArmyItem: در حال بازگشت — مقصد: Ray",
                                               "IncomingSupportItem: نیروی کمکی از Babylon",
                                           }));
        // In the order the server lists them, not by arrival.
        QCOMPARE(shown(main, "hostile"), (QStringList{
                                             "IncomingArmyItem: حمله ورودی از Ecbatana",
                                             "IncomingArmyItem: حمله ورودی از Hamadan",
                                         }));
        QCOMPARE(countdown(first_item(main, "hostile")),
                 QStringLiteral("رسیدن تا: 00:05:00   |   فاصله: 4.0   |   سرعت لشکر: 1.0"));
        // Index 2 is the support from Babylon, after the two armies. Its 90 seconds read 00:01:30,
        // and a support line carries neither distance nor speed.
        QCOMPARE(countdown(list_of(main, "returning")->layout()->itemAt(2)->widget()),
                 QStringLiteral("زمان رسیدن: 00:01:30"));
    }

    void an_own_camp_alone_fills_the_outgoing_list() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        // No army is on its way here, so the empty text must give way to the camp alone.
        fx.gm->state->world_camps.push_back(camp("camp_1", "player", QPointF(3, 4)));
        main.army_lists()._refresh_army_list();
        QCOMPARE(shown(main, "outgoing"), QStringList{"WorldCampItem: کمپ مستقر در [3، 4]"});
    }

    void the_commander_at_home_alone_gets_a_table() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        gm.state->village.troops.clear();
        // Checks the starting point: the table is expected for a living commander, so a dead one
        // in the fixture would make the failure below misleading.
        QVERIFY(gm.commander_is_alive());
        gm.state->village.commander.status = QStringLiteral("home");
        main.army_lists()._refresh_army_list();
        QWidget *table = first_item(main, "home");
        QCOMPARE(table->objectName(), QStringLiteral("ForceStatusTable"));
        const QList<QLabel *> names = table->findChildren<QLabel *>(QStringLiteral("ForceIconName"));
        // Exactly one name, so no row is left over for units that are not there.
        QCOMPARE(names.size(), 1);
        QCOMPARE(names[0]->text(), QStringLiteral("فرمانده"));
    }

    void home_units_are_ordered_by_name() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        // With the commander away, the names found in the table are those of units only.
        gm.state->village.commander.status = QStringLiteral("deployed");
        gm.state->village.troops.clear();
        // The short bow goes in first but must come second, since the order follows the Persian
        // names. The id not_a_unit has no entry in the game data and must not show up, despite its
        // count of 9.
        gm.state->village.troops[QStringLiteral("short_bow")] = 3;
        gm.state->village.troops[QStringLiteral("not_a_unit")] = 9;
        gm.state->village.troops[QStringLiteral("takabara")] = 2;
        main.army_lists()._refresh_army_list();
        QStringList names;
        for (QLabel *name : first_item(main, "home")->findChildren<QLabel *>(QStringLiteral("ForceIconName")))
            names.append(name->text());
        QCOMPARE(names, (QStringList{"تاکابارا (زرنگ)", "کمان کوتاه"}));
    }

    void only_a_new_signature_rebuilds_and_countdowns_move_between() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        main.show_tab(Main::ARMY_TAB);
        std::shared_ptr<ArmyMovement> army = own_army(gm, "attack", "marching", "Susa");
        fx.run_frames(0.1);
        // A QPointer turns null when its widget is destroyed, which lets the test tell a rebuilt
        // item from one that was kept.
        QPointer<QWidget> item = first_item(main, "outgoing");
        QCOMPARE(item->objectName(), QStringLiteral("DispatchedArmyItem"));
        QCOMPARE(
            countdown(item),
            QStringLiteral("زمان باقی‌مانده: 00:10:00   |   فاصله: 7.2   |   سرعت "
                           "لشکر: 3.0"));

        // Signed out the local march moves the record's progress: the same
        // widgets count down.
        fx.run_frames(30.0);
        // The same address after 30 seconds of frames shows that no rebuild took place.
        QCOMPARE(first_item(main, "outgoing"), item.data());
        // The local march is what moves the countdown: about 30 of 600 seconds have passed, which
        // leaves 570, or 00:09:30.
        QCOMPARE(army->progress > 29.0, true);
        QCOMPARE(
            countdown(item),
            QStringLiteral("زمان باقی‌مانده: 00:09:30   |   فاصله: 7.2   |   سرعت "
                           "لشکر: 3.0"));

        // A second army: the list is built anew, once.
        own_army(gm, "spy", "marching", "Tus");
        fx.run_frames(0.1);
        fx.end_frame();
        // Widgets dropped with deleteLater() are destroyed only when their DeferredDelete event is
        // delivered. Sending it here makes the old item go before the next line looks at it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!item);
        QPointer<QWidget> rebuilt = first_item(main, "outgoing");
        QCOMPARE(shown(main, "outgoing").size(), 2);
        // Another frame without a change must keep the widgets of the rebuild; a signature that
        // was not remembered would build the list again.
        fx.run_frames(0.1);
        fx.end_frame();
        QCOMPARE(first_item(main, "outgoing"), rebuilt.data());
    }

    void open_details_stay_open_across_a_rebuild() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        own_army(gm, "attack", "marching", "Susa");
        own_army(gm, "attack", "marching", "Tus");
        fx.run_frames(0.1);
        // Looks the widgets up anew on every call, because a rebuild replaces both the button and
        // the drawer.
        const auto details = [&main](int index) {
            QWidget *item = list_of(main, "outgoing")->layout()->itemAt(index)->widget();
            return std::make_pair(item->findChild<QPushButton *>(QStringLiteral("ArmyDetailsButton")),
                                  item->findChild<QWidget *>(QStringLiteral("ArmyDetailsDrawer")));
        };
        auto [button, drawer] = details(1);
        // Asks whether the drawer would show if its parent did. Plain isVisible() would also be
        // false just because the window is not on screen.
        QVERIFY(!drawer->isVisibleTo(drawer->parentWidget()));
        QCOMPARE(button->text(), QStringLiteral("جزئیات"));
        button->click();
        QVERIFY(drawer->isVisibleTo(drawer->parentWidget()));
        QCOMPARE(button->text(), QStringLiteral("بستن جزئیات"));
        // The first label in the drawer is the total, 6 spearmen and 4 takabara. The two names
        // checked next are the rows for those units.
        QCOMPARE(drawer->findChild<QLabel *>()->text(), QStringLiteral("مجموع نیروهای اعزامی: 10"));
        QCOMPARE(drawer->findChildren<QLabel *>(QStringLiteral("ForceIconName")).size(), 2);

        // Troops trained at home rebuild every list.
        gm.state->village.troops[QStringLiteral("spearman")] += 5;
        fx.run_frames(0.1);
        fx.end_frame();
        auto [kept_button, kept_drawer] = details(1);
        // A different drawer proves that the list really was rebuilt; without this the open state
        // below would say nothing.
        QVERIFY(kept_drawer != drawer);
        QVERIFY(kept_drawer->isVisibleTo(kept_drawer->parentWidget()));
        QCOMPARE(kept_button->text(), QStringLiteral("بستن جزئیات"));
        // The other army stays closed, so the open state belongs to a single army and not to the
        // list as a whole.
        auto [other_button, other_drawer] = details(0);
        QVERIFY(!other_drawer->isVisibleTo(other_drawer->parentWidget()));

        // The new button has to work from the restored state: one click closes the drawer, where a
        // button that started from "closed" would try to open it again.
        kept_button->click();
        QVERIFY(!kept_drawer->isVisibleTo(kept_drawer->parentWidget()));
        QCOMPARE(kept_button->text(), QStringLiteral("جزئیات"));
    }

    void titles_open_the_other_sides_profile() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        own_army(gm, "attack", "marching", "Susa");
        // The shared record is changed after it was added, which leaves an army with a title but
        // no id behind it.
        own_army(gm, "attack", "marching", "Tus")->target_id.clear();
        gm.state->incoming_attacks.push_back(coming(gm, "Ecbatana", 300));
        main.army_lists()._refresh_army_list();
        QStringList opened;
        // Takes the place of the real profile opening and notes the ids in the order of the
        // clicks. Three titles are clicked and two ids are expected, since Tus has lost its id.
        main.army_lists().open_player_profile_by_id = [&opened](const QString &id) { opened.append(id); };
        QLayout *outgoing = list_of(main, "outgoing")->layout();
        for (int i = 0; i < 2; ++i)
            outgoing->itemAt(i)->widget()->findChild<QPushButton *>(QStringLiteral("ArmyItemTitle"))->click();
        first_item(main, "hostile")->findChild<QPushButton *>(QStringLiteral("ArmyItemTitle"))->click();
        // A target without an id has no profile to open.
        QCOMPARE(opened, (QStringList{"Susa_id", "Ecbatana_id"}));
    }

    void on_a_phone_the_sub_tabs_stand_clear_of_the_alerts() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        main.show();
        // Positions and sizes are compared below, so the window has to be really on screen and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        GameManager &gm = *fx.gm;
        // All three groups: the tallest column.
        own_army(gm, "attack", "marching", "Susa");
        // Together with the army going out and the attack coming in, this one heading home fills
        // the third group of the alerts.
        own_army(gm, "attack", "returning", "Tus");
        gm.state->incoming_attacks.push_back(coming(gm, "Ecbatana", 300));
        main.show_tab(Main::ARMY_TAB);
        // One round of the game loop, followed by the pending layout requests. It is called twice
        // before measuring, so that a layout request raised by the first round can be settled in
        // the second.
        const auto frame = [&fx] {
            fx.run_frames(0.05);
            fx.end_frame();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        };
        frame();
        frame();
        QWidget *column = main.army_alerts.army_movement_alert;
        QVERIFY(column->isVisible());
        const QRect covered = column->geometry();
        // Makes sure the column is tall enough to matter; a collapsed or empty one could pass the
        // overlap checks by taking no room.
        QCOMPARE(covered.height() > 140, true);
        // A button's own position is relative to its parent, so it is mapped to the main window
        // before it is compared with the alerts.
        const auto on_screen = [&main](QWidget *widget) {
            return QRect(widget->mapTo(&main, QPoint()), widget->size());
        };
        // Guards against an empty success. If every button stood wholly above or below the column,
        // none would overlap it and the sideways clearance would never be tested.
        bool any_level = false;
        for (const QString &id : ArmySubtabs::subtab_ids()) {
            QAbstractButton *button = main.army_subtabs().button(id);
            const QRect at = on_screen(button);
            QVERIFY2(!at.intersects(covered), qPrintable(id));
            // True when the button and the column share at least one row of pixels, whatever their
            // horizontal places.
            any_level = any_level || (at.bottom() >= covered.top() && at.top() <= covered.bottom());
            // Still wide enough for its title.
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()),
                     qPrintable(id));
        }
        QVERIFY(any_level);

        // Collapsed, only the toggle is in the way.
        QAbstractButton *toggle = main.army_alerts.army_alert_visibility_toggle;
        toggle->click();
        frame();
        frame();
        for (const QString &id : ArmySubtabs::subtab_ids())
            QVERIFY2(!on_screen(main.army_subtabs().button(id)).intersects(toggle->geometry()),
                     qPrintable(id));

        // Without movements nothing is: the buttons take the whole width again.
        gm.state->village.armies.clear();
        // With the armies and attacks both gone, no group of alerts has anything left to show, and
        // the toggle is expected to disappear as well.
        gm.state->incoming_attacks.clear();
        frame();
        frame();
        QVERIFY(!toggle->isVisible());
        QWidget *row = main.findChild<QWidget *>(QStringLiteral("ArmySubtabs"));
        // Starts at the right edge of the window, so the first button inside it already lowers the
        // value.
        int leftmost = main.width();
        for (const QString &id : ArmySubtabs::subtab_ids())
            leftmost = std::min(leftmost, on_screen(main.army_subtabs().button(id)).left());
        // The leftmost button begins exactly where the row begins, so no gap is kept for alerts
        // that are no longer there.
        QCOMPARE(leftmost, on_screen(row).left());
    }

    void every_sub_tab_reads_whole_data() { LookChecks::add_phone_and_desktop_by_day_and_night(); }
    void every_sub_tab_reads_whole() {
        QFETCH(QSize, size);
        QFETCH(bool, night);
        MainFixture fx;
        // Every picture, as the game shows them.
        fx.assets = [](const QString &) { return true; };
        // The picture check above is set before the window is opened, so it already holds while
        // the widgets are being built.
        Main &main = fx.open(size);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        GameManager &gm = *fx.gm;
        VillageState &village = gm.state->village;
        village.troops[QStringLiteral("swordsman")] = 40;
        village.troops[QStringLiteral("light_cav")] = 12;
        village.allied_troops[QStringLiteral("composite_bow")] = 25;
        village.allied_troops[QStringLiteral("spearman")] = 30;
        // A long name on purpose: on the phone width it puts the wrapping of titles to the test.
        own_army(gm, "attack", "marching", "Rebel camp of the far northern hills");
        own_army(gm, "spy", "marching", "Tus");
        own_army(gm, "support", "marching", "Anshan");
        own_army(gm, "attack", "returning", "Gor");
        auto held = camp("camp_1", "player", QPointF(40, 12));
        held->has_commander = true;
        gm.state->world_camps.push_back(held);
        gm.state->incoming_attacks.push_back(coming(gm, "Ecbatana", 300));
        gm.state->incoming_supports.push_back(coming(gm, "Babylon", 90));
        // The mode is written to the account first and the theme applied after it, before any
        // sub-tab is measured or saved as a picture.
        if (night) {
            gm.state->account.theme_mode = QStringLiteral("night");
            main._apply_game_theme();
        }
        main.show_tab(Main::ARMY_TAB);
        const auto frame = [&fx] {
            fx.run_frames(0.05);
            fx.end_frame();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        };
        frame();
        // The first army's details open, as a player looking would have them.
        list_of(main, "outgoing")->findChild<QPushButton *>(QStringLiteral("ArmyDetailsButton"))->click();
        for (const QString &id : ArmySubtabs::subtab_ids()) {
            // Switches by a click on the button, the way a player does, instead of calling
            // _set_army_subtab() as list_of() does.
            main.army_subtabs().button(id)->click();
            frame();
            frame();
            QWidget *section = main.army_subtabs().section(id);
            QVERIFY(section->isVisible());
            // Nothing wider than the list: the list scrolls up and down only.
            QVERIFY2(section->width() <= main.army_list_scroll->viewport()->width(), qPrintable(id));
            for (QLabel *label : section->findChildren<QLabel *>()) {
                // Only wrapped labels have a height that depends on their width, and hidden ones
                // may not have been laid out yet, so both kinds are skipped.
                if (!label->isVisible() || !label->wordWrap())
                    continue;
                // A label lower than its text needs would cut off the last line. One pixel of
                // slack allows for rounding.
                QVERIFY2(label->heightForWidth(label->width()) <= label->height() + 1,
                         qPrintable(id + QStringLiteral(": ") + label->text()));
            }
            LookChecks::save_grab(&main, QStringLiteral("army_") + id, size, night);
        }
    }

    void signed_in_outgoing_lines_count_to_the_arrival() {
        // The argument signs the fixture in, which switches outgoing lines from the record's
        // progress to its arrival on the game clock.
        MainFixture fx(true);
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        main.show_tab(Main::ARMY_TAB);
        // As a server refresh leaves it: the progress at the refresh.
        std::shared_ptr<ArmyMovement> army = own_army(gm, "attack", "marching", "Susa");
        // Progress and arrival agree at the start: 600 - 100 leaves 500 seconds, the same as the
        // arrival below. Both armies therefore begin at 00:08:20, and only the passing of time
        // tells the two ways of counting apart.
        army->progress = 100;
        army->arrival_time = gm.game_now_msec() + 500'000;
        auto old = own_army(gm, "attack", "marching", "Tus");
        old->progress = 100;
        old->arrival_time = 0;
        main.army_lists()._refresh_army_list();
        QWidget *item = first_item(main, "outgoing");
        // Reads the section directly, as the outgoing sub-tab was already selected by the line
        // before.
        QWidget *without_arrival = main.army_subtabs().section("outgoing")->layout()->itemAt(1)->widget();
        QVERIFY2(countdown(item).startsWith(QStringLiteral("زمان باقی‌مانده: 00:08:20")),
                 qPrintable(countdown(item)));

        gm.advance_game_time(20.0);
        // Updates the texts in place. The list is not rebuilt, so the item pointers taken above
        // stay valid for the checks that follow.
        main.army_lists()._update_army_countdown_labels();
        QVERIFY2(countdown(item).startsWith(QStringLiteral("زمان باقی‌مانده: 00:08:00")),
                 qPrintable(countdown(item)));
        // Without an arrival the line depends on progress, which nothing has moved, so it still
        // reads 00:08:20 while the other has gone from 500 to 480 seconds.
        QVERIFY2(
            countdown(without_arrival).startsWith(QStringLiteral("زمان باقی‌مانده: 00:08:20")),
            qPrintable(countdown(without_arrival)));
    }
};

// These tests build real widgets, so this main has to start a full application, unlike the one for
// the rules.
QTEST_MAIN(TestArmyLists)
#include "test_army_lists.moc"
