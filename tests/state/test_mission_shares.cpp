/*
 * Checks arithmetic on troop counts per unit kind and two ways of dividing a result among
 * contributors. The proportional share rounds for one contributor at a time, so the parts need not
 * add up to the whole. The largest-remainder split gives out the whole quotas first and then the
 * units left over, so its sum is exact. Fixed rows pin down ties, missing kinds and very large
 * counts, and a seeded random run then holds the same split to its bounds.
 */
#include "fixture_troops.h"
#include "fixture_units.h"
#include "state/core/MissionShares.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

using Shares = std::vector<TroopCounts>;
Q_DECLARE_METATYPE(Shares)

// Troop record arithmetic of the missions, and the split of a result
// between the contributors of one side.
class TestMissionShares : public QObject {
    Q_OBJECT

  private slots:
    // Entries that end at zero or below must vanish from the results: 2 spearmen minus 3 leaves no
    // entry, not -1. A unit missing from the unit table is kept and not taken for a spy. The head
    // count skips negative entries, so 5 and -2 give 5 and not 3.
    void troop_operations() {
        const UnitTable &units = test_units();
        QCOMPARE(MissionShares::_combined_troops(troops({{"takabara", 2}, {"spearman", 1}}),
                                                 troops({{"spearman", 4}, {"catapult", 1}})),
                 troops({{"takabara", 2}, {"spearman", 5}, {"catapult", 1}}));
        QCOMPARE(
            MissionShares::_without_spies(
                units, troops({{"shadow_walker", 3}, {"takabara", 2}, {"spearman", 0}, {"no_such_unit", 1}})),
            troops({{"takabara", 2}, {"no_such_unit", 1}}));
        // New spy counts take the place of the old ones and are not added to them: 3 shadow_walker
        // become 1, not 4.
        QCOMPARE(MissionShares::_replace_spies(units, troops({{"shadow_walker", 3}, {"takabara", 2}}),
                                               troops({{"shadow_walker", 1}, {"secret_keeper", 2}})),
                 troops({{"takabara", 2}, {"shadow_walker", 1}, {"secret_keeper", 2}}));
        QCOMPARE(
            MissionShares::_dictionary_subtract(troops({{"takabara", 5}, {"spearman", 2}, {"catapult", 1}}),
                                                troops({{"takabara", 2}, {"spearman", 3}})),
            troops({{"takabara", 3}, {"catapult", 1}}));
        QCOMPARE(MissionShares::head_count(troops({{"takabara", 5}, {"spearman", -2}})), qint64(5));
    }

    // Each share rounded on its own: two halves of one survivor make two.
    void proportional_shares_round_on_their_own() {
        const TroopCounts total = troops({{"spearman", 2}, {"takabara", 4}});
        const TroopCounts own = troops({{"spearman", 1}, {"takabara", 1}});
        // Spearmen: 1 * 1 / 2 = 0.5 rounds up to 1. Takabara: 3 * 1 / 4 = 0.75 gives 1 as well.
        QCOMPARE(MissionShares::_proportional_share(troops({{"spearman", 1}, {"takabara", 3}}), own, total),
                 troops({{"spearman", 1}, {"takabara", 1}}));
        // 1 * 1 / 4 = 0.25 rounds to nothing, and the kind is then left out instead of being
        // stored as 0.
        QCOMPARE(MissionShares::_proportional_share(troops({{"takabara", 1}}), own, total), TroopCounts{});
        // No own troops of a kind take none of it; no total at all counts as 1.
        QCOMPARE(MissionShares::_proportional_share(troops({{"catapult", 4}}), own, total), TroopCounts{});
        QCOMPARE(MissionShares::_proportional_share(troops({{"catapult", 4}}), troops({{"catapult", 1}}), {}),
                 troops({{"catapult", 4}}));
    }

