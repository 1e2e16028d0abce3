/*
 * Drives research and unit training through the game manager and checks what the orders do to
 * experience, resources, troops and queues. The tests write the needed building levels and stocks
 * into the village, place an order, and then cancel it or move the game clock and process the
 * queues. Advancing the clock alone completes nothing; a process call has to follow. One test also
 * attaches a session to see which storage cap limits a refund.
 */
#include "fixture_game.h"
#include "fixture_session.h"

#include <QtTest>

// The queue rules run on the manager's own game: its ledger, clock and caps.
class TestQueueFacade : public QObject {
    Q_OBJECT

  private slots:
    void a_research_is_bought_in_the_ledger_and_refunded_outside_it() {
        GameFixture f;
        f.gm->init_game();
        f.village().buildings[QStringLiteral("HouseOfKnowledge")].level = 1;
        f.village().xp_current = 5000;
        f.village().xp_total = 5000;
        // A level 1 HouseOfKnowledge and 5000 XP are enough for P3, so the order below cannot be
        // turned down for either.
        QCOMPARE(f.gm->research_status(QStringLiteral("P3")).state, QStringLiteral("available"));
        const ActionResult started = f.gm->start_research(QStringLiteral("P3"));
        QVERIFY(started.ok);
        QCOMPARE(f.village().xp_current, qint64(2000));
        QCOMPARE(f.village().xp_transactions.size(), std::size_t(1));
        // The reference points into the ledger, so it is read in full before the cancellation gets
        // a chance to change the list.
        const XpTransaction &spend = f.village().xp_transactions.back();
        QCOMPARE(spend.amount, qint64(-3000));
        QCOMPARE(spend.source_type, QStringLiteral("RESEARCH_PURCHASE"));
        QCOMPARE(spend.source_id, QStringLiteral("P3"));
        QCOMPARE(spend.metadata, (nlohmann::ordered_json{{"tier", 1}}));
        QCOMPARE(f.village().research_queue->start_time, f.gm->game_now_msec());

        const ActionResult cancelled = f.gm->cancel_research();
        QVERIFY(cancelled.ok);
        // Four fifths of the price come back: 3000 x 0.8 = 2400, which lifts the current XP from
        // 2000 to 4400. The lifetime total moves neither on buying nor on cancelling.
        QCOMPARE(cancelled.refund, std::optional<qint64>(2400));
        QCOMPARE(f.village().xp_current, qint64(4400));
        QCOMPARE(f.village().xp_total, qint64(5000));
        QCOMPARE(f.village().xp_transactions.size(), std::size_t(1)); // only the spending
        QVERIFY(!f.village().research_queue);
    }

    void a_research_completes_on_the_game_clock() {
        GameFixture f;
        f.gm->init_game();
        f.village().buildings[QStringLiteral("HouseOfKnowledge")].level = 1;
        f.village().xp_current = 5000;
        QVERIFY(f.gm->start_research(QStringLiteral("P3")).ok);
        // P3 takes 1800 seconds. One millisecond earlier nothing may finish; the last millisecond
        // then completes it, so the end time itself counts as done.
        f.gm->advance_game_time(1799.999);
        QVERIFY(f.gm->process_research_queues().empty());
        f.gm->advance_game_time(0.001);
        const auto done = f.gm->process_research_queue();
        QVERIFY(done);
        QCOMPARE(done->research_id, QStringLiteral("P3"));
        QVERIFY(f.gm->has_research(QStringLiteral("P3")));
        QCOMPARE(f.gm->research_status(QStringLiteral("P3")).state, QStringLiteral("completed"));
    }

