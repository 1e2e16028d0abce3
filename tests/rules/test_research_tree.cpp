/*
 * Holds the research tree in GameData against a complete expected table and checks the rules its
 * shape must keep. One data-driven test compares the nodes field by field with the table, in
 * layout order. Others walk the tree itself: ids are unique, requirements exist and open at a
 * lower level, and one last research depends on its whole category. The remaining tests cover
 * lookups by id and by category that find nothing. A change to the tree's content needs the same
 * change in the table here.
 */
#include "rules/GameData.h"

#include <QtTest>

#include <iterator>

namespace {

// One expected row as plain literals, so the table needs no Qt objects at start-up. Names and
// effects are UTF-16 text because they are Persian; ids and categories are plain ASCII.
struct ExpectedNode {
    const char *category;
    const char *id;
    const char16_t *name;
    int required_level;
    const char *requires_ids; // comma-separated, in lock-reason order
    int xp_cost;
    // In seconds: 1800 is half an hour, 86400 a day and 432000 five days.
    int time;
    const char16_t *effect;
};

// The whole tree in layout order.
const ExpectedNode EXPECTED[] = {
    {"economy", "E1", u"بهره\u200cوری روستایی", 1, "", 3000, 1800, u"تولید پایه هر چهار منبع +۳٪"},
    {"economy", "E2", u"انبارداری منظم", 1, "", 3000, 1800, u"ظرفیت انبارها +۱۰٪"},
    {"economy", "E3", u"حسابداری بازار", 1, "", 3000, 1800, u"ظرفیت حمل تاجر +۱۰٪"},
    {"economy", "E4", u"راه\u200cهای بازرگانی", 5, "E3", 8000, 7200, u"تاجر هم\u200cزمان دوم"},
    {"economy", "E5", u"کشاورزی آبی", 5, "E1", 8000, 7200, u"تولید غذا +۵٪"},
    {"economy", "E6", u"معیارهای بازار", 9, "E4", 18000, 28800, u"نرخ مبادله +۵ واحد درصد"},
    {"economy", "E7", u"تجارت پربازده", 9, "E3", 18000, 28800, u"XP تجارت +۵٪"},
    {"economy", "E8", u"گسترش زمین\u200cهای شاهی", 13, "E5, E2", 38000, 86400,
     u"سطح ۲۱ منابع باز می\u200cشود"},
    {"economy", "E9", u"بازرگانی دوردست", 13, "E6", 38000, 86400, u"زمان سفر تاجر -۲۰٪ و ظرفیت +۲۰٪ دیگر"},
    {"economy", "E10", u"اقتصاد شاهنشاهی", 17, "E7, E8, E9", 75000, 259200,
     u"تاجر سوم و نرخ مبادله +۵ واحد درصد دیگر"},
    {"military", "M1", u"مهندسی استحکامات", 1, "", 3000, 1800, u"دفاع نهایی شهر +۲٪"},
    {"military", "M2", u"انضباط میدان نبرد", 1, "", 3000, 1800, u"روحیه اولیه سپاه +۳"},
    {"military", "M3", u"درمان صحرایی", 1, "", 3000, 1800, u"زمان درمان -۱۰٪"},
    {"military", "M4", u"تاکتیک\u200cهای رزمی", 5, "M2", 8000, 7200,
     u"آزادسازی آرایش\u200cهای پیشرفته نظامی"},
    {"military", "M5", u"آرایش دفاعی", 5, "M1", 8000, 7200, u"دفاع نهایی شهر +۳٪ دیگر"},
    {"military", "M6", u"آموزش ضدشوک", 9, "M4, M2", 18000, 28800, u"کاهش سهم شوک دشمن در افت روحیه -۱۵٪"},
    {"military", "M7", u"دواخانه\u200cهای پشتیبان", 9, "M3", 18000, 28800, u"ظرفیت دواخانه +۱۵٪"},
    {"military", "M8", u"مهندسی ضد محاصره", 13, "M6, M4", 38000, 86400,
     u"کاهش نفوذ منجنیق دشمن به میزان ۱۰٪ نسبی"},
    {"military", "M9", u"دفاع سازمان\u200cیافته", 13, "M7, M5", 38000, 86400,
     u"۵٪ تلفات قطعی مدافع به مجروح تبدیل می\u200cشود"},
    {"military", "M10", u"مهندسی محاصره شاهنشاهی", 17, "M9, M8", 75000, 259200, u"آزادسازی منجنیق"},
    {"intelligence", "I1", u"اطلاعات مقدماتی", 1, "", 3000, 1800, u"آزادسازی گزارش اطلاعاتی سطح ۱"},
    {"intelligence", "I2", u"دیدبانی برج", 1, "", 3000, 1800, u"برد برج دیده\u200cبانی +۲ تایل"},
    {"intelligence", "I3", u"اطلاعات میدانی", 5, "I1", 8000, 7200, u"آزادسازی گزارش اطلاعاتی سطح ۲"},
    {"intelligence", "I4", u"ضدجاسوسی", 5, "I2", 8000, 7200, u"قدرت ضدجاسوسی +۱۰٪"},
    {"intelligence", "I5", u"اطلاعات نظامی", 9, "I3, I4", 18000, 28800, u"آزادسازی گزارش اطلاعاتی سطح ۳"},
    {"intelligence", "I6", u"شبکه\u200cهای پنهان", 9, "I4", 18000, 28800,
     u"کاهش تلفات جاسوس در پیروزی نفوذ -۱۵٪"},
    {"intelligence", "I7", u"اطلاعات راهبردی", 13, "I5, I6", 38000, 86400, u"آزادسازی گزارش اطلاعاتی سطح ۴"},
    {"intelligence", "I8", u"امنیت سلطنتی", 13, "I6, I4", 38000, 86400, u"قدرت ضدجاسوسی +۱۵٪ دیگر"},
    {"intelligence", "I9", u"اطلاعات شاهنشاهی", 17, "I7, I8", 75000, 259200,
     u"آزادسازی گزارش اطلاعاتی سطح ۵"},
    {"intelligence", "I10", u"دیوان عالی اطلاعات", 20, "I9, I8", 120000, 432000,
     u"قدرت جاسوسی +۱۰٪ و ضدجاسوسی +۱۰٪"},
    {"progress", "P1", u"نظم کارگاهی", 1, "", 3000, 1800, u"زمان ساخت و ارتقا -۵٪"},
    {"progress", "P2", u"ثبت تجربه", 1, "", 3000, 1800, u"XP ساختمان و آموزش نیرو +۵٪"},
    {"progress", "P3", u"برنامه\u200cریزی پژوهش", 1, "", 3000, 1800, u"زمان پژوهش\u200cهای آینده -۵٪"},
    {"progress", "P4", u"کارگر دوم", 5, "P1", 8000, 7200, u"صف دوم ساخت"},
    {"progress", "P5", u"آموزش سازمان\u200cیافته", 5, "P2", 8000, 7200, u"زمان آموزش نیرو و جاسوس -۵٪"},
    {"progress", "P6", u"مکتب فرماندهی", 9, "P2, P4", 18000, 28800, u"XP ارتقای فرمانده -۸٪"},
    {"progress", "P7", u"استادکاران", 9, "P1, P4", 18000, 28800, u"زمان ساخت و ارتقا مجموعاً -۱۰٪"},
    {"progress", "P8", u"روش\u200cهای پژوهش", 13, "P3, P6", 38000, 86400,
     u"زمان پژوهش\u200cهای آینده مجموعاً -۱۵٪"},
    {"progress", "P9", u"سامان اداری", 13, "P5, P7", 38000, 86400, u"زمان آموزش -۱۰٪ دیگر و درمان -۱۰٪"},
    {"progress", "P10", u"دیوان عالی دانش", 17, "P8, P9", 75000, 259200, u"صف دوم پژوهش"},
};

// Turns the requirement text of a row into a list and keeps its order. "E5, E2" splits into "E5"
// and " E2", and trimming drops the space after the comma. An empty text gives an empty list,
// which is how a research without requirements is written.
QStringList id_list(const char *ids) {
    QStringList list;
    for (const QString &id : QString::fromLatin1(ids).split(u',', Qt::SkipEmptyParts))
        list.append(id.trimmed());
    return list;
}

} // namespace

