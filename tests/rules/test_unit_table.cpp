/*
 * Checks the unit table and the power ratings drawn from it against the figures in EXPECTED. A
 * helper makes one test row per unit and passes its index, and the slots compare the table entry
 * and the ratings for that id. Other slots cover the ends of the rating scales, the texts, spies
 * and siege, unknown ids and sums over troops. The raw power formula is also fed made-up rows, so
 * that its terms can be seen one at a time. The GameData member is shared by the slots, so the one
 * that edits units works on copies.
 */
#include "rules/GameData.h"
#include "rules/UnitPower.h"

#include <QtTest>

#include <cmath>
#include <iterator>

namespace {

// The rows of EXPECTED fill these fields by position. A field moved or inserted here shifts the
// figures behind it, and the compiler stays silent where the types agree.
struct ExpectedUnit {
    const char *id;
    const char *building;
    int req_level;
    int wood, clay, iron, food;
    // In seconds, while the training queues count milliseconds: the takabara's 10 is 10'000 there.
    int time;
    // The display weight is the plain mean of attack and the three defences, without shock. For
    // the takabara that is (10 + 10 + 38 + 5) / 4 = 15.75.
    int attack, def_inf, def_arch, def_cav, shock;
    int speed, loot, food_consume;
    // Ratings as the design sheet rounds them: raw power and power to three
    // decimals, the rating out of 100 to two; the display weight is exact.
    double raw_power, power, out_of_100, display_weight;
};

// The game's final figures, in the order screens list the units.
const ExpectedUnit EXPECTED[] = {
    {"takabara", "barracks", 1, 40, 20, 10, 10, 10, 10, 10, 38, 5, 0, 60, 30, 1, 13.517, 1.000, 9.58, 15.75},
    {"spearman", "barracks", 2, 60, 30, 30, 20, 25, 5, 20, 28, 90, 0, 50, 15, 1, 23.450, 1.735, 16.62, 35.75},
    {"swordsman", "barracks", 3, 140, 75, 110, 55,     60,    80,    48,
     58,          22,         1, 50,  35, 2,   64.464, 4.769, 45.70, 52},
    {"pigan_zarrin", "barracks", 4,     250, 135, 210, 125, 125, 135, 75, 85, 35, 2, 40, 35, 4,
     109.779,        8.121,      77.82, 82.5},
    {"javidan_piade", "barracks", 5,     270, 180, 240, 130, 150, 85, 150, 160, 125, 4, 50, 45, 4,
     123.379,         9.128,      87.46, 130},
    {"war_elephant", "barracks", 10,    355,  0, 275, 260, 190, 125, 105, 95, 105, 6, 30, 100, 6,
     129.243,        9.561,      91.62, 107.5},
    {"short_bow", "archery_range", 1,     60,    18, 12, 25, 14, 20, 5, 15, 28, 0, 60, 40,
     1,           18.291,          1.353, 12.97, 17},
    {"composite_bow", "archery_range", 2,     95,   48, 38, 49, 42, 40, 15, 30, 48, 0, 50, 50, 1,
     35.950,          2.660,           25.48, 33.25},
    {"poison_arrow", "archery_range", 3,     112, 55, 62, 51, 55, 46, 20, 38, 58, 1, 50, 30, 2,
     44.425,         3.287,           31.49, 40.5},
    {"armor_piercing", "archery_range", 4,     250,   145, 250, 155, 135, 105, 85, 130, 145, 3, 50, 40, 4,
     120.824,          8.939,           85.65, 116.25},
    {"fire_arrow", "archery_range", 5,     260,  120, 130, 230, 105, 138, 25, 48, 82, 6, 50, 25, 3,
     111.048,      8.215,           78.72, 73.25},
    {"royal_archer", "archery_range", 10,    280,   160, 240, 170, 145, 148, 55, 90, 110, 5, 50, 60, 4,
     131.615,        9.737,           93.30, 100.75},
    {"light_cav", "stable", 1, 80, 50, 25, 40, 26, 32, 42, 12, 22, 0, 180, 70, 1, 30.450, 2.253, 21.59, 27},
    {"raider_cav", "stable", 2, 105, 45,  40, 70,     46,    45,    48,
     15,           27,       1, 160, 150, 2,  40.966, 3.031, 29.04, 33.75},
    {"parthian_cav", "stable", 3,     155, 62, 88, 95, 78, 83, 55, 22, 22, 1, 140, 90, 3,
     65.648,         4.857,    46.54, 45.5},
    {"medium_cav", "stable", 4, 270, 150, 240, 140,     130,   158,   80,
     35,           50,       2, 120, 70,  4,   122.343, 9.051, 86.73, 80.75},
    {"heavy_cav", "stable", 5, 285, 195, 265, 135,     160,   100,   145,
     105,         135,      4, 90,  50,  5,   127.311, 9.418, 90.25, 121.25},
    {"cataphract", "stable", 10, 310, 210, 360, 170,     190,    146,    120,
     75,           112,      5,  80,  40,  6,   141.070, 10.436, 100.00, 113.25},
    {"shadow_walker", "CourtOfShadows", 1, 80, 40, 25, 75, 30, 0, 0, 0, 0, 0, 100, 0, 1, 0, 0, 0, 1},
    {"secret_keeper", "CourtOfShadows", 4, 100, 80, 110, 130, 65, 0, 0, 0, 0, 0, 55, 0, 1, 0, 0, 0, 1},
    {"royal_eye", "CourtOfShadows", 8, 120, 70, 150, 100, 100, 0, 0, 0, 0, 0, 70, 0, 2, 0, 0, 0, 1},
    {"catapult", "Armory", 15, 450, 250, 550, 200,    300,   30,    20,
     35,         10,       2,  18,  0,   8,   27.027, 1.999, 19.16, 23.75},
};

// Counted from EXPECTED, so the test rows grow with the list, and a unit added to the game's table
// without a row here fails the size check.
constexpr qsizetype UNIT_COUNT = std::size(EXPECTED);

// Whole units of 10^-decimals, so a rating compares exactly at the sheet's precision.
qint64 at_precision(double value, int decimals) {
    // Rounding to the nearest whole number matters: if 13.517 * 1000 falls a hair short of 13517,
    // a cast would cut it to 13516. Both sides of a comparison pass through here, which hides
    // differences finer than the chosen decimal.
    return std::llround(value * std::pow(10.0, decimals));
}

// The rows carry an index because QFETCH needs a type known to Qt's meta-type system, which int is
// without further work. The unit's id becomes the row's name, so a failure tells which unit it
// was.
void add_unit_rows() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(UNIT_COUNT); ++i)
        QTest::newRow(EXPECTED[i].id) << i;
}

