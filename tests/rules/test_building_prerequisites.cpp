/*
 * Checks how Persian prerequisite sentences are looked up, parsed into named levels and judged
 * against a village. building_prerequisite_text gives the sentence for a building and target
 * level, parse_prerequisite splits a sentence into a production level and a list of checks, and
 * the status calls report which of them are short. The tests cover each stage on its own as well
 * as the whole path, with either the host's buildings or a record passed in. Order matters
 * throughout, since the lists of checks and of missing items are compared element by element.
 */
#include "fixture_formula_host.h"
#include "rules/GameData.h"
#include "rules/GameFormulas.h"
#include "rules/PrerequisiteParse.h"

#include <QtTest>

#include <climits>

namespace {

// Builds a village record from short literals. Buildings that are left out have no entry, which
// the tests use to check that an absent building counts as level 0.
BuildingLevels levels(std::initializer_list<std::pair<const char *, int>> entries) {
    BuildingLevels result;
    for (const auto &[id, level] : entries)
        result.insert({QString::fromLatin1(id), level});
    return result;
}

// Gives all sixteen field plots the same level. The first plot of each kind has the bare id and
// the others end in 2, 3 or 4, so there is no "farm1".
BuildingLevels all_fields_at(int level) {
    BuildingLevels result;
    for (const char *field : {"farm", "lumber_mill", "iron_mine", "clay_pit"}) {
        const QString base = QString::fromLatin1(field);
        result.insert({base, level});
        for (const char *plot : {"2", "3", "4"})
            result.insert({base + QLatin1StringView(plot), level});
    }
    return result;
}

// The one missing item expected when at least one of the four field kinds has no plot at level 10.
// It does not say which kind is short.
const QString PRODUCTION_10 = QStringLiteral("حداقل یک تولیدکننده از هر منبع سطح 10");

} // namespace

// Needed so that addColumn and QFETCH can carry a whole village as a table cell.
Q_DECLARE_METATYPE(BuildingLevels)

class TestBuildingPrerequisites : public QObject {
    Q_OBJECT

    GameData data;

