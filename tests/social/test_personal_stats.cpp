// The personal statistics' rows worked out without a widget: hand-made
// figures for the breakdowns and clamps, and a real game for what is read
// from it (the wall bonus, the kills, the research names).
#include "kit/PersianNumerals.h"
#include "social/PersonalStats.h"
#include "tests/state/fixture_game.h"

#include <QtTest>

namespace {

using PersonalStats::Figures;
using PersonalStats::OpenState;
using PersonalStats::ResourceFigures;
using PersonalStats::Row;

// Returns the first row whose label begins with the text, so a test can leave out a label's
// changing tail, but must give enough of it to tell similar rows apart. The pointer leads into the
// vector and is valid only while that stays alive and unchanged.
const Row *find(const std::vector<Row> &rows, const QString &label_start) {
    for (const Row &row : rows)
        if (row.label.startsWith(label_start))
            return &row;
    return nullptr;
}

// A missing row gives a text that no row is expected to hold, so the comparison fails with a
// readable message and not with a null pointer.
QString value_of(const std::vector<Row> &rows, const QString &label_start) {
    const Row *row = find(rows, label_start);
    return row ? row->value : QStringLiteral("<no row>");
}

Figures wood_figures(double rate, double base, int carpentry, bool e1) {
    Figures f;
    // The fields go by position: name, rate, base, carpentry level, held researches, their
    // percent, and last the consumption, which only the food test sets.
    ResourceFigures wood{QStringLiteral("wood"), rate, base, carpentry, {}, 0.0, 0.0};
    if (e1) {
        wood.held_researches = {QStringLiteral("E1")};
        wood.research_percent = 3.0;
    }
    f.resources.push_back(wood);
    return f;
}

// Opens the wood entry; rows() leaves out the breakdown of an entry that is not open.
const OpenState WOOD_OPEN{{QStringLiteral("wood"), true}};

} // namespace

// The tests enter at two points. Most fill Figures by hand and pass them to rows(), so a sum can
// be set exactly; the others take Figures from a real game through gather() and check both steps
// together.
class TestPersonalStats : public QObject {
    Q_OBJECT

