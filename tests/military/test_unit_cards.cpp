// The unit cards of a military building's upgrade modal: which units each
// building lists, the locked card, the slider's cost and time line, the head
// unit's progress in place of the slider, and training from a card.
#include "fixture_dispatch.h"

#include "military/UnitCards.h"
#include "rules/TrainingQueueEntry.h"
#include "state/GameManager.h"

#include <QGraphicsEffect>
#include <QProgressBar>
#include <QTest>

namespace {

// Inherits the constructors, so CardsFixture f(true) starts signed in just as DispatchFixture
// does, and adds ways to open a building and find its cards.
struct CardsFixture : DispatchFixture {
    using DispatchFixture::DispatchFixture;
    // Opens the panel first, so the list is rebuilt for that building, then lets pending work
    // finish. Pointers to cards taken before this call should not be used after it.
    void open_building(const char *building_id) {
        main->_open_building_panel(QString::fromLatin1(building_id), nullptr);
        main->unit_cards()._rebuild_current_military_unit_list();
        settle();
    }
    QStringList listed() {
        QStringList units;
        // Looks at direct children alone, so widgets nested inside a card are not taken for cards.
        // The prefix "UnitCard_" is 9 characters long, and what follows it is the unit's id.
        for (QWidget *card : main->unit_list_container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (card->objectName().startsWith(u"UnitCard_"))
                units.append(card->objectName().mid(9));
        }
        return units;
    }
    // Returns null when the building does not list the unit, so a test checks the result before
    // using it wherever the card may be absent.
    QWidget *card(const char *unit_id) {
        return main->unit_list_container->findChild<QWidget *>(QStringLiteral("UnitCard_") +
                                                               QLatin1StringView(unit_id));
    }
};

} // namespace

class TestUnitCards : public QObject {
    Q_OBJECT
  private slots:
    void each_building_lists_its_own_units() {
        CardsFixture f;
        f.set_level("Wall", 1);
        f.open_building("Wall");
        QVERIFY(f.listed().isEmpty());
        f.set_level("barracks", 1);
        f.open_building("barracks");
        QStringList barracks;
        for (const auto &[id, unit] : f.data.UNITS()) {
            if (unit.building == u"barracks")
                barracks.append(id);
        }
        // The lists are compared in order too: the cards must follow the order of the unit table,
        // not just hold the same ids.
        QCOMPARE(f.listed(), barracks);
        // The camp: soldiers whose own building is at their level, never locked.
        f.set_level("barracks", 1);
        f.set_level("CourtOfShadows", 10);
        f.open_building("CampGround");
        // The same conditions as in the camp's rule: no spies, and the unit's own building at the
        // required level, counted as at least 1. A missing graphics effect means the card is not
        // greyed as a locked one is.
        for (const QString &id : f.listed()) {
            const UnitDefinition *unit = f.data.find_unit(id);
            QVERIFY2(!unit->is_spy, qPrintable(id));
            QVERIFY2(f.gm->building_level(unit->building) >= std::max(unit->req_level, 1), qPrintable(id));
            QVERIFY(!f.card(id.toLatin1().constData())->graphicsEffect());
        }
        // Without this check an empty list would pass, since the loop above would then test
        // nothing.
        QVERIFY(f.listed().contains(QStringLiteral("takabara")));
    }

    void a_unit_one_level_short_is_locked() {
        CardsFixture f;
        f.set_level("archery_range", 4);
        // With little XP the star button would be disabled for its price, and the last check below
        // would pass whatever the lock did.
        f.village().xp_current = 1'000'000;
        f.open_building("archery_range");
        QWidget *locked = f.card("fire_arrow");
        QVERIFY(locked);
        QVERIFY(locked->graphicsEffect());
        // The name ends with "(needs level 5)", one more than the archery range has; the tooltip
        // below says that this unit is still locked.
        QVERIFY(
            locked->findChild<QLabel *>(QStringLiteral("UnitName"))->text().endsWith(u" (نیاز به سطح 5)"));
        auto *slider = locked->findChild<QSlider *>(QStringLiteral("QtySlider"));
        QVERIFY(!slider->isEnabled());
        QCOMPARE(slider->toolTip(), QStringLiteral("این نیرو هنوز قفل است"));
        QVERIFY(!locked->findChild<QPushButton *>(QStringLiteral("TrainButton"))->isEnabled());
        QVERIFY(!locked->findChild<QPushButton *>(QStringLiteral("StarButton"))->isEnabled());
    }

