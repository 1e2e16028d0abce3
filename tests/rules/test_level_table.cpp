/*
 * Pins the contents of the building level table: costs, build times, xp and prerequisite
 * sentences. Some tests compare chosen rows with literal values, picked where rounding is
 * delicate, and others walk the whole table for rules that hold in every row. They read the shared
 * table from LEVELS(); the last test also builds a second one with build_level_table() and expects
 * it to be equal. A deliberate change of tuning therefore has to be carried into the expected
 * rows, the column extremes and the count of distinct sentences together.
 */
#include "rules/BuildingLevelTable.h"
#include "rules/BuildingTuning.h"

#include <QSet>
#include <QtTest>

#include <cfenv>

namespace {

// Returns a reference into the shared table, so nothing is copied. An id that is not a key makes
// at() throw instead of adding an empty entry.
const BuildingTuning::LevelRows &rows_of(const char *building_id) {
    return BuildingTuning::LEVELS().at(QString::fromLatin1(building_id));
}

// Level 1 sits at index 0. A level of 0 would wrap to the largest size_t, which at() rejects with
// an exception, so a wrong level cannot read a neighbouring slot.
const BuildingLevelRow &row_of(const char *building_id, int level) {
    return rows_of(building_id).at(static_cast<std::size_t>(level) - 1);
}

int total_cost(const BuildingLevelRow &row) {
    return row.wood + row.clay + row.iron + row.food;
}

// Each numeric column of a row, so the invariants can walk them alike.
std::array<int, 6> numeric_columns(const BuildingLevelRow &row) {
    // The order matters: the four costs come first, then time and xp. The invariants check the
    // first four as costs and match their lowest and highest arrays by the same positions.
    return {row.wood, row.clay, row.iron, row.food, row.time, row.xp};
}

} // namespace

class TestLevelTable : public QObject {
    Q_OBJECT

  private slots:
    // Level 1 is the first construction: its four costs add up to the
    // building's base total and it takes the time base (clay pits excepted).
    void every_building_data() {
        // There is no id column: the row's tag is the building id, which every_building reads
        // back. Changing a tag therefore changes which building is looked up.
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("base_total");
        QTest::addColumn<int>("first_time");
        QTest::newRow("HouseOfKnowledge") << 20 << 480 << 300;
        QTest::newRow("archery_range") << 20 << 330 << 150;
        QTest::newRow("town_hall") << 20 << 500 << 360;
        QTest::newRow("farm") << 20 << 180 << 60;
        QTest::newRow("Bricklaying") << 20 << 290 << 150;
        QTest::newRow("Wall") << 20 << 280 << 120;
        QTest::newRow("Embassy") << 20 << 350 << 180;
        QTest::newRow("stable") << 20 << 420 << 210;
        QTest::newRow("barracks") << 20 << 320 << 150;
        QTest::newRow("Temple") << 20 << 360 << 180;
        QTest::newRow("clay_pit") << 20 << 200 << 60; // base 75 s: 2.5 steps of 30 go to 2
        QTest::newRow("CampGround") << 20 << 260 << 120;
        QTest::newRow("Hideout") << 20 << 230 << 120;
        QTest::newRow("iron_mine") << 20 << 220 << 90;
        QTest::newRow("Marketplace") << 20 << 320 << 150;
        QTest::newRow("WatchTower") << 20 << 300 << 150;
        QTest::newRow("Warehouse") << 20 << 240 << 90;
        QTest::newRow("Carpentry") << 20 << 300 << 150;
        QTest::newRow("Smelter") << 20 << 390 << 210;
        QTest::newRow("lumber_mill") << 20 << 190 << 60;
        QTest::newRow("Mill") << 20 << 280 << 120;
        QTest::newRow("CourtOfShadows") << 10 << 650 << 600;
        QTest::newRow("FoodWarehouse") << 20 << 220 << 90;
        QTest::newRow("Hospital") << 20 << 340 << 180;
        QTest::newRow("Armory") << 20 << 420 << 240;
    }
    void every_building() {
        QFETCH(int, levels);
        QFETCH(int, base_total);
        QFETCH(int, first_time);
        const QString id = QString::fromLatin1(QTest::currentDataTag());
        const auto found = BuildingTuning::LEVELS().find(id);
        // A failed QVERIFY leaves the function at once, so the end iterator is not dereferenced
        // below.
        QVERIFY(found != BuildingTuning::LEVELS().end());
        QCOMPARE(found->second.size(), std::size_t(levels));
        // For town_hall the first row gives 125 + 150 + 125 + 100 = 500, so the rounded cells must
        // still add up to the base total.
        QCOMPARE(total_cost(found->second.front()), base_total);
        QCOMPARE(found->second.front().time, first_time);
    }

