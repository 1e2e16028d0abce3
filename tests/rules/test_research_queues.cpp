/*
 * Drives the research rules in GameFormulas against a FakeFormulaHost and checks both the returned
 * values and what changed in the host. The host holds the mutable state: house level, finished
 * researches, XP, ledger, prices, clock, the primary slot and the map of further slots. A test
 * fills the host, builds GameFormulas on it, sets the clock where time matters, and then starts,
 * processes or cancels research. GameFormulas reads the host live, so a test may change the host
 * between two calls. The data-driven tests take their rows from the function whose name ends in
 * _data.
 */
#include "fixture_formula_host.h"
#include "rules/GameData.h"
#include "rules/GameFormulas.h"

#include <QtTest>

// A running research in a slot, as start_research would leave it.
static ResearchQueueEntry running(const QString &research_id, qint64 end_time, qint64 xp_cost = 3000) {
    // The times are milliseconds and the duration is seconds, so an end time of 10'000 gives a
    // duration of 10.0. The name is just the id, which lets later tests see whether a shown name
    // came from the tree or from the entry. Category and queue slot are left at their defaults.
    ResearchQueueEntry entry;
    entry.research_id = research_id;
    entry.name = research_id;
    entry.xp_cost = xp_cost;
    entry.start_time = 0;
    entry.end_time = end_time;
    entry.duration = static_cast<double>(end_time) / 1000.0;
    return entry;
}

class TestResearchQueues : public QObject {
    Q_OBJECT

    GameData data;

    // Skipping empty parts matters for rows with an empty column: "" gives an empty list, not a
    // list holding one empty id. "E2 E5" gives two ids.
    static QStringList ids(const QString &list) { return list.split(u' ', Qt::SkipEmptyParts); }