// Takes plain literals to keep the data rows short. Zero and negative counts pass through
// unchanged, as some of those rows need them.
TroopCounts troops(std::initializer_list<std::pair<const char *, qint64>> entries) {
    TroopCounts counts;
    for (const auto &[id, count] : entries)
        counts.insert({QString::fromLatin1(id), count});
    return counts;
}

} // namespace

class TestUnitTable : public QObject {
    Q_OBJECT

    GameData data;

  private slots:
    void is_named_and_lists_22_units_in_table_order() {
        QCOMPARE(data.objectName(), QStringLiteral("GameData"));
        // The size is compared first. A failed QCOMPARE leaves the slot, so the loop below cannot
        // run past the end of EXPECTED.
        QCOMPARE(data.UNITS().size(), UNIT_COUNT);
        int i = 0;
        for (const auto &[id, row] : data.UNITS())
            QCOMPARE(id, QString::fromLatin1(EXPECTED[i++].id));
    }

    void figures_data() { add_unit_rows(); }
    void figures() {
        QFETCH(int, index);
        const ExpectedUnit &expected = EXPECTED[index];
        const UnitDefinition *row = data.find_unit(QString::fromLatin1(expected.id));
        // A failed check returns from the slot, so the lines below may follow the pointer.
        QVERIFY(row);
        QVERIFY(data.has_unit(QString::fromLatin1(expected.id)));
        QCOMPARE(row->building, QString::fromLatin1(expected.building));
        QCOMPARE(row->req_level, expected.req_level);
        QCOMPARE(row->cost, (ResourceAmounts{double(expected.wood), double(expected.clay),
                                             double(expected.iron), double(expected.food)}));
        QCOMPARE(row->time, expected.time);
        QCOMPARE(row->attack, expected.attack);
        QCOMPARE(row->def_inf, expected.def_inf);
        QCOMPARE(row->def_arch, expected.def_arch);
        QCOMPARE(row->def_cav, expected.def_cav);
        QCOMPARE(row->shock, expected.shock);
        // Fear starts out equal to shock but is a field of its own. The ratings read fear, so it
        // has to be filled for the figures in ratings() to come out.
        QCOMPARE(row->fear, double(expected.shock));
        QCOMPARE(row->speed, expected.speed);
        QCOMPARE(row->loot, expected.loot);
        QCOMPARE(row->food_consume, expected.food_consume);
        QVERIFY(!row->desc.isEmpty());
        QVERIFY(!row->pros.isEmpty());
        QVERIFY(!row->cons.isEmpty());
    }

