/*
 * Builds the research tree from four constant tables, one per category. A row gives only the
 * required level, and that level picks the XP price and the base time from a shared tier table.
 * The rows are turned into Qt records at run time, while a compile-time check proves that each
 * row's level has a tier. The conversion relies on that check and reads the tier without testing
 * it for null.
 */
#include "rules/GameDataTables.h"

#include <array>
#include <iterator>

namespace {

// Levels, prices and durations go together: each House of Knowledge level
// that opens researches sets their XP price and base time.
struct ResearchTier {
    // The key of the tier: a research row must carry exactly this level.
    int required_level;
    int xp_cost;
    int time; // seconds
};

// Changing a price or a time here changes it for all researches of that level, in all four
// categories.
constexpr ResearchTier RESEARCH_TIERS[] = {
    {1, 3000, 1800},      // 30 minutes
    {5, 8000, 7200},      // 2 hours
    {9, 18000, 28800},    // 8 hours
    {13, 38000, 86400},   // 1 day
    {17, 75000, 259200},  // 3 days
    {20, 120000, 432000}, // 5 days
};

// Matches exactly and never takes the nearest tier: level 9 gives 18000 XP and 28800 s, level 10
// gives null. It is constexpr so that the static_assert below can call it.
constexpr const ResearchTier *tier_for_level(int required_level) {
    for (const ResearchTier &tier : RESEARCH_TIERS)
        if (tier.required_level == required_level)
            return &tier;
    return nullptr;
}

// Holds only plain pointers, numbers and a fixed array, so the tables can be compile-time
// constants; QString could not be used here.
struct ResearchRow {
    const char *id;
    const char16_t *name;
    int required_level;
    // Room for three prerequisites; a fourth in a row does not compile. Their order matters,
    // because a locked card names the first one missing.
    std::array<const char *, 3> requires_ids; // unused places stay nullptr
    const char16_t *effect;
};

constexpr ResearchRow ECONOMY[] = {
    {"E1", u"بهره\u200cوری روستایی", 1, {}, u"تولید پایه هر چهار منبع +۳٪"},
    {"E2", u"انبارداری منظم", 1, {}, u"ظرفیت انبارها +۱۰٪"},
    {"E3", u"حسابداری بازار", 1, {}, u"ظرفیت حمل تاجر +۱۰٪"},
    {"E4", u"راه\u200cهای بازرگانی", 5, {"E3"}, u"تاجر هم\u200cزمان دوم"},
    {"E5", u"کشاورزی آبی", 5, {"E1"}, u"تولید غذا +۵٪"},
    {"E6", u"معیارهای بازار", 9, {"E4"}, u"نرخ مبادله +۵ واحد درصد"},
    {"E7", u"تجارت پربازده", 9, {"E3"}, u"XP تجارت +۵٪"},
    {"E8", u"گسترش زمین\u200cهای شاهی", 13, {"E5", "E2"}, u"سطح ۲۱ منابع باز می\u200cشود"},
    {"E9", u"بازرگانی دوردست", 13, {"E6"}, u"زمان سفر تاجر -۲۰٪ و ظرفیت +۲۰٪ دیگر"},
    {"E10", u"اقتصاد شاهنشاهی", 17, {"E7", "E8", "E9"}, u"تاجر سوم و نرخ مبادله +۵ واحد درصد دیگر"},
};

// The ids are also used as keys by the rules: start_unit_training refuses a catapult until M10 is
// completed, so renaming that row would lock the unit for good.
constexpr ResearchRow MILITARY[] = {
    {"M1", u"مهندسی استحکامات", 1, {}, u"دفاع نهایی شهر +۲٪"},
    {"M2", u"انضباط میدان نبرد", 1, {}, u"روحیه اولیه سپاه +۳"},
    {"M3", u"درمان صحرایی", 1, {}, u"زمان درمان -۱۰٪"},
    {"M4", u"تاکتیک\u200cهای رزمی", 5, {"M2"}, u"آزادسازی آرایش\u200cهای پیشرفته نظامی"},
    {"M5", u"آرایش دفاعی", 5, {"M1"}, u"دفاع نهایی شهر +۳٪ دیگر"},
    {"M6", u"آموزش ضدشوک", 9, {"M4", "M2"}, u"کاهش سهم شوک دشمن در افت روحیه -۱۵٪"},
    {"M7", u"دواخانه\u200cهای پشتیبان", 9, {"M3"}, u"ظرفیت دواخانه +۱۵٪"},
    {"M8", u"مهندسی ضد محاصره", 13, {"M6", "M4"}, u"کاهش نفوذ منجنیق دشمن به میزان ۱۰٪ نسبی"},
    {"M9", u"دفاع سازمان\u200cیافته", 13, {"M7", "M5"}, u"۵٪ تلفات قطعی مدافع به مجروح تبدیل می\u200cشود"},
    {"M10", u"مهندسی محاصره شاهنشاهی", 17, {"M9", "M8"}, u"آزادسازی منجنیق"},
};

// The only table that reaches the level 20 tier: I10 costs 120000 XP and takes 432000 s before any
// cut.
constexpr ResearchRow INTELLIGENCE[] = {
    {"I1", u"اطلاعات مقدماتی", 1, {}, u"آزادسازی گزارش اطلاعاتی سطح ۱"},
    {"I2", u"دیدبانی برج", 1, {}, u"برد برج دیده\u200cبانی +۲ تایل"},
    {"I3", u"اطلاعات میدانی", 5, {"I1"}, u"آزادسازی گزارش اطلاعاتی سطح ۲"},
    {"I4", u"ضدجاسوسی", 5, {"I2"}, u"قدرت ضدجاسوسی +۱۰٪"},
    {"I5", u"اطلاعات نظامی", 9, {"I3", "I4"}, u"آزادسازی گزارش اطلاعاتی سطح ۳"},
    {"I6", u"شبکه\u200cهای پنهان", 9, {"I4"}, u"کاهش تلفات جاسوس در پیروزی نفوذ -۱۵٪"},
    {"I7", u"اطلاعات راهبردی", 13, {"I5", "I6"}, u"آزادسازی گزارش اطلاعاتی سطح ۴"},
    {"I8", u"امنیت سلطنتی", 13, {"I6", "I4"}, u"قدرت ضدجاسوسی +۱۵٪ دیگر"},
    {"I9", u"اطلاعات شاهنشاهی", 17, {"I7", "I8"}, u"آزادسازی گزارش اطلاعاتی سطح ۵"},
    {"I10", u"دیوان عالی اطلاعات", 20, {"I9", "I8"}, u"قدرت جاسوسی +۱۰٪ و ضدجاسوسی +۱۰٪"},
};

// The research queue reads three of these ids. P3 and P8 shorten later researches by 5 and 10
// points, which is the total of 15% that the text of P8 states, and P10 opens the second slot.
constexpr ResearchRow PROGRESS[] = {
    {"P1", u"نظم کارگاهی", 1, {}, u"زمان ساخت و ارتقا -۵٪"},
    {"P2", u"ثبت تجربه", 1, {}, u"XP ساختمان و آموزش نیرو +۵٪"},
    {"P3", u"برنامه\u200cریزی پژوهش", 1, {}, u"زمان پژوهش\u200cهای آینده -۵٪"},
    {"P4", u"کارگر دوم", 5, {"P1"}, u"صف دوم ساخت"},
    {"P5", u"آموزش سازمان\u200cیافته", 5, {"P2"}, u"زمان آموزش نیرو و جاسوس -۵٪"},
    {"P6", u"مکتب فرماندهی", 9, {"P2", "P4"}, u"XP ارتقای فرمانده -۸٪"},
    {"P7", u"استادکاران", 9, {"P1", "P4"}, u"زمان ساخت و ارتقا مجموعاً -۱۰٪"},
    {"P8", u"روش\u200cهای پژوهش", 13, {"P3", "P6"}, u"زمان پژوهش\u200cهای آینده مجموعاً -۱۵٪"},
    {"P9", u"سامان اداری", 13, {"P5", "P7"}, u"زمان آموزش -۱۰٪ دیگر و درمان -۱۰٪"},
    {"P10", u"دیوان عالی دانش", 17, {"P8", "P9"}, u"صف دوم پژوهش"},
};

// Takes the array by reference so that its size is deduced and a table can grow without a count to
// update.
template <std::size_t N> constexpr bool every_level_has_a_tier(const ResearchRow (&rows)[N]) {
    for (const ResearchRow &row : rows)
        if (!tier_for_level(row.required_level))
            return false;
    return true;
}
// A row with a level outside the tier table, such as 10, stops the build here instead of giving a
// null tier at run time. A new category table has to be added to this condition.
static_assert(every_level_has_a_tier(ECONOMY) && every_level_has_a_tier(MILITARY) &&
              every_level_has_a_tier(INTELLIGENCE) && every_level_has_a_tier(PROGRESS));

template <std::size_t N> QList<ResearchNode> category_nodes(const ResearchRow (&rows)[N]) {
    QList<ResearchNode> nodes;
    nodes.reserve(qsizetype(N));
    for (const ResearchRow &row : rows) {
        // Not null for any table listed in the static_assert above.
        const ResearchTier *tier = tier_for_level(row.required_level);
        ResearchNode node;
        node.id = QString::fromLatin1(row.id);
        node.name = QString::fromUtf16(row.name);
        node.required_level = row.required_level;
        // Skips the unused places, so a row with {} gives an empty list, and keeps the written
        // order of the rest.
        for (const char *required : row.requires_ids)
            if (required)
                node.requires_ids.append(QString::fromLatin1(required));
        node.xp_cost = tier->xp_cost;
        node.time = tier->time;
        node.effect = QString::fromUtf16(row.effect);
        nodes.append(std::move(node));
    }
    return nodes;
}

} // namespace

ResearchTree build_research_tree() {
    ResearchTree tree;
    tree.reserve(4);
    // The map keeps insertion order, so these four lines also set the order in which the
    // categories are walked.
    tree.insert({QStringLiteral("economy"), category_nodes(ECONOMY)});
    tree.insert({QStringLiteral("military"), category_nodes(MILITARY)});
    tree.insert({QStringLiteral("intelligence"), category_nodes(INTELLIGENCE)});
    tree.insert({QStringLiteral("progress"), category_nodes(PROGRESS)});
    return tree;
}
