/*
 * Checks the commander item catalogue in GameData, which crosses seven equipment slots with nine
 * tiers to give 63 items. SLOTS and TIERS hold the expected source values, and items() builds each
 * expected record from one entry of each, then compares it with the catalogue's. Other tests use
 * literal values, so they don't depend on that construction. The rest cover zero stats, totals
 * over a whole set, unknown ids and the independence of a freshly built table.
 */
#include "rules/GameData.h"

#include <QtTest>

#include <array>
#include <vector>

namespace {

// What a tier adds to an item, whatever the slot. The key serves three purposes: it ends the item
// id, is the item's rarity and names the image files.
struct Tier {
    const char *key;
    const char16_t *name;
    int gold_cost;
};

// The position here is the index into StatRow::per_tier, so reordering tiers means reordering the
// columns of all stat rows too. Prices depend on the tier alone.
const Tier TIERS[] = {
    {"simple_soldier", u"سرباز ساده", 20},
    {"experienced_soldier", u"سرباز باتجربه", 45},
    {"army_commander", u"فرمانده سپاه", 80},
    {"general", u"سردار", 130},
    {"great_hero", u"پهلوان بزرگ", 200},
    {"king", u"شاهی", 300},
    {"dragon", u"اژدها", 450},
    {"simorgh", u"سیمرغ", 650},
    {"diamond", u"الماس", 950},
};

// One stat of a slot across the tiers. Zero means that the item has no entry for the stat, while a
// negative value is a real penalty and is stored.
struct StatRow {
    const char *stat;
    // Needs all nine numbers: std::array fills a shorter list with zeros, which would then read as
    // stats that aren't there.
    std::array<int, 9> per_tier;
};

struct Slot {
    const char *id;
    const char16_t *item_name;
    // %s marks where the tier name goes. It is replaced as text with QString::replace and never
    // reaches a printf-style function.
    const char16_t *description_template;
    // Row order matters, as items() expects the stats in this order. Slots have from three to six
    // rows, hence a vector.
    std::vector<StatRow> stats;
};

// Slots stand in catalogue order: all nine helmets come first, then all nine armors, and so on to
// the shields.
const Slot SLOTS[] = {
    {"helmet",
     u"کلاه\u200cخود",
     u"کلاه\u200cخودی در رده %s، محافظ سر فرمانده در میدان نبرد.",
     {{"defense_infantry", {2, 4, 6, 9, 12, 16, 20, 25, 32}},
      {"defense_archer", {1, 3, 5, 7, 9, 12, 15, 19, 24}},
      {"shock", {0, 0, 1, 1, 2, 2, 3, 4, 5}}}},
    {"armor",
     u"زره",
     u"زرهی در رده %s برای محافظت از بدن فرمانده در برابر ضربات دشمن.",
     {{"defense_cavalry", {2, 4, 7, 10, 14, 18, 23, 29, 36}},
      {"defense_infantry", {3, 5, 8, 12, 16, 21, 27, 34, 42}},
      {"defense_archer", {2, 4, 6, 9, 12, 16, 20, 25, 31}},
      {"speed", {-2, -2, -1, -1, -1, 0, 0, 0, 1}},
      {"capacity", {5, 9, 14, 20, 27, 35, 44, 55, 68}},
      {"shock", {0, 1, 1, 2, 2, 3, 4, 5, 6}}}},
    {"boots",
     u"چکمه",
     u"چکمه\u200cای در رده %s که سرعت و چابکی فرمانده را افزایش می\u200cدهد.",
     {{"speed", {3, 5, 7, 10, 13, 17, 21, 26, 32}},
      {"capacity", {2, 4, 6, 9, 12, 16, 20, 25, 31}},
      {"defense_cavalry", {-1, 0, 1, 2, 3, 4, 6, 8, 10}}}},
    {"weapon",
     u"شمشیر",
     u"شمشیری در رده %s که قدرت حمله فرمانده را بالا می\u200cبرد.",
     {{"attack", {4, 7, 11, 16, 22, 29, 37, 47, 60}},
      {"defense_infantry", {-1, -1, -1, 0, 0, 0, 0, 1, 1}},
      {"army_attack_percent", {0, 0, 1, 1, 2, 2, 3, 4, 5}}}},
    {"bracer",
     u"ساعدبند",
     u"ساعدبندی در رده %s که استحکام ضربه و دفاع دست فرمانده را تقویت می\u200cکند.",
     {{"attack", {2, 4, 6, 9, 12, 16, 20, 25, 31}},
      {"defense_infantry", {1, 2, 4, 6, 8, 11, 14, 18, 22}},
      {"shock", {0, 0, 1, 1, 1, 2, 2, 3, 4}}}},
    {"horse",
     u"اسب",
     u"اسبی در رده %s که سرعت و ظرفیت جابه\u200cجایی فرمانده و لشکر همراهش را افزایش می\u200cدهد.",
     {{"speed", {5, 9, 14, 20, 27, 35, 44, 55, 68}},
      {"capacity", {8, 14, 21, 30, 40, 52, 66, 82, 100}},
      {"army_speed_percent", {1, 2, 3, 4, 5, 7, 9, 11, 14}}}},
    {"shield",
     u"سپر",
     u"سپری در رده %s که دفاع فرمانده را در برابر تمام انواع نیرو تقویت می\u200cکند.",
     {{"defense_cavalry", {3, 6, 10, 15, 20, 26, 33, 41, 51}},
      {"defense_infantry", {3, 6, 10, 15, 20, 26, 33, 41, 51}},
      {"defense_archer", {3, 6, 10, 15, 20, 26, 33, 41, 51}},
      {"shock", {1, 1, 2, 2, 3, 4, 5, 6, 7}}}},
};

// Builds the lookup key, for example helmet and simple_soldier give helmet_simple_soldier.
QString item_id(const Slot &slot, const Tier &tier) {
    return QString::fromLatin1(slot.id) + u'_' + QString::fromLatin1(tier.key);
}

} // namespace