    void ratings_data() { add_unit_rows(); }
    void ratings() {
        QFETCH(int, index);
        const ExpectedUnit &expected = EXPECTED[index];
        const QString id = QString::fromLatin1(expected.id);
        // The swordsman traced: 0.55 * 80 attack + 0.45 * 42.667 mean defence = 63.2. Speed 50
        // leaves that as it is and fear 1 adds 2 %, which makes 64.464. Divided by the weakest raw
        // power, 13.517, that is 4.769; as a share of the strongest, 141.070, it is 45.70 out of
        // 100.
        QCOMPARE(at_precision(data.unit_raw_power(id), 3), at_precision(expected.raw_power, 3));
        QCOMPARE(at_precision(data.unit_power(id), 3), at_precision(expected.power, 3));
        // The table row holds its power as well, and it has to agree with what the function
        // returns.
        QCOMPARE(at_precision(data.find_unit(id)->power, 3), at_precision(expected.power, 3));
        QCOMPARE(at_precision(data.unit_power_out_of_100(id), 2), at_precision(expected.out_of_100, 2));
        // A mean of four whole numbers falls on a quarter, which a double holds exactly, so
        // nothing is rounded here. The spies, whose four figures are all 0, weigh 1 instead of 0.
        QCOMPARE(data.unit_display_power_weight(id), expected.display_weight);
    }

    void scales_are_anchored_on_the_weakest_and_the_strongest() {
        // This is the takabara. The spies have a raw power of 0 but must not set the lower end,
        // because the scale divides by it.
        QCOMPARE(at_precision(data.weakest_unit_raw_power(), 3), 13517);
        QCOMPARE(at_precision(data.strongest_unit_raw_power(), 3), 141070);
        QCOMPARE(data.unit_power(QStringLiteral("takabara")), 1.0);
        QCOMPARE(data.unit_power_out_of_100(QStringLiteral("cataphract")), 100.0);
        // On the display scale the spies do count: their 1.0 is the lowest weight, far below the
        // takabara's 15.75.
        QCOMPARE(data.weakest_unit_display_power_weight(), 1.0);
        // The two scales disagree: the plain mean favours the Immortals.
        QVERIFY(data.unit_display_power_weight(QStringLiteral("javidan_piade")) >
                data.unit_display_power_weight(QStringLiteral("cataphract")));
    }

