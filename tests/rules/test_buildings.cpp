/*
 * Checks GameData's building table, resource names and static icon path builders against values
 * written out by hand. The table tests walk BUILDINGS() and RES_INFO() in order or look rows up by
 * id on one shared GameData object, while the path tests call static functions. Where a test has
 * many cases, a slot ending in _data fills a table and QtTest runs the slot of the same name once
 * per row. Paths are compared as text, so no image has to exist on disk.
 */
#include "rules/GameData.h"

#include <QtTest>

#include <iterator>

namespace {

struct ExpectedBuilding {
    const char *id;
    const char16_t *name;
    const char *category;
    const char *produces; // nullptr: not a resource field
};

// The table in the order screens walk it.
const ExpectedBuilding EXPECTED[] = {
    {"Temple", u"آتشکده", "development", nullptr},
    {"Hospital", u"دواخانه", "development", nullptr},
    {"FoodWarehouse", u"انبار غذا", "development", nullptr},
    {"WatchTower", u"برج دیده\u200cبانی", "defense", nullptr},
    {"Wall", u"دیوار", "military", nullptr},
    {"CampGround", u"اردوگاه", "military", nullptr},
    {"CourtOfShadows", u"دیوان سایه\u200cها", "military", nullptr},
    {"HouseOfKnowledge", u"سرای دانش", "development", nullptr},
    {"Hideout", u"مخفیگاه", "development", nullptr},
    {"lumber_mill", u"چوب\u200cبری", "resource", "wood"},
    {"lumber_mill2", u"چوب\u200cبری", "resource", "wood"},
    {"lumber_mill3", u"چوب\u200cبری", "resource", "wood"},
    {"lumber_mill4", u"چوب\u200cبری", "resource", "wood"},
    {"clay_pit", u"معدن رس", "resource", "clay"},
    {"clay_pit2", u"معدن رس", "resource", "clay"},
    {"clay_pit3", u"معدن رس", "resource", "clay"},
    {"clay_pit4", u"معدن رس", "resource", "clay"},
    {"stable", u"اصطبل", "military", nullptr},
    {"barracks", u"سربازخانه", "military", nullptr},
    {"archery_range", u"کماندارخانه", "military", nullptr},
    {"Armory", u"اسلحه\u200cسازی", "military", nullptr},
    {"Carpentry", u"نجاری", "development", nullptr},
    {"Smelter", u"ذوب آهن", "development", nullptr},
    {"Bricklaying", u"آجرپزی", "development", nullptr},
    {"Mill", u"آسیاب", "development", nullptr},
    {"Warehouse", u"انبار", "development", nullptr},
    {"Embassy", u"سفارتخانه", "development", nullptr},
    {"Marketplace", u"بازار", "development", nullptr},
    {"iron_mine", u"معدن آهن", "resource", "iron"},
    {"iron_mine2", u"معدن آهن", "resource", "iron"},
    {"iron_mine3", u"معدن آهن", "resource", "iron"},
    {"iron_mine4", u"معدن آهن", "resource", "iron"},
    {"farm", u"مزرعه", "resource", "food"},
    {"farm2", u"مزرعه", "resource", "food"},
    {"farm3", u"مزرعه", "resource", "food"},
    {"farm4", u"مزرعه", "resource", "food"},
    {"town_hall", u"تالار شهر", "development", nullptr},
};

} // namespace

// QtTest runs the private slots on one object, so data is built once and shared. The tests only
// read from it, which keeps them independent of their order.
class TestBuildings : public QObject {
    Q_OBJECT

    GameData data;

  private slots:
    void lists_37_buildings_in_table_order() {
        // Must come first: a failed QCOMPARE returns from the slot, so the loop can't index past
        // the end of EXPECTED when the table has extra rows.
        QCOMPARE(data.BUILDINGS().size(), qsizetype(std::size(EXPECTED)));
        int i = 0;
        for (const auto &[id, row] : data.BUILDINGS())
            QCOMPARE(id, QString::fromLatin1(EXPECTED[i++].id));
    }

