// The army lists without widgets: which list an army lands in, the orders of
// the tables, the countdown of each kind of line and what the signature
// notices.
#include "military/ArmyListRules.h"
#include "rules/GameData.h"
#include "state/records/GameState.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace ArmyListRules;

// Makes the function type known to Qt's meta-type system, so that a data column can hold a lambda
// and QFETCH can take it out again. The macro belongs at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(std::function<void(GameState &)>)

namespace {

// Game clock in milliseconds, handed to the rules as an argument, so no result here depends on the
// real time. Every other time in these tests is an offset from it.
constexpr qint64 NOW = 50'000'000;

// Builds a record on the heap, because the village keeps its armies as shared pointers. The target
// id and the departure, 30 seconds before NOW, are what army_key() is later checked against.
std::shared_ptr<ArmyMovement> army(const QString &mission, const QString &state = "marching") {
    auto record = std::make_shared<ArmyMovement>();
    record->mission = mission;
    record->state = state;
    record->target_id = QStringLiteral("rebel_3");
    record->target_name = QStringLiteral("Susa");
    record->troops[QStringLiteral("spearman")] = 4;
    record->departure_time = NOW - 30'000;
    return record;
}

// Flattens a table to "id=count" strings in its own order, so one comparison checks which units
// are listed, their counts and their sequence.
QStringList ids(const std::vector<UnitCount> &units) {
    QStringList out;
    for (const UnitCount &unit : units)
        out.append(QStringLiteral("%1=%2").arg(unit.unit_id).arg(unit.count));
    return out;
}

CampContingent contingent(TroopCounts troops) {
    CampContingent brought;
    brought.troops = std::move(troops);
    return brought;
}

// Holds one entry of every kind the signature cases touch, so those cases can change index 0
// directly. Taking an entry out of here would leave some of them indexing an empty list.
GameState small_state() {
    GameState state;
    // The zero entry is deliberate: one case below swaps the 5 and the 0 between these two units.
    state.village.troops = TroopCounts{{"spearman", 5}, {"takabara", 0}};
    state.village.armies.push_back(army(QStringLiteral("attack")));
    IncomingMovement attack;
    attack.attacker_id = QStringLiteral("p7");
    attack.arrival_time = NOW + 90'000;
    state.incoming_attacks.push_back(attack);
    IncomingMovement support;
    support.source_name = QStringLiteral("Babylon");
    support.arrival_time = NOW + 40'000;
    state.incoming_supports.push_back(support);
    auto camp = std::make_shared<WorldCamp>();
    camp->id = QStringLiteral("camp_1");
    camp->pos = QPointF(4, 9);
    camp->founder_id = QStringLiteral("player");
    camp->troops[QStringLiteral("spearman")] = 3;
    camp->allied_contingents.push_back(contingent(TroopCounts{{"takabara", 2}}));
    state.world_camps.push_back(camp);
    state.village.allied_troops = TroopCounts{{"short_bow", 0}};
    return state;
}

} // namespace

class TestArmyListRules : public QObject {
    Q_OBJECT
  private slots:
    // Mission and state decide together. A support army belongs to the returning list even while
    // it marches out, whereas a marching camp_support army stays with the outgoing ones.
    void each_army_goes_to_its_list_data() {
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("returning");
        QTest::newRow("attack out") << "attack"
                                    << "marching" << false;
        QTest::newRow("spy out") << "spy"
                                 << "marching" << false;
        QTest::newRow("attack home") << "attack"
                                     << "returning" << true;
        QTest::newRow("support out") << "support"
                                     << "marching" << true;
        QTest::newRow("camp founding out") << "camp"
                                           << "marching" << false;
        QTest::newRow("camp reinforcing out") << "camp_support"
                                              << "marching" << false;
        QTest::newRow("camp recall") << "camp_recall"
                                     << "returning" << true;
    }
    void each_army_goes_to_its_list() {
        QFETCH(QString, mission);
        QFETCH(QString, state);
        QFETCH(bool, returning);
        QCOMPARE(in_returning_list(*army(mission, state)), returning);
    }

