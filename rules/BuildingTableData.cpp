/*
 * Turns two compile-time lists, the village's buildings and its four resources, into the Qt tables
 * that GameData keeps. The rows hold plain pointers to literals; the two builders walk them in
 * order, convert the texts to QString and insert each entry under its id. A row that names a
 * produced resource also gets a base output, while the others keep the defaults of
 * BuildingDefinition. The builders share no mutable state, so each call gives an independent table
 * and they may run in either order.
 */
#include "rules/GameDataTables.h"

#include <iterator>

namespace {

// The four plots of one field kind share their name and text.
constexpr const char16_t *LUMBER_MILL_NAME = u"چوب\u200cبری";
constexpr const char16_t *LUMBER_MILL_DESC =
    u"هیزم\u200cشکنان از جنگل\u200cهای پیرامون روستا چوب می\u200cبرند.";
constexpr const char16_t *CLAY_PIT_NAME = u"معدن رس";
constexpr const char16_t *CLAY_PIT_DESC = u"کارگران از دل زمین رس بیرون می\u200cکشند.";
constexpr const char16_t *IRON_MINE_NAME = u"معدن آهن";
constexpr const char16_t *IRON_MINE_DESC = u"معدنچیان سنگ آهن را از معدن\u200cهای ژرف بیرون می\u200cآورند.";
constexpr const char16_t *FARM_NAME = u"مزرعه";
constexpr const char16_t *FARM_DESC = u"غذای مردم و سپاه روستا را فراهم می\u200cکند.";

// Every resource field yields the same base amount; production reads it only
// to know the building is a producer.
constexpr int FIELD_BASE_PRODUCTION = 180;

// Pointers to literals let the whole list be constexpr, and the literals live for the whole run.
// QString objects are built only later, in build_building_table.
struct BuildingRow {
    // Key of the row in the finished table, kept to ASCII because it is read as Latin-1. Plots two
    // to four of a field end in 2 to 4, the suffix BuildingTuning::canonical_id strips, so
    // `clay_pit3` is tuned as `clay_pit`.
    const char *id;
    const char16_t *name;
    // One of `development`, `defense`, `military` or `resource`; the rows marked `resource` are
    // the same ones that set `produces`.
    const char *category;
    // A non-null value has to be an id from RESOURCE_ROWS, or GameData::resource_name would show
    // the raw id.
    const char *produces; // nullptr for every building but the resource fields
    const char16_t *desc;
};

// The order screens walk the buildings in.
constexpr BuildingRow BUILDING_ROWS[] = {
    {"Temple", u"آتشکده", "development", nullptr,
     u"موبدان آتشکده اسیران جنگی را آموزش می\u200cدهند تا به سپاه تو بپیوندند."},
    {"Hospital", u"دواخانه", "development", nullptr,
     u"سربازان زخمی بازگشته از نبرد را نگه می\u200cدارد و درمان می\u200cکند؛ ظرفیت آن با هر سطح بیشتر "
     u"می\u200cشود."},
    {"FoodWarehouse", u"انبار غذا", "development", nullptr,
     u"تعیین می\u200cکند روستا چه اندازه غذا می\u200cتواند نگه دارد."},
    {"WatchTower", u"برج دیده\u200cبانی", "defense", nullptr,
     u"سپاهیان نزدیک را زودتر می\u200cبیند و دید دفاعی روستا را گسترده\u200cتر می\u200cکند."},
    {"Wall", u"دیوار", "military", nullptr,
     u"دفاع نیروهای خودی و هم\u200cپیمان را در روستا بالا می\u200cبرد؛ این افزایش با سطح دیوار یکنواخت "
     u"نیست."},
    {"CampGround", u"اردوگاه", "military", nullptr,
     u"بی آن هیچ سپاهی اعزام نمی\u200cشود و سطح آن بزرگ\u200cترین سپاه قابل اعزام را تعیین می\u200cکند."},
    {"CourtOfShadows", u"دیوان سایه\u200cها", "military", nullptr,
     u"کانون کارهای پنهانی و جاسوسی است و زمان آموزش جاسوسان را کوتاه می\u200cکند."},
    {"HouseOfKnowledge", u"سرای دانش", "development", nullptr,
     u"دانشمندان سرای دانش پژوهش\u200cهای روستا را پیش می\u200cبرند."},
    {"Hideout", u"مخفیگاه", "development", nullptr,
     u"در هر سطح، ۲۵۰ واحد از هر منبع را از دست مهاجم پیروز پنهان نگه می\u200cدارد."},
    {"lumber_mill", LUMBER_MILL_NAME, "resource", "wood", LUMBER_MILL_DESC},
    {"lumber_mill2", LUMBER_MILL_NAME, "resource", "wood", LUMBER_MILL_DESC},
    {"lumber_mill3", LUMBER_MILL_NAME, "resource", "wood", LUMBER_MILL_DESC},
    {"lumber_mill4", LUMBER_MILL_NAME, "resource", "wood", LUMBER_MILL_DESC},
    {"clay_pit", CLAY_PIT_NAME, "resource", "clay", CLAY_PIT_DESC},
    {"clay_pit2", CLAY_PIT_NAME, "resource", "clay", CLAY_PIT_DESC},
    {"clay_pit3", CLAY_PIT_NAME, "resource", "clay", CLAY_PIT_DESC},
    {"clay_pit4", CLAY_PIT_NAME, "resource", "clay", CLAY_PIT_DESC},
    {"stable", u"اصطبل", "military", nullptr, u"سواره\u200cنظام را پرورش می\u200cدهد و آموزش می\u200cدهد."},
    {"barracks", u"سربازخانه", "military", nullptr,
     u"پیاده\u200cنظام را به خدمت می\u200cگیرد و ورزیده می\u200cکند."},
    {"archery_range", u"کماندارخانه", "military", nullptr, u"کمانداران سپاه را آموزش می\u200cدهد."},
    {"Armory", u"اسلحه\u200cسازی", "military", nullptr,
     u"سلاح و زره نیروها را ارتقا می\u200cدهد و جنگ\u200cافزارهای محاصره می\u200cسازد."},
    {"Carpentry", u"نجاری", "development", nullptr, u"هر سطح آن ۱٪ به تولید چوب روستا می\u200cافزاید."},
    {"Smelter", u"ذوب آهن", "development", nullptr, u"هر سطح آن ۱٪ به تولید آهن روستا می\u200cافزاید."},
    {"Bricklaying", u"آجرپزی", "development", nullptr, u"هر سطح آن ۱٪ به تولید رس روستا می\u200cافزاید."},
    {"Mill", u"آسیاب", "development", nullptr, u"هر سطح آن ۱٫۵٪ به تولید غذای روستا می\u200cافزاید."},
    {"Warehouse", u"انبار", "development", nullptr,
     u"تعیین می\u200cکند روستا چه اندازه چوب، آهن و رس می\u200cتواند نگه دارد."},
    {"Embassy", u"سفارتخانه", "development", nullptr,
     u"کانون دیپلماسی روستاست و پیوستن به اتحاد را ممکن می\u200cکند."},
    {"Marketplace", u"بازار", "development", nullptr,
     u"مبادله منابع و فرستادن تاجر به روستای هم\u200cپیمانان را ممکن می\u200cکند؛ ظرفیت حمل و نقدینگی آن با "
     u"سطح بازار بیشتر می\u200cشود."},
    {"iron_mine", IRON_MINE_NAME, "resource", "iron", IRON_MINE_DESC},
    {"iron_mine2", IRON_MINE_NAME, "resource", "iron", IRON_MINE_DESC},
    {"iron_mine3", IRON_MINE_NAME, "resource", "iron", IRON_MINE_DESC},
    {"iron_mine4", IRON_MINE_NAME, "resource", "iron", IRON_MINE_DESC},
    {"farm", FARM_NAME, "resource", "food", FARM_DESC},
    {"farm2", FARM_NAME, "resource", "food", FARM_DESC},
    {"farm3", FARM_NAME, "resource", "food", FARM_DESC},
    {"farm4", FARM_NAME, "resource", "food", FARM_DESC},
    {"town_hall", u"تالار شهر", "development", nullptr, u"کانون فرمانروایی روستاست."},
};

struct ResourceRow {
    const char *id;
    const char16_t *name;
};

// The field rows refer to these ids through `produces`, so renaming one means changing those rows
// too.
constexpr ResourceRow RESOURCE_ROWS[] = {
    {"wood", u"چوب"},
    {"clay", u"رس"},
    {"iron", u"آهن"},
    {"food", u"غذا"},
};

} // namespace

BuildingTable build_building_table() {
    BuildingTable table;
    table.reserve(std::size(BUILDING_ROWS));
    for (const BuildingRow &row : BUILDING_ROWS) {
        // A fresh definition per row, so a field's `produces` cannot carry over into the next
        // building.
        BuildingDefinition building;
        // No length is passed, so the conversion reads up to the literal's terminating zero.
        building.name = QString::fromUtf16(row.name);
        building.category = QString::fromLatin1(row.category);
        building.desc = QString::fromUtf16(row.desc);
        // `farm2` gets produces `food` and base_prod 180 here; `town_hall` has a null pointer and
        // skips both, so the two values are set together or not at all.
        if (row.produces) {
            building.produces = QString::fromLatin1(row.produces);
            building.base_prod = FIELD_BASE_PRODUCTION;
        }
        table.insert({QString::fromLatin1(row.id), std::move(building)});
    }
    return table;
}

ResourceInfoTable build_resource_info() {
    ResourceInfoTable table;
    table.reserve(std::size(RESOURCE_ROWS));
    for (const ResourceRow &row : RESOURCE_ROWS)
        table.insert({QString::fromLatin1(row.id), ResourceInfo{QString::fromUtf16(row.name)}});
    return table;
}
