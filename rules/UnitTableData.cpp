/*
 * Holds the figures and texts of the game's units as a compile-time array and turns them into the
 * UnitTable that the rest of the rules look units up in. Each row is a plain aggregate of numbers
 * and pointers to string literals; build_unit_table walks the array from top to bottom, converts a
 * row to a UnitDefinition with owned strings, and inserts it under its id. The order of the array
 * therefore becomes the order of the table. Fear and power aren't part of a row, since
 * GameData::complete_unit_rows derives them afterwards from the figures copied here.
 */
#include "rules/GameDataTables.h"

#include <iterator>

namespace {

// Rows fill this by position, so the member order is part of the data: {40, 20, 10, 10} means 40
// wood, 20 clay, 10 iron and 10 food. Reordering the members would still compile and would
// silently reprice the units.
struct UnitCost {
    int wood = 0;
    int clay = 0;
    int iron = 0;
    int food = 0;
};

// Filled by position as well: the spearman's {5, 20, 28, 90, 0} is attack 5, then 20 against
// infantry, 28 against archers, 90 against cavalry, and no shock. The three defences are easy to
// mix up because nothing but their place tells them apart.
struct UnitCombat {
    int attack = 0;
    int def_inf = 0;
    int def_arch = 0;
    int def_cav = 0;
    // Becomes the unit's fear once the table is completed, where each point adds 2% to the raw
    // rating: the war elephant's 6 gives a factor of 1.12.
    int shock = 0;
};

// Positional too: {45, 20} is spy power 45 and counter-spy power 20. These figures play no part in
// the raw power rating, which is why a spy with zero combat figures rates 0 there.
struct UnitSpying {
    int spy_power = 0;
    int counter_spy_power = 0;
};

// Only literal types appear here, so the whole array can be constexpr; a QString member would rule
// that out. The rows use designated initializers, which must follow the declaration order, so
// moving a member means moving it in the rows too. A member without a default that a row leaves
// out quietly becomes 0 or null.
struct UnitRow {
    // Must be unique and plain ASCII. Some ids are also matched by spelling in
    // unit_special_multiplier, so renaming heavy_cav here alone would silently drop its 1.025
    // factor to 1.
    const char *id;
    const char16_t *name;
    // Case matters, and the ids don't share one style: "barracks" and "archery_range" stand next
    // to "CourtOfShadows" and "Armory".
    const char *building;
    int req_level;
    UnitCost cost;
    // Base time before any cut. calculate_unit_training_time_msec turns it into milliseconds, so
    // 10 is 10000 ms without court or research, and it treats 0 or less as one second.
    int time; // seconds
    UnitCombat combat;
    // Map cells per hour. The raw rating reads it too, but clamped: everything at 30 or below gets
    // the same 0.99 factor (the catapult's 18 included), and everything from 150 up gets 1.05.
    int speed;
    // Carried per unit, so 100 takabara at 30 each bring home up to 3000. Spies and the catapult
    // have 0 and add no carrying room.
    int loot;
    int food_consume;
    const char16_t *desc;
    const char16_t *pros;
    const char16_t *cons;
    // From here on the members have defaults, so an ordinary fighting unit's row can stop after
    // its texts. A new member that only a few units need fits best here, as existing rows then
    // stay valid unchanged.
    bool is_spy = false;
    // Stays at zero for units that aren't spies. It is separate from is_spy, so a spy's row has to
    // set both.
    UnitSpying spying = {};
    // Also decides the unit's class text when the table is built, so a row doesn't spell that out
    // itself.
    bool is_siege = false;
};

// Barracks, archery range, stable, spies, then the catapult; each group by
// rising level. Screens list units in this order, and the server and stored
// villages know them by these ids.
constexpr UnitRow UNIT_ROWS[] = {
    {.id = "takabara",
     .name = u"تاکابارا (زرنگ)",
     .building = "barracks",
     .req_level = 1,
     .cost = {40, 20, 10, 10},
     .time = 10,
     .combat = {10, 10, 38, 5, 0},
     .speed = 60,
     .loot = 30,
     .food_consume = 1,
     .desc =
         u"تاکاباراها پیادگان سبک سپاه هخامنشی بودند که با سپرهای هلالی از چوب و ترکه و تبر یا نیزه\u200cای "
         u"کوتاه می\u200cجنگیدند. ارزان و زود آماده می\u200cشوند و نخستین صف هر سپاهی\u200cاند.",
     .pros = u"ارزان است، زود آموزش می\u200cبیند و در برابر تیراندازان خوب پایداری می\u200cکند.",
     .cons = u"حمله\u200cاش ضعیف است و در برابر سواره\u200cنظام زود از پا درمی\u200cآید."},
    {.id = "spearman",
     .name = u"سپردار (نیزه\u200cدار)",
     .building = "barracks",
     .req_level = 2,
     .cost = {60, 30, 30, 20},
     .time = 25,
     .combat = {5, 20, 28, 90, 0},
     .speed = 50,
     .loot = 15,
     .food_consume = 1,
     .desc = u"سپرداران با سپرهای بلند و نیزه\u200cهای سنگین شانه به شانه می\u200cایستادند و دیواری در برابر "
             u"یورش "
             u"سواران دشمن می\u200cساختند.",
     .pros = u"دفاعی بسیار استوار در برابر سواره\u200cنظام دارد.",
     .cons = u"توان حمله\u200cاش بسیار کم است و در یورش کاری از پیش نمی\u200cبرد."},
    {.id = "swordsman",
     .name = u"شمشیرزن (قیچی\u200cدار)",
     .building = "barracks",
     .req_level = 3,
     .cost = {140, 75, 110, 55},
     .time = 60,
     .combat = {80, 48, 58, 22, 1},
     .speed = 50,
     .loot = 35,
     .food_consume = 2,
     .desc =
         u"شمشیرزنان جنگاوران نبرد تن\u200cبه\u200cتن بودند و در گرماگرم کارزار با تیغ\u200cهای کوتاه و تیز، "
         u"صف دشمن را می\u200cشکافتند.",
     .pros = u"حمله\u200cای نیرومند و دفاعی متعادل در برابر پیادگان و کمانداران دارد.",
     .cons = u"در برابر سواره\u200cنظام آسیب\u200cپذیر است."},
    {.id = "pigan_zarrin",
     .name = u"پیگان زرین (سنگین)",
     .building = "barracks",
     .req_level = 4,
     .cost = {250, 135, 210, 125},
     .time = 125,
     .combat = {135, 75, 85, 35, 2},
     .speed = 40,
     .loot = 35,
     .food_consume = 4,
     .desc = u"پیگان زرین پیادگان سنگین\u200cاسلحه\u200cای بودند که با زره\u200cهای زراندود در قلب سپاه "
             u"می\u200cایستادند "
             u"و ضربه\u200cای کوبنده بر دشمن فرود می\u200cآوردند.",
     .pros = u"حمله\u200cای بسیار سنگین دارد و روحیه دشمن را می\u200cشکند.",
     .cons = u"کند حرکت می\u200cکند و در برابر سواره\u200cنظام دفاع کمی دارد."},
    {.id = "javidan_piade",
     .name = u"جاویدان پیاده (گارد)",
     .building = "barracks",
     .req_level = 5,
     .cost = {270, 180, 240, 130},
     .time = 150,
     .combat = {85, 150, 160, 125, 4},
     .speed = 50,
     .loot = 45,
     .food_consume = 4,
     .desc = u"جاویدانان گارد ده\u200cهزار نفره شاهنشاهی هخامنشی بودند. جای هر کشته آنان بی\u200cدرنگ پر "
             u"می\u200cشد و "
             u"از همین رو شمارشان هرگز کم نمی\u200cشد.",
     .pros = u"در برابر هر سه گونه نیرو دفاعی استوار و حمله\u200cای قابل اعتماد دارد.",
     .cons = u"آموزشش گران و زمان\u200cبر است و غذای فراوانی مصرف می\u200cکند."},
    {.id = "war_elephant",
     .name = u"فیل جنگی (هندی)",
     .building = "barracks",
     .req_level = 10,
     .cost = {355, 0, 275, 260},
     .time = 190,
     .combat = {125, 105, 95, 105, 6},
     .speed = 30,
     .loot = 100,
     .food_consume = 6,
     .desc =
         u"فیل\u200cهای جنگی از هند به سپاه ایران راه یافتند و در نبردهایی چون گوگمل و قادسیه با هیبت خود صف "
         u"دشمن را درهم می\u200cریختند.",
     .pros = u"حمله و دفاعی سنگین دارد، غنیمت فراوانی حمل می\u200cکند و روحیه دشمن را سخت می\u200cشکند.",
     .cons = u"بسیار کند است و بیش از هر پیاده\u200cای غذا می\u200cخورد."},
    {.id = "short_bow",
     .name = u"کمان کوتاه",
     .building = "archery_range",
     .req_level = 1,
     .cost = {60, 18, 12, 25},
     .time = 14,
     .combat = {20, 5, 15, 28, 0},
     .speed = 60,
     .loot = 40,
     .food_consume = 1,
     .desc = u"کمانداران کمان کوتاه پرشمارترین تیراندازان سپاه بودند و از پشت صف پیادگان باران تیر بر دشمن "
             u"می\u200cباریدند.",
     .pros = u"ارزان و زودآموز است و در برابر سواران اندکی پایداری می\u200cکند.",
     .cons = u"دفاعش در برابر پیاده\u200cنظام بسیار ضعیف است."},
    {.id = "composite_bow",
     .name = u"کمان سامانی (معمولی)",
     .building = "archery_range",
     .req_level = 2,
     .cost = {95, 48, 38, 49},
     .time = 42,
     .combat = {40, 15, 30, 48, 0},
     .speed = 50,
     .loot = 50,
     .food_consume = 1,
     .desc = u"کمان\u200cهای چندلایه از چوب و شاخ و پی ساخته می\u200cشدند و با اندازه\u200cای کوچک، تیر را "
             u"دورتر از "
             u"کمان ساده می\u200cفرستادند.",
     .pros = u"حمله\u200cای خوب و دفاعی مناسب در برابر سواره\u200cنظام دارد.",
     .cons = u"در نبرد نزدیک با پیادگان آسیب\u200cپذیر است."},
    {.id = "poison_arrow",
     .name = u"تیر زهردار (رنگ\u200cمانند)",
     .building = "archery_range",
     .req_level = 3,
     .cost = {112, 55, 62, 51},
     .time = 55,
     .combat = {46, 20, 38, 58, 1},
     .speed = 50,
     .loot = 30,
     .food_consume = 2,
     .desc = u"این کمانداران نوک پیکان\u200cها را به زهر گیاهان می\u200cآغشتند تا زخمی کوچک هم دشمن را از پا "
             u"درآورد.",
     .pros = u"با هزینه\u200cای متوسط، حمله\u200cای بهتر از کمانداران ساده دارد.",
     .cons = u"دفاعش در برابر پیاده\u200cنظام ضعیف است."},
    {.id = "armor_piercing",
     .name = u"تیر ضدزره (فرازرنگ)",
     .building = "archery_range",
     .req_level = 4,
     .cost = {250, 145, 250, 155},
     .time = 135,
     .combat = {105, 85, 130, 145, 3},
     .speed = 50,
     .loot = 40,
     .food_consume = 4,
     .desc = u"این کمانداران با پیکان\u200cهای سنگین آهنی، زره سواران و پیادگان سنگین\u200cاسلحه را "
             u"می\u200cشکافتند.",
     .pros = u"در برابر سواره\u200cنظام و کمانداران دفاعی بسیار قوی دارد.",
     .cons = u"گران است و آموزشی طولانی دارد."},
    {.id = "fire_arrow",
     .name = u"کمان آتشین (اتش\u200cباز)",
     .building = "archery_range",
     .req_level = 5,
     .cost = {260, 120, 130, 230},
     .time = 105,
     .combat = {138, 25, 48, 82, 6},
     .speed = 50,
     .loot = 25,
     .food_consume = 3,
     .desc = u"کمانداران آتشین پیکان\u200cهای آغشته به نفت و قیر را شعله\u200cور می\u200cکردند تا در صف دشمن "
             u"آتش و "
             u"هراس بیفکنند.",
     .pros = u"حمله\u200cای بسیار نیرومند دارد و روحیه دشمن را سخت درهم می\u200cشکند.",
     .cons = u"دفاعش بسیار ضعیف است، به\u200cویژه در برابر پیاده\u200cنظام."},
    {.id = "royal_archer",
     .name = u"کماندر شاهی (الیت)",
     .building = "archery_range",
     .req_level = 10,
     .cost = {280, 160, 240, 170},
     .time = 145,
     .combat = {148, 55, 90, 110, 5},
     .speed = 50,
     .loot = 60,
     .food_consume = 4,
     .desc = u"کمانداران شاهی تیراندازان برگزیده\u200cای بودند که از کودکی سوارکاری، تیراندازی و راستگویی "
             u"می\u200cآموختند.",
     .pros = u"قوی\u200cترین حمله را در میان کمانداران دارد و دفاعش نیز متعادل است.",
     .cons = u"آموزشش گران و طولانی است و در برابر پیاده\u200cنظام کمتر پایدار می\u200cماند."},
    {.id = "light_cav",
     .name = u"سوار سبک (آغازین)",
     .building = "stable",
     .req_level = 1,
     .cost = {80, 50, 25, 40},
     .time = 26,
     .combat = {32, 42, 12, 22, 0},
     .speed = 180,
     .loot = 70,
     .food_consume = 1,
     .desc = u"سواران سبک پیشاپیش سپاه به دیده\u200cبانی، تعقیب گریختگان و یورش\u200cهای برق\u200cآسا "
             u"می\u200cپرداختند.",
     .pros = u"سریع\u200cترین نیروی سپاه است و غنیمت خوبی حمل می\u200cکند.",
     .cons = u"در برابر کمانداران دفاع بسیار کمی دارد."},
    {.id = "raider_cav",
     .name = u"سوار غارتگر (اشکانی سبک)",
     .building = "stable",
     .req_level = 2,
     .cost = {105, 45, 40, 70},
     .time = 46,
     .combat = {45, 48, 15, 27, 1},
     .speed = 160,
     .loot = 150,
     .food_consume = 2,
     .desc = u"سواران غارتگر اشکانی با اسب\u200cهای چابک به سرزمین دشمن می\u200cتاختند و با غنیمت فراوان "
             u"بازمی\u200cگشتند.",
     .pros = u"بیشترین غنیمت را حمل می\u200cکند و بسیار سریع است.",
     .cons = u"توان رزمی\u200cاش اندک است و در برابر تیراندازان آسیب\u200cپذیر است."},
    {.id = "parthian_cav",
     .name = u"سوار تیرانداز (پارتی)",
     .building = "stable",
     .req_level = 3,
     .cost = {155, 62, 88, 95},
     .time = 78,
     .combat = {83, 55, 22, 22, 1},
     .speed = 140,
     .loot = 90,
     .food_consume = 3,
     .desc =
         u"سواران پارتی در حال گریز روی زین می\u200cچرخیدند و دشمن تعقیب\u200cکننده را به تیر می\u200cبستند. "
         u"در نبرد حران همین سواران سپاه کراسوس را درهم شکستند.",
     .pros = u"حمله\u200cای خوب را با سرعتی بالا همراه دارد.",
     .cons = u"در برابر کمانداران و سواره\u200cنظام دفاع کمی دارد."},
    {.id = "medium_cav",
     .name = u"غلام سواره (متوسط)",
     .building = "stable",
     .req_level = 4,
     .cost = {270, 150, 240, 140},
     .time = 130,
     .combat = {158, 80, 35, 50, 2},
     .speed = 120,
     .loot = 70,
     .food_consume = 4,
     .desc =
         u"غلامان سواره سوارکاران کارآزموده و وفادار دربار بودند و در سده\u200cهای میانه هسته سپاه بسیاری "
         u"از دودمان\u200cهای ایرانی را می\u200cساختند.",
     .pros = u"حمله\u200cای بسیار قوی و سرعتی خوب دارد.",
     .cons = u"دفاعش کم است، به\u200cویژه در برابر کمانداران."},
    {.id = "heavy_cav",
     .name = u"سوار سنگین (زرهی)",
     .building = "stable",
     .req_level = 5,
     .cost = {285, 195, 265, 135},
     .time = 160,
     .combat = {100, 145, 105, 135, 4},
     .speed = 90,
     .loot = 50,
     .food_consume = 5,
     .desc = u"سواران زرهی ساسانی سوار و اسب را در زره می\u200cپوشاندند و در میدان نبرد چون دژی روان پیش "
             u"می\u200cرفتند.",
     .pros = u"در برابر پیادگان و سواران دفاعی بسیار قوی دارد.",
     .cons = u"کندتر از دیگر سواران است و آموزشی گران دارد."},
    {.id = "cataphract",
     .name = u"گران\u200cسپه (کاتافراکت)",
     .building = "stable",
     .req_level = 10,
     .cost = {310, 210, 360, 170},
     .time = 190,
     .combat = {146, 120, 75, 112, 5},
     .speed = 80,
     .loot = 40,
     .food_consume = 6,
     .desc = u"کاتافراکت\u200cها سنگین\u200cترین سواران جهان باستان بودند. اشکانیان و ساسانیان سوار و اسب را "
             u"سراپا در زره آهنین می\u200cپوشاندند و با نیزه\u200cای بلند صف دشمن را می\u200cشکافتند.",
     .pros = u"نیرومندترین نیروی سپاه است، با حمله و دفاعی سنگین که روحیه دشمن را می\u200cشکند.",
     .cons = u"گران\u200cترین سوار است، آموزشی طولانی دارد و غذای فراوانی می\u200cخورد."},
    {.id = "shadow_walker",
     .name = u"سایه\u200cرو",
     .building = "CourtOfShadows",
     .req_level = 1,
     .cost = {80, 40, 25, 75},
     .time = 30,
     .combat = {0, 0, 0, 0, 0},
     .speed = 100,
     .loot = 0,
     .food_consume = 1,
     .desc = u"سایه\u200cروها جاسوسانی چابک بودند که در جامه بازرگانان و رهگذران از سرزمین دشمن خبر "
             u"می\u200cآوردند.",
     .pros = u"سریع\u200cترین جاسوس است و توان نفوذ خوبی دارد.",
     .cons = u"در برابر جاسوسان دشمن پاسداری ضعیفی دارد و در نبرد هیچ توانی ندارد.",
     .is_spy = true,
     .spying = {45, 20}},
    {.id = "secret_keeper",
     .name = u"رازبان",
     .building = "CourtOfShadows",
     .req_level = 4,
     .cost = {100, 80, 110, 130},
     .time = 65,
     .combat = {0, 0, 0, 0, 0},
     .speed = 55,
     .loot = 0,
     .food_consume = 1,
     .desc = u"رازبانان نگهبانان اسرار دربار بودند و جاسوسان بیگانه را در شهر می\u200cشناختند و به بند "
             u"می\u200cکشیدند.",
     .pros = u"بهترین نیرو برای پاسداری در برابر جاسوسان دشمن است.",
     .cons = u"توان نفوذش کم است و کند حرکت می\u200cکند.",
     .is_spy = true,
     .spying = {30, 100}},
    {.id = "royal_eye",
     .name = u"چشم شاه",
     .building = "CourtOfShadows",
     .req_level = 8,
     .cost = {120, 70, 150, 100},
     .time = 100,
     .combat = {0, 0, 0, 0, 0},
     .speed = 70,
     .loot = 0,
     .food_consume = 2,
     .desc = u"«چشم شاه» نام بازرسان شاهنشاهی هخامنشی بود که از همه ساتراپی\u200cها برای شاه خبر "
             u"می\u200cآوردند.",
     .pros = u"نیرومندترین جاسوس است و در پاسداری هم کارآمد است.",
     .cons = u"گران است، آموزشی طولانی دارد و در نبرد هیچ توانی ندارد.",
     .is_spy = true,
     .spying = {100, 65}},
    {.id = "catapult",
     .name = u"منجنیق",
     .building = "Armory",
     .req_level = 15,
     .cost = {450, 250, 550, 200},
     .time = 300,
     .combat = {30, 20, 35, 10, 2},
     .speed = 18,
     .loot = 0,
     .food_consume = 8,
     .desc = u"منجنیق\u200cها سنگ\u200cهای سنگین را به سوی باروها و دروازه\u200cها پرتاب می\u200cکردند و در "
             u"محاصره شهرها جایگزینی نداشتند.",
     .pros = u"جنگ\u200cافزار محاصره است و در یورش به شهرهای بارودار به کار می\u200cآید.",
     .cons = u"کندترین و گران\u200cترین نیروی سپاه است و در نبرد رودررو کاری از پیش نمی\u200cبرد.",
     .is_siege = true},
};

} // namespace