class TestCommanderItems : public QObject {
    Q_OBJECT

    GameData data;

  private slots:
    void sixty_three_items_slot_by_slot() {
        // The size check comes first so that the iterator, advanced once per slot and tier, can't
        // run past the end of a shorter table.
        QCOMPARE(data.COMMANDER_ITEMS().size(), 63);
        auto it = data.COMMANDER_ITEMS().begin();
        for (const Slot &slot : SLOTS)
            for (const Tier &tier : TIERS) {
                QCOMPARE(it->first, item_id(slot, tier));
                ++it;
            }
    }

    // Passes indexes instead of the structs; the row is named by item id. newRow copies the name,
    // so the temporary string may go away.
    void items_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("tier");
        for (int s = 0; s < int(std::size(SLOTS)); ++s)
            for (int t = 0; t < int(std::size(TIERS)); ++t)
                QTest::newRow(qPrintable(item_id(SLOTS[s], TIERS[t]))) << s << t;
    }
    void items() {
        QFETCH(int, slot);
        QFETCH(int, tier);
        const Slot &s = SLOTS[slot];
        const Tier &t = TIERS[tier];
        const QString id = item_id(s, t);
        // commander_item returns an empty record for an unknown id, so without this check a
        // missing item would show up only as a puzzling name mismatch.
        QVERIFY(data.has_commander_item(id));
        const CommanderItem &item = data.commander_item(id);
        const QString tier_name = QString::fromUtf16(t.name);
        QCOMPARE(item.name, QString::fromUtf16(s.item_name) + u' ' + tier_name);
        QCOMPARE(item.description, QString::fromUtf16(s.description_template).replace(u"%s"_qs, tier_name));
        QCOMPARE(item.slot, QString::fromLatin1(s.id));
        QCOMPARE(item.gold_cost, t.gold_cost);
        QCOMPARE(item.rarity, QString::fromLatin1(t.key));
        // The icon lies in an icons subfolder, and the overlay has the same file name one level
        // up: shield/icons/diamond.png and shield/diamond.png.
        QCOMPARE(item.image, u"Assets/Images/Commander/Items/%1/icons/%2.png"_qs.arg(QLatin1String(s.id),
                                                                                     QLatin1String(t.key)));
        QCOMPARE(item.overlay, u"Assets/Images/Commander/Items/%1/%2.png"_qs.arg(QLatin1String(s.id),
                                                                                 QLatin1String(t.key)));

        // Only the non-zero values, in the slot table's order.
        QStringList expected_keys;
        QList<int> expected_values;
        for (const StatRow &row : s.stats)
            if (row.per_tier[tier] != 0) {
                expected_keys.append(QString::fromLatin1(row.stat));
                expected_values.append(row.per_tier[tier]);
            }
        QStringList keys;
        QList<int> values;
        // Walking the stats, instead of looking them up, tests their order and catches extra
        // entries. For helmet_simple_soldier the walk gives defense_infantry 2 and defense_archer
        // 1, and no shock.
        for (const auto &[stat, value] : item.stats) {
            keys.append(stat);
            values.append(value);
        }
        QCOMPARE(keys, expected_keys);
        QCOMPARE(values, expected_values);
    }

    // Spelled out in full, so a mistake in how items() puts its expectations together can't hide
    // here.
    void worked_examples() {
        const CommanderItem &helmet = data.commander_item(u"helmet_simple_soldier"_qs);
        QCOMPARE(helmet.name, u"کلاه\u200cخود سرباز ساده"_qs);
        QCOMPARE(helmet.description, u"کلاه\u200cخودی در رده سرباز ساده، محافظ سر فرمانده در میدان نبرد."_qs);
        QCOMPARE(helmet.gold_cost, 20);
        QCOMPARE(helmet.image, u"Assets/Images/Commander/Items/helmet/icons/simple_soldier.png"_qs);
        QCOMPARE(helmet.overlay, u"Assets/Images/Commander/Items/helmet/simple_soldier.png"_qs);

        const CommanderItem &shield = data.commander_item(u"shield_diamond"_qs);
        QCOMPARE(shield.name, u"سپر الماس"_qs);
        QCOMPARE(shield.rarity, u"diamond"_qs);
        QCOMPARE(shield.gold_cost, 950);
        // All four shield rows are non-zero for diamond, so none is left out.
        QCOMPARE(shield.stats.size(), 4);
        QCOMPARE(shield.stats.at(u"shock"_qs), 7);
    }

    // The number in a row name is the tier's position counted from 1, so armor 6 is armor_king.
    // The rows sit around the places where a stat changes between negative, zero and positive.
    void zero_values_leave_no_entry_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("stat");
        QTest::addColumn<int>("value"); // 0: no entry
        QTest::newRow("helmet 1 shock") << u"helmet_simple_soldier"_qs << u"shock"_qs << 0;
        QTest::newRow("helmet 2 shock") << u"helmet_experienced_soldier"_qs << u"shock"_qs << 0;
        QTest::newRow("helmet 3 shock") << u"helmet_army_commander"_qs << u"shock"_qs << 1;
        QTest::newRow("bracer 1 shock") << u"bracer_simple_soldier"_qs << u"shock"_qs << 0;
        QTest::newRow("bracer 2 shock") << u"bracer_experienced_soldier"_qs << u"shock"_qs << 0;
        // Negative values must be kept: leaving out everything below 1 would pass the zero rows
        // but fail here.
        QTest::newRow("armor 1 speed") << u"armor_simple_soldier"_qs << u"speed"_qs << -2;
        QTest::newRow("armor 5 speed") << u"armor_great_hero"_qs << u"speed"_qs << -1;
        QTest::newRow("armor 6 speed") << u"armor_king"_qs << u"speed"_qs << 0;
        QTest::newRow("armor 8 speed") << u"armor_simorgh"_qs << u"speed"_qs << 0;
        QTest::newRow("armor 9 speed") << u"armor_diamond"_qs << u"speed"_qs << 1;
        QTest::newRow("boots 1 cavalry") << u"boots_simple_soldier"_qs << u"defense_cavalry"_qs << -1;
        QTest::newRow("boots 2 cavalry") << u"boots_experienced_soldier"_qs << u"defense_cavalry"_qs << 0;
        QTest::newRow("weapon 3 infantry") << u"weapon_army_commander"_qs << u"defense_infantry"_qs << -1;
        QTest::newRow("weapon 4 infantry") << u"weapon_general"_qs << u"defense_infantry"_qs << 0;
        QTest::newRow("weapon 7 infantry") << u"weapon_dragon"_qs << u"defense_infantry"_qs << 0;
        QTest::newRow("weapon 2 army attack")
            << u"weapon_experienced_soldier"_qs << u"army_attack_percent"_qs << 0;
        QTest::newRow("weapon 3 army attack")
            << u"weapon_army_commander"_qs << u"army_attack_percent"_qs << 1;
    }
    void zero_values_leave_no_entry() {
        QFETCH(QString, item);
        QFETCH(QString, stat);
        QFETCH(int, value);
        const CommanderItemStats &stats = data.commander_item(item).stats;
        // Checks both directions: a zero must have no key at all, and a non-zero value must have
        // one before at() reads it.
        QCOMPARE(stats.contains(stat), value != 0);
        if (value != 0)
            QCOMPARE(stats.at(stat), value);
    }

    void every_tier_five_item_costs_200() {
        int count = 0;
        for (const auto &[id, item] : data.COMMANDER_ITEMS())
            if (item.rarity == u"great_hero") {
                QCOMPARE(item.gold_cost, 200);
                ++count;
            }
        // One item per slot. Without the count, a renamed rarity would match nothing and the loop
        // would pass without comparing a price.
        QCOMPARE(count, 7);
    }

    // Sums the last column over all slots. Speed, for example, is armor 1 + boots 32 + horse 68 =
    // 101, and shock is helmet 5 + armor 6 + bracer 4 + shield 7 = 22.
    void a_full_diamond_set_adds() {
        QMap<QString, int> totals;
        for (const auto &[id, item] : data.COMMANDER_ITEMS())
            if (item.rarity == u"diamond")
                for (const auto &[stat, value] : item.stats)
                    totals[stat] += value;
        const QMap<QString, int> expected{
            {u"attack"_qs, 91},
            {u"defense_infantry"_qs, 148},
            {u"defense_archer"_qs, 106},
            {u"defense_cavalry"_qs, 97},
            {u"speed"_qs, 101},
            {u"capacity"_qs, 199},
            {u"shock"_qs, 22},
            {u"army_attack_percent"_qs, 5},
            {u"army_speed_percent"_qs, 14},
        };
        QCOMPARE(totals, expected);
    }

    // Tries a known slot with an unknown tier, a slot without a tier, and a null id. The result is
    // still a usable reference with empty fields and a cost of 0.
    void unknown_item_is_empty() {
        for (const QString &id : {u"helmet_legend"_qs, u"helmet"_qs, QString()}) {
            QVERIFY(!data.has_commander_item(id));
            const CommanderItem &item = data.commander_item(id);
            QVERIFY(item.name.isEmpty());
            QVERIFY(item.slot.isEmpty());
            QVERIFY(item.stats.empty());
            QVERIFY(item.image.isEmpty());
            QVERIFY(item.overlay.isEmpty());
            QCOMPARE(item.gold_cost, 0);
        }
    }

    // The builder's result must share no state with the table in data: setting the price to 1 in
    // fresh has to leave the 300 in data alone.
    void building_the_catalogue_again_gives_a_new_equal_record() {
        CommanderItemTable fresh = GameData::_build_commander_items();
        QCOMPARE(fresh.size(), data.COMMANDER_ITEMS().size());
        fresh[u"helmet_king"_qs].gold_cost = 1;
        QCOMPARE(data.commander_item(u"helmet_king"_qs).gold_cost, 300);
    }
};

QTEST_GUILESS_MAIN(TestCommanderItems)
#include "test_commander_items.moc"