    // Units finish on the game clock and each earns its XP in the ledger.
    void training_on_the_game_clock() {
        GameFixture f;
        f.gm->init_game();
        f.village().buildings[QStringLiteral("barracks")].level = 1;
        QVERIFY(f.gm->start_unit_training(QStringLiteral("barracks"), QStringLiteral("takabara"), 3));
        QCOMPARE(
            f.gm->calculate_unit_training_time_msec(QStringLiteral("barracks"), QStringLiteral("takabara")),
            qint64(10'000));
        // The barracks trains: it cannot be raised meanwhile.
        QVERIFY(!f.gm->upgrade_existing_building(QStringLiteral("barracks")));
        // At 10 seconds a unit, 25 seconds finish two of the three and leave the third half
        // trained. The village goes from 15 takabara to 17, and XP from 1000 to 1002 with one
        // ledger entry per unit.
        f.gm->advance_game_time(25.0);
        const auto trained = f.gm->process_training_queues();
        QCOMPARE(trained.size(), std::size_t(2));
        QCOMPARE(f.village().troops.at(QStringLiteral("takabara")), qint64(17));
        QCOMPARE(f.village().xp_current, qint64(1002));
        QCOMPARE(f.village().xp_transactions.size(), std::size_t(2));
        const XpTransaction &gain = f.village().xp_transactions.back();
        QCOMPARE(gain.source_type, QStringLiteral("UNIT_TRAIN_COMPLETE"));
        QCOMPARE(gain.metadata, (nlohmann::ordered_json{{"quantity", 1}, {"xp_per_unit", 1}}));
        // The half-finished unit keeps its 5 seconds of progress, so 5 more complete it. If
        // processing restarted the unit, this would come back empty.
        f.gm->advance_game_time(5.0);
        QCOMPARE(f.gm->process_training_queues().size(), std::size_t(1));
        QVERIFY(f.village().training_queues.empty());
        // The emptied queue leaves the map, yet asking for the building's queue still gives a list
        // that can be used, merely without entries.
        QVERIFY(f.gm->get_building_training_queue(QStringLiteral("barracks"))->empty());
    }

    // A cancelled order is refunded up to the cap the player sees: the
    // server's while signed in.
    void a_refund_stops_at_the_displayed_cap() {
        GameFixture f;
        FakeSession session;
        f.gm->set_online_session(&session);
        f.gm->init_game();
        f.village().buildings[QStringLiteral("barracks")].level = 1;
        // Two takabara cost 80 wood, 40 each, so 980 falls to 900. Setting wood to 990 afterwards
        // leaves room for just 10 of the 40 that one cancelled unit returns.
        f.village().resources = {980, 1000, 1000, 1000};
        QVERIFY(f.gm->start_unit_training(QStringLiteral("barracks"), QStringLiteral("takabara"), 2));
        QCOMPARE(f.village().resources.wood, 900.0);
        f.village().resources.wood = 990;
        QVERIFY(f.gm->cancel_training_entry(QStringLiteral("barracks"), 0, 1));
        QCOMPARE(f.village().resources.wood, 1000.0); // the local cap without a Warehouse

        session.authenticated = true;
        f.village().server_capacity = OrderedMap<QString, double>{{QStringLiteral("wood"), 5000.0}};
        // The order sits in the barracks queue but is cancelled through CampGround, which has to
        // reach the same entry. With the cap now at 5000 the full 40 fits: 1000 + 40 = 1040, and
        // the last unit gone removes the queue.
        QVERIFY(f.gm->cancel_training_entry(QStringLiteral("CampGround"), 0, 1));
        QCOMPARE(f.village().resources.wood, 1040.0);
        QVERIFY(f.village().training_queues.empty());
    }

    // One quick call for each of several manager methods, enough to notice one that passes its
    // arguments on wrongly or answers from the wrong place.
    void forwarding_rows() {
        GameFixture f;
        f.gm->init_game();
        QCOMPARE(f.gm->get_research(QStringLiteral("E1")).id, QStringLiteral("E1"));
        QCOMPARE(f.gm->_research_category_for(QStringLiteral("M3")), QStringLiteral("military"));
        QCOMPARE(f.gm->research_queue_capacity(), 1);
        QVERIFY(f.gm->active_research_queues().empty());
        // With a level given, the capacity is that level's; with none, the village's own state
        // decides, and a new game has no room for prisoners.
        QCOMPARE(f.gm->temple_prison_capacity(1), qint64(300));
        QCOMPARE(f.gm->temple_prison_capacity(), qint64(0));
        f.village().buildings[QStringLiteral("barracks")].level = 2;
        QVERIFY(f.gm->start_unit_training(QStringLiteral("barracks"), QStringLiteral("takabara"), 1));
        QVERIFY(f.gm->start_unit_training(QStringLiteral("barracks"), QStringLiteral("spearman"), 1));
        // The arguments are the old and the new index: the spearman ordered second moves from 1 to
        // 0 and so becomes the front entry.
        QVERIFY(f.gm->reorder_training_queue(QStringLiteral("barracks"), 1, 0));
        QCOMPARE(f.gm->get_building_training_queue(QStringLiteral("barracks"))->front().unit_id,
                 QStringLiteral("spearman"));
    }
};

QTEST_GUILESS_MAIN(TestQueueFacade)
#include "test_queue_facade.moc"