  private slots:
    void lookups() {
        FakeFormulaHost host;
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.get_research(QStringLiteral("P10")).name, QStringLiteral("دیوان عالی دانش"));
        // An unknown id is answered with a record whose id is empty, so callers test the id to
        // learn whether the research exists.
        QVERIFY(formulas.get_research(QStringLiteral("Z1")).id.isEmpty());
        QCOMPARE(formulas._research_category_for(QStringLiteral("I4")), QStringLiteral("intelligence"));
        QCOMPARE(formulas._research_category_for(QStringLiteral("Z1")), QString());
        QCOMPARE(formulas.research_queue_capacity(), 1);
        // The same formulas object must see this change, since capacity is worked out from the
        // finished researches at the time of the call. P10 raises it from 1 to 2.
        host.completed_researches = {QStringLiteral("P10")};
        QCOMPARE(formulas.research_queue_capacity(), 2);
    }

    // A row sets up the house level, the finished ids and the running id, then names the expected
    // state and the exact reason text. The reason is shown to the player, so its wording is part
    // of the result.
    void status_data() {
        QTest::addColumn<QString>("research_id");
        QTest::addColumn<int>("house_level");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown id") << "Z1" << 20 << ""
                                    << ""
                                    << "locked"
                                    << "پژوهش پیدا نشد.";
        // House level 0 is below the level 1 that E1 asks for, yet the answer is "completed": a
        // finished research is never locked again by the house.
        QTest::newRow("completed") << "E1" << 0 << "E1"
                                   << ""
                                   << "completed"
                                   << "پژوهش شده";
        QTest::newRow("running") << "E1" << 1 << ""
                                 << "E1"
                                 << "researching"
                                 << "در حال پژوهش";
        QTest::newRow("no House of Knowledge") << "E1" << 0 << ""
                                               << ""
                                               << "locked"
                                               << "نیازمند سرای دانش سطح 1";
        // E1 is done here, so the house is the one thing in the way: level 4 against the 5 that E5
        // needs.
        QTest::newRow("house too low") << "E5" << 4 << "E1"
                                       << ""
                                       << "locked"
                                       << "نیازمند سرای دانش سطح 5";
        // Level 5 meets the requirement exactly, so the house no longer blocks and the reason
        // turns to E1, quoted by its display name and not its id.
        QTest::newRow("missing requirement") << "E5" << 5 << ""
                                             << ""
                                             << "locked"
                                             << "ابتدا «بهره\u200cوری روستایی» را پژوهش کنید";
        // E8 needs E5 and E2: with E5 done the lock names E2.
        QTest::newRow("one done, one missing") << "E8" << 13 << "E5"
                                               << ""
                                               << "locked"
                                               << "ابتدا «انبارداری منظم» را پژوهش کنید";
        // E10 lists E7, E8 and E9. E8 is done, so E7 and E9 are open, and the reason names E7
        // because it comes first in the list. Reordering the requirements in the tree would change
        // this text.
        QTest::newRow("first missing in list order") << "E10" << 17 << "E8"
                                                     << ""
                                                     << "locked"
                                                     << "ابتدا «تجارت پربازده» را پژوهش کنید";
        QTest::newRow("available") << "E1" << 1 << ""
                                   << ""
                                   << "available"
                                   << "آمادهٔ پژوهش";
        // Same research and house level as the E8 row above, now with both E2 and E5 finished,
        // which is what turns the lock into "available".
        QTest::newRow("available with requirements") << "E8" << 13 << "E2 E5"
                                                     << ""
                                                     << "available"
                                                     << "آمادهٔ پژوهش";
    }
    void status() {
        QFETCH(QString, research_id);
        QFETCH(int, house_level);
        QFETCH(QString, completed);
        QFETCH(QString, running);
        QFETCH(QString, state);
        QFETCH(QString, reason);
        FakeFormulaHost host;
        host.set_level(QStringLiteral("HouseOfKnowledge"), house_level);
        host.completed_researches = ids(completed);
        // The fetched QString named running hides the helper function of that name inside this
        // method, so the call has to be written with a leading ::.
        if (!running.isEmpty())
            host.research_queue = ::running(running, 10'000);
        GameFormulas formulas(host, data);
        // State and reason are compared together. The extra parentheses keep the comma inside the
        // braces from being read as a separator of macro arguments.
        QCOMPARE(formulas.research_status(research_id), (ResearchStatus{state, reason}));
    }

    // The slot check comes before the status, so a second start of the
    // running research hears that another research runs.
    void start_refusals_data() {
        // The primary and secondary columns hold the id running in that slot, or nothing for a
        // free one. XP is 10'000 except in the last row, more than the listed prices of E1, E2, E3
        // and E5, so the purse does not cause the other refusals.
        QTest::addColumn<QString>("research_id");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<qint64>("xp");
        QTest::addColumn<QString>("message");
        const QString busy = QStringLiteral("پژوهش دیگری در حال انجام است.");
        QTest::newRow("unknown") << "Z1"
                                 << ""
                                 << ""
                                 << "" << qint64(10'000) << "پژوهش پیدا نشد.";
        QTest::newRow("same research again") << "E1"
                                             << ""
                                             << "E1"
                                             << "" << qint64(10'000) << busy;
        QTest::newRow("one slot busy") << "E2"
                                       << ""
                                       << "E1"
                                       << "" << qint64(10'000) << busy;
        // The primary slot is free, but without P10 the capacity is 1 and the research in
        // "secondary" already uses it. Capacity counts running researches, whichever slot they sit
        // in.
        QTest::newRow("running in the second slot") << "E2"
                                                    << ""
                                                    << ""
                                                    << "E1" << qint64(10'000) << busy;
        // P10 allows two researches, and both places are taken, so the third start gets the same
        // message as a second start without P10.
        QTest::newRow("both slots busy with P10") << "E3"
                                                  << "P10"
                                                  << "E1"
                                                  << "E2" << qint64(10'000) << busy;
        // With a free slot, a high house and enough XP, the refusal comes from the status check,
        // and its reason is passed on as the message unchanged.
        QTest::newRow("status reason")
            << "E5"
            << ""
            << ""
            << "" << qint64(10'000) << "ابتدا «بهره\u200cوری روستایی» را پژوهش کنید";
        QTest::newRow("completed") << "E1"
                                   << "E1"
                                   << ""
                                   << "" << qint64(10'000) << "پژوهش شده";
        // One XP less than the 3000 that E1 costs, the closest balance that must still be refused.
        QTest::newRow("short of XP") << "E1"
                                     << ""
                                     << ""
                                     << "" << qint64(2999) << "XP کافی برای این پژوهش ندارید.";
    }
    // A refused start must leave the host as it was: same XP, no ledger entry, and the primary
    // slot as full or as empty as before.
    void start_refusals() {
        QFETCH(QString, research_id);
        QFETCH(QString, completed);
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(qint64, xp);
        QFETCH(QString, message);
        FakeFormulaHost host;
        // Level 20 is the highest level the tree asks for, so the house never causes a refusal
        // here.
        host.set_level(QStringLiteral("HouseOfKnowledge"), 20);
        host.completed_researches = ids(completed);
        host.xp_current = xp;
        if (!primary.isEmpty())
            host.research_queue = running(primary, 10'000);
        if (!secondary.isEmpty())
            host.research_queues = ResearchSlotMap{{QStringLiteral("secondary"), running(secondary, 10'000)}};
        GameFormulas formulas(host, data);
        // Taken before the call, because some rows begin with a busy primary slot and others with
        // a free one. A fixed expected value would not fit both.
        const auto before_primary = host.research_queue.has_value();
        const ActionResult result = formulas.start_research(research_id);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        QCOMPARE(host.xp_current, xp);
        QVERIFY(host.ledger.empty());
        QCOMPARE(host.research_queue.has_value(), before_primary);
    }

    // A price the ledger refuses (here 0 XP, which it never records) fails
    // with the same words as a short purse.
    void a_refused_spend_starts_nothing() {
        FakeFormulaHost host;
        host.set_level(QStringLiteral("HouseOfKnowledge"), 1);
        // The host's price table decides what a start costs, so a single entry is enough to set up
        // this case.
        host.research_prices[QStringLiteral("E1")] = 0;
        GameFormulas formulas(host, data);
        const ActionResult result = formulas.start_research(QStringLiteral("E1"));
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("XP کافی برای این پژوهش ندارید."));
        // The slot must stay free when the spend fails, or the research would run without having
        // been paid for.
        QVERIFY(!host.research_queue);
    }

    // The bonuses of P3 (5%) and P8 (10%) are added before they are applied. For E2 with both,
    // 1800 * (1 - 0.15) = 1530, while applying them one after the other would give 1539. For E8,
    // 86400 * 0.85 = 73440.
    void durations_data() {
        QTest::addColumn<QString>("research_id");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<double>("seconds");
        QTest::newRow("30 minutes") << "E1"
                                    << "" << 1800.0;
        QTest::newRow("P3") << "E2"
                            << "E1 P3" << 1710.0;
        QTest::newRow("P8") << "E2"
                            << "E1 P8" << 1620.0;
        QTest::newRow("P3 and P8") << "E2"
                                   << "E1 P3 P8" << 1530.0;
        QTest::newRow("one day with both") << "E8"
                                           << "E2 E5 P3 P8" << 73440.0;
    }
    void durations() {
        QFETCH(QString, research_id);
        QFETCH(QString, completed);
        QFETCH(double, seconds);
        FakeFormulaHost host;
        host.set_level(QStringLiteral("HouseOfKnowledge"), 20);
        host.completed_researches = ids(completed);
        host.xp_current = 100'000;
        // A clock other than 0 shows that the entry is stamped with the current time and that the
        // end is counted from it.
        host.now_msec = 5000;
        GameFormulas formulas(host, data);
        const ActionResult result = formulas.start_research(research_id);
        QVERIFY(result.ok);
        QCOMPARE(result.message, QStringLiteral("پژوهش آغاز شد."));
        // Checked before the dereference below; a failed QVERIFY leaves the test function, so an
        // empty slot is never read.
        QVERIFY(host.research_queue);
        const ResearchQueueEntry &entry = *host.research_queue;
        QCOMPARE(entry.duration, seconds);
        QCOMPARE(entry.start_time, qint64(5000));
        // Seconds become milliseconds here: with P3, 1710 s gives an end time of 5000 + 1'710'000
        // = 1'715'000.
        QCOMPARE(entry.end_time, qint64(5000) + static_cast<qint64>(seconds) * 1000);
    }

    void a_start_spends_through_the_ledger() {
        FakeFormulaHost host;
        host.set_level(QStringLiteral("HouseOfKnowledge"), 5);
        host.completed_researches = {QStringLiteral("E1")};
        host.research_prices[QStringLiteral("E5")] = 8000;
        // The balance equals the price, so this also checks the boundary: having exactly enough is
        // enough, and the balance ends at 0.
        host.xp_current = 8000;
        GameFormulas formulas(host, data);
        QVERIFY(formulas.start_research(QStringLiteral("E5")).ok);
        QCOMPARE(host.xp_current, qint64(0));
        QCOMPARE(host.ledger.size(), std::size_t(1));
        // Spending is booked as a negative amount, with the research id as its source and the tier
        // in the metadata.
        QCOMPARE(host.ledger[0].amount, qint64(-8000));
        QCOMPARE(host.ledger[0].source_type, QStringLiteral("RESEARCH_PURCHASE"));
        QCOMPARE(host.ledger[0].source_id, QStringLiteral("E5"));
        QCOMPARE(host.ledger[0].metadata, (XpMetadata{{QStringLiteral("tier"), 2}}));
        const ResearchQueueEntry &entry = *host.research_queue;
        QCOMPARE(entry.name, QStringLiteral("کشاورزی آبی"));
        QCOMPARE(entry.category, QStringLiteral("economy"));
        // The entry keeps the price that was paid. cancel_research works out its refund from this
        // field, so a wrong value here would return the wrong XP.
        QCOMPARE(entry.xp_cost, qint64(8000));
        QCOMPARE(formulas.research_status(QStringLiteral("E5")).state, QStringLiteral("researching"));
    }

    // With P10 the second research takes "secondary"; when the primary ends
    // first the second moves up in the same call, and the next start takes
    // "secondary" again.
    void two_slots() {
        FakeFormulaHost host;
        host.set_level(QStringLiteral("HouseOfKnowledge"), 20);
        host.completed_researches = {QStringLiteral("P10")};
        host.xp_current = 100'000;
        GameFormulas formulas(host, data);
        QVERIFY(formulas.start_research(QStringLiteral("E1")).ok);
        // Moves the clock on by one second so that E2 ends one second after E1, which leaves a
        // moment when the first is done and the second is not.
        host.now_msec = 1000;
        QVERIFY(formulas.start_research(QStringLiteral("E2")).ok);
        QCOMPARE(host.research_queue->research_id, QStringLiteral("E1"));
        QCOMPARE(host.research_queues->at(QStringLiteral("secondary"))->research_id, QStringLiteral("E2"));
        QCOMPARE(formulas.start_research(QStringLiteral("E3")).message,
                 QStringLiteral("پژوهش دیگری در حال انجام است."));

        // The slots come back with the primary first, and each returned entry carries the name of
        // its slot.
        const auto active = formulas.active_research_queues();
        QCOMPARE(active.size(), std::size_t(2));
        QCOMPARE(active[0].queue_slot, QStringLiteral("primary"));
        QCOMPARE(active[1].queue_slot, QStringLiteral("secondary"));
        QVERIFY(host.research_queue->queue_slot.isEmpty()); // only the copies are tagged

        // E1 takes 1800 s and ends now, while E2 started at 1000 and runs until 1'801'000. Just
        // one of the two may complete in the call below.
        host.now_msec = 1'800'000;
        QCOMPARE(formulas.process_research_queues(),
                 (std::vector<CompletedResearch>{
                     {QStringLiteral("E1"), QStringLiteral("بهره\u200cوری روستایی")}}));
        // Moving up changes the slot and nothing else: E2 keeps its start and end times, so the
        // player neither gains nor loses time by it.
        QCOMPARE(host.research_queue->research_id, QStringLiteral("E2"));
        QCOMPARE(host.research_queue->start_time, qint64(1000));
        QCOMPARE(host.research_queue->end_time, qint64(1'801'000));
        // The key itself must be gone, not just its content, for the map to count as empty.
        QVERIFY(host.research_queues->empty());
        QVERIFY(host.completed_researches.contains(QStringLiteral("E1")));

        // E2 now sits in the primary slot and capacity is still 2, so E3 fits into the freed
        // "secondary".
        QVERIFY(formulas.start_research(QStringLiteral("E3")).ok);
        QCOMPARE(host.research_queues->at(QStringLiteral("secondary"))->research_id, QStringLiteral("E3"));
    }

    void completion() {
        FakeFormulaHost host;
        // The primary ends later than the secondary, so the order of the results below can't come
        // from the end times.
        host.research_queue = running(QStringLiteral("E2"), 2000);
        host.research_queues =
            ResearchSlotMap{{QStringLiteral("secondary"), running(QStringLiteral("E1"), 1000)}};
        host.completed_researches = {QStringLiteral("E1")}; // already there: not listed twice
        GameFormulas formulas(host, data);

        // One millisecond before the earlier of the two ends, so nothing may complete yet.
        host.now_msec = 999;
        QVERIFY(formulas.process_research_queues().empty());
        // Both ended before this frame: both complete, the primary first.
        host.now_msec = 2000;
        // The clock stands exactly on E2's end time, which already counts as finished. E1 ended at
        // 1000 and is reported second because of its slot.
        const auto done = formulas.process_research_queues();
        QCOMPARE(done.size(), std::size_t(2));
        QCOMPARE(done[0].research_id, QStringLiteral("E2"));
        QCOMPARE(done[1].research_id, QStringLiteral("E1"));
        // Both researches are reported as done, but E2 alone is appended, since E1 was in the list
        // before.
        QCOMPARE(host.completed_researches, (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
        QVERIFY(!host.research_queue);
        QVERIFY(host.research_queues->empty());
        QVERIFY(host.ledger.empty()); // completing grants no XP
        // The singular call returns one completion as an optional, which is empty when nothing is
        // left to finish.
        QVERIFY(!formulas.process_research_queue());
    }

    // A slot the server left as null or as an empty record is free; a
    // research in a slot the server named otherwise completes and moves up.
    void server_slots() {
        FakeFormulaHost host;
        host.research_queue = ResearchQueueEntry{};
        host.research_queue->empty_record = true;
        ResearchQueueEntry empty;
        empty.empty_record = true;
        host.research_queues = ResearchSlotMap{{QStringLiteral("s1"), empty},
                                               {QStringLiteral("s2"), std::nullopt},
                                               {QStringLiteral("s3"), running(QStringLiteral("M1"), 5000)}};
        GameFormulas formulas(host, data);
        const auto active = formulas.active_research_queues();
        QCOMPARE(active.size(), std::size_t(1));
        QCOMPARE(active[0].queue_slot, QStringLiteral("s3"));
        // The key "s1" exists in the map, but its empty record holds no research, so cancelling it
        // fails just like cancelling a slot that isn't there.
        QCOMPARE(formulas.cancel_research(QStringLiteral("s1")).message,
                 QStringLiteral("پژوهش فعالی در این صف وجود ندارد."));
        host.now_msec = 5000;
        const auto done = formulas.process_research_queue();
        QVERIFY(done);
        // The entry itself is named "M1", so this text can only come from the tree.
        QCOMPARE(done->name, QStringLiteral("مهندسی استحکامات"));
        // The first further slot (an empty record) moved up; the rest stay.
        QVERIFY(host.research_queue && host.research_queue->empty_record);
        // Of the three further slots, s3 completed and was removed, s1 moved up, and the null s2
        // is what remains.
        QCOMPARE(host.research_queues->size(), std::size_t(1));
    }

    void a_name_missing_from_the_tree() {
        FakeFormulaHost host;
        // X9 is not in the tree. It still completes, and the result carries the general word for
        // research, not the name stored in the entry. An end time of 0 makes it due without moving
        // the clock.
        host.research_queue = running(QStringLiteral("X9"), 0);
        GameFormulas formulas(host, data);
        const auto done = formulas.process_research_queues();
        QCOMPARE(done.size(), std::size_t(1));
        QCOMPARE(done[0].name, QStringLiteral("پژوهش"));
    }

    // A cancel returns 80% of the entry's price, rounded down: 8001 * 0.8 = 6400.8 becomes 6400. A
    // negative price is held at 0; without that, cancelling at -500 would take 400 XP away.
    void refunds_data() {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<qint64>("xp_cost");
        QTest::addColumn<qint64>("refund");
        QTest::newRow("3000") << "primary" << qint64(3000) << qint64(2400);
        QTest::newRow("38000") << "primary" << qint64(38'000) << qint64(30'400);
        QTest::newRow("rounded down") << "primary" << qint64(8001) << qint64(6400);
        QTest::newRow("secondary") << "secondary" << qint64(18'000) << qint64(14'400);
        QTest::newRow("negative price refunds nothing") << "primary" << qint64(-500) << qint64(0);
    }
    // The refund goes straight to the spendable XP: no ledger entry.
    void refunds() {
        QFETCH(QString, slot);
        QFETCH(qint64, xp_cost);
        QFETCH(qint64, refund);
        FakeFormulaHost host;
        host.xp_current = 100;
        host.research_queue = running(QStringLiteral("E1"), 10'000, xp_cost);
        // Both slots are filled at the same price, so the amount can't tell which one was
        // cancelled. The slot checks at the end do that.
        host.research_queues =
            ResearchSlotMap{{QStringLiteral("secondary"), running(QStringLiteral("E2"), 10'000, xp_cost)}};
        GameFormulas formulas(host, data);
        const ActionResult result = formulas.cancel_research(slot);
        QVERIFY(result.ok);
        QCOMPARE(result.refund, std::optional<qint64>(refund));
        QCOMPARE(result.message, QStringLiteral("پژوهش لغو شد و %1 XP بازگشت.").arg(refund));
        // The refund is added to the balance: 100 becomes 2500 for a price of 3000 and stays 100
        // for the negative price.
        QCOMPARE(host.xp_current, 100 + refund);
        QVERIFY(host.ledger.empty());
        // Only the cancelled slot is freed; no other slot moves up.
        if (slot == u"primary") {
            QVERIFY(!host.research_queue);
            QCOMPARE(host.research_queues->size(), std::size_t(1));
        } else {
            QCOMPARE(host.research_queue->research_id, QStringLiteral("E1"));
            QVERIFY(host.research_queues->empty());
        }
    }

    void cancel_of_a_free_slot_data() {
        QTest::addColumn<QString>("slot");
        QTest::newRow("primary free") << "primary";
        QTest::newRow("no such slot") << "secondary";
        QTest::newRow("unknown slot id") << "tertiary";
    }
    void cancel_of_a_free_slot() {
        QFETCH(QString, slot);
        FakeFormulaHost host;
        GameFormulas formulas(host, data);
        const ActionResult result = formulas.cancel_research(slot);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("پژوهش فعالی در این صف وجود ندارد."));
        // No refund is an empty optional, which differs from the refund of 0 that a successful
        // cancel can return.
        QVERIFY(!result.refund);
    }

    void without_a_game() {
        FakeFormulaHost host;
        // Without a game state the queue calls must still answer: the lists are empty, and cancel
        // and start report failure. cancel_research is called here with its default slot.
        host.state_exists = false;
        GameFormulas formulas(host, data);
        QVERIFY(formulas.active_research_queues().empty());
        QVERIFY(formulas.process_research_queues().empty());
        QVERIFY(!formulas.cancel_research().ok);
        QVERIFY(!formulas.start_research(QStringLiteral("E1")).ok);
    }

    void progress_without_length() {
        ResearchQueueEntry entry = running(QStringLiteral("E1"), 0);
        // Start and end are equal, so there is no length to divide by, and the entry counts as
        // fully done.
        QCOMPARE(entry.progress_at(0), 1.0);
        // Just the end time changes, and duration stays 0 from the helper. Progress therefore
        // comes from the two times: 500 of 2000 is 0.25, and 5000 is held at 1.0.
        entry.end_time = 2000;
        QCOMPARE(entry.progress_at(500), 0.25);
        QCOMPARE(entry.progress_at(5000), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestResearchQueues)
#include "test_research_queues.moc"