    void titles_and_lines_read_as_written() {
        auto support = army(QStringLiteral("support"));
        QCOMPARE(army_title(*support), QStringLiteral("در حال حرکت — مقصد: Susa"));
        auto home = army(QStringLiteral("attack"), QStringLiteral("returning"));
        // Without a name the title falls back to a fixed "unknown" word, even though target_id is
        // still set.
        home->target_name.clear();
        QCOMPARE(army_title(*home), QStringLiteral("در حال بازگشت — مقصد: نامشخص"));
        // 3661 seconds are one hour, one minute and one second. Distance and speed are cut to one
        // decimal, so 12.34 reads 12.3.
        QCOMPARE(outgoing_line(3661, 12.34, 5.0),
                 QStringLiteral("زمان باقی‌مانده: 01:01:01   |   فاصله: "
                                "12.3   |   سرعت لشکر: 5.0"));
        // Figures the server broke show their defaults.
        QCOMPARE(incoming_line(0, std::nan(""), INFINITY),
                 QStringLiteral("رسیدن تا: 00:00:00   |   فاصله: 0.0   |   سرعت لشکر: 1.0"));
        QCOMPARE(support_line(59), QStringLiteral("زمان رسیدن: 00:00:59"));

        // One record is filled step by step to walk through the fallbacks of the support title: a
        // fixed text when both names are empty, then village_name, then source_name, which wins
        // although village_name is still set.
        IncomingMovement nameless;
        QCOMPARE(incoming_title(nameless), QStringLiteral("حمله ورودی از دشمن ناشناس"));
        QCOMPARE(support_title(nameless), QStringLiteral("نیروی کمکی از دهکده متحد"));
        nameless.village_name = QStringLiteral("Gor");
        QCOMPARE(support_title(nameless), QStringLiteral("نیروی کمکی از Gor"));
        nameless.source_name = QStringLiteral("Ray");
        QCOMPARE(support_title(nameless), QStringLiteral("نیروی کمکی از Ray"));

        WorldCamp camp;
        // Cells lose their fraction towards zero: 12.9 gives 12 and -3.7 gives -3, where rounding
        // down would give -4. The position is optional, and a camp without one reads as 0, 0.
        camp.pos = QPointF(12.9, -3.7);
        QCOMPARE(camp_heading(camp), QStringLiteral("کمپ مستقر در [12، -3]"));
        camp.pos.reset();
        QCOMPARE(camp_heading(camp), QStringLiteral("کمپ مستقر در [0، 0]"));
        QCOMPARE(empty_text(QStringLiteral("outgoing")), QStringLiteral("در حال حاضر لشکری اعزام نشده است."));
    }

    void the_tables_keep_their_orders() {
        GameData data;
        // By name the spearman (س) comes before the short bow (ک) and after
        // the takabara (ت); by id the short bow is first.
        const TroopCounts troops{
            {"short_bow", 8}, {"spearman", 10}, {"ghost_unit", 3}, {"takabara", 15}, {"swordsman", 0}};
        // The home table needs GameData for the names it sorts by. It drops ghost_unit, which the
        // data does not know, and swordsman, whose count is zero.
        QCOMPARE(ids(stationed_units(troops, data)),
                 (QStringList{"takabara=15", "spearman=10", "short_bow=8"}));
        // An army's table sorts by id and takes no GameData, so the unknown ghost_unit stays in
        // and comes first. Zero counts are left out here too.
        QCOMPARE(ids(army_units(troops)),
                 (QStringList{"ghost_unit=3", "short_bow=8", "spearman=10", "takabara=15"}));
        // A negative count adds nothing instead of lowering the sum: 3 + 0 + 4 is 7, not 2.
        QCOMPARE(army_total(TroopCounts{{"a", 3}, {"b", -5}, {"c", 4}}), qint64(7));
        // The sum stops at the largest qint64, since going past it would be signed overflow, which
        // is undefined in C++.
        QCOMPARE(army_total(TroopCounts{{"a", std::numeric_limits<qint64>::max()}, {"b", 9}}),
                 std::numeric_limits<qint64>::max());

        // The camp's own units first in their order, then those only allies bring.
        WorldCamp camp;
        // The spearman's own count is zero, yet it keeps second place because an ally brings 6.
        // Takabara adds up to 2 + 3 = 5, and zebra follows last as it comes from a contingent
        // alone.
        camp.troops = TroopCounts{{"takabara", 2}, {"spearman", 0}, {"short_bow", 1}};
        camp.allied_contingents.push_back(contingent(TroopCounts{{"zebra", 4}, {"spearman", 6}}));
        camp.allied_contingents.push_back(contingent(TroopCounts{{"takabara", 3}}));
        QCOMPARE(ids(camp_units(camp)), (QStringList{"takabara=5", "spearman=6", "short_bow=1", "zebra=4"}));
    }

