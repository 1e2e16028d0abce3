/*
 * Builds the upgrade text of a building in a fresh game and compares it with the expected Persian
 * wording. Two helpers take the text apart: blank lines divide it into a description and its
 * blocks, and the first block is then cut into lines. The tests go from fixed figures for chosen
 * levels, through a farm whose numbers are asked of the game itself, to a sweep over the building
 * table that checks the shape alone. In every test init_game runs before a level or research is
 * set and before a text is built.
 */
#include "fixture_game.h"

#include "state/BuildingEffectText.h"

#include <QtTest>

namespace {

struct Text {
    QString desc;
    QStringList blocks;
};

// The description, then each block's lines.
Text split(const QString &text) {
    // QString::split keeps empty parts and returns one part even for an empty string, so takeFirst
    // below has something to take. "a\n\nb\nc" gives the description "a" and one block, "b\nc".
    QStringList parts = text.split(QStringLiteral("\n\n"));
    Text result{parts.takeFirst(), {}};
    for (const QString &part : parts)
        result.blocks.append(part);
    return result;
}

// Without a block this gives an empty list instead of calling constFirst on nothing. Further
// blocks are ignored here, so a test that cares about them has to count them itself.
QStringList block_lines(const QString &text) {
    const Text parts = split(text);
    return parts.blocks.isEmpty() ? QStringList() : parts.blocks.constFirst().split(QLatin1Char('\n'));
}

} // namespace

// The upgrade modal's description: the building's own text, then the
// effect now beside the effect at the next level.
class TestBuildingEffectTexts : public QObject {
    Q_OBJECT