  private slots:
    void prerequisite_text_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("target_level");
        QTest::addColumn<QString>("text");
        QTest::newRow("house of knowledge 2")
            << "HouseOfKnowledge" << 2 << "تالار شهر 5؛ سرای دانش 1؛ آتشکده 3";
        QTest::newRow("a field plot reads its base rows")
            << "farm3" << 2 << "تالار شهر 2 و سطح 1 همان ساختمان؛ شرط برای هر چهار ساختمان یکسان است";
        QTest::newRow("start of game") << "farm" << 1 << "شروع بازی؛ هر چهار مزرعه شرایط یکسان دارند";
        // A level without a row gives an empty text, not an error. The same holds for the level 0
        // and unknown id rows below.
        QTest::newRow("level 21 of a field has no row") << "farm" << 21 << "";
        QTest::newRow("court of shadows 11") << "CourtOfShadows" << 11 << "";
        QTest::newRow("level 0") << "town_hall" << 0 << "";
        QTest::newRow("unknown id") << "castle" << 1 << "";
    }
    void prerequisite_text() {
        QFETCH(QString, building_id);
        QFETCH(int, target_level);
        QFETCH(QString, text);
        FakeFormulaHost host;
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.building_prerequisite_text(building_id, target_level), text);
    }

    // Evaluation of table sentences against a given village.
    void status_for_data() {
        // In each row, missing holds the full expected list in order. An empty list means the
        // upgrade is allowed.
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("target_level");
        QTest::addColumn<BuildingLevels>("buildings");
        QTest::addColumn<QStringList>("missing");

        // "تالار شهر 5؛ سرای دانش 1؛ آتشکده 3": the longer name first, then
        // names of equal length in their fixed order.
        QTest::newRow("two short, longer name first")
            << "HouseOfKnowledge" << 2 << levels({{"town_hall", 5}, {"Temple", 2}})
            << QStringList{"سرای دانش سطح 1", "آتشکده سطح 3"};
        // Temple at 0 and the two buildings without an entry are reported alike, so an absent
        // building reads as level 0.
        QTest::newRow("all short") << "HouseOfKnowledge" << 2 << levels({{"Temple", 0}})
                                   << QStringList{"تالار شهر سطح 5", "سرای دانش سطح 1", "آتشکده سطح 3"};
        // The levels are minimums: town hall 6 meets the required 5.
        QTest::newRow("all met") << "HouseOfKnowledge" << 2
                                 << levels({{"town_hall", 6}, {"HouseOfKnowledge", 1}, {"Temple", 3}})
                                 << QStringList{};

        // "تالار شهر 3، مزرعه 3 و انبار غذا 2": the best of the four farms
        // counts, and "انبار غذا 2" is never read as the warehouse.
        QTest::newRow("best farm counts")
            << "Mill" << 1 << levels({{"town_hall", 3}, {"farm", 1}, {"farm2", 3}, {"FoodWarehouse", 2}})
            << QStringList{};
        // Warehouse 5 would satisfy a level 2 demand if the shorter name were matched inside the
        // longer one. The food warehouse must still be reported.
        QTest::newRow("food warehouse is not the warehouse")
            << "Mill" << 1 << levels({{"town_hall", 3}, {"farm4", 3}, {"Warehouse", 5}})
            << QStringList{"انبار غذا سطح 2"};
        // The shortfall is reported under the common name of the farms, with the required level 3
        // and not the level 2 reached.
        QTest::newRow("every farm short")
            << "Mill" << 1 << levels({{"town_hall", 3}, {"farm", 2}, {"FoodWarehouse", 2}})
            << QStringList{"مزرعه سطح 3"};

        // "حداقل یک ساختمان تولیدی از هر منبع سطح 10 و سفارتخانه 5"
        BuildingLevels clay_short = all_fields_at(10);
        // Lowering all four clay pits to 9 leaves the other three kinds at 10, so the clause fails
        // through one kind alone.
        for (const char *pit : {"clay_pit", "clay_pit2", "clay_pit3", "clay_pit4"})
            clay_short[QString::fromLatin1(pit)] = 9;
        BuildingLevels clay_short_embassy = clay_short;
        clay_short_embassy.insert({QStringLiteral("Embassy"), 5});
        // The production item comes before the named buildings in the list, and a failed
        // production clause does not stop the Embassy from being checked.
        QTest::newRow("clay pits short of the production level")
            << "town_hall" << 11 << clay_short << QStringList{PRODUCTION_10, "سفارتخانه سطح 5"};
        QTest::newRow("clay pits short, embassy met")
            << "town_hall" << 11 << clay_short_embassy << QStringList{PRODUCTION_10};
        // The plots that meet the level differ from kind to kind, and iron_mine4 at 12 shows that
        // a higher level counts too. The clause asks for the best plot of each kind, not for a
        // whole set.
        BuildingLevels one_of_each = levels(
            {{"farm3", 10}, {"lumber_mill2", 10}, {"iron_mine4", 12}, {"clay_pit", 10}, {"Embassy", 5}});
        QTest::newRow("one plot of each kind is enough") << "town_hall" << 11 << one_of_each << QStringList{};
        // Farm is at 1 and the other three kinds are absent. Four short kinds still give a single
        // item, not four.
        QTest::newRow("every kind short: one production item")
            << "town_hall" << 11 << levels({{"Embassy", 5}, {"farm", 1}}) << QStringList{PRODUCTION_10};

        // "تالار شهر 2 و سطح 1 همان ساختمان؛ ...": the own previous level and
        // the remark are not read.
        QTest::newRow("own previous level is not read")
            << "farm2" << 2 << levels({{"town_hall", 2}, {"farm2", 0}}) << QStringList{};
        // farm2 already has level 1, so only the town hall at 1 instead of 2 is left to report.
        QTest::newRow("only the town hall counts")
            << "farm2" << 2 << levels({{"town_hall", 1}, {"farm2", 1}}) << QStringList{"تالار شهر سطح 2"};

        // A level never built is read like any other: "تالار شهر 5".
        QTest::newRow("first level of an unbuilt building")
            << "Embassy" << 1 << levels({{"town_hall", 1}, {"Embassy", 0}}) << QStringList{"تالار شهر سطح 5"};

        // This sentence names the farm but gives no number after it, so nothing is checked and
        // even town hall 0 passes.
        QTest::newRow("start of game") << "farm3" << 1 << levels({{"town_hall", 0}}) << QStringList{};
        // Without a row there is no demand, so the status says met. It therefore does not tell
        // whether the level exists at all.
        QTest::newRow("no row: level 21") << "farm" << 21 << levels({{"town_hall", 0}}) << QStringList{};
        QTest::newRow("no row: court of shadows 11")
            << "CourtOfShadows" << 11 << levels({{"town_hall", 0}}) << QStringList{};
    }
    void status_for() {
        QFETCH(QString, building_id);
        QFETCH(int, target_level);
        QFETCH(BuildingLevels, buildings);
        QFETCH(QStringList, missing);
        FakeFormulaHost host; // holds nothing: the given record alone counts
        // The bypass switch is on, yet a record passed in must still be judged. The expected
        // missing items and the false test_bypass below prove that the switch is not applied here.
        host.ignore_building_prerequisites = true;
        GameFormulas formulas(host, data);
        const PrerequisiteStatus status =
            formulas.building_prerequisite_status_for(buildings, building_id, target_level);
        QCOMPARE(status.missing, missing);
        // The fields must agree with each other: met exactly when nothing is missing, text as the
        // missing items joined by the Persian comma, and all_text as the whole sentence whatever
        // the verdict.
        QCOMPARE(status.met, missing.isEmpty());
        QCOMPARE(status.text, missing.join(QStringLiteral("، ")));
        QCOMPARE(status.all_text, formulas.building_prerequisite_text(building_id, target_level));
        QVERIFY(!status.test_bypass);
    }

    // Runs the check on the host's own buildings, first short and then met, with the same
    // GameFormulas object throughout.
    void own_buildings() {
        FakeFormulaHost host;
        host.buildings = new_game_buildings();
        GameFormulas formulas(host, data);
        const QString sentence = QStringLiteral("تالار شهر 5؛ سرای دانش 1؛ آتشکده 3");

        PrerequisiteStatus status =
            formulas.building_prerequisite_status(QStringLiteral("HouseOfKnowledge"), 2);
        QCOMPARE(status.missing, (QStringList{"تالار شهر سطح 5", "سرای دانش سطح 1", "آتشکده سطح 3"}));
        QCOMPARE(status.all_text, sentence);
        QVERIFY(!status.met);

        // An empty record stands for the player's own buildings.
        QCOMPARE(formulas.building_prerequisite_status_for({}, QStringLiteral("HouseOfKnowledge"), 2),
                 status);

        // The parsed sentence is kept, the verdict is not.
        host.set_level(QStringLiteral("town_hall"), 5);
        // The levels change after the first call. If the earlier verdict were reused, the second
        // call would still report three missing items.
        host.set_level(QStringLiteral("HouseOfKnowledge"), 1);
        host.set_level(QStringLiteral("Temple"), 3);
        status = formulas.building_prerequisite_status(QStringLiteral("HouseOfKnowledge"), 2);
        QVERIFY(status.met);
        QVERIFY(status.missing.isEmpty());
        QVERIFY(status.text.isEmpty());
        QCOMPARE(status.all_text, sentence);

        // A new game may raise its town hall: one plot of each field at 1.
        QVERIFY(formulas.building_prerequisite_status(QStringLiteral("town_hall"), 2).met);
    }

    // With the switch on, an empty village may raise its town hall to 20. The status still carries
    // the full sentence, so the demands can be shown although they are not enforced, and
    // test_bypass tells this pass from a real one.
    void test_switch_lets_everything_through() {
        FakeFormulaHost host;
        host.ignore_building_prerequisites = true;
        GameFormulas formulas(host, data);
        const PrerequisiteStatus status =
            formulas.building_prerequisite_status(QStringLiteral("town_hall"), 20);
        QVERIFY(status.met);
        QVERIFY(status.test_bypass);
        QVERIFY(status.text.isEmpty());
        QVERIFY(status.missing.isEmpty());
        QCOMPARE(status.all_text, formulas.building_prerequisite_text(QStringLiteral("town_hall"), 20));
        QVERIFY(!status.all_text.isEmpty());

        // Switching back on the same object must take effect at the next call, so the switch may
        // not be remembered from construction.
        host.ignore_building_prerequisites = false;
        const PrerequisiteStatus checked =
            formulas.building_prerequisite_status(QStringLiteral("town_hall"), 20);
        QVERIFY(!checked.met);
        QVERIFY(!checked.test_bypass);
    }

    // The host does list town hall 10, which would meet the demand for 5. Without a state that
    // entry must not be read.
    void no_game_state_reads_level_zero() {
        FakeFormulaHost host;
        host.state_exists = false;
        host.buildings = levels({{"town_hall", 10}});
        GameFormulas formulas(host, data);
        QCOMPARE(formulas.building_prerequisite_status(QStringLiteral("Embassy"), 1).missing,
                 QStringList{"تالار شهر سطح 5"});
    }

    void highest_building_level() {
        FakeFormulaHost host;
        host.buildings = levels({{"farm", 2}, {"farm3", 7}, {"Wall", 4}});
        GameFormulas formulas(host, data);
        const QStringList farms{"farm", "farm2", "farm3", "farm4"};
        // farm3 has 7 and farm has 2; the two plots without an entry count as 0. The Wall is not
        // in the list of ids and does not matter.
        QCOMPARE(formulas._highest_building_level(farms), 7);
        // A record passed in replaces the host's buildings and is not merged with them: the answer
        // is 3, although the host has a farm at 7.
        QCOMPARE(formulas._highest_building_level(farms, levels({{"farm2", 3}})), 3);
        // The record has entries but no farm, so the answer is 0. Only an empty record stands for
        // the host's own buildings.
        QCOMPARE(formulas._highest_building_level(farms, levels({{"Wall", 9}})), 0);
        QCOMPARE(formulas._highest_building_level({}), 0);
        QCOMPARE(formulas._highest_building_level({QStringLiteral("castle")}), 0);
    }

    // Reading sentences the table does not hold, for what the check reads
    // and what it leaves to the player.
    void parse_data() {
        // Each check is written as "name=level" in the order the parser returns it. That order is
        // by name, longest first, and from left to right only for repeats of one name.
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("production_level");
        QTest::addColumn<QStringList>("checks"); // "name=level"
        QTest::newRow("nothing") << "" << 0 << QStringList{};
        QTest::newRow("words only") << "شرط برای هر چهار ساختمان یکسان است" << 0 << QStringList{};
        // White space between name and number is optional, and the next row shows that a mix of
        // spaces and a tab is accepted too.
        QTest::newRow("no space before the number") << "دیوار12" << 0 << QStringList{"دیوار=12"};
        QTest::newRow("several spaces") << "دیوار \t 3" << 0 << QStringList{"دیوار=3"};
        // A name without a number directly after it is dropped. It must not borrow the 2 that
        // belongs to the name that follows.
        QTest::newRow("a name without a number") << "دیوار و تالار شهر 2" << 0 << QStringList{"تالار شهر=2"};
        QTest::newRow("food warehouse only") << "انبار غذا 2" << 0 << QStringList{"انبار غذا=2"};
        QTest::newRow("the same name twice, left to right")
            << "دیوار 3، دیوار 5" << 0 << QStringList{"دیوار=3", "دیوار=5"};
        // The shorter name stands first in the sentence, yet its check comes second, because the
        // longer name is looked for before it.
        QTest::newRow("longest name first")
            << "بازار 4 و معدن خاک رس 2" << 0 << QStringList{"معدن خاک رس=2", "بازار=4"};
        // The 17 of the production clause goes to production_level and not into the checks. The
        // name after the clause keeps its own number, 16.
        QTest::newRow("production clause")
            << "حداقل یک ساختمان تولیدی از هر منبع سطح 17، انبار 16" << 17 << QStringList{"انبار=16"};
        // The clause may not reach past the next words for a number: production_level stays 0, and
        // the 2 belongs to the wall.
        QTest::newRow("production clause without a number")
            << "ساختمان تولیدی از هر منبع سطح و دیوار 2" << 0 << QStringList{"دیوار=2"};
        // A clause without a number does not end the search, so the second clause supplies the 4.
        QTest::newRow("first numbered production clause")
            << "ساختمان تولیدی از هر منبع سطح؛ ساختمان تولیدی از هر منبع سطح 4" << 4 << QStringList{};
        // Twenty nines do not fit a 64-bit integer either. The level stops at INT_MAX, where a
        // failed conversion read as 0 would turn the demand into one that is met at once.
        QTest::newRow("a number too long for an int")
            << "دیوار 99999999999999999999" << 0 << QStringList{QStringLiteral("دیوار=%1").arg(INT_MAX)};
    }
    void parse() {
        QFETCH(QString, sentence);
        QFETCH(int, production_level);
        QFETCH(QStringList, checks);
        const ParsedPrerequisite parsed = parse_prerequisite(sentence);
        QCOMPARE(parsed.production_level, production_level);
        // The checks are flattened to strings so that one QCOMPARE covers names, levels, count and
        // order together.
        QStringList read;
        for (const ParsedPrerequisite::Check &check : parsed.checks)
            read.append(QStringLiteral("%1=%2").arg(check.name, QString::number(check.level)));
        QCOMPARE(read, checks);
    }

    // Guards the name tables behind the parser. The count of 25 has to change along with the
    // table. U+200C is the invisible zero-width non-joiner, so a name typed with it would look
    // right but compare unequal, and a name without building ids would have no level to look up.
    void display_names() {
        const auto names = prerequisite_display_names();
        QCOMPARE(names.size(), std::size_t(25));
        for (const PrerequisiteDisplayName &name : names) {
            QVERIFY(!name.name.contains(QChar(0x200c)));
            QVERIFY(!name.building_ids.empty());
        }
        const auto groups = prerequisite_production_groups();
        // QCOMPARE leaves the function on failure, so the indexing below is not reached unless
        // there are four groups.
        QCOMPARE(groups.size(), std::size_t(4));
        // The position of each group is fixed as well as its name: farm, lumber mill, iron mine,
        // clay pit. Each must list four plots, or the best plot of a kind could be overlooked.
        QCOMPARE(groups[0].name, QStringView(u"مزرعه"));
        QCOMPARE(groups[1].name, QStringView(u"چوب بری"));
        QCOMPARE(groups[2].name, QStringView(u"معدن آهن"));
        QCOMPARE(groups[3].name, QStringView(u"معدن خاک رس"));
        for (const PrerequisiteDisplayName &group : groups)
            QCOMPARE(group.building_ids.size(), std::size_t(4));
    }
};

// Supplies main() without a GUI. The moc output included after it defines the meta-object code for
// the test class above.
QTEST_GUILESS_MAIN(TestBuildingPrerequisites)
#include "test_building_prerequisites.moc"