    // Two ways of counting are covered: signed in with an arrival, the game clock decides;
    // otherwise it is duration minus progress. Both round up to whole seconds and never go below
    // zero.
    void outgoing_lines_count_by_the_record_they_have_data() {
        QTest::addColumn<bool>("signed_in");
        QTest::addColumn<qint64>("arrival");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("progress");
        QTest::addColumn<qint64>("remaining");
        // A server record's progress stands still between refreshes; its
        // arrival on the game clock does not.
        QTest::newRow("signed in, to the arrival") << true << NOW + 80'500 << 100.0 << 60.0 << qint64(81);
        QTest::newRow("signed in, arrival passed") << true << NOW - 5'000 << 100.0 << 60.0 << qint64(0);
        // An arrival of 0 means none is known, so even a signed-in record counts by progress: 100
        // - 60.5 = 39.5, shown as 40.
        QTest::newRow("signed in, no arrival") << true << qint64(0) << 100.0 << 60.5 << qint64(40);
        // The arrival would give 80 here; the expected 40 shows that it is ignored while signed
        // out.
        QTest::newRow("signed out, by progress") << false << NOW + 80'000 << 100.0 << 60.5 << qint64(40);
        QTest::newRow("signed out, past the end") << false << qint64(0) << 100.0 << 130.0 << qint64(0);
        // A progress that is not a number gives 0, not the full duration of 100.
        QTest::newRow("broken progress") << false << qint64(0) << 100.0 << double(NAN) << qint64(0);
    }
    void outgoing_lines_count_by_the_record_they_have() {
        QFETCH(bool, signed_in);
        QFETCH(qint64, arrival);
        QFETCH(double, duration);
        QFETCH(double, progress);
        QFETCH(qint64, remaining);
        ArmyMovement record;
        record.arrival_time = arrival;
        record.duration = duration;
        record.progress = progress;
        QCOMPARE(outgoing_remaining(record, signed_in, NOW), remaining);
    }