  private slots:
    void resource_breakdown_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("carpentry");
        QTest::addColumn<bool>("e1");
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("research_title");
        QTest::addColumn<QString>("research");
        QTest::addColumn<QString>("rest");
        // On a base of 1000, carpentry adds 50 and E1 adds 30, together 1080. The rate of 1081.5
        // leaves 1.5 for boosters, shown as 1.
        QTest::newRow("carpentry 5 and E1")
            << 1081.5 << 5 << true << QStringLiteral("+5.0٪ (+۵۰ در ساعت)")
            << QStringLiteral("افزایش به واسطه پژوهش‌های فعال (E1):")
            << QStringLiteral("+3.0٪ (+۳۰ در ساعت)") << QStringLiteral("+۱ در ساعت");
        // Here the rest is 1080.01 - 1080 = 0.01, too little to count as a booster.
        QTest::newRow("a rest of 0.01 is no booster")
            << 1080.01 << 5 << true << QStringLiteral("+5.0٪ (+۵۰ در ساعت)")
            << QStringLiteral("افزایش به واسطه پژوهش‌های فعال (E1):")
            << QStringLiteral("+3.0٪ (+۳۰ در ساعت)") << QStringLiteral("بدون بوستر فعال (+۰)");
        // With no bonus the rest is 900 - 1000 = -100. It shows as no booster at +0, never as a
        // negative one.
        QTest::newRow("nothing built, nothing held, a rate below the base")
            << 900.0 << 0 << false << QStringLiteral("احداث نشده (+۰٪)")
            << QStringLiteral("افزایش به واسطه پژوهش‌های اقتصادی:")
            << QStringLiteral("غیرفعال (+۰٪)") << QStringLiteral("بدون بوستر فعال (+۰)");
    }
    void resource_breakdown() {
        QFETCH(double, rate);
        QFETCH(int, carpentry);
        QFETCH(bool, e1);
        const auto rows = PersonalStats::rows(QStringLiteral("resources"),
                                              wood_figures(rate, 1000.0, carpentry, e1), WOOD_OPEN, {});
        QTEST(value_of(rows, QStringLiteral("🏛 افزایش به واسطه ساختمان نجاری")),
              "building");
        QFETCH(QString, research_title);
        const Row *research = find(rows, research_title);
        // find() compares only the beginning, so the whole label is checked as well; a longer list
        // of researches in the title would otherwise pass.
        QVERIFY2(research && research->label == research_title, qPrintable(research_title));
        QTEST(research->value, "research");
        QTEST(value_of(rows, QStringLiteral("افزایش به واسطه بوسترها")), "rest");
        // The same for all rows, even at a rate of 900: this line shows the base of 1000 and not
        // the rate.
        QCOMPARE(value_of(rows, QStringLiteral("🌱")), QStringLiteral("+۱k در ساعت"));
    }

    void closed_entries_show_no_breakdown_and_food_shows_its_net() {
        Figures f;
        // Produces 100 and eats 250, so the net is 100 - 250 = -150, which the closed header and
        // the open breakdown must both show.
        f.resources.push_back({QStringLiteral("food"), 100.0, 100.0, 0, {}, 0.0, 250.0});
        const auto closed = PersonalStats::rows(QStringLiteral("resources"), f, {}, {});
        QVERIFY(!find(closed, QStringLiteral("🌱")));
        const Row *header = find(closed, QStringLiteral("گندم (غذا):"));
        QVERIFY(header);
        QCOMPARE(header->value, QStringLiteral("۱۰۰ در ساعت  (خالص: -۱۵۰)"));
        QVERIFY(!header->open);

        const auto open =
            PersonalStats::rows(QStringLiteral("resources"), f, {{QStringLiteral("food"), true}}, {});
        QCOMPARE(value_of(open, QStringLiteral("مصرف غذا")), QStringLiteral("-۲۵۰ در ساعت"));
        QCOMPARE(value_of(open, QStringLiteral("تولید خالص نهایی")), QStringLiteral("-۱۵۰ در ساعت"));
        // Wood, clay and iron are absent from the figures: they still show, at zero.
        QVERIFY(find(open, QStringLiteral("آهن:")));
    }

    void storage_and_carrying_use_whole_thousands() {
        Figures f;
        // 12500 becomes 13k, so a half goes up, while 999 stays below a thousand and is written
        // out in full.
        f.wood_cap = 12500;
        f.food_cap = 999;
        // Three merchants carrying 500 each make 1500, shown as 2k. The sum is rounded, not the
        // single load, which stays 500.
        f.merchants = 3;
        f.merchant_capacity = 500;
        const auto res = PersonalStats::rows(QStringLiteral("resources"), f, {}, {});
        // The bracket belongs to the search text: it keeps this row apart from the food storage,
        // whose label begins with the same words.
        QCOMPARE(value_of(res, QStringLiteral("ظرفیت انبار (")), QStringLiteral("۱۳k واحد"));
        QCOMPARE(value_of(res, QStringLiteral("ظرفیت انبار غذا")), QStringLiteral("۹۹۹ واحد"));
        const auto eco = PersonalStats::rows(QStringLiteral("economy"), f, {}, {});
        QCOMPARE(value_of(eco, QStringLiteral("ظرفیت حمل هر")), QStringLiteral("۵۰۰ واحد بار"));
        QCOMPARE(value_of(eco, QStringLiteral("مجموع توان حمل")), QStringLiteral("۲k واحد بار"));
    }

    void free_merchants_and_builders_never_go_below_zero_data() {
        QTest::addColumn<qint64>("merchants");
        QTest::addColumn<qint64>("busy");
        QTest::addColumn<qint64>("builder_slots");
        QTest::addColumn<qint64>("working");
        QTest::addColumn<QString>("merchant_text");
        QTest::addColumn<QString>("builder_text");
        // Written as qint64 because the value's type has to match its column; a plain 4 is an int,
        // and Qt Test would reject it.
        QTest::newRow("some free") << qint64(4) << qint64(1) << qint64(2) << qint64(1)
                                   << QStringLiteral("۳ در دسترس (از کل ۴)")
                                   << QStringLiteral("۱ کارگر آزاد / ۱ مشغول ساخت (از ۲)");
        // 2 - 5 and 1 - 3 would be negative, so the free counts stop at 0. The number of working
        // builders is not cut to the slots and still shows 3.
        QTest::newRow("more busy than there are")
            << qint64(2) << qint64(5) << qint64(1) << qint64(3) << QStringLiteral("۰ در دسترس (از کل ۲)")
            << QStringLiteral("۰ کارگر آزاد / ۳ مشغول ساخت (از ۱)");
    }
    void free_merchants_and_builders_never_go_below_zero() {
        Figures f;
        QFETCH(qint64, merchants);
        QFETCH(qint64, busy);
        QFETCH(qint64, builder_slots);
        QFETCH(qint64, working);
        f.merchants = merchants;
        f.busy_merchants = busy;
        f.builder_slots = builder_slots;
        f.working_builders = working;
        const auto eco = PersonalStats::rows(QStringLiteral("economy"), f, {}, {});
        QTEST(value_of(eco, QStringLiteral("تعداد بازرگانان")), "merchant_text");
        QTEST(value_of(eco, QStringLiteral("وضعیت کارگران")), "builder_text");
    }

    void the_game_gives_the_wall_bonus_kills_and_research_names_data() {
        QTest::addColumn<int>("wall");
        QTest::addColumn<QStringList>("completed");
        QTest::addColumn<QString>("bonus");
        QTest::newRow("wall 0, neither M1 nor M5") << 0 << QStringList{} << QStringLiteral("+0٪");
        QTest::newRow("wall 10 with M1") << 10 << QStringList{QStringLiteral("M1")} << QStringLiteral("+12٪");
    }
    void the_game_gives_the_wall_bonus_kills_and_research_names() {
        QFETCH(int, wall);
        QFETCH(QStringList, completed);
        GameFixture game;
        // The game is set up first, and the village is changed after it, so the figures below are
        // the ones gather() reads.
        game.gm->init_game();
        game.village().buildings[QStringLiteral("Wall")].level = wall;
        game.village().completed_researches = completed;
        // With this at zero, the 7 expected below is the 3 attack kills plus the 4 defense kills.
        game.village().stats.troops_killed = 0;
        game.village().stats.attack_kills = 3;
        game.village().stats.defense_kills = 4;
        const Figures f = PersonalStats::gather(*game.gm);
        const auto rows = PersonalStats::rows(QStringLiteral("military"), f, {}, {});
        QTEST(value_of(rows, QStringLiteral("بونس دفاعی دیوار:")), "bonus");
        QCOMPARE(value_of(rows, QStringLiteral("کشته‌ها")), QStringLiteral("۷ نفر"));
        QCOMPARE(value_of(rows, QStringLiteral("سطح دیوار")),
                 QStringLiteral("سطح ") + PersianNumerals::_persian_digits(QString::number(wall)));
    }

    void research_branches_list_what_is_completed() {
        GameFixture game;
        game.gm->init_game();
        // M1 is in the game's data and E99 is not. The unknown one must still be listed, with an
        // empty name after its code, and not be dropped.
        game.village().completed_researches = {QStringLiteral("M1"), QStringLiteral("E99")};
        const Figures f = PersonalStats::gather(*game.gm);
        // Three branches are open and the spy branch is left out, so the number of notes below
        // tells an open empty branch from a closed one.
        const OpenState open{
            {QStringLiteral("E"), true}, {QStringLiteral("P"), true}, {QStringLiteral("M"), true}};
        const auto rows = PersonalStats::rows(QStringLiteral("research"), f, {}, open);

        const Row *unknown = find(rows, QStringLiteral("[E99]"));
        QVERIFY(unknown);
        QCOMPARE(unknown->label, QStringLiteral("[E99] "));
        QCOMPARE(unknown->value, QStringLiteral("◄  "));
        const Row *m1 = find(rows, QStringLiteral("[M1]"));
        QVERIFY(m1);
        // Makes sure the name is not empty; otherwise the next comparison would also pass if both
        // sides had no name.
        QVERIFY(m1->label.size() > QStringLiteral("[M1] ").size());
        QCOMPARE(m1->label, QStringLiteral("[M1] ") + game.data.find_research(QStringLiteral("M1"))->name);

        // The open empty progress branch says so; the closed spy branch says nothing.
        int notes = 0;
        for (const Row &row : rows)
            notes += row.kind == Row::Kind::note ? 1 : 0;
        QCOMPARE(notes, 1);
        QCOMPARE(find(rows, QStringLiteral("(هنوز"))->label,
                 QStringLiteral("(هنوز هیچ پژوهشی در این شاخه تکمیل نشده است)"));
        // The total counts the completed codes, so the unknown E99 is in it beside M1.
        QCOMPARE(value_of(rows, QStringLiteral("مجموع فناوری‌های")),
                 QStringLiteral("۲ فناوری"));
    }

    void without_a_game_the_defaults_show() {
        GameFixture game;
        // init_game() is left out on purpose: gather() has to cope with a game not yet started,
        // and a section name rows() does not know must still give the village rows.
        const Figures f = PersonalStats::gather(*game.gm);
        const auto rows = PersonalStats::rows(QStringLiteral("unknown"), f, {}, {});
        QCOMPARE(value_of(rows, QStringLiteral("نام شهر:")), QStringLiteral("دهکده من"));
        QCOMPARE(value_of(rows, QStringLiteral("مختصات:")), QStringLiteral("( ۰ , ۰ )"));
        QCOMPARE(value_of(rows, QStringLiteral("اتحاد:")), QStringLiteral("بدون اتحاد"));
    }
};

// No widget is made here, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestPersonalStats)
#include "test_personal_stats.moc"