  private slots:
    // The values streamed into a row must match the columns in order and type, which is why an
    // empty research list is written as a typed QStringList.
    void building_blocks_data() {
        QTest::addColumn<QString>("building");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("researches");
        QTest::addColumn<QStringList>("lines");
        const QStringList none;
        // The chance rises by 5 points a level from 20 at level 0: 20 + 3 × 5 = 35 now, 40 at
        // level 4.
        QTest::newRow("temple at 3") << "Temple" << 3 << none
                                     << QStringList{QStringLiteral("احتمال پذیرش و تبدیل اسرا: 35٪"),
                                                    QStringLiteral("احتمال تبدیل در سطح بعد: 40٪"),
                                                    QStringLiteral("ظرفیت نگهداری اسرا در آتشکده: 1.6k نفر"),
                                                    QStringLiteral("ظرفیت اسرا در سطح بعد: 2.4k نفر")};
        QTest::newRow("no temple yet") << "Temple" << 0 << none
                                       << QStringList{QStringLiteral("احتمال پذیرش و تبدیل اسرا: 20٪"),
                                                      QStringLiteral("احتمال تبدیل در سطح بعد: 25٪"),
                                                      QStringLiteral("ظرفیت نگهداری اسرا در آتشکده: 0 نفر"),
                                                      QStringLiteral("ظرفیت اسرا در سطح بعد: 300 نفر")};
        QTest::newRow("watchtower at 1")
            << "WatchTower" << 1 << none
            << QStringList{QStringLiteral("شعاع دیدبانی و شناسایی در نقشه: 5.0 خانه"),
                           QStringLiteral("شعاع دیدبانی در سطح بعد: 5.5 خانه")};
        // I2 adds 2.0 to both figures of the row above: 5.0 becomes 7.0 and 5.5 becomes 7.5.
        QTest::newRow("watchtower at 1 with I2")
            << "WatchTower" << 1 << QStringList{QStringLiteral("I2")}
            << QStringList{QStringLiteral("شعاع دیدبانی و شناسایی در نقشه: 7.0 خانه"),
                           QStringLiteral("شعاع دیدبانی در سطح بعد: 7.5 خانه")};
        // At level 0 the research adds nothing and the radius stays 0.0; at level 1 it counts in
        // full, 5.0 + 2.0 = 7.0.
        QTest::newRow("no watchtower, with I2")
            << "WatchTower" << 0 << QStringList{QStringLiteral("I2")}
            << QStringList{QStringLiteral("شعاع دیدبانی و شناسایی در نقشه: 0.0 خانه"),
                           QStringLiteral("شعاع دیدبانی در سطح بعد: 7.0 خانه")};
        // The cut is 1.5 points a level: 4 × 1.5 = 6.0, then 7.5. The third line is there because
        // level 5 brings a unit; the next row, with nothing to bring, has no such line.
        QTest::newRow("barracks at 4 unlocks the level-5 unit")
            << "barracks" << 4 << none
            << QStringList{QStringLiteral("کاهش زمان آموزش پیاده‌نظام: 6.0٪"),
                           QStringLiteral("کاهش زمان آموزش در سطح بعد: 7.5٪"),
                           QStringLiteral("نیروهای آزادشونده در سطح بعد: جاویدان پیاده (گارد)")};
        QTest::newRow("barracks at 5 unlocks nothing")
            << "barracks" << 5 << none
            << QStringList{QStringLiteral("کاهش زمان آموزش پیاده‌نظام: 7.5٪"),
                           QStringLiteral("کاهش زمان آموزش در سطح بعد: 9.0٪")};
        // The next level is held at the maximum, so both lines of a pair show one figure. The
        // defence is 15 a level, 10 × 15 = 150.
        QTest::newRow("court of shadows at its maximum")
            << "CourtOfShadows" << 10 << none
            << QStringList{QStringLiteral("کاهش زمان آموزش جاسوس‌ها: 45.0٪"),
                           QStringLiteral("کاهش زمان آموزش در سطح بعد: 45.0٪"),
                           QStringLiteral("قدرت دفاع اطلاعاتی دهکده: +150"),
                           QStringLiteral("دفاع اطلاعاتی در سطح بعد: +150")};
        // Unlike the defence, the training cut is not proportional to the level: 0.0 at level 1,
        // 1.0 at level 2, 45.0 at level 10.
        QTest::newRow("court of shadows at 1")
            << "CourtOfShadows" << 1 << none
            << QStringList{QStringLiteral("کاهش زمان آموزش جاسوس‌ها: 0.0٪"),
                           QStringLiteral("کاهش زمان آموزش در سطح بعد: 1.0٪"),
                           QStringLiteral("قدرت دفاع اطلاعاتی دهکده: +15"),
                           QStringLiteral("دفاع اطلاعاتی در سطح بعد: +30")};
        QTest::newRow("warehouse: the table, not the researched cap")
            << "Warehouse" << 3 << QStringList{QStringLiteral("E2")}
            << QStringList{QStringLiteral("ظرفیت فعلی چوب، آهن و رس: 3.3k"),
                           QStringLiteral("ظرفیت سطح بعد: 5k")};
        QTest::newRow("food warehouse with E2")
            << "FoodWarehouse" << 0 << QStringList{QStringLiteral("E2")}
            << QStringList{QStringLiteral("ظرفیت فعلی غذا: 1k"), QStringLiteral("ظرفیت سطح بعد: 1.5k")};
        QTest::newRow("house of knowledge at 2")
            << "HouseOfKnowledge" << 2 << none
            << QStringList{
                   QStringLiteral("افزایش سرعت پژوهش‌های علمی: +4٪"),
                   QStringLiteral("افزایش سرعت پژوهش در سطح بعد: +6٪"),
                   QStringLiteral("سطح فناوری و شاخه‌های در دسترس: سطح 3")};
        // A merchant carries 500, so two carry 1000, which is printed as 1k.
        QTest::newRow("marketplace at 1") << "Marketplace" << 1 << none
                                          << QStringList{QStringLiteral("تعداد تاجران آماده اعزام: 1 نفر"),
                                                         QStringLiteral("تعداد تاجران در سطح بعد: 2 نفر"),
                                                         QStringLiteral("ظرفیت کل کاروان بازرگانی: 500 منبع"),
                                                         QStringLiteral("ظرفیت کاروان در سطح بعد: 1k منبع")};
        QTest::newRow("armory caps at 20")
            << "Armory" << 20 << none
            << QStringList{QStringLiteral("حداکثر سطح ارتقای تسلیحات نیروها: سطح 20"),
                           QStringLiteral("حداکثر ارتقای تسلیحات در سطح بعد: سطح 20")};
        QTest::newRow("town hall at 1") << "town_hall" << 1 << none
                                        << QStringList{QStringLiteral("کاهش زمان ساخت و ساز کل دهکده: 1.5٪"),
                                                       QStringLiteral("کاهش زمان ساخت در سطح بعد: 3.0٪")};
        QTest::newRow("wall at 7") << "Wall" << 7 << none
                                   << QStringList{QStringLiteral("افزایش فعلی دفاع کل: +7٪"),
                                                  QStringLiteral("افزایش دفاع در سطح بعد: +8٪")};
        QTest::newRow("carpentry boosts wood") << "Carpentry" << 2 << none
                                               << QStringList{QStringLiteral("افزایش فعلی تولید چوب: +2.0٪"),
                                                              QStringLiteral("افزایش در سطح بعد: +3.0٪")};
        QTest::newRow("mill boosts food by halves")
            << "Mill" << 3 << none
            << QStringList{QStringLiteral("افزایش فعلی تولید غذا: +4.5٪"),
                           QStringLiteral("افزایش در سطح بعد: +6.0٪")};
    }
    void building_blocks() {
        QFETCH(QString, building);
        QFETCH(int, level);
        QFETCH(QStringList, researches);
        QFETCH(QStringList, lines);
        GameFixture f;
        f.gm->init_game();
        // The researches must be in the village before the text is built; an empty list changes
        // nothing.
        f.village().completed_researches.append(researches);
        const int max_level = f.gm->building_max_level(building);
        const QString text = building_effect_text(*f.gm, building, level, max_level);
        const Text parts = split(text);
        QCOMPARE(parts.desc, f.data.find_building(building)->desc);
        // The line check below looks at the first block alone, so a second block would go
        // unnoticed without this count.
        QCOMPARE(parts.blocks.size(), 1);
        QCOMPARE(block_lines(text), lines);
    }

