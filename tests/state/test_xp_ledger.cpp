/*
 * Drives an XpLedger against a new VillageState, which starts with 1000 points, and checks the
 * balances together with the transactions written beside them. The village is passed into each
 * call, and the tests read the results back from it. A gain raises both xp_current and xp_total,
 * while a spend lowers xp_current alone. Transaction ids join the time argument to a number, and
 * the last two tests pin how that number stays unique when the list is trimmed or replaced.
 */
#include "state/village/XpLedger.h"

#include <QSet>
#include <QtTest>

class TestXpLedger : public QObject {
    Q_OBJECT

  private slots:
    void gains_and_spends_are_recorded() {
        VillageState village;
        XpLedger ledger;
        ledger.add_xp(village, 10, 250, QStringLiteral("BUILDING_COMPLETE"), QStringLiteral("farm:2"),
                      {{"building_id", "farm"}, {"level", 2}});
        QCOMPARE(village.xp_current, qint64(1250));
        QCOMPARE(village.xp_total, qint64(1250));
        QVERIFY(ledger.spend_xp(village, 11, 250, QStringLiteral("RESEARCH_PURCHASE"), QStringLiteral("E1")));
        QCOMPARE(village.xp_current, qint64(1000));
        QCOMPARE(village.xp_total, qint64(1250));

        QCOMPARE(village.xp_transactions.size(), std::size_t(2));
        // These are references into the list, so they are taken after the last ledger call; a
        // later append may move or drop entries.
        const XpTransaction &gain = village.xp_transactions[0];
        QCOMPARE(gain.transaction_id, QStringLiteral("10_0"));
        QCOMPARE(gain.player_id, QStringLiteral("player"));
        QCOMPARE(gain.balance_before, qint64(1000));
        QCOMPARE(gain.balance_after, qint64(1250));
        QCOMPARE(gain.metadata["level"].get<int>(), 2);
        const XpTransaction &spend = village.xp_transactions[1];
        // Spends are stored with a negative amount, so balance_before plus amount gives
        // balance_after: 1250 - 250 = 1000.
        QCOMPARE(spend.amount, qint64(-250));
        QCOMPARE(spend.balance_after, qint64(1000));
    }

    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row.
    void refusals_change_nothing_data() {
        QTest::addColumn<bool>("spend");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("add zero") << false << qint64(0);
        QTest::newRow("add negative") << false << qint64(-5);
        QTest::newRow("spend zero") << true << qint64(0);
        // One more than the starting 1000, the smallest spend that must be refused; spending
        // exactly 1000 is covered below.
        QTest::newRow("spend more than held") << true << qint64(1001);
    }
    void refusals_change_nothing() {
        QFETCH(bool, spend);
        QFETCH(qint64, amount);
        VillageState village;
        XpLedger ledger;
        if (spend)
            QVERIFY(!ledger.spend_xp(village, 1, amount));
        else
            ledger.add_xp(village, 1, amount);
        QCOMPARE(village.xp_current, qint64(1000));
        QCOMPARE(village.xp_total, qint64(1000));
        QVERIFY(village.xp_transactions.empty());
    }

    void spending_everything_leaves_zero() {
        VillageState village;
        XpLedger ledger;
        QVERIFY(ledger.spend_xp(village, 1, 1000));
        QCOMPARE(village.xp_current, qint64(0));
        QVERIFY(!ledger.spend_xp(village, 1, 1));
    }

    void the_ledger_keeps_the_newest_thousand_with_unique_ids() {
        VillageState village;
        XpLedger ledger;
        QSet<QString> ids;
        for (int i = 0; i < 1500; ++i) {
            ledger.add_xp(village, 777, 1); // all in one game millisecond
            ids.insert(village.xp_transactions.back().transaction_id);
        }
        QCOMPARE(village.xp_transactions.size(), std::size_t(1000));
        // The set also remembers ids whose entries were trimmed, so a number taken from the list
        // size, which stops at 1000, would repeat and fail.
        QCOMPARE(ids.size(), 1500);
        // Of 1500 gains the first 500 are dropped, so the oldest one kept is the 501st, which
        // began at 1500.
        QCOMPARE(village.xp_transactions.front().balance_before, qint64(1000 + 500));
    }

    void ids_stay_unique_when_a_merge_replaces_the_ledger() {
        VillageState village;
        XpLedger ledger;
        ledger.add_xp(village, 5, 1);
        village.xp_transactions.resize(40); // the server's ledger is longer
        ledger.add_xp(village, 5, 1);
        // A plain count of this ledger's own entries would give 5_1, which could clash with an
        // entry of the longer list; the number must move up to the list size.
        QCOMPARE(village.xp_transactions.back().transaction_id, QStringLiteral("5_40"));
    }
};

QTEST_APPLESS_MAIN(TestXpLedger)
#include "test_xp_ledger.moc"