// The GameData member is shared by the tests, which read it and never change it.
class TestResearchTree : public QObject {
    Q_OBJECT

    GameData data;

  private slots:
    void four_categories_of_ten() {
        const QStringList categories{u"economy"_qs, u"military"_qs, u"intelligence"_qs, u"progress"_qs};
        // Checked before the loop, because the loop uses its own counter to index the four
        // expected names and a fifth category would run past the end of that list.
        QCOMPARE(data.RESEARCH_TREE().size(), 4);
        int i = 0;
        int total = 0;
        QSet<QString> ids;
        for (const auto &[category, nodes] : data.RESEARCH_TREE()) {
            // Compares the order of the categories as well as their names, since position i must
            // hold the i-th expected name.
            QCOMPARE(category, categories[i++]);
            QCOMPARE(nodes.size(), 10);
            for (const ResearchNode &node : nodes) {
                // The profile groups completed researches by the id's first letter.
                QCOMPARE(node.id.front(), category.front().toUpper());
                // The set drops repeats while total counts each node, so equal sizes at the end
                // prove that no id occurs twice in the whole tree.
                ids.insert(node.id);
                ++total;
            }
        }
        // Ties the tree to the table: a node added to one and not to the other shows up here, even
        // though the row tests would not notice an extra node.
        QCOMPARE(total, int(std::size(EXPECTED)));
        QCOMPARE(ids.size(), total);
    }