    void holds_only_the_canonical_ids() {
        QCOMPARE(BuildingTuning::LEVELS().size(), std::size_t(25));
        std::size_t rows = 0;
        for (const auto &[id, building_rows] : BuildingTuning::LEVELS())
            rows += building_rows.size();
        // 24 buildings with 20 levels and CourtOfShadows with 10 make 480 + 10 = 490 rows.
        QCOMPARE(rows, std::size_t(490));
        // Plots have no rows of their own. They are resolved to their base id at lookup, so a key
        // such as farm2 would be a second copy that could drift from farm.
        for (const char *plot : {"farm2", "lumber_mill3", "iron_mine4", "clay_pit2"})
            QVERIFY(!BuildingTuning::LEVELS().contains(QString::fromLatin1(plot)));
    }

    void sample_rows_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("wood");
        QTest::addColumn<int>("clay");
        QTest::addColumn<int>("iron");
        QTest::addColumn<int>("food");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("xp");
        // Fills the first two columns and leaves the six numbers to the caller's stream. The
        // return type has to be written out: a deduced one would drop the reference and try to
        // return QTestData by value.
        auto row = [](const char *tag, const char *id, int level) -> QTestData & {
            return QTest::newRow(tag) << QString::fromLatin1(id) << level;
        };
        row("town_hall 1", "town_hall", 1) << 125 << 150 << 125 << 100 << 360 << 29;
        // Wood has a quarter of the total, and a quarter of 810 is 202.5, or 40.5 steps of 5. The
        // tie goes to the even count 40, giving 200. The four cells still add up to 810.
        row("town_hall 2: wood 202.5 ties to 200", "town_hall", 2) << 200 << 245 << 200 << 165 << 510 << 39;
        row("town_hall 20: the largest costs", "town_hall", 20)
            << 1195900 << 1435100 << 1195900 << 956700 << 419400 << 8910;
        // The tie here is 227.5, or 45.5 steps of 5, and an exact tie would go to the even 46 and
        // read 230. The product lies just below it, so 45 steps give 225. Reordering the
        // arithmetic can shift such a product across the tie.
        row("CourtOfShadows 1: iron product just below a tie", "CourtOfShadows", 1)
            << 130 << 160 << 225 << 135 << 600 << 38;
        row("CourtOfShadows 10: last level pays 1.25", "CourtOfShadows", 10)
            << 53000 << 66200 << 92800 << 53000 << 91800 << 1750;
        row("FoodWarehouse 2", "FoodWarehouse", 2) << 120 << 120 << 35 << 70 << 120 << 18;
        // The cells add up to 1300, where costs move in steps of 10. 455 would be 45.5 steps and
        // tie to 46, but a share just below it goes to 45 and reads 450.
        row("FoodWarehouse 5: shares just below 455", "FoodWarehouse", 5)
            << 450 << 450 << 130 << 270 << 360 << 45;
        row("Warehouse 2", "Warehouse", 2) << 140 << 140 << 70 << 25 << 120 << 19;
        // Both clay_pit times are ties, and ties go to the even count: 2.5 steps of 30 s become 2,
        // or 60 s, and 3.5 become 4, or 120 s. Rounding halves up would make level 1 take 90 s.
        row("clay_pit 1: 75 s reads 60 s", "clay_pit", 1) << 70 << 20 << 50 << 60 << 60 << 12;
        row("clay_pit 2: 3.5 steps go to 4", "clay_pit", 2) << 110 << 30 << 80 << 90 << 120 << 16;
        row("farm 1", "farm", 1) << 65 << 55 << 20 << 40 << 60 << 11;
        row("farm 20", "farm", 20) << 230300 << 197400 << 65800 << 164400 << 36000 << 1940;
        row("lumber_mill 20", "lumber_mill", 20) << 104200 << 243100 << 138900 << 208300 << 36000 << 2000;
        row("iron_mine 10", "iron_mine", 10) << 3950 << 3950 << 550 << 2900 << 1980 << 155;
        // The cells add up to 985, and values such as 215 and 375 show that step 5 is still in
        // use.
        row("Smelter 3: total just below 1000 keeps step 5", "Smelter", 3)
            << 215 << 375 << 295 << 100 << 450 << 41;
        row("Smelter 8: total just above 10000 takes step 50", "Smelter", 8)
            << 2200 << 3800 << 3000 << 1000 << 2700 << 165;
        // The cells add up to 1010, so the wider step already applies and each of the four is a
        // multiple of 10.
        row("CampGround 4: total just above 1000 takes step 10", "CampGround", 4)
            << 450 << 200 << 150 << 210 << 360 << 37;
        // 3750 s is 12.5 steps of 300. An exact tie would go to 12 and read 3600 s; being just
        // above, it goes to 13 and reads 3900 s.
        row("Bricklaying 10: time just above 3750 takes step 300", "Bricklaying", 10)
            << 4200 << 9250 << 1700 << 1650 << 3900 << 220;
        // 14.5 steps of 30 s are 435 s; the tie goes to the even 14, which is 420 s.
        row("HouseOfKnowledge 2: 14.5 time steps go to 14", "HouseOfKnowledge", 2)
            << 170 << 230 << 215 << 160 << 420 << 39;
        row("Armory 1", "Armory", 1) << 75 << 120 << 185 << 40 << 240 << 25;
        row("Armory 20: the largest iron", "Armory", 20)
            << 571200 << 888600 << 1396300 << 317300 << 279000 << 6770;
        row("barracks 10: milestone 1.1", "barracks", 10) << 5200 << 7300 << 5200 << 3100 << 3900 << 265;
        row("archery_range 20", "archery_range", 20)
            << 885400 << 553400 << 442700 << 331900 << 153000 << 4970;
        row("stable 1", "stable", 1) << 135 << 105 << 95 << 85 << 210 << 25;
        row("Embassy 1", "Embassy", 1) << 100 << 110 << 50 << 90 << 180 << 21;
        row("Temple 5", "Temple", 5) << 400 << 780 << 380 << 680 << 780 << 72;
        row("Wall 15", "Wall", 15) << 20200 << 111000 << 60500 << 10100 << 21900 << 1070;
        row("Hospital 12", "Hospital", 12) << 13000 << 18250 << 5200 << 15650 << 9900 << 425;
        row("Marketplace 9", "Marketplace", 9) << 4700 << 2950 << 1200 << 2950 << 2610 << 165;
        row("Mill 20", "Mill", 20) << 523100 << 327000 << 130800 << 326900 << 108000 << 3330;
    }
    void sample_rows() {
        QFETCH(QString, building_id);
        QFETCH(int, level);
        QFETCH(int, wood);
        QFETCH(int, clay);
        QFETCH(int, iron);
        QFETCH(int, food);
        QFETCH(int, time);
        QFETCH(int, xp);
        // Reads the table directly instead of going through level_data, so a failure here points
        // at the built rows and not at the lookup.
        const BuildingLevelRow &row = BuildingTuning::LEVELS().at(building_id).at(std::size_t(level) - 1);
        QCOMPARE(row.wood, wood);
        QCOMPARE(row.clay, clay);
        QCOMPARE(row.iron, iron);
        QCOMPARE(row.food, food);
        QCOMPARE(row.time, time);
        QCOMPARE(row.xp, xp);
    }

    // Costs in steps of 5, times in steps of 30 s, every column rising, and
    // the extremes of each column exactly the ones the tuning was made with.
    void invariants_over_the_whole_table() {
        // Both arrays follow the order of numeric_columns. The lowest xp of 11 is farm 1, for
        // example, and the highest iron of 1396300 is Armory 20.
        constexpr std::array<int, 6> lowest = {30, 20, 10, 10, 60, 11};
        constexpr std::array<int, 6> highest = {1195900, 1435100, 1396300, 956700, 419400, 8910};
        std::array<int, 6> seen_low;
        std::array<int, 6> seen_high;
        // Lows start at the largest int and highs at the smallest, so the first row visited
        // replaces them all.
        seen_low.fill(std::numeric_limits<int>::max());
        seen_high.fill(std::numeric_limits<int>::min());
        for (const auto &[id, rows] : BuildingTuning::LEVELS()) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto columns = numeric_columns(rows[i]);
                // Names the failing row by id and level, such as "farm 7". The index counts from
                // 0, so 1 is added.
                const QByteArray where = id.toLatin1() + ' ' + QByteArray::number(qulonglong(i + 1));
                for (int c = 0; c < 4; ++c)
                    QVERIFY2(columns[c] % 5 == 0, where);
                // The wider steps pass as well, since a step of 300 s is a multiple of 30, just as
                // cost steps of 10 and 50 are multiples of 5.
                QVERIFY2(rows[i].time % 30 == 0, where);
                QVERIFY2(!rows[i].prerequisite.isEmpty(), where);
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    seen_low[c] = std::min(seen_low[c], columns[c]);
                    seen_high[c] = std::max(seen_high[c], columns[c]);
                    // The rise is strict: two neighbouring levels that round to the same value
                    // fail. Level 1 is skipped because it has no row before it and i - 1 would
                    // wrap around.
                    if (i > 0)
                        QVERIFY2(columns[c] > numeric_columns(rows[i - 1])[c], where);
                }
            }
        }
        // Equality pins the extremes from both sides, so a value that no longer reaches its limit
        // fails just like one that passes it.
        QCOMPARE(seen_low, lowest);
        QCOMPARE(seen_high, highest);
    }

    void buildings_that_share_columns() {
        // stable and Armory share the total, not the split: at level 1 both come to 420, as 135 +
        // 105 + 95 + 85 and as 75 + 120 + 185 + 40. The totals are added up from rounded cells, so
        // rounding must not change the sum.
        for (int level = 1; level <= 20; ++level) {
            QCOMPARE(total_cost(row_of("stable", level)), total_cost(row_of("Armory", level)));
            QCOMPARE(row_of("barracks", level).time, row_of("archery_range", level).time);
            QCOMPARE(row_of("WatchTower", level).time, row_of("archery_range", level).time);
        }
    }

    void prerequisite_sentences_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("sentence");
        // The sentences are UTF-16 literals, so their Persian text reaches QString without passing
        // through an 8-bit encoding.
        auto row = [](const char *tag, const char *id, int level, const char16_t *sentence) {
            QTest::newRow(tag) << QString::fromLatin1(id) << level << QString::fromUtf16(sentence);
        };
        row("town_hall 1", "town_hall", 1, u"شروع بازی");
        row("town_hall 2", "town_hall", 2, u"حداقل یک مزرعه 1، چوب بری 1، معدن آهن 1 و معدن خاک رس 1");
        row("town_hall 3", "town_hall", 3, u"انبار 1، انبار غذا 1 و اردوگاه 1");
        row("town_hall 11", "town_hall", 11, u"حداقل یک ساختمان تولیدی از هر منبع سطح 10 و سفارتخانه 5");
        row("town_hall 12", "town_hall", 12, u"دیوان سایه ها 3 و مخفیگاه 6");
        row("town_hall 19", "town_hall", 19,
            u"حداقل یک ساختمان تولیدی از هر منبع سطح 17، انبار 16 و انبار غذا 16");
        row("town_hall 20", "town_hall", 20,
            u"سربازخانه 15، کماندارخانه 15، اصطبل 15، دیوار 15 و سرای دانش 15");
        row("farm 1", "farm", 1, u"شروع بازی؛ هر چهار مزرعه شرایط یکسان دارند");
        row("lumber_mill 1", "lumber_mill", 1, u"شروع بازی؛ هر چهار چوب بری شرایط یکسان دارند");
        row("iron_mine 1", "iron_mine", 1, u"شروع بازی؛ هر چهار معدن آهن شرایط یکسان دارند");
        row("clay_pit 1", "clay_pit", 1, u"شروع بازی؛ هر چهار معدن خاک رس شرایط یکسان دارند");
        row("farm 2", "farm", 2, u"تالار شهر 2 و سطح 1 همان ساختمان؛ شرط برای هر چهار ساختمان یکسان است");
        row("clay_pit 20", "clay_pit", 20,
            u"تالار شهر 20 و سطح 19 همان ساختمان؛ شرط برای هر چهار ساختمان یکسان است");
        row("one item stands alone", "Embassy", 1, u"تالار شهر 5");
        row("two items", "HouseOfKnowledge", 1, u"تالار شهر 5 و آتشکده 3");
        row("three items, a field without at-least-one", "stable", 1, u"تالار شهر 7، سربازخانه 5 و مزرعه 5");
        row("Armory 1 names barracks first", "Armory", 1, u"تالار شهر 6، سربازخانه 4 و ذوب آهن 3");
        row("Armory 20 names the smelter first", "Armory", 20,
            u"تالار شهر 20؛ اسلحه سازی 19؛ ذوب آهن 14؛ سربازخانه 8");
        // The town hall clause does not fall below what the first level asks for: level 2 still
        // needs 5, while level 7 further down needs 7.
        row("HouseOfKnowledge 2 keeps the town hall at 5", "HouseOfKnowledge", 2,
            u"تالار شهر 5؛ سرای دانش 1؛ آتشکده 3");
        row("HouseOfKnowledge 7", "HouseOfKnowledge", 7, u"تالار شهر 7؛ سرای دانش 6؛ آتشکده 5");
        row("Bricklaying 1 asks for a warehouse", "Bricklaying", 1, u"تالار شهر 3، معدن خاک رس 3 و انبار 2");
        row("Bricklaying 2 no longer does", "Bricklaying", 2,
            u"تالار شهر 3؛ آجرپزی 1؛ حداقل یک معدن خاک رس 3");
        // An exact product must not be pushed one level up by floating-point error: this row asks
        // for 7 and not 8, and archery_range 20 below for 11 and not 12.
        row("Bricklaying 10: 0.7 x 10 is exactly 7", "Bricklaying", 10,
            u"تالار شهر 10؛ آجرپزی 9؛ حداقل یک معدن خاک رس 7");
        row("archery_range 20: 0.55 x 20 is exactly 11", "archery_range", 20,
            u"تالار شهر 20؛ کماندارخانه 19؛ سربازخانه 11؛ نجاری 13");
        row("CampGround 1", "CampGround", 1, u"تالار شهر 2");
        row("CampGround 2 gains its warehouse", "CampGround", 2, u"تالار شهر 2؛ اردوگاه 1؛ انبار 1");
        row("WatchTower 2 gains the wall", "WatchTower", 2,
            u"تالار شهر 4؛ برج دیده بانی 1؛ دیوار 1؛ اردوگاه 3");
        row("Warehouse 1", "Warehouse", 1, u"تالار شهر 2");
        row("Warehouse 2", "Warehouse", 2,
            u"تالار شهر 2؛ انبار 1؛ حداقل یک چوب بری 1، معدن آهن 1 و معدن خاک رس 1");
        // Half of 19 is 9.5, and all three fields ask for level 10.
        row("Warehouse 19 rounds 9.5 up", "Warehouse", 19,
            u"تالار شهر 19؛ انبار 18؛ حداقل یک چوب بری 10، معدن آهن 10 و معدن خاک رس 10");
        row("FoodWarehouse 2", "FoodWarehouse", 2, u"تالار شهر 2؛ انبار غذا 1؛ حداقل یک مزرعه 2");
        row("CourtOfShadows 1", "CourtOfShadows", 1, u"تالار شهر 8، برج دیده بانی 5 و مخفیگاه 4");
        row("CourtOfShadows 10", "CourtOfShadows", 10,
            u"تالار شهر 10؛ دیوان سایه ها 9؛ برج دیده بانی 10؛ مخفیگاه 8");
        row("Mill 20", "Mill", 20, u"تالار شهر 20؛ آسیاب 19؛ حداقل یک مزرعه 14؛ انبار غذا 8");
        row("Marketplace 9", "Marketplace", 9, u"تالار شهر 9؛ بازار 8؛ انبار 6؛ سفارتخانه 5");
        row("Hospital 12", "Hospital", 12, u"تالار شهر 12؛ دواخانه 11؛ آتشکده 9؛ انبار غذا 5");
        row("Hideout 6", "Hideout", 6, u"تالار شهر 6؛ مخفیگاه 5؛ انبار 5");
        row("Temple 5 has no further clause", "Temple", 5, u"تالار شهر 5؛ آتشکده 4");
        row("Wall 15", "Wall", 15, u"تالار شهر 15؛ دیوار 14؛ آجرپزی 9");
    }
    void prerequisite_sentences() {
        QFETCH(QString, building_id);
        QFETCH(int, level);
        QFETCH(QString, sentence);
        // The whole text has to match, separators included. First levels here join their items
        // with commas and a final "and", while later levels of buildings other than the town hall
        // separate clauses with semicolons.
        QCOMPARE(BuildingTuning::LEVELS().at(building_id).at(std::size_t(level) - 1).prerequisite, sentence);
    }

    // The check parses these sentences by display names with plain spaces:
    // a half space, a no-break space or a stray double space would hide a name.
    void sentences_are_plainly_spaced() {
        QSet<QString> distinct;
        for (const auto &[id, rows] : BuildingTuning::LEVELS()) {
            for (const BuildingLevelRow &row : rows) {
                const QString &text = row.prerequisite;
                // The sentence is Persian, which Latin-1 cannot hold, so the label carries it as
                // UTF-8.
                const QByteArray where = id.toLatin1() + ": " + text.toUtf8();
                QVERIFY2(text == text.trimmed(), where);
                QVERIFY2(!text.contains(u"  "), where);
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const QChar c = text[i];
                    // Catches tabs, line breaks and the no-break space, which isSpace() accepts
                    // but which differ from a plain space.
                    QVERIFY2(!c.isSpace() || c == u' ', where);
                    // The zero-width non-joiner, the zero-width joiner and the right-to-left mark
                    // do not count as spaces, so the check above misses them and they are named
                    // here.
                    QVERIFY2(c != QChar(0x200C) && c != QChar(0x200D) && c != QChar(0x200F), where);
                    // The length is tested before the next character is read, so a sentence that
                    // ends in a separator fails instead of reading past its end.
                    if (c == u'؛' || c == u'،')
                        QVERIFY2(i + 1 < text.size() && text[i + 1] == u' ', where);
                }
                distinct.insert(text);
            }
        }
        // The three other field kinds repeat the 19 upgrade sentences of farm, which takes 57 from
        // the 490 rows and leaves 433. Two more repeats bring it to 431; CampGround 1 and
        // Warehouse 1, for example, both ask only for town hall 2.
        QCOMPARE(distinct.size(), 431);
    }

    void field_kinds_share_their_upgrade_sentences() {
        // Starts at level 2 because the sentence of level 1 names the field's own kind and so
        // differs between them.
        for (int level = 2; level <= 20; ++level)
            for (const char *field : {"lumber_mill", "iron_mine", "clay_pit"})
                QCOMPARE(row_of(field, level).prerequisite, row_of("farm", level).prerequisite);
    }

    // A caller that left the floating-point unit rounding another way must
    // not change a single cell of the table.
    void built_alike_under_any_rounding_mode_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("downward") << FE_DOWNWARD;
        QTest::newRow("upward") << FE_UPWARD;
        QTest::newRow("toward zero") << FE_TOWARDZERO;
    }
    void built_alike_under_any_rounding_mode() {
        QFETCH(int, mode);
        // Fetched before the mode changes, so the reference cannot itself be built under the mode
        // being tested.
        const BuildingTuning::LevelTable &reference = BuildingTuning::LEVELS();
        const int before = std::fegetround();
        std::fesetround(mode);
        const BuildingTuning::LevelTable rebuilt = build_level_table();
        // Read before the old mode is put back, to show that the build returns with the caller's
        // mode still in place.
        const int after = std::fegetround();
        // Restored ahead of the checks: a failing QCOMPARE returns at once and would leave the
        // changed mode to whatever runs next.
        std::fesetround(before);
        QCOMPARE(after, mode);
        QVERIFY(rebuilt == reference);
    }
};

QTEST_APPLESS_MAIN(TestLevelTable)
#include "test_level_table.moc"