    void largest_remainders_add_up_to_the_whole_data() {
        QTest::addColumn<TroopCounts>("values");
        QTest::addColumn<Shares>("brought");
        QTest::addColumn<Shares>("expected");
        QTest::newRow("one survivor of two equal halves goes to the founder")
            << troops({{"spearman", 1}}) << Shares{troops({{"spearman", 1}}), troops({{"spearman", 1}})}
            << Shares{troops({{"spearman", 1}}), {}};
        QTest::newRow("equal remainders go in list order")
            << troops({{"spearman", 2}})
            << Shares{troops({{"spearman", 1}}), troops({{"spearman", 1}}), troops({{"spearman", 1}}),
                      troops({{"spearman", 1}})}
            << Shares{troops({{"spearman", 1}}), troops({{"spearman", 1}}), {}, {}};
        // Quotas are 15/7, 15/7 and 5/7, so the whole parts are 2, 2 and 0. The one unit left goes
        // to the third, whose remainder of 5/7 beats 1/7.
        QTest::newRow("the largest remainder first")
            << troops({{"spearman", 5}})
            << Shares{troops({{"spearman", 3}}), troops({{"spearman", 3}}), troops({{"spearman", 1}})}
            << Shares{troops({{"spearman", 2}}), troops({{"spearman", 2}}), troops({{"spearman", 1}})};
        // Quotas are 12/7, 12/7 and 4/7, with whole parts 1, 1 and 0. Both units left go to the
        // remainders of 5/7, and the third gets no entry.
        QTest::newRow("two left over")
            << troops({{"spearman", 4}})
            << Shares{troops({{"spearman", 3}}), troops({{"spearman", 3}}), troops({{"spearman", 1}})}
            << Shares{troops({{"spearman", 2}}), troops({{"spearman", 2}}), {}};
        QTest::newRow("everybody survived")
            << troops({{"spearman", 7}, {"takabara", 0}})
            << Shares{troops({{"spearman", 3}}), troops({{"spearman", 3}, {"takabara", 2}}),
                      troops({{"spearman", 1}})}
            << Shares{troops({{"spearman", 3}}), troops({{"spearman", 3}}), troops({{"spearman", 1}})};
        // Takabara: quotas 0.75 and 2.25 give 0 and 2, and the unit left goes to the first. The
        // single spearman goes to the only one who brought any.
        QTest::newRow("kinds split apart")
            << troops({{"takabara", 3}, {"spearman", 1}})
            << Shares{troops({{"spearman", 2}, {"takabara", 1}}), troops({{"takabara", 3}})}
            << Shares{troops({{"takabara", 1}, {"spearman", 1}}), troops({{"takabara", 2}})};
        QTest::newRow("a kind nobody brought goes to the first")
            << troops({{"catapult", 2}}) << Shares{troops({{"spearman", 1}}), troops({{"catapult", 0}})}
            << Shares{troops({{"catapult", 2}}), {}};
        // The quotas end in 1/3 and 2/3, so the extra unit belongs to the second. Value times own
        // count is far beyond 64 bits here, and a double cannot hold the last digit.
        QTest::newRow("counts past 32 bits stay exact")
            << troops({{"spearman", 3'000'000'000'000'000'001}})
            << Shares{troops({{"spearman", 1'000'000'000'000'000'000}}),
                      troops({{"spearman", 2'000'000'000'000'000'000}})}
            << Shares{troops({{"spearman", 1'000'000'000'000'000'000}}),
                      troops({{"spearman", 2'000'000'000'000'000'001}})};
        QTest::newRow("nothing to split") << TroopCounts{} << Shares{troops({{"spearman", 1}})} << Shares{{}};
    }

    void largest_remainders_add_up_to_the_whole() {
        QFETCH(TroopCounts, values);
        QFETCH(Shares, brought);
        QFETCH(Shares, expected);
        const Shares shares = MissionShares::largest_remainder_shares(values, brought);
        // Must come before the loop: a failed QCOMPARE leaves the function, so expected[i] is not
        // read past its end.
        QCOMPARE(shares.size(), expected.size());
        for (std::size_t i = 0; i < shares.size(); ++i)
            QCOMPARE(shares[i], expected[i]);
    }

    // Whatever the split, the parts are the whole and nobody gets more than
    // one above its exact quota.
    void no_split_makes_or_loses_troops() {
        // The fixed seed repeats the same 500 rounds on each run, so a failure can be reproduced.
        QRandomGenerator random(42);
        for (int round = 0; round < 500; ++round) {
            const int contributors = 1 + int(random.bounded(5));
            Shares brought(static_cast<std::size_t>(contributors));
            qint64 total = 0;
            for (TroopCounts &own : brought) {
                // Counts run from 0 to 11. The entry is written even when it is 0, which the at()
                // call below relies on.
                own[QStringLiteral("spearman")] = random.bounded(12);
                total += own[QStringLiteral("spearman")];
            }
            const qint64 value = total == 0 ? 0 : qint64(random.bounded(quint32(total + 1)));
            const Shares shares =
                MissionShares::largest_remainder_shares(troops({{"spearman", value}}), brought);
            qint64 sum = 0;
            for (std::size_t i = 0; i < shares.size(); ++i) {
                const auto it = shares[i].find(QStringLiteral("spearman"));
                const qint64 part = it == shares[i].end() ? 0 : it->second;
                const double own = double(brought[i].at(QStringLiteral("spearman")));
                const double quota = total == 0 ? 0.0 : double(value) * own / double(total);
                // For value 5, own 3 and total 7 the quota is 2.14, so 2 and 3 pass. Totals stay
                // at 55 or less, so a quota that is a whole number comes out exact in a double and
                // the cast does not cut it one too low.
                QVERIFY(part >= qint64(quota) && part <= qint64(quota) + 1);
                sum += part;
            }
            QCOMPARE(sum, value);
        }
    }
};

QTEST_GUILESS_MAIN(TestMissionShares)
#include "test_mission_shares.moc"