    void the_slider_prices_its_quantity_and_trains_it() {
        CardsFixture f;
        f.set_level("barracks", 1);
        f.village().resources = {1000, 500, 300, 200};
        f.open_building("barracks");
        QWidget *card = f.card("takabara");
        auto *slider = card->findChild<QSlider *>(QStringLiteral("QtySlider"));
        // Wood alone would pay for 1000 / 40 = 25 units, so the 20 shows that the other stocks are
        // counted as well.
        QCOMPARE(slider->property("max_trainable").toLongLong(), 20);
        auto *train = card->findChild<QPushButton *>(QStringLiteral("TrainButton"));
        // The button waits for a quantity: it is disabled until the slider is moved.
        QVERIFY(!train->isEnabled());
        slider->setValue(3);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("QtyLabel"))->text(), QStringLiteral("3"));
        QVERIFY(train->isEnabled());
        const QString cost = card->findChild<QLabel *>(QStringLiteral("CostLabel"))->text();
        // Three units at 40 wood cost 120, and the line ends with "time: 00:00:30", 10 s for each
        // unit. The label holds rich text, so text() returns its markup and the space after the
        // number appears as the entity &nbsp;.
        QVERIFY2(cost.contains(u" 120&nbsp;") && cost.endsWith(u"زمان: 00:00:30"), qPrintable(cost));
        train->click();
        // The list is rebuilt after the click, not within it. From here on card, slider and train
        // belong to the old list and must not be used.
        f.settle();
        const auto queue = f.village().training_queues.at(QStringLiteral("barracks"));
        QVERIFY(queue && !queue->empty());
        QCOMPARE(queue->front().unit_id, QStringLiteral("takabara"));
        QCOMPARE(f.village().resources.wood, 1000 - 3 * 40);
        // Rebuilt after the press: the head unit shows its progress.
        QWidget *training = f.card("takabara");
        // The old pointer is only compared, never followed, since its card has been replaced.
        QVERIFY(training && training != card);
        QVERIFY(training->findChild<QProgressBar *>(QStringLiteral("TrainingProgress")));
        QVERIFY(!training->findChild<QSlider *>(QStringLiteral("QtySlider")));
        // Another unit of the busy building is read-only.
        for (const QString &id : f.listed()) {
            // The head unit has no slider, so findChild would return null for it and the call to
            // isEnabled would crash.
            if (id == u"takabara")
                continue;
            QVERIFY(!f.card(id.toLatin1().constData())
                         ->findChild<QSlider *>(QStringLiteral("QtySlider"))
                         ->isEnabled());
        }
        // When its queue empties, the list is built again on the next frame.
        f.village().training_queues.at(QStringLiteral("barracks"))->clear();
        // A frame with no time passed: the queue was emptied behind the window's back, and process
        // is where it notices. The list itself is rebuilt during the settle that follows.
        f.main->process(0.0);
        f.settle();
        QVERIFY(f.card("takabara")->findChild<QSlider *>(QStringLiteral("QtySlider")));
    }

    void signed_in_a_refused_training_says_why() {
        CardsFixture f(true);
        f.set_level("barracks", 1);
        f.village().resources = {1000, 500, 300, 200};
        // The route is set before the click that sends the request. Its body holds no reason, so
        // the message falls back to the status: "Server error (500)".
        f.server.route("POST", "/api/v1/village/train", ScriptedResponse::json(500, "{}"));
        f.open_building("barracks");
        QWidget *card = f.card("takabara");
        card->findChild<QSlider *>(QStringLiteral("QtySlider"))->setValue(2);
        card->findChild<QPushButton *>(QStringLiteral("TrainButton"))->click();
        // The answer comes through the event loop, so the check is repeated until the message
        // matches or the wait runs out.
        QTRY_COMPARE(f.message(), QStringLiteral("خطای سرور (500)"));
        // The very same widget is still listed: a refusal does not rebuild the cards, so the
        // player's slider setting is not lost with them.
        QCOMPARE(f.card("takabara"), card);
    }
};

QTEST_MAIN(TestUnitCards)
#include "test_unit_cards.moc"
