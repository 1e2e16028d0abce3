// The battle simulator: its options as the engine reads them, the repeated
// battles and their summary, and the section's pickers, count rows and
// result area on a real main screen.
#include "main/Main.h"
#include "military/BattleSimulation.h"
#include "military/BattleSimulator.h"
#include "rules/GameData.h"
#include "tests/main/fixture_main.h"

#include "kit/style/ThemeRecord.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>

// Test tables below have columns of TroopCounts, and QTest::addColumn and QFETCH can carry a type
// of our own once it is known to the meta type system. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first use of the type in a column.
Q_DECLARE_METATYPE(TroopCounts)

using namespace BattleSimulation;

namespace {

// The two side names are more than labels: they are the prefix of a side's control names, as in
// "attacker" + "_unit_picker", and the key for unit_sliders(). A change here breaks every lookup
// that goes through the helpers below.
const QString ATTACKER = QStringLiteral("attacker");
const QString DEFENDER = QStringLiteral("defender");

// Reads the ids from the entries' item data and not from their shown text, in the order the
// drop-down holds them. The side must be one of the two constants, since the picker is used
// without a null check.
QStringList picker_ids(BattleSimulator &sim, const QString &side) {
    auto *picker = qobject_cast<QComboBox *>(sim.control(side + QStringLiteral("_unit_picker")));
    QStringList ids;
    for (int i = 0; i < picker->count(); ++i)
        ids.append(picker->itemData(i).toString());
    return ids;
}

// Chooses the unit on the side through its drop-down and the add button.
QSlider *choose(BattleSimulator &sim, const QString &side, const QString &unit_id, int count) {
    // Goes through the widgets a player would use, so the section's own signals do the work.
    // findData gives -1 for a unit that is not on offer, and the drop-down then has no current
    // entry when the button is clicked.
    auto *picker = qobject_cast<QComboBox *>(sim.control(side + QStringLiteral("_unit_picker")));
    picker->setCurrentIndex(picker->findData(unit_id));
    qobject_cast<QPushButton *>(sim.control(side + QStringLiteral("_add_button")))->click();
    // The slider is looked up after the click because the click is what adds the unit's row. A
    // unit without a row gives a null pointer, which the caller can test for.
    QSlider *slider = sim.unit_sliders(side).value(unit_id);
    if (slider)
        slider->setValue(count);
    // The slider may hold less than was asked for: QSlider keeps a value inside its range, so a
    // count of 9000 ends at COUNT_MAX. A count of 0 is kept, and the unit then stays chosen with
    // none of it.
    return slider;
}

// A missing label and a label without text both read as an empty string, so an isEmpty() check on
// the result covers both cases.
QString label_text(QWidget *area, const char *name) {
    auto *label = area->findChild<QLabel *>(QLatin1StringView(name));
    return label ? label->text() : QString();
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data fills
// the table for its namesake. The first slots call the BattleSimulation functions with plain
// values and need no window. The last three open a main screen through MainFixture and work on the
// simulator's widgets, so a failure there with the first group passing points at the section
// rather than at the calculation.
class TestBattleSimulator : public QObject {
    Q_OBJECT
  private slots:
    // The formatting functions are called while the table is built, so the test body has two
    // strings to compare. Zero is the case to watch: with a sign it is "+0%", without one it is
    // "0%".
    void option_values_are_written_whole_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no bonus carries its sign") << signed_percent_text(0) << "+0%";
        QTest::newRow("a malus") << signed_percent_text(-50) << "-50%";
        QTest::newRow("a bonus") << signed_percent_text(80) << "+80%";
        QTest::newRow("unsigned") << percent_text(0) << "0%";
    }
    void option_values_are_written_whole() {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // The expected line is split into the attacker's and the defender's half to keep the rows
    // readable, and the test joins them again. In the row "thirds" 1 win of 3 is 33.33..., shown
    // as 33.3, and the other 2 are 66.66..., shown as 66.7.
    void the_summary_gives_both_shares_with_one_decimal_data() {
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("wins");
        QTest::addColumn<QString>("attacker");
        QTest::addColumn<QString>("defender");
        QTest::newRow("all won")
            << 10 << 10 << "نتیجه 10 شبیه‌سازی: پیروزی مهاجم 10 (100.0%) | "
            << "پیروزی مدافع 0 (0.0%)";
        QTest::newRow("all lost") << 10 << 0
                                  << "نتیجه 10 شبیه‌سازی: پیروزی مهاجم 0 (0.0%) | "
                                  << "پیروزی مدافع 10 (100.0%)";
        QTest::newRow("thirds") << 3 << 1
                                << "نتیجه 3 شبیه‌سازی: پیروزی مهاجم 1 (33.3%) | "
                                << "پیروزی مدافع 2 (66.7%)";
    }
    void the_summary_gives_both_shares_with_one_decimal() {
        QFETCH(int, repeats);
        QFETCH(int, wins);
        QFETCH(QString, attacker);
        QFETCH(QString, defender);
        // Two fields are enough for the whole line: the defender's wins are what is left of the
        // repeats, for example 3 - 1 = 2.
        SimulationSummary summary;
        summary.repeats = repeats;
        summary.attacker_wins = wins;
        QCOMPARE(summary_text(summary), attacker + defender);
    }

    // The options hold whole percents and the engine takes fractions, so 25 becomes 0.25 and -20
    // becomes -0.2. The zeros matter as much: a bonus set for one side must not turn up in the
    // other side's context.
    void the_options_reach_the_engine() {
        SimulatorOptions options;
        options.attacker_attack = 25;
        options.defender_defense = -20;
        options.home_defense = true;
        const CombatContext attacking = attacker_context(options).combat_context();
        const CombatContext defending = defender_context(options).combat_context();
        // QCOMPARE allows doubles a tiny relative difference, which a division by 100 may need.
        // Where 0.0 is expected there is no such room, and the value has to be exactly zero.
        QCOMPARE(attacking.army_attack_bonus, 0.25);
        QCOMPARE(attacking.defense_bucket_bonus, 0.0);
        QCOMPARE(defending.army_attack_bonus, 0.0);
        QCOMPARE(defending.defense_bucket_bonus, -0.2);
        QVERIFY(defending.is_city_battle);
        QCOMPARE(defending.defender_morale_bonus, HOME_MORALE_BONUS);

        // The same options are used again with just the home defence switched off, so the city
        // battle and its morale bonus are shown to hang on that one switch.
        options.home_defense = false;
        const CombatContext field = defender_context(options).combat_context();
        QVERIFY(!field.is_city_battle);
        QCOMPARE(field.defender_morale_bonus, 0.0);
    }

    // The bonuses change the battle itself, not only the labels.
    void a_stronger_attack_kills_more_defenders() {
        // Equal numbers on both sides leave room for the attack bonus to show in the losses.
        GameData data;
        const TroopCounts attacker{{QStringLiteral("swordsman"), 300}};
        const TroopCounts defender{{QStringLiteral("spearman"), 300}};
        SimulatorOptions weak;
        weak.attacker_attack = BONUS_MIN;
        weak.repeats = 1;
        // A copy of the weak options, so the attack bonus is the one thing that differs between
        // the two runs.
        SimulatorOptions strong = weak;
        strong.attacker_attack = BONUS_MAX;
        const SimulationSummary low = run(data.UNITS(), attacker, defender, weak);
        const SimulationSummary high = run(data.UNITS(), attacker, defender, strong);
        // Dead and wounded are added up before comparing. A bonus that merely turned wounded into
        // dead would leave the sum as it was and fail here.
        QVERIFY2(high.last.defender.totals.dead + high.last.defender.totals.wounded >
                     low.last.defender.totals.dead + low.last.defender.totals.wounded,
                 "the attack bonus left the defender's losses unchanged");
    }

    // The repeats are held between 1 and 100: 0 asked becomes 1, which also keeps the averages
    // from dividing by zero, and 500 becomes 100.
    void repeats_are_averaged_and_clamped_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("run");
        QTest::newRow("ten") << 10 << 10;
        QTest::newRow("none asked is one") << 0 << 1;
        QTest::newRow("too many") << 500 << 100;
    }
    void repeats_are_averaged_and_clamped() {
        QFETCH(int, asked);
        QFETCH(int, run);
        GameData data;
        SimulatorOptions options;
        options.repeats = asked;
        // The call is written with its namespace because the local variable `run` hides the
        // function of the same name. With 500 against 20 the attacker wins each battle, so the
        // wins must equal the repeats after clamping.
        const SimulationSummary summary =
            BattleSimulation::run(data.UNITS(), TroopCounts{{QStringLiteral("swordsman"), 500}},
                                  TroopCounts{{QStringLiteral("spearman"), 20}}, options);
        QCOMPARE(summary.repeats, run);
        QCOMPARE(summary.attacker_wins, run);
        // The engine is not random: the average of equal battles is the last one's.
        QCOMPARE(summary.average_rounds, double(summary.last.rounds.size()));
        QCOMPARE(summary.average_attacker_morale, summary.last.attacker.morale);
        QCOMPARE(summary.average_defender_morale, summary.last.defender.morale);
    }

    // The row "only zeros" is the edge case: the unit is in the map, so the map is not empty, but
    // a count of 0 does not make a side ready.
    void both_sides_need_a_count_above_zero_data() {
        QTest::addColumn<TroopCounts>("attacker");
        QTest::addColumn<TroopCounts>("defender");
        QTest::addColumn<bool>("ready");
        const TroopCounts some{{QStringLiteral("spearman"), 3}};
        QTest::newRow("both") << some << some << true;
        QTest::newRow("no attacker") << TroopCounts{} << some << false;
        QTest::newRow("no defender") << some << TroopCounts{} << false;
        QTest::newRow("only zeros") << some << TroopCounts{{QStringLiteral("spearman"), 0}} << false;
    }
    void both_sides_need_a_count_above_zero() {
        QFETCH(TroopCounts, attacker);
        QFETCH(TroopCounts, defender);
        QFETCH(bool, ready);
        QCOMPARE(both_sides_ready(attacker, defender), ready);
    }

    // The ids run against the names on purpose. Sorted by id the list would be a, b, c, zeta;
    // sorted by name it is b, c, a, with the nameless zeta in front because its Latin id sorts
    // before the Persian letters.
    void the_picker_sorts_by_name_and_leaves_out_the_chosen() {
        UnitTable units;
        const auto add = [&units](const char *id, const QString &name) {
            UnitDefinition row;
            row.name = name;
            units[QString::fromUtf8(id)] = row;
        };
        add("c", QStringLiteral("ب"));
        add("a", QStringLiteral("پ"));
        add("zeta", QString()); // no name: sorted by its id
        add("b", QStringLiteral("الف"));
        QCOMPARE(pickable_unit_ids(units, {}), (QStringList{"zeta", "b", "c", "a"}));
        // Taking out chosen units leaves the order of the others as it was.
        QCOMPARE(pickable_unit_ids(units, {"c", "zeta"}), (QStringList{"b", "a"}));
    }

    // Two totals are set and the rest keep their defaults. The row order is fixed: 0 is the dead,
    // 1 the wounded, 3 those who fled and 4 those who returned. 5000 is shortened to "5k", 12 is
    // written out, and an untouched total shows "0" rather than a blank.
    void the_losses_table_shows_short_amounts() {
        CombatResult last;
        last.attacker.totals.dead = 5000;
        last.defender.totals.wounded = 12;
        const auto rows = loss_rows(last);
        QCOMPARE(rows[0].title, QStringLiteral("کشته"));
        QCOMPARE(rows[0].attacker, QStringLiteral("5k"));
        QCOMPARE(rows[1].defender, QStringLiteral("12"));
        QCOMPARE(rows[3].title, QStringLiteral("فراری"));
        QCOMPARE(rows[3].attacker, QStringLiteral("0"));
        QCOMPARE(rows[4].title, QStringLiteral("بازگشته"));
    }

    // ---- the section on the main screen ----

    void a_side_without_troops_gets_the_red_notice() {
        MainFixture fx;
        BattleSimulator &sim = fx.open().battle_simulator();
        // The attacker is made ready first, so the notice can come from the defender's zero alone.
        choose(sim, ATTACKER, QStringLiteral("swordsman"), 50);
        choose(sim, DEFENDER, QStringLiteral("spearman"), 0); // chosen, but none of them
        sim._run_battle_simulation();
        // This pointer is used again after the second run: a run changes what the result area
        // holds, while the area itself stays.
        QWidget *result = sim.battle_simulator_result();
        auto *notice = result->findChild<QLabel *>(QStringLiteral("SimulatorNotice"));
        QVERIFY(notice);
        const QString pick_both =
            QStringLiteral("برای هر دو طرف دست‌کم یک نیرو انتخاب کنید.");
        QCOMPARE(notice->text(), pick_both);
        // The colour is read from the label's theme record, which gives an optional, so the
        // expected colour is wrapped in one too. A label with no font colour set would give an
        // empty optional and fail.
        QCOMPARE(ControlTheme::record(notice).colour(ThemeRecord::ColourRole::font_color),
                 std::optional<QColor>(BattleSimulator::notice_colour()));
        QVERIFY(label_text(result, "SimulatorSummary").isEmpty());

        // A later run replaces the notice with the result.
        sim.unit_sliders(DEFENDER).value(QStringLiteral("spearman"))->setValue(10);
        sim._run_battle_simulation();
        // The frame is ended before the search, so that a notice which is freed late is no longer
        // found among the children.
        fx.end_frame();
        QVERIFY(!result->findChild<QLabel *>(QStringLiteral("SimulatorNotice")));
        // The repeats were not touched, so the ten wins come from the default number of battles.
        // The check looks at the end of the line and leaves out its opening words with the count.
        const QString won = QStringLiteral("پیروزی مهاجم 10 (100.0%) | پیروزی مدافع 0 (0.0%)");
        QVERIFY(label_text(result, "SimulatorSummary").endsWith(won));
    }

    void choosing_every_unit_empties_only_that_sides_picker() {
        MainFixture fx;
        BattleSimulator &sim = fx.open().battle_simulator();
        // The full list is copied before anything is chosen. The picker shrinks with each choice,
        // so the loop below could not walk it directly, and the copy later serves as the expected
        // content of the other side's picker.
        const QStringList all = picker_ids(sim, ATTACKER);
        QCOMPARE(all.size(), int(fx.data.UNITS().size()));
        for (const QString &id : all)
            QVERIFY(choose(sim, ATTACKER, id, 1));
        auto *picker = qobject_cast<QComboBox *>(sim.control(QStringLiteral("attacker_unit_picker")));
        // An exhausted picker is not empty: it holds one entry that says all units are added. That
        // is why it must also be disabled, or the entry could be picked like a unit.
        QCOMPARE(picker->count(), 1);
        QCOMPARE(picker->itemText(0), QStringLiteral("همه نیروها اضافه شده‌اند"));
        QVERIFY(!picker->isEnabled());
        QVERIFY(!sim.control(QStringLiteral("attacker_add_button"))->isEnabled());
        QCOMPARE(picker_ids(sim, DEFENDER), all);

        // Removing one gives it back and opens the picker again.
        const QString back = all.at(2);
        // The row is reached through its slider, whose parent it is. The unit_id property confirms
        // that this is the right row before its button is pressed.
        QWidget *row = sim.unit_sliders(ATTACKER).value(back)->parentWidget();
        QCOMPARE(row->property("unit_id").toString(), back);
        // The button is searched for without a name, so this relies on the row's first button
        // being the one that removes it. A second button put ahead of it would be clicked instead.
        row->findChild<QPushButton *>()->click();
        fx.end_frame();
        QVERIFY(!sim.unit_sliders(ATTACKER).contains(back));
        // Comparing with a list of exactly one id also proves that the "all added" entry has gone
        // from the picker.
        QCOMPARE(picker_ids(sim, ATTACKER), QStringList{back});
        QVERIFY(picker->isEnabled());
        QVERIFY(sim.control(QStringLiteral("attacker_add_button"))->isEnabled());
    }

    // Each slider is pushed past its limit through setValue, as code could do, and QSlider itself
    // holds it back: 0 repeats become 1 and a count of 9000 becomes COUNT_MAX.
    void sliders_keep_their_ranges() {
        MainFixture fx;
        BattleSimulator &sim = fx.open().battle_simulator();
        auto *repeats = qobject_cast<QSlider *>(sim.control(QStringLiteral("repeats")));
        QCOMPARE(repeats->value(), REPEATS_DEFAULT);
        repeats->setValue(0);
        QCOMPARE(repeats->value(), 1);
        QSlider *count = choose(sim, ATTACKER, QStringLiteral("spearman"), 9000);
        QCOMPARE(count->value(), COUNT_MAX);
        // The amount label has no name to search by, so the labels in the slider's row are
        // gathered and one of them must read "5k", the short form of the clamped count.
        const auto amounts = count->parentWidget()->findChildren<QLabel *>();
        QVERIFY(std::any_of(amounts.begin(), amounts.end(),
                            [](QLabel *label) { return label->text() == QStringLiteral("5k"); }));
        // The bonus slider has not been moved, so its label shows the starting text, and a bonus
        // of zero is written with its sign.
        auto *bonus = qobject_cast<QSlider *>(sim.control(QStringLiteral("attacker_attack")));
        const auto bonus_labels = bonus->parentWidget()->findChildren<QLabel *>();
        QVERIFY(std::any_of(bonus_labels.begin(), bonus_labels.end(),
                            [](QLabel *label) { return label->text() == QStringLiteral("+0%"); }));
    }
};

// QTEST_MAIN makes the application object before the slots run, which widgets need. The moc file
// is included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same unit.
QTEST_MAIN(TestBattleSimulator)
#include "test_battle_simulator.moc"