// Builds a new table on each call and returns it by value, so the caller owns it. The rows come
// out with fear and power still at 0.0; ratings that read them are meaningful only after
// GameData::complete_unit_rows has gone over the table.
UnitTable build_unit_table() {
    UnitTable table;
    // The row count is known up front, so the table needn't grow and rehash while it is being
    // filled.
    table.reserve(std::size(UNIT_ROWS));
    for (const UnitRow &row : UNIT_ROWS) {
        // Made afresh for each row: the previous one has been moved from, and a value set only for
        // some rows, such as unit_class, can't carry over into the next.
        UnitDefinition unit;
        // Copies the text up to its terminating zero, so the QString owns its characters and
        // doesn't depend on the row.
        unit.name = QString::fromUtf16(row.name);
        unit.building = QString::fromLatin1(row.building);
        unit.req_level = row.req_level;
        // The casts are required: turning a non-constant int into a double inside braces is a
        // narrowing conversion and wouldn't compile. The amounts go in by position, in the order
        // wood, clay, iron, food.
        unit.cost = {double(row.cost.wood), double(row.cost.clay), double(row.cost.iron),
                     double(row.cost.food)};
        unit.time = row.time;
        unit.attack = row.combat.attack;
        unit.def_inf = row.combat.def_inf;
        unit.def_arch = row.combat.def_arch;
        unit.def_cav = row.combat.def_cav;
        // Only shock is copied here. Fear is left alone on purpose of order: complete_unit_rows
        // sets it from this value, so setting it here would be overwritten.
        unit.shock = row.combat.shock;
        unit.speed = row.speed;
        unit.loot = row.loot;
        unit.food_consume = row.food_consume;
        unit.is_spy = row.is_spy;
        // Copied for every row without checking is_spy; other units simply carry the zeros from
        // the row's default.
        unit.spy_power = row.spying.spy_power;
        unit.counter_spy_power = row.spying.counter_spy_power;
        unit.is_siege = row.is_siege;
        // Other units keep an empty class, so an empty string means "no special class" and not an
        // error.
        if (row.is_siege)
            unit.unit_class = QStringLiteral("siege");
        unit.desc = QString::fromUtf16(row.desc);
        unit.pros = QString::fromUtf16(row.pros);
        unit.cons = QString::fromUtf16(row.cons);
        // The unit is moved because its strings aren't needed again in this pass. Insert keeps the
        // entry already present when an id comes twice, so the first row would win and the later
        // one would vanish without a message. New ids go to the end, which is what carries the
        // array's order over to the table.
        table.insert({QString::fromLatin1(row.id), std::move(unit)});
    }
    return table;
}