    // A row carries just its index into EXPECTED and is named after the research id, so a failure
    // names the research directly.
    void nodes_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(EXPECTED)); ++i)
            QTest::newRow(EXPECTED[i].id) << i;
    }
    // The index gives the expected place as well as the content. Index 13 is M4: the row names the
    // military category, and 13 % 10 = 3 is its fourth node. This relies on ten rows for each
    // category, in the tree's own order.
    void nodes() {
        QFETCH(int, index);
        const ExpectedNode &expected = EXPECTED[index];
        const QList<ResearchNode> *category = data.research_category(QString::fromLatin1(expected.category));
        // An unknown category gives a null pointer, so this has to pass before the list is read.
        QVERIFY(category);
        // Layout order: the expected rows run category by category.
        const ResearchNode &in_place = category->at(index % 10);
        const ResearchNode *found = data.find_research(QString::fromLatin1(expected.id));
        QVERIFY(found);
        // Compares addresses, not content: the lookup by id must return the very node stored in
        // the category list, not a copy of it.
        QCOMPARE(found, &in_place);
        QCOMPARE(found->id, QString::fromLatin1(expected.id));
        QCOMPARE(found->name, QString::fromUtf16(expected.name));
        QCOMPARE(found->required_level, expected.required_level);
        // The lists must match in order too, because the lock reason names the first requirement
        // that is not done.
        QCOMPARE(found->requires_ids, id_list(expected.requires_ids));
        QCOMPARE(found->xp_cost, expected.xp_cost);
        QCOMPARE(found->time, expected.time);
        QCOMPARE(found->effect, QString::fromUtf16(expected.effect));
    }

    // A requirement must open at a strictly lower house level than the research that needs it.
    // Levels then fall along any chain of requirements, so no research can end up needing itself.
    // I10 at level 20, for example, needs I9 at 17 and I8 at 13.
    void prerequisites_exist_and_open_earlier() {
        for (const auto &[category, nodes] : data.RESEARCH_TREE())
            for (const ResearchNode &node : nodes)
                for (const QString &required : node.requires_ids) {
                    const ResearchNode *before = data.find_research(required);
                    // Names both ids when a requirement doesn't exist, and leaves the test before
                    // the null pointer is used below.
                    QVERIFY2(before, qPrintable(node.id + u" needs "_qs + required));
                    QVERIFY2(before->required_level < node.required_level, qPrintable(node.id));
                }
    }

    // Follows the requirements of E10 down to the researches that need nothing, using pending as
    // the list of ids still to visit.
    void imperial_economy_needs_the_whole_category() {
        QSet<QString> needed;
        QStringList pending = data.find_research(u"E10"_qs)->requires_ids;
        while (!pending.isEmpty()) {
            const QString id = pending.takeFirst();
            // An id can be reached by more than one path: E3 is needed by both E4 and E7. Skipping
            // known ids visits each one once and would also end the walk if the requirements ever
            // formed a circle.
            if (needed.contains(id))
                continue;
            needed.insert(id);
            pending += data.find_research(id)->requires_ids;
        }
        // Nine ids, and the loop below checks that they are E1 to E9. Together the two checks
        // leave no room for a requirement from another category or for E10 itself.
        QCOMPARE(needed.size(), 9);
        for (int n = 1; n <= 9; ++n)
            QVERIFY(needed.contains(u"E"_qs + QString::number(n)));
    }

    void the_high_court_of_intelligence_is_the_dearest() {
        const ResearchNode *i10 = data.find_research(u"I10"_qs);
        QCOMPARE(i10->required_level, 20);
        QCOMPARE(i10->xp_cost, 120000);
        // The comparison is strict, so a second research at 120000 would fail. I10 is left out of
        // it because it can't cost less than itself.
        for (const auto &[category, nodes] : data.RESEARCH_TREE())
            for (const ResearchNode &node : nodes)
                if (node.id != u"I10")
                    QVERIFY(node.xp_cost < i10->xp_cost);
    }

    void unknown_ids_find_nothing_data() {
        QTest::addColumn<QString>("id");
        // The economy ids end at E10, so this is the first number with no node behind it.
        QTest::newRow("past the last") << u"E11"_qs;
        // Ids match by exact case: "e1" is not E1.
        QTest::newRow("lower case") << u"e1"_qs;
        QTest::newRow("category name") << u"economy"_qs;
        QTest::newRow("empty") << QString();
    }
    void unknown_ids_find_nothing() {
        QFETCH(QString, id);
        // This lookup answers with a null pointer, unlike GameFormulas::get_research, which gives
        // a record with an empty id. Callers have to check the pointer before using it.
        QCOMPARE(data.find_research(id), nullptr);
    }

    void unknown_category_has_no_list() {
        // "E" begins the economy ids but is not a category key. Keys must match in full and in
        // case, so "Economy" finds nothing either.
        QCOMPARE(data.research_category(u"E"_qs), nullptr);
        QCOMPARE(data.research_category(u"Economy"_qs), nullptr);
        QCOMPARE(data.research_category(QString()), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestResearchTree)
#include "test_research_tree.moc"
