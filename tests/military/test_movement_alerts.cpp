// The movement alerts on the main screen (buttons, popup, collapse) and the
// moving markers' requests: details by kind, recall, follow on the 2D map.
#include "kit/TabContainer.h"
#include "main/Main.h"
#include "map/MapCamera.h"
#include "map/MovementPaths.h"
#include "military/ArmyMovementAlert.h"
#include "military/ArmySubtabs.h"
#include "state/GameManager.h"
#include "tests/main/fixture_main.h"
#include "village/MarketPage.h"
#include "worldmap/WorldMap.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The army goes straight into the village state, and the returned pointer shares the same object,
// so tests can later move its arrival through gm.state. Nothing on screen changes until
// _update_army_movement_alert() runs. The army's state field is left at its default.
std::shared_ptr<ArmyMovement> own_army(GameManager &gm, const QString &id, const QString &mission,
                                       qint64 seconds) {
    auto army = std::make_shared<ArmyMovement>();
    army->id = id;
    army->mission = mission;
    army->target_name = QStringLiteral("Susa");
    army->troops[QStringLiteral("spearman")] = 5;
    army->departure_time = gm.game_now_msec();
    // Times are milliseconds of the game clock, so an army given 120 seconds arrives 120,000 ms
    // after now.
    army->arrival_time = gm.game_now_msec() + seconds * 1000;
    gm.state->village.armies.push_back(army);
    return army;
}

// Unlike own_army(), this leaves the game state alone: the caller pushes the value into
// incoming_attacks itself, and can alter it first, as the test without an id does.
IncomingMovement hostile(GameManager &gm, const QString &id, qint64 seconds) {
    IncomingMovement attack;
    attack.movement_id = id;
    attack.attacker_name = QStringLiteral("Ecbatana");
    attack.departure_time = gm.game_now_msec();
    attack.arrival_time = gm.game_now_msec() + seconds * 1000;
    return attack;
}

// Only direct children are read, in child order, so comparing the list checks the order of the
// buttons as well as their presence.
QStringList button_names(Main &main) {
    QStringList names;
    for (QPushButton *button : main.army_alerts.army_movement_alert->findChildren<QPushButton *>(
             QString(), Qt::FindDirectChildrenOnly))
        names.append(button->objectName());
    return names;
}

// Gives the text of the first label in the details popup, or an empty string when there is no
// popup. Comparing with an empty string therefore also covers the case where no message was
// opened.
QString message_text(Main &main) {
    QWidget *popup = main.resource_details_popup;
    QLabel *label = popup ? popup->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QString();
}

} // namespace

class TestMovementAlerts : public QObject {
    Q_OBJECT
  private slots:
    void buttons_follow_the_nearest_group_and_keep_their_widgets() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        ArmyMovementAlert &alerts = main.army_movement_alert();
        // isVisibleTo(&main) asks whether the widget would show if the main window did, so the
        // check does not depend on the window really being on screen. With no movements, both the
        // buttons and the collapse toggle stay hidden.
        QVERIFY(!main.army_alerts.army_movement_alert->isVisibleTo(&main));
        QVERIFY(!main.army_alerts.army_alert_visibility_toggle->isVisibleTo(&main));

        own_army(gm, QStringLiteral("a1"), QStringLiteral("attack"), 120);
        gm.state->incoming_attacks.push_back(hostile(gm, QStringLiteral("m1"), 300));
        alerts._update_army_movement_alert();
        QVERIFY(main.army_alerts.army_movement_alert->isVisibleTo(&main));
        // The army is 120 s away and the attack 300 s, so the outgoing group comes before the
        // hostile one.
        QCOMPARE(button_names(main), (QStringList{"ArmyAlertButton_outgoing", "ArmyAlertButton_hostile"}));
        QPushButton *first = main.army_alerts.army_movement_alert->findChild<QPushButton *>(
            QStringLiteral("ArmyAlertButton_outgoing"));
        // The text is the number of movements in the group, with a leading space that is part of
        // the expected value.
        QCOMPARE(first->text(), QStringLiteral(" 1"));