    void arrival_countdowns_round_up_and_stop_at_zero() {
        // Milliseconds become seconds by rounding up, so a line shows zero only once the arrival
        // is reached: 1 ms left still reads as one second, and so do 1000 ms.
        QCOMPARE(arrival_remaining(NOW + 1, NOW), qint64(1));
        QCOMPARE(arrival_remaining(NOW + 1000, NOW), qint64(1));
        QCOMPARE(arrival_remaining(NOW, NOW), qint64(0));
        QCOMPARE(arrival_remaining(NOW - 60'000, NOW), qint64(0));
        // The difference of these two extremes does not fit into a qint64, so the rule has to cap
        // the result without overflowing on the way. The cap is the expected figure, in seconds.
        QCOMPARE(arrival_remaining(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()),
                 qint64(1'000'000'000'000));
    }

    // Each row makes one change to a fresh small_state() and says whether the signature must
    // differ. A missed change would leave a stale list, and a needless one would rebuild widgets
    // for nothing.
    void the_signature_notices_what_the_lists_show_data() {
        QTest::addColumn<std::function<void(GameState &)>>("change");
        QTest::addColumn<bool>("noticed");
        using Change = std::function<void(GameState &)>;
        QTest::newRow("home count") << Change([](GameState &s) { s.village.troops["spearman"] = 6; }) << true;
        // Zero counts are not listed at home, so adding one changes nothing on screen.
        QTest::newRow("a zero home count added")
            << Change([](GameState &s) { s.village.troops["swordsman"] = 0; }) << false;
        QTest::newRow("new army") << Change([](GameState &s) { s.village.armies.push_back(army("spy")); })
                                  << true;
        QTest::newRow("army turns home")
            << Change([](GameState &s) { s.village.armies[0]->state = QStringLiteral("returning"); }) << true;
        // A single millisecond is enough, as the departure is part of the key that tells one army
        // from another.
        QTest::newRow("army departure")
            << Change([](GameState &s) { s.village.armies[0]->departure_time += 1; }) << true;
        QTest::newRow("army losses") << Change([](GameState &s) {
            s.village.armies[0]->troops["spearman"] = 1;
        }) << true;
        // Progress moves all the time while an army marches. If the signature held it, the lists
        // would be rebuilt again and again; the countdown labels follow it instead.
        QTest::newRow("army progress")
            << Change([](GameState &s) { s.village.armies[0]->progress += 10; }) << false;
        QTest::newRow("attack arrival")
            << Change([](GameState &s) { s.incoming_attacks[0].arrival_time += 1000; }) << true;
        QTest::newRow("attack gone") << Change([](GameState &s) { s.incoming_attacks.clear(); }) << true;
        QTest::newRow("support sender")
            << Change([](GameState &s) { s.incoming_supports[0].source_name = QStringLiteral("Ray"); })
            << true;
        QTest::newRow("camp troops") << Change([](GameState &s) { s.world_camps[0]->troops["spearman"] = 9; })
                                     << true;
        QTest::newRow("camp cell") << Change([](GameState &s) { s.world_camps[0]->pos = QPointF(5, 9); })
                                   << true;
        QTest::newRow("camp contingents")
            << Change([](GameState &s) { s.world_camps[0]->allied_contingents.clear(); }) << false;
        QTest::newRow("allied zero count")
            << Change([](GameState &s) { s.village.allied_troops["short_bow"] = 2; }) << true;
        QTest::newRow("commander away")
            << Change([](GameState &s) { s.village.commander.status = QStringLiteral("deployed"); }) << false;
        // The same counts under other units must not read alike.
        QTest::newRow("count moves between units") << Change([](GameState &s) {
            // The only count above zero is 5 before and after, so a signature built from counts
            // without unit ids would come out the same.
            s.village.troops = TroopCounts{{"spearman", 0}, {"takabara", 5}};
        }) << true;
    }
    void the_signature_notices_what_the_lists_show() {
        QFETCH(std::function<void(GameState &)>, change);
        QFETCH(bool, noticed);
        GameState state = small_state();
        const QString before = signature(&state);
        QVERIFY(!before.isEmpty());
        // Reading twice without a change must give the same text; otherwise a difference after the
        // change would prove nothing.
        QCOMPARE(signature(&state), before);
        change(state);
        QCOMPARE(signature(&state) != before, noticed);
        // A null state is allowed and gives an empty signature, which the filled state above never
        // gives.
        QVERIFY(signature(nullptr).isEmpty());
    }

    void army_keys_follow_target_and_departure() {
        auto record = army(QStringLiteral("attack"));
        // With NOW at 50,000,000 the key is "rebel_3:49970000": the target id, a colon and the
        // departure in milliseconds.
        QCOMPARE(army_key(*record), QStringLiteral("rebel_3:%1").arg(NOW - 30'000));
    }
};

// The rules need no widgets, so this main starts only a core application. The .moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestArmyListRules)
#include "test_army_list_rules.moc"