    // Rows carry an index into EXPECTED and are named by building id, so a failure report shows
    // which building broke.
    void rows_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(EXPECTED)); ++i)
            QTest::newRow(EXPECTED[i].id) << i;
    }
    void rows() {
        QFETCH(int, index);
        const ExpectedBuilding &expected = EXPECTED[index];
        const BuildingDefinition *row = data.find_building(QString::fromLatin1(expected.id));
        // A miss is reported as nullptr, so stop here before row is dereferenced.
        QVERIFY(row);
        QCOMPARE(row->name, QString::fromUtf16(expected.name));
        QCOMPARE(row->category, QString::fromLatin1(expected.category));
        QVERIFY(!row->desc.isEmpty());
        // U+064A and U+0643 are the Arabic yeh and kaf. Persian uses U+06CC and U+06A9, which look
        // much the same but are different code points, so a stray Arabic letter would make
        // searches and comparisons miss.
        QVERIFY(!row->desc.contains(QChar(0x064A)) && !row->desc.contains(QChar(0x0643)));
        // A resource field has both values, with a base of 180 for all four resources; other
        // buildings have neither. The optionals must be empty there, so a stored 0 or empty string
        // would fail.
        if (expected.produces) {
            QCOMPARE(row->produces, std::optional<QString>(QString::fromLatin1(expected.produces)));
            QCOMPARE(row->base_prod, std::optional<int>(180));
        } else {
            QVERIFY(!row->produces);
            QVERIFY(!row->base_prod);
        }
    }

    void counts_by_category() {
        // The expected counts add up to the table size, 13 + 1 + 7 + 16 = 37. A misspelt category
        // would appear as an extra key and fail the map comparison.
        QMap<QString, int> counts;
        for (const auto &[id, row] : data.BUILDINGS())
            ++counts[row.category];
        const QMap<QString, int> expected{
            {u"development"_qs, 13}, {u"defense"_qs, 1}, {u"military"_qs, 7}, {u"resource"_qs, 16}};
        QCOMPARE(counts, expected);
        QCOMPARE(data.find_building(u"WatchTower"_qs)->category, u"defense"_qs);
    }

    // The first plot of a kind has the bare id and the others add 2, 3 or 4: farm, farm2, farm3,
    // farm4. No id ends in 1.
    void plots_of_one_field_kind_differ_only_in_id() {
        for (const char *kind : {"lumber_mill", "clay_pit", "iron_mine", "farm"}) {
            const BuildingDefinition *first = data.find_building(QString::fromLatin1(kind));
            for (int n = 2; n <= 4; ++n) {
                const BuildingDefinition *other =
                    data.find_building(QString::fromLatin1(kind) + QString::number(n));
                QVERIFY(other);
                QCOMPARE(other->name, first->name);
                QCOMPARE(other->desc, first->desc);
                QCOMPARE(other->category, first->category);
                QCOMPARE(other->produces, first->produces);
                QCOMPARE(other->base_prod, first->base_prod);
            }
        }
    }

    // Tries a number one past the last plot, an id that differs from Marketplace only in case, and
    // a null string. Ids are matched exactly, and find_building and has_building must agree.
    void unknown_building_has_no_row() {
        for (const QString &id : {u"lumber_mill5"_qs, u"marketplace"_qs, QString()}) {
            QCOMPARE(data.find_building(id), nullptr);
            QVERIFY(!data.has_building(id));
        }
    }

    void resource_info_in_order() {
        const QStringList ids{u"wood"_qs, u"clay"_qs, u"iron"_qs, u"food"_qs};
        const QStringList names{u"چوب"_qs, u"رس"_qs, u"آهن"_qs, u"غذا"_qs};
        // Keeps ids[i] and names[i] in range below, as both lists have four entries.
        QCOMPARE(data.RES_INFO().size(), 4);
        int i = 0;
        for (const auto &[id, info] : data.RES_INFO()) {
            QCOMPARE(id, ids[i]);
            QCOMPARE(info.name, names[i]);
            QCOMPARE(data.resource_name(id), names[i]);
            ++i;
        }
        // An unknown id comes back unchanged as its own name. Case counts, so Wood is unknown and
        // isn't translated.
        QCOMPARE(data.resource_name(u"gold"_qs), u"gold"_qs);
        QCOMPARE(data.resource_name(u"Wood"_qs), u"Wood"_qs);
    }

    void unit_icon_path_data() {
        QTest::addColumn<QString>("unit_id");
        QTest::addColumn<QString>("path");
        QTest::newRow("takabara") << u"takabara"_qs << u"Assets/Images/Units/takabara.png"_qs;
        // For these three the path isn't simply the id plus .png. One differs only in case, which
        // matters on a case-sensitive file system; the other two have different file names.
        QTest::newRow("shadow_walker") << u"shadow_walker"_qs << u"Assets/Images/Units/Shadow_Walker.png"_qs;
        QTest::newRow("secret_keeper") << u"secret_keeper"_qs << u"Assets/Images/Units/Secret_Warden.png"_qs;
        QTest::newRow("royal_eye") << u"royal_eye"_qs << u"Assets/Images/Units/Kings_Eye.png"_qs;
        QTest::newRow("unknown id") << u"ghost"_qs << u"Assets/Images/Units/ghost.png"_qs;
        // A %1 inside an id must survive as plain text. Chained arg() calls could substitute into
        // markers that the id brought along.
        QTest::newRow("placeholder in id") << u"%1%2"_qs << u"Assets/Images/Units/%1%2.png"_qs;
    }
    void unit_icon_path() {
        QFETCH(QString, unit_id);
        QFETCH(QString, path);
        QCOMPARE(GameData::unit_icon_path(unit_id), path);
    }

    // For the speed families the folder holds the tier padded to two digits and a percentage of
    // tier times ten: tier 2 gives 02_20_percent, and 20 again in the file name.
    void item_icon_path_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("path");
        const QString root = u"Assets/Images/Items/"_qs;
        QTest::newRow("build_speed 2")
            << u"build_speed"_qs << 2
            << root +
                   u"Kohandezh_Construction_Speed_Items_v1/items/02_20_percent/construction_speed_20_card_icon_1024.png"_qs;
        QTest::newRow("training_speed 1")
            << u"training_speed"_qs << 1
            << root + u"Kohandezh_Troop_Training_Speed_Items_v1/items/01_10_percent/"
                      u"troop_training_speed_10_card_icon_1024.png"_qs;
        QTest::newRow("research_speed 5")
            << u"research_speed"_qs << 5
            << root +
                   u"Kohandezh_Research_Speed_Items_v1/items/05_50_percent/research_speed_50_card_icon_1024.png"_qs;
        QTest::newRow("production_speed 3")
            << u"production_speed"_qs << 3
            << root + u"Kohandezh_Resource_Production_Items_v1/items/03_30_percent/"
                      u"resource_production_30_card_icon_1024.png"_qs;
        QTest::newRow("healing_speed 4")
            << u"healing_speed"_qs << 4
            << root +
                   u"Kohandezh_Healing_Speed_Chalice_v1/items/04_40_percent/healing_chalice_40_card_icon_1024.png"_qs;
        QTest::newRow("march_speed 10") << u"march_speed"_qs << 10
                                        << root + u"Kohandezh_Army_March_Speed_Items_v1/items/10_100_percent/"
                                                  u"army_march_speed_100_card_icon_1024.png"_qs;
        // Shields use levels, not percentages. The tier is padded only at the start of the folder
        // name: 03_level_3, then lvl_3 in the file name.
        QTest::newRow("shield 3")
            << u"shield"_qs << 3
            << root +
                   u"Kohandezh_Defense_Shield_Items_v1/items/03_level_3/defense_shield_lvl_3_card_icon_1024.png"_qs;
        QTest::newRow("shield 12")
            << u"shield"_qs << 12
            << root +
                   u"Kohandezh_Defense_Shield_Items_v1/items/12_level_12/defense_shield_lvl_12_card_icon_1024.png"_qs;
        QTest::newRow("relocation 1")
            << u"relocation"_qs << 1
            << root +
                   u"Kohandezh_Map_Teleport_Items_v1/items/01_random_teleport/01_random_teleport_card_icon_1024.png"_qs;
        QTest::newRow("relocation 2")
            << u"relocation"_qs << 2
            << root + u"Kohandezh_Map_Teleport_Items_v1/items/02_territory_teleport/"
                      u"02_territory_teleport_card_icon_1024.png"_qs;
        QTest::newRow("relocation 3") << u"relocation"_qs << 3
                                      << root + u"Kohandezh_Map_Teleport_Items_v1/items/03_targeted_teleport/"
                                                u"03_targeted_teleport_card_icon_1024.png"_qs;
        // Relocation has three named kinds. Tiers outside 1 to 3 fall back to the first; 0 and 4
        // are the nearest such values on either side.
        for (int tier : {0, 4}) {
            QTest::addRow("relocation %d", tier)
                << u"relocation"_qs << tier
                << root + u"Kohandezh_Map_Teleport_Items_v1/items/01_random_teleport/"
                          u"01_random_teleport_card_icon_1024.png"_qs;
        }
        // One image serves this family, whatever the tier.
        for (int tier : {1, 7}) {
            QTest::addRow("extra_worker %d", tier)
                << u"extra_worker"_qs << tier
                << root +
                       u"Kohandezh_Extra_Worker_Item_v1/items/extra_worker/extra_worker_card_icon_1024.png"_qs;
        }
        // An unknown family gives an empty string, unlike unit_icon_path, which makes a path even
        // from an unknown id.
        QTest::newRow("unknown family") << u"gold_boost"_qs << 1 << QString();
        QTest::newRow("family is case-sensitive") << u"Shield"_qs << 1 << QString();
        QTest::newRow("empty family") << QString() << 1 << QString();
        // 2147483647 times ten is 21474836470, too large for a 32-bit int, so the percentage needs
        // 64-bit arithmetic.
        QTest::newRow("largest tier does not overflow")
            << u"build_speed"_qs << std::numeric_limits<int>::max()
            << root + u"Kohandezh_Construction_Speed_Items_v1/items/2147483647_21474836470_percent/"
                      u"construction_speed_21474836470_card_icon_1024.png"_qs;
    }
    void item_icon_path() {
        QFETCH(QString, family);
        QFETCH(int, tier);
        QFETCH(QString, path);
        QCOMPARE(GameData::item_icon_path(family, tier), path);
    }

    // Tiers 1 to 5 pick a volume label; tiers outside that range, negative ones included, get the
    // label of tier 1, 2k.
    void resource_pack_icon_path_data() {
        QTest::addColumn<QString>("resource_id");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("label");
        QTest::newRow("tier 1") << u"wood"_qs << 1 << u"2k"_qs;
        QTest::newRow("tier 2") << u"clay"_qs << 2 << u"10k"_qs;
        QTest::newRow("tier 3") << u"iron"_qs << 3 << u"50k"_qs;
        QTest::newRow("tier 4") << u"food"_qs << 4 << u"150k"_qs;
        QTest::newRow("tier 5") << u"wood"_qs << 5 << u"500k"_qs;
        QTest::newRow("tier 0") << u"wood"_qs << 0 << u"2k"_qs;
        QTest::newRow("tier 6") << u"wood"_qs << 6 << u"2k"_qs;
        QTest::newRow("negative tier") << u"wood"_qs << -3 << u"2k"_qs;
    }
    void resource_pack_icon_path() {
        QFETCH(QString, resource_id);
        QFETCH(int, tier);
        QFETCH(QString, label);
        // The two-argument arg() fills all markers in one pass. For clay and 10k the path ends in
        // clay/clay_10k/clay_10k_card_icon_1024.png.
        const QString expected = u"Assets/Images/Items/Kohandezh_Resource_Packs_Volume_v2/items/%1/%1_%2/"
                                 u"%1_%2_card_icon_1024.png"_qs.arg(resource_id, label);
        QCOMPARE(GameData::resource_pack_icon_path(resource_id, tier), expected);
    }

    // Here the id is lowered before it goes into the path, while resource_name and item_icon_path
    // treat case as significant.
    void resource_pack_ids_are_lower_cased() {
        QCOMPARE(GameData::resource_pack_icon_path(u"Wood"_qs, 3),
                 u"Assets/Images/Items/Kohandezh_Resource_Packs_Volume_v2/items/wood/wood_50k/"
                 u"wood_50k_card_icon_1024.png"_qs);
        QCOMPARE(GameData::resource_pack_icon_path(u"IRON"_qs, 1),
                 GameData::resource_pack_icon_path(u"iron"_qs, 1));
    }

    // The card is the smallest pack that holds at least the given amount: 100 gets the 100 card,
    // 101 moves up to 250. Zero and negative amounts get the smallest card, and anything above
    // 5500 gets the last one, even past 15000.
    void gold_pack_icon_path_data() {
        // QtTest expects streamed values to have exactly the column's type, hence the qint64()
        // around each amount.
        QTest::addColumn<qint64>("gold");
        QTest::addColumn<QString>("card");
        QTest::newRow("negative") << qint64(-50) << u"01_100_gold"_qs;
        QTest::newRow("zero") << qint64(0) << u"01_100_gold"_qs;
        QTest::newRow("100") << qint64(100) << u"01_100_gold"_qs;
        QTest::newRow("101") << qint64(101) << u"02_250_gold"_qs;
        QTest::newRow("250") << qint64(250) << u"02_250_gold"_qs;
        QTest::newRow("251") << qint64(251) << u"03_550_gold"_qs;
        QTest::newRow("550") << qint64(550) << u"03_550_gold"_qs;
        QTest::newRow("1200") << qint64(1200) << u"04_1200_gold"_qs;
        QTest::newRow("1201") << qint64(1201) << u"05_2600_gold"_qs;
        QTest::newRow("2600") << qint64(2600) << u"05_2600_gold"_qs;
        QTest::newRow("5500") << qint64(5500) << u"06_5500_gold"_qs;
        QTest::newRow("5501") << qint64(5501) << u"07_15000_gold"_qs;
        QTest::newRow("huge") << std::numeric_limits<qint64>::max() << u"07_15000_gold"_qs;
    }
    void gold_pack_icon_path() {
        QFETCH(qint64, gold);
        QFETCH(QString, card);
        QCOMPARE(
            GameData::gold_pack_icon_path(gold),
            u"Assets/Images/Items/Kohandezh_Gold_Purchase_Packs_v1/items/%1/%1_card_icon_1024.png"_qs.arg(
                card));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include must stay below the
// class, because a Q_OBJECT class declared in a .cpp gets its meta-object code from that generated
// file.
QTEST_GUILESS_MAIN(TestBuildings)
#include "test_buildings.moc"