        // Time alone leaves the buttons as they are.
        gm.state->village.armies[0]->arrival_time -= 5000;
        // The arrivals are now 115 s and 295 s away: the order and the counts are the same as
        // before, which is the condition for leaving the buttons alone.
        gm.state->incoming_attacks[0].arrival_time -= 5000;
        alerts._update_army_movement_alert();
        // Pointers are compared because a button rebuilt with the same name and text would pass a
        // check on its text.
        QCOMPARE(main.army_alerts.army_movement_alert->findChild<QPushButton *>(
                     QStringLiteral("ArmyAlertButton_outgoing")),
                 first);
    }

    void the_popup_opens_beside_its_button_grows_and_closes() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        ArmyMovementAlert &alerts = main.army_movement_alert();
        // The attack is nearer here, 30 s against 90 s, so the group opened below is not the one
        // that arrives first.
        gm.state->incoming_attacks.push_back(hostile(gm, QStringLiteral("m1"), 30));
        own_army(gm, QStringLiteral("a1"), QStringLiteral("attack"), 90);
        alerts._update_army_movement_alert();

        alerts._toggle_army_alert_group(QStringLiteral("outgoing"));
        QWidget *popup = main.army_alerts.army_alert_timer_popup;
        QVERIFY(popup);
        QCOMPARE(popup->geometry().topLeft(), QPoint(116, 184 + 51));
        QCOMPARE(popup->width(), 288);
        QCOMPARE(alerts.army_alert_timer_labels().size(), size_t(1));
        // The label shows the time left as hours, minutes and seconds: 90 s reads 00:01:30. Taking
        // 10 s off the arrival below leaves 80 s, or 00:01:20.
        QCOMPARE(alerts.army_alert_timer_labels()[0].timer->text(), QStringLiteral("00:01:30"));

        // The countdown moves in place.
        gm.state->village.armies[0]->arrival_time -= 10'000;
        alerts._update_army_movement_alert();
        // The refresh must update the label inside the open popup. A popup closed and opened again
        // would show the right time but fail this comparison.
        QCOMPARE(main.army_alerts.army_alert_timer_popup.data(), popup);
        QCOMPARE(alerts.army_alert_timer_labels()[0].timer->text(), QStringLiteral("00:01:20"));

        // One more army of the group: one more card.
        own_army(gm, QStringLiteral("a2"), QStringLiteral("spy"), 200);
        // A spy mission belongs to the same outgoing group as an attack, so refreshing the open
        // popup takes its timer labels from one to two.
        alerts._update_army_movement_alert();
        QCOMPARE(alerts.army_alert_timer_labels().size(), size_t(2));

        // The same button again closes it; the group emptying closes it too.
        alerts._toggle_army_alert_group(QStringLiteral("outgoing"));
        // No event loop turn lies between the toggle and this check, so closing has to clear the
        // popup pointer at once, even if the widget itself is deleted later.
        QVERIFY(!main.army_alerts.army_alert_timer_popup);
        alerts._toggle_army_alert_group(QStringLiteral("hostile"));
        QVERIFY(main.army_alerts.army_alert_timer_popup);
        gm.state->incoming_attacks.clear();
        // Clearing the list has no effect on screen by itself. This refresh finds the expanded
        // group empty, closes its popup and forgets the group's name.
        alerts._update_army_movement_alert();
        QVERIFY(!main.army_alerts.army_alert_timer_popup);
        // The name must go together with the popup, or the state would still call the hostile
        // group expanded with nothing open.
        QVERIFY(main.army_alerts.expanded_army_alert_group.isEmpty());
    }

    // The collapsed choice has to outlive the movements it was made for. The list is emptied,
    // which hides the toggle too, and the next army must bring back only the toggle.
    void collapsed_alerts_stay_collapsed_for_new_movements() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        ArmyMovementAlert &alerts = main.army_movement_alert();
        own_army(gm, QStringLiteral("a1"), QStringLiteral("attack"), 60);
        alerts._update_army_movement_alert();
        main.army_alerts.army_alert_visibility_toggle->click();
        gm.state->village.armies.clear();
        alerts._update_army_movement_alert();
        QVERIFY(!main.army_alerts.army_alert_visibility_toggle->isVisibleTo(&main));
        own_army(gm, QStringLiteral("a2"), QStringLiteral("attack"), 60);
        alerts._update_army_movement_alert();
        QVERIFY(main.army_alerts.army_alert_visibility_toggle->isVisibleTo(&main));
        // A plus sign marks the collapsed state, so the toggle is back while the buttons beside it
        // remain hidden.
        QCOMPARE(main.army_alerts.army_alert_visibility_toggle->text(), QStringLiteral("+"));
        QVERIFY(!main.army_alerts.army_movement_alert->isVisibleTo(&main));
    }

    void a_card_follows_its_movement_on_the_2d_map() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        ArmyMovementAlert &alerts = main.army_movement_alert();
        gm.state->incoming_attacks.push_back(hostile(gm, QStringLiteral("m7"), 60));
        alerts._update_army_movement_alert();
        alerts._toggle_army_alert_group(QStringLiteral("hostile"));
        // There is a single attack, so the first card found by this name is the one for m7.
        main.army_alerts.army_alert_timer_popup
            ->findChild<QPushButton *>(QStringLiteral("ArmyAlertCardButton"))
            ->click();
        QVERIFY(!main.army_alerts.army_alert_timer_popup);
        QCOMPARE(main.main_tabs->current_tab(), Main::WORLD_MAP_TAB);
        // The alert group is called hostile, but the camera is told to follow the kind incoming.
        // The two names must be mapped to each other, and the id passed on unchanged.
        QCOMPARE(main.world_map()->camera().followed_movement_kind, QStringLiteral("incoming"));
        QCOMPARE(main.world_map()->camera().followed_movement_id, QStringLiteral("m7"));
    }

    void a_follow_without_an_id_only_closes_the_popup() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        GameManager &gm = *fx.gm;
        IncomingMovement attack = hostile(gm, QString(), 60);
        // hostile() stores the id it is given, even an empty one. Resetting the field makes the id
        // absent instead of blank.
        attack.movement_id.reset();
        gm.state->incoming_attacks.push_back(attack);
        main.army_movement_alert()._update_army_movement_alert();
        main.army_movement_alert()._toggle_army_alert_group(QStringLiteral("hostile"));
        // The tab is read before the click, so the test compares with wherever the screen was and
        // not with an assumed starting tab.
        const int tab = main.main_tabs->current_tab();
        main.army_alerts.army_alert_timer_popup
            ->findChild<QPushButton *>(QStringLiteral("ArmyAlertCardButton"))
            ->click();
        QVERIFY(!main.army_alerts.army_alert_timer_popup);
        QCOMPARE(main.main_tabs->current_tab(), tab);
        QVERIFY(!main.world_map()->camera().is_following());
    }

    void details_open_what_fits_the_marker_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("subtab");
        // Rows using this value expect no navigation: the main screen stays on the village tab and
        // the army page keeps its home section.
        const int stay = Main::VILLAGE_TAB;
        // QTest checks each value's type against its column, so the tab enum is cast to int for
        // the int column.
        QTest::newRow("own attack") << "army"
                                    << "attack"
                                    << "marching" << int(Main::ARMY_TAB) << ""
                                    << "outgoing";
        // Support and camp founding open the returning section even while marching. Of the rows
        // here, only an attack on its way out opens the outgoing one.
        QTest::newRow("support on its way out") << "army"
                                                << "support"
                                                << "marching" << int(Main::ARMY_TAB) << ""
                                                << "returning";
        QTest::newRow("a camp founding") << "army"
                                         << "camp"
                                         << "marching" << int(Main::ARMY_TAB) << ""
                                         << "returning";
        // The state outweighs the mission: the same attack that opened outgoing while marching
        // opens returning once it comes home.
        QTest::newRow("coming home") << "army"
                                     << "attack"
                                     << "returning" << int(Main::ARMY_TAB) << ""
                                     << "returning";
        QTest::newRow("incoming attack") << "incoming"
                                         << ""
                                         << "" << stay << "حمله در راه از طرف Ecbatana"
                                         << "home";
        QTest::newRow("incoming support") << "incoming_support"
                                          << ""
                                          << "" << stay << "نیروی کمکی در راه از طرف Anshan"
                                          << "home";
        // A kind that is not recognised is ignored, with no tab change and no message.
        QTest::newRow("unknown") << "caravan"
                                 << ""
                                 << "" << stay << ""
                                 << "home";
    }
    void details_open_what_fits_the_marker() {
        QFETCH(QString, kind);
        QFETCH(QString, mission);
        QFETCH(QString, state);
        QFETCH(int, tab);
        QFETCH(QString, message);
        QFETCH(QString, subtab);
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        MovementMarker marker;
        marker.kind = kind;
        marker.mission = mission;
        marker.state = state;
        // Both names are set on every marker, so a message that reads the wrong field shows up: an
        // incoming attack must name Ecbatana, incoming support Anshan.
        marker.attacker_name = QStringLiteral("Ecbatana");
        marker.source_name = QStringLiteral("Anshan");
        main._on_request_movement_details(marker);
        QCOMPARE(main.main_tabs->current_tab(), tab);
        QCOMPARE(message_text(main), message);
        ArmySubtabs &subtabs = main.army_subtabs();
        QCOMPARE(subtabs.current_army_subtab(), subtab);
        // Exactly the expected section may show. Visibility is asked relative to each section's
        // parent because the army page is itself hidden in the rows that stay on the village tab.
        for (const QString &id : ArmySubtabs::subtab_ids())
            QCOMPARE(subtabs.section(id)->isVisibleTo(subtabs.section(id)->parentWidget()), id == subtab);
    }

    void a_merchants_details_open_the_market() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        MovementMarker marker;
        // The kind alone leads to the market; the marker carries no id, mission or state.
        marker.kind = QStringLiteral("merchant");
        main._on_request_movement_details(marker);
        QTRY_VERIFY(main.market_page().is_open());
    }

    void a_refused_recall_says_why_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        // The fixture is the same as in the signed-out rows, yet the message differs, so the
        // missing id is noticed before the missing sign-in.
        QTest::newRow("an army without an id") << "army"
                                               << ""
                                               << "بازگشت نیرو ممکن نشد.";
        QTest::newRow("signed out, a merchant") << "merchant"
                                                << "s1"
                                                << "ابتدا وارد حساب شوید";
        QTest::newRow("signed out, an army") << "army"
                                             << "a1"
                                             << "ابتدا وارد حساب شوید";
    }
    void a_refused_recall_says_why() {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QString, message);
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        MovementMarker marker;
        marker.kind = kind;
        marker.id = id;
        // The message may appear after this call returns, so the check below keeps reading the
        // popup until the text matches or the wait runs out.
        main._on_request_movement_recall(marker);
        QTRY_COMPARE(message_text(main), message);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestMovementAlerts)
#include "test_movement_alerts.moc"