    void names_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("takabara") << u"takabara"_qs << u"تاکابارا (زرنگ)"_qs;
        QTest::newRow("spearman") << u"spearman"_qs << u"سپردار (نیزه\u200cدار)"_qs;
        QTest::newRow("swordsman") << u"swordsman"_qs << u"شمشیرزن (قیچی\u200cدار)"_qs;
        QTest::newRow("pigan_zarrin") << u"pigan_zarrin"_qs << u"پیگان زرین (سنگین)"_qs;
        QTest::newRow("javidan_piade") << u"javidan_piade"_qs << u"جاویدان پیاده (گارد)"_qs;
        QTest::newRow("war_elephant") << u"war_elephant"_qs << u"فیل جنگی (هندی)"_qs;
        QTest::newRow("short_bow") << u"short_bow"_qs << u"کمان کوتاه"_qs;
        QTest::newRow("composite_bow") << u"composite_bow"_qs << u"کمان سامانی (معمولی)"_qs;
        QTest::newRow("poison_arrow") << u"poison_arrow"_qs << u"تیر زهردار (رنگ\u200cمانند)"_qs;
        QTest::newRow("armor_piercing") << u"armor_piercing"_qs << u"تیر ضدزره (فرازرنگ)"_qs;
        QTest::newRow("fire_arrow") << u"fire_arrow"_qs << u"کمان آتشین (اتش\u200cباز)"_qs;
        QTest::newRow("royal_archer") << u"royal_archer"_qs << u"کماندر شاهی (الیت)"_qs;
        QTest::newRow("light_cav") << u"light_cav"_qs << u"سوار سبک (آغازین)"_qs;
        QTest::newRow("raider_cav") << u"raider_cav"_qs << u"سوار غارتگر (اشکانی سبک)"_qs;
        QTest::newRow("parthian_cav") << u"parthian_cav"_qs << u"سوار تیرانداز (پارتی)"_qs;
        QTest::newRow("medium_cav") << u"medium_cav"_qs << u"غلام سواره (متوسط)"_qs;
        QTest::newRow("heavy_cav") << u"heavy_cav"_qs << u"سوار سنگین (زرهی)"_qs;
        QTest::newRow("cataphract") << u"cataphract"_qs << u"گران\u200cسپه (کاتافراکت)"_qs;
        QTest::newRow("shadow_walker") << u"shadow_walker"_qs << u"سایه\u200cرو"_qs;
        QTest::newRow("secret_keeper") << u"secret_keeper"_qs << u"رازبان"_qs;
        QTest::newRow("royal_eye") << u"royal_eye"_qs << u"چشم شاه"_qs;
        QTest::newRow("catapult") << u"catapult"_qs << u"منجنیق"_qs;
    }
    void names() {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(data.find_unit(id)->name, name);
    }

    void texts_use_persian_letters() {
        // Arabic yeh and kaf look alike on screen but break search and sorting.
        for (const auto &[id, row] : data.UNITS())
            for (const QString &text : {row.name, row.desc, row.pros, row.cons}) {
                // The Persian forms that belong here are U+06CC and U+06A9. The loops run inside a
                // single test, so the id is given as the message to tell which unit failed.
                QVERIFY2(!text.contains(QChar(0x064A)) && !text.contains(QChar(0x0643)), qPrintable(id));
                // Refuses doubled spaces, and white space at either end of a text.
                QVERIFY2(!text.contains(u"  "_qs) && text == text.trimmed(), qPrintable(id));
            }
    }

    void only_spies_spy_and_only_the_catapult_is_siege() {
        struct Spy {
            const char *id;
            int spy_power, counter_spy_power;
        };
        const Spy spies[] = {{"shadow_walker", 45, 20}, {"secret_keeper", 30, 100}, {"royal_eye", 100, 65}};
        for (const Spy &spy : spies) {
            const UnitDefinition *row = data.find_unit(QString::fromLatin1(spy.id));
            QVERIFY(row->is_spy);
            QCOMPARE(row->spy_power, spy.spy_power);
            QCOMPARE(row->counter_spy_power, spy.counter_spy_power);
        }
        int spy_count = 0;
        for (const auto &[id, row] : data.UNITS()) {
            spy_count += row.is_spy ? 1 : 0;
            const bool catapult = id == u"catapult";
            QCOMPARE(row.is_siege, catapult);
            // A unit that is not a siege engine must have an empty class, not a word for some
            // other kind.
            QCOMPARE(row.unit_class, catapult ? u"siege"_qs : QString());
            if (!row.is_spy)
                QCOMPARE(row.spy_power + row.counter_spy_power, 0);
        }
        // The three units checked above are spies, so a count of 3 means there is no fourth.
        QCOMPARE(spy_count, 3);
    }

    void unknown_ids_get_the_defaults_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown") << u"dragon_rider"_qs;
        QTest::newRow("empty") << u""_qs;
        // Ids are matched with their case, so a capital letter makes an unknown unit.
        QTest::newRow("wrong case") << u"Takabara"_qs;
    }
    void unknown_ids_get_the_defaults() {
        QFETCH(QString, id);
        QCOMPARE(data.find_unit(id), nullptr);
        QVERIFY(!data.has_unit(id));
        QCOMPARE(data.unit_raw_power(id), 0.0);
        QCOMPARE(data.unit_power(id), 0.0);
        QCOMPARE(data.unit_power_out_of_100(id), 0.0);
        // The weight is 1 although the ratings are 0, so troops of an unknown kind still count by
        // their number in the display power, as the 7 ghosts below do.
        QCOMPARE(data.unit_display_power_weight(id), 1.0);
    }

    void troop_display_power_data() {
        QTest::addColumn<TroopCounts>("troops");
        QTest::addColumn<double>("power");
        QTest::newRow("empty") << TroopCounts() << 0.0;
        // 2 * 15.75.
        QTest::newRow("one kind") << troops({{"takabara", 2}}) << 31.5;
        QTest::newRow("mixed") << troops({{"javidan_piade", 1}, {"cataphract", 4}}) << 130.0 + 4 * 113.25;
        // The -5 spearmen add nothing. Multiplied out, they would take 5 * 35.75 = 178.75 away
        // from the short bow's 17.
        QTest::newRow("negative counts as none") << troops({{"spearman", -5}, {"short_bow", 1}}) << 17.0;
        QTest::newRow("spies weigh one") << troops({{"shadow_walker", 3}, {"royal_eye", 2}}) << 5.0;
        QTest::newRow("unknown weighs one") << troops({{"ghost", 7}}) << 7.0;
        QTest::newRow("zero count") << troops({{"catapult", 0}}) << 0.0;
    }
    void troop_display_power() {
        QFETCH(TroopCounts, troops);
        QFETCH(double, power);
        QCOMPARE(data.troop_display_power(troops), power);
    }

    // Rows start from 0.55 * 100 attack = 55 and vary one thing: speed, fear or the id. The id is
    // there for an extra multiplier that some units have; "x" gets none.
    void row_formula_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("fear");
        QTest::addColumn<double>("raw");
        // 100 attack and no defence is 55 before the other terms.
        QTest::newRow("speed 50 is neutral") << u"x"_qs << 50 << 0.0 << 55.0;
        QTest::newRow("slow floor at speed 30") << u"x"_qs << 30 << 0.0 << 55.0 * 0.99;
        // Speed shifts the rating by 1 % for 20 points away from 50, so 30 gives 1 - 20 / 2000 =
        // 0.99. Without the floor, 18 would give 0.984.
        QTest::newRow("slower still stays at the floor") << u"x"_qs << 18 << 0.0 << 55.0 * 0.99;
        QTest::newRow("speed 80") << u"x"_qs << 80 << 0.0 << 55.0 * 1.015;
        QTest::newRow("ceiling at 150") << u"x"_qs << 150 << 0.0 << 55.0 * 1.05;
        // Unbounded, 180 would give 1.065; the factor stops at the 1.05 reached at 150.
        QTest::newRow("faster stays at the ceiling") << u"x"_qs << 180 << 0.0 << 55.0 * 1.05;
        // One point of fear adds 2 %, so 5 points give 1.1.
        QTest::newRow("fear 5") << u"x"_qs << 50 << 5.0 << 55.0 * 1.1;
        QTest::newRow("elite multiplier 1.025") << u"heavy_cav"_qs << 50 << 0.0 << 55.0 * 1.025;
        QTest::newRow("elite multiplier 1.02") << u"poison_arrow"_qs << 50 << 0.0 << 55.0 * 1.02;
        QTest::newRow("elite multiplier 1.018") << u"medium_cav"_qs << 50 << 0.0 << 55.0 * 1.018;
    }
    void row_formula() {
        QFETCH(QString, id);
        QFETCH(int, speed);
        QFETCH(double, fear);
        QFETCH(double, raw);
        // The defences keep their defaults, which have to be 0 for the base of 55 to hold.
        UnitDefinition row;
        row.attack = 100;
        row.speed = speed;
        row.fear = fear;
        // Nine decimals are possible because the expected value is worked out from its factors and
        // not taken from a rounded sheet. They absorb the last-bit differences of multiplying in
        // another order.
        QCOMPARE(at_precision(unit_raw_power_of_row(id, row), 9), at_precision(raw, 9));
    }

    void a_copy_of_the_table_changes_alone() {
        // The copy has to own its rows. If it shared them with the table, the writes below would
        // show up in data and spoil the slots that run later.
        UnitTable copy = data.UNITS();
        copy[QStringLiteral("cataphract")].attack = 999;
        copy[QStringLiteral("cataphract")].name = QStringLiteral("changed");
        copy.erase(QStringLiteral("takabara"));
        QCOMPARE(data.find_unit(QStringLiteral("cataphract"))->attack, 146);
        QCOMPARE(data.find_unit(QStringLiteral("cataphract"))->name, u"گران\u200cسپه (کاتافراکت)"_qs);
        QVERIFY(data.has_unit(QStringLiteral("takabara")));
        // The cataphract sets the top of this scale, so an attack of 999 that leaked into the
        // table would upset the ratings of the other units too.
        QCOMPARE(data.unit_power_out_of_100(QStringLiteral("cataphract")), 100.0);

        // Raising shock on a copy (as weapons do) leaves the rating alone:
        // the rating reads fear, fixed at start-up.
        UnitDefinition upgraded = *data.find_unit(QStringLiteral("swordsman"));
        // Shock goes from 1 to 4 while fear stays 1, so the factor stays 1.02. If the formula read
        // shock, it would become 1.08 and the rating would rise from 64.464 to 68.256.
        upgraded.shock += 3;
        QCOMPARE(unit_raw_power_of_row(QStringLiteral("swordsman"), upgraded),
                 data.unit_raw_power(QStringLiteral("swordsman")));
    }

    void instances_are_independent() {
        GameData other;
        // Compares addresses, not contents: two GameData objects must hold two tables, even though
        // the figures in them are equal.
        QVERIFY(&other.UNITS() != &data.UNITS());
        QCOMPARE(other.UNITS().size(), data.UNITS().size());
        QCOMPARE(other.unit_power(QStringLiteral("catapult")), data.unit_power(QStringLiteral("catapult")));
    }
};

// A core application is enough, as no slot opens a window.
QTEST_GUILESS_MAIN(TestUnitTable)
#include "test_unit_table.moc"