    // A field's five lines: now, after, the difference, the village's total
    // and the total after; at the maximum the next level is the current one.
    void field_production_lines_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("next");
        QTest::newRow("below the maximum") << 4 << 5;
        QTest::newRow("at the maximum") << 20 << 20;
    }
    void field_production_lines() {
        QFETCH(int, level);
        QFETCH(int, next);
        GameFixture f;
        f.gm->init_game();
        // The level is stored in the village as well as passed to the text, because the village's
        // total is asked for without naming a level.
        f.village().buildings[QStringLiteral("farm2")].level = level;
        const double now = f.gm->building_production_per_hour(QStringLiteral("farm2"), level);
        const double after = f.gm->building_production_per_hour(QStringLiteral("farm2"), next);
        const double total = f.gm->resource_production_per_hour_display(QStringLiteral("food"));
        QVERIFY(now > 0.0);
        // Compares two truth values: the output must grow exactly when there is a higher level to
        // go to, and stand still at 20.
        QCOMPARE(after > now, next > level);
        // Amounts go through the game's own formatter, so the comparison is about wording and
        // sums, not about rounding or suffixes.
        const auto amount = [](double value) { return GameManager::format_resource_amount(value); };
        const QString text = building_effect_text(*f.gm, QStringLiteral("farm2"), level, 20);
        // Only this farm changes in an upgrade, so the total afterwards is the old total with the
        // farm's present share swapped for its next one.
        QCOMPARE(block_lines(text),
                 (QStringList{
                     QStringLiteral("تولید فعلی این ساختمان: %1 غذا در ساعت").arg(amount(now)),
                     QStringLiteral("تولید پس از ارتقا: %1 غذا در ساعت").arg(amount(after)),
                     QStringLiteral("افزایش تولید: +%1 غذا در ساعت").arg(amount(after - now)),
                     QStringLiteral("مجموع تولید دهکده: %1 غذا در ساعت").arg(amount(total)),
                     QStringLiteral("مجموع پس از ارتقا: %1 غذا در ساعت").arg(amount(total + after - now))}));
        if (level == next)
            QCOMPARE(block_lines(text).at(2), QStringLiteral("افزایش تولید: +0 غذا در ساعت"));
    }

    // Every building of the table gets exactly one block: a field its
    // production, a booster its bonus, every other its own figures.
    void every_building_gets_one_block() {
        GameFixture f;
        f.gm->init_game();
        for (const auto &[id, building] : f.data.BUILDINGS()) {
            const QString text = building_effect_text(*f.gm, id, 1, f.gm->building_max_level(id));
            QVERIFY2(text.startsWith(building.desc), qPrintable(id));
            QVERIFY2(split(text).blocks.size() == 1, qPrintable(id));
            // QString() equals any empty string, so this finds a blank line anywhere in the block,
            // even one left by a trailing newline.
            QVERIFY2(!block_lines(text).contains(QString()), qPrintable(id));
        }
        QCOMPARE(building_effect_text(*f.gm, QStringLiteral("NoSuchBuilding"), 1, 20), QString());
    }
};

// Runs with a core application and no GUI. The moc file is included below because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestBuildingEffectTexts)
#include "test_building_effect_texts.moc"
