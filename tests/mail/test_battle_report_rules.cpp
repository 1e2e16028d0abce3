// What the report pages work out before they build anything: each side's
// totals and XP, the commander's column, the loot and rebel spoils, the
// body's lines and the spy mission's counts, resources and garrison.
#include "mail/BattleReportRules.h"
#include "rules/GameData.h"
#include "state/codec/ReportCodecs.h"
#include "state/records/BattleReport.h"

#include <QtTest>

#include <cmath>

using Json = nlohmann::ordered_json;

namespace {

// Leaves the row's other figures at their defaults, so a test depends only on the figures it sets
// itself. The id passes through QLatin1String, so it must be plain Latin text.
ReportUnitRow row(const char *unit, qint64 initial) {
    ReportUnitRow made;
    made.unit_id = QLatin1String(unit);
    made.initial = initial;
    return made;
}

// The attack of the tests: takabara with every figure, spearmen with losses
// and survivors alone; the defender's swordsmen.
BattleReport fought_battle() {
    // Each row adds up to its initial count: takabara 20 + 10 + 5 + 5 + 60 = 100, spearmen 10 + 40
    // = 50, swordsmen 25 + 5 + 10 = 40. Keep that balance when changing a figure, since the totals
    // and the XP expected in several tests rest on these rows.
    BattleReport report;
    ReportUnitRow takabara = row("takabara", 100);
    takabara.dead = 20;
    takabara.wounded = 10;
    takabara.prisoners = 5;
    takabara.fled = 5;
    takabara.returned = 60;
    ReportUnitRow spearman = row("spearman", 50);
    spearman.losses = 10;
    spearman.survivors = 40;
    ReportUnitRow swordsman = row("swordsman", 40);
    swordsman.dead = 25;
    swordsman.wounded = 5;
    swordsman.returned = 10;
    report.attacker_units = std::vector<ReportUnitRow>{takabara, spearman};
    report.defender_units = std::vector<ReportUnitRow>{swordsman};
    return report;
}

// A report as the server sends it, through the codec.
BattleReport from_server(const char *json) {
    // Goes through the codec, so a test also covers how a missing key or a value of the wrong kind
    // is read. Malformed JSON throws in parse() before the rules are reached.
    BattleReport report;
    from_json(Json::parse(json), report);
    return report;
}

} // namespace

// Qt Test runs each plain slot as a test and feeds it the rows of the slot with the same name and
// the ending _data. The tests share one GameData and only read names and weights through it.
class TestBattleReportRules : public QObject {
    Q_OBJECT
    GameData data;

  private slots:
    void side_totals() {
        const BattleReport report = fought_battle();
        const SideTotals attacker = _report_unit_totals(*report.attacker_units, data);
        QCOMPARE(attacker.initial, 150);
        // The spearmen give only losses and survivors, yet they count here: 20 dead takabara + 10
        // losses = 30 dead, and 60 returned + 40 survivors = 100 returned.
        QCOMPARE(attacker.dead, 30);
        QCOMPARE(attacker.wounded, 10);
        QCOMPARE(attacker.prisoners, 5);
        QCOMPARE(attacker.fled, 5);
        QCOMPARE(attacker.returned, 100);
        // The power is a fraction, so only its whole part is compared. With the weights 1 and 1.73
        // named below, the 40 takabara who did not return and the 10 lost spearmen make 40 + 17.3
        // = 57.3. The damage XP is lower because it takes 30 takabara, the dead and the wounded,
        // without prisoners and fled.
        QCOMPARE(std::trunc(attacker.nominal_power_lost), 57.0);
        // Rounded row by row: 30 × 1 and 10 × 1.73.
        QCOMPARE(attacker.damage_xp, 47);
        const SideTotals defender = _report_unit_totals(*report.defender_units, data);
        QCOMPARE(std::trunc(defender.nominal_power_lost), 143.0);
        // A kind the table lacks counts, and weighs nothing.
        const SideTotals unknown = _report_unit_totals({row("mystery", 9)}, data);
        QCOMPARE(unknown.initial, 9);
        QCOMPARE(unknown.nominal_power_lost, 0.0);
    }

    void rows_of_losses_and_survivors_alone() {
        ReportUnitRow short_row = row("spearman", 10);
        short_row.losses = 4;
        short_row.survivors = 6;
        // The expected row lists initial, dead, wounded, prisoners, fled and returned after the
        // id. With no breakdown given, the 4 losses are taken as dead and the 6 survivors as
        // returned.
        QCOMPARE(fill_unit_row(short_row), (FilledUnitRow{"spearman", 10, 4, 0, 0, 0, 6}));
        // A breakdown wins over the losses it sums up.
        ReportUnitRow full = short_row;
        // The losses of 4 are still set on this copy. Counting them as dead beside the 4 wounded
        // would make 4 + 4 + 6 = 14 out of 10 spearmen, so they must be dropped.
        full.wounded = 4;
        QCOMPARE(fill_unit_row(full), (FilledUnitRow{"spearman", 10, 0, 4, 0, 0, 6}));
    }

    // xp_earned belongs to the player's own side: the attacker on "attack", the defender on
    // "defense". A side without a usable key gets the damage XP of its opponent's losses, so the
    // attacker falls back to 143 and the defender to 47.
    void side_xp_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<qint64>("attacker");
        QTest::addColumn<qint64>("defender");
        // The attacker's damage XP is 47, the defender's 143.
        QTest::newRow("attack, no defender key") << "attack"
                                                 << R"({"xp_earned":143})" << 143ll << 47ll;
        // A given 0 is an answer and must stay 0. Treating it like a missing key would show the
        // fallback of 47.
        QTest::newRow("attack, the defender's 0 is given")
            << "attack"
            << R"({"xp_earned":143,"defender_xp_earned":0})" << 143ll << 0ll;
        QTest::newRow("defence, no attacker key") << "defense"
                                                  << R"({"xp_earned":12})" << 143ll << 12ll;
        // For the player's own side xp_earned beats the side's named key, so the defender gets 12
        // and not 99. The other side is read from its named key, 5.
        QTest::newRow("defence, both given")
            << "defense"
            << R"({"xp_earned":12,"attacker_xp_earned":5,"defender_xp_earned":99})" << 5ll << 12ll;
        // Without xp_earned the player's side takes its named key, 8, before any fallback to
        // damage XP.
        QTest::newRow("no XP of the player's") << "attack"
                                               << R"({"attacker_xp_earned":8})" << 8ll << 47ll;
        // A key of the wrong kind is no key.
        QTest::newRow("a text for the defender's")
            << "attack"
            << R"({"xp_earned":1,"defender_xp_earned":"x"})" << 1ll << 47ll;
    }
    void side_xp() {
        QFETCH(QString, side);
        QFETCH(QString, keys);
        QFETCH(qint64, attacker);
        QFETCH(qint64, defender);
        Json json = Json::parse(keys.toStdString());
        json["side"] = side.toStdString();
        BattleReport report;
        from_json(json, report);
        // The parsed report holds no units. The totals come from this separate battle, which is
        // what makes the fallbacks 143 and 47 in each row.
        const BattleReport battle = fought_battle();
        const SideXp xp = report_side_xp(report, _report_unit_totals(*battle.attacker_units, data),
                                         _report_unit_totals(*battle.defender_units, data));
        QCOMPARE(xp.attacker, attacker);
        QCOMPARE(xp.defender, defender);
    }

    void commander_column_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("players_side");
        // Six values in the order below, where "-" stands for a NaN, a figure that is not known.
        QTest::addColumn<QString>("shown");
        // initial, dead, wounded, prisoners, fled, returned
        QTest::newRow("unharmed") << "{}" << true << "1 0 0 0 0 1";
        // A damaged commander who lives counts as wounded and as returned too, so this column does
        // not add up to its initial 1 as a unit row does.
        QTest::newRow("damaged, alive") << R"({"commander_damage":30})" << true << "1 0 1 0 0 1";
        // Death overrides the damage: the commander is counted once as dead, and neither as
        // wounded nor as returned.
        QTest::newRow("died") << R"({"commander_damage":100,"commander_died":true})" << true << "1 1 0 0 0 0";
        // The report's commander keys speak of the player's own commander. For the other side only
        // the presence is known, so even commander_died must not leak into that column.
        QTest::newRow("the other side's") << R"({"commander_died":true})" << false << "1 - - - - -";
    }
    void commander_column() {
        QFETCH(QString, keys);
        QFETCH(bool, players_side);
        QFETCH(QString, shown);
        const BattleReport report = from_server(keys.toUtf8().constData());
        const QMap<QString, double> values = commander_column_values(report, players_side);
        QStringList texts;
        for (const char *key : {"initial", "dead", "wounded", "prisoners", "fled", "returned"}) {
            // The default of -7 makes a missing key show up as "-7", distinct from a real 0 and
            // from the NaN. The NaN needs isnan(), since it is unequal even to itself.
            const double value = values.value(QLatin1String(key), -7);
            texts << (std::isnan(value) ? QStringLiteral("-") : QString::number(value));
        }
        QCOMPARE(texts.join(u' '), shown);
    }

    void loot_entries_data() {
        QTest::addColumn<QString>("loot");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wood only") << R"({"wood":1200,"iron":0})"
                                   << "wood=1200";
        // The order is fixed as wood, clay, iron, food, whatever order the server's map has.
        QTest::newRow("all four in order") << R"({"food":3,"wood":1,"clay":2,"iron":4})"
                                           << "wood=1 clay=2 iron=4 food=3";
        QTest::newRow("zeros and less") << R"({"wood":0,"clay":-50})"
                                        << "";
        QTest::newRow("a negative beside a gain") << R"({"wood":-500,"iron":20})"
                                                  << "iron=20";
    }
    void loot_entries() {
        QFETCH(QString, loot);
        QFETCH(QString, shown);
        const BattleReport report =
            from_server(QStringLiteral(R"({"loot":%1})").arg(loot).toUtf8().constData());
        QStringList texts;
        for (const auto &[id, amount] : report_loot_entries(report))
            texts << QStringLiteral("%1=%2").arg(id).arg(amount);
        QCOMPARE(texts.join(u' '), shown);
    }

    // Each card is written as "caption|value". The note column is the answer of
    // report_has_resource_reward(), which is separate from whether there are cards to show.
    void rebel_spoils_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<bool>("note");
        const QString wood = data.resource_name(QStringLiteral("wood"));
        QTest::newRow("a shield of tier 3")
            << R"({"is_rebel":true,"victory":true,"item_dropped":"shield_t3"})"
            << QStringList{"سپر دفاعی|رتبه III"} << false;
        // A family without a known name shows its raw id, and tier 7 is written as a digit where
        // tiers 1 and 3 get Roman numerals.
        QTest::newRow("an unknown family, tier 7")
            << R"({"is_rebel":true,"victory":true,"item_dropped":"golden_goose_t7"})"
            << QStringList{"golden_goose|رتبه 7"} << false;
        QTest::newRow("no tier") << R"({"is_rebel":true,"victory":true,"item_dropped":"shield"})"
                                 << QStringList{} << false;
        // Resource cards come before the item's card. The iron of 0 gets no card, and 1500 is
        // shortened to 1.5k.
        QTest::newRow("resources, then the item")
            << R"({"is_rebel":true,"victory":true,"resource_reward":{"iron":0,"wood":1500},"item_dropped":"extra_worker_t1"})"
            << QStringList{wood + "|1.5k", "کارگر اضافه|رتبه I"} << true;
        // A lost battle yields no cards, although the reward map and the item are both in the
        // report. The note is still true because it asks only for the map.
        QTest::newRow("a lost rebel battle")
            << R"({"is_rebel":true,"victory":false,"resource_reward":{"wood":5},"item_dropped":"shield_t1"})"
            << QStringList{} << true;
        QTest::newRow("not a rebel") << R"({"victory":true,"item_dropped":"shield_t1"})" << QStringList{}
                                     << false;
        // The map's presence decides the note, not its amounts, so a wood of 0 gives no card but
        // still a true note.
        QTest::newRow("only zero amounts")
            << R"({"is_rebel":true,"victory":true,"resource_reward":{"wood":0}})" << QStringList{} << true;
    }
    void rebel_spoils() {
        QFETCH(QString, report);
        QFETCH(QStringList, cards);
        QFETCH(bool, note);
        const BattleReport read = from_server(report.toUtf8().constData());
        QStringList texts;
        for (const SpoilsCard &card : rebel_spoils_cards(read, data))
            texts << card.caption + u'|' + card.value;
        QCOMPARE(texts, cards);
        QCOMPARE(report_has_resource_reward(read), note);
    }

    void body_rows() {
        // Six lines go in and four rows come out: the empty line and the line of blanks are
        // dropped, and the spaces around title and value are trimmed.
        const QString body = QStringLiteral(
            "چوب: 1200\n\n  نتیجه :  پیروزی  \nمتنی بی‌دونقطه\nزمان: "
            "10:30\n   ");
        const std::vector<BodyRow> rows = report_body_rows(body, QStringLiteral("اطلاعات"));
        QCOMPARE(rows.size(), size_t(4));
        QCOMPARE(rows[1], (BodyRow{"نتیجه", "پیروزی"}));
        QCOMPARE(rows[2], (BodyRow{"اطلاعات", "متنی بی‌دونقطه"}));
        // Only the first colon divides.
        QCOMPARE(rows[3], (BodyRow{"زمان", "10:30"}));
        // The spy page leaves the resource and force lines out.
        const std::vector<BodyRow> further =
            spy_further_rows(QStringLiteral("چوب: 1200\nگندم: 50\nترکیب نیروها: پیاده\nدیده شد\nبرج: سطح ۲"));
        // Wood, wheat and the force line are left out, so two of the five lines remain. The one
        // without a colon gets the spy page's own title.
        QCOMPARE(further.size(), size_t(2));
        QCOMPARE(further[0], (BodyRow{"توضیحات", "دیده شد"}));
        QCOMPARE(further[1], (BodyRow{"برج", "سطح ۲"}));
    }

    void spy_counts_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("back");
        QTest::addColumn<qint64>("lost");
        // The report's own maps win over spy_result, so 4 were sent and not 9.
        QTest::newRow("sent, over a result")
            << R"({"attacker_sent":{"royal_eye":4},"attacker_survivors":{"royal_eye":3},"attacker_dead":{"royal_eye":1},
                  "spy_result":{"attacker":{"initial":{"royal_eye":9}}}})"
            << 4ll << 3ll << 1ll;
        // The counts of a map are summed, 2 + 3 = 5. The lost stay 0 though only 2 came back: they
        // are read from the report, not worked out as sent minus back.
        QTest::newRow("the spies' shape")
            << R"({"attacker_spies":{"a":2,"b":3},"attacker_returned":{"a":2}})" << 5ll << 2ll << 0ll;
        QTest::newRow("a result without a count sent")
            << R"({"spy_result":{"attacker":{"initial":{"royal_eye":5},"totals":{"survivors":3,"dead":2}}}})"
            << 5ll << 3ll << 2ll;
        QTest::newRow("none") << "{}" << 0ll << 0ll << 0ll;
        // A value that is not a map is passed over, and the next source, attacker_spies, gives the
        // 1.
        QTest::newRow("sent that is no map")
            << R"({"attacker_sent":7,"attacker_spies":{"a":1}})" << 1ll << 0ll << 0ll;
    }
    void spy_counts() {
        QFETCH(QString, report);
        QFETCH(qint64, sent);
        QFETCH(qint64, back);
        QFETCH(qint64, lost);
        const SpyCounts counts = spy_mission_counts(from_server(report.toUtf8().constData()));
        QCOMPARE(counts, (SpyCounts{sent, back, lost}));
    }

    void spy_resources_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("shown");
        // The first source with entries is used alone: the intelligence's 99 neither replaces nor
        // adds to the report's own 10. The result is a QMap, so food comes before wood by key
        // order.
        QTest::newRow("its own") << R"({"resources":{"wood":10,"food":4},"intel":{"resources":{"wood":99}}})"
                                 << "food=4 wood=10";
        QTest::newRow("the intelligence's") << R"({"intel":{"resources":{"clay":7}}})"
                                            << "clay=7";
        // A later line for the same resource replaces the earlier one, and the text after a second
        // colon does not spoil the number: wood ends at 1300.
        QTest::newRow("the body's lines") << R"({"body":"چوب: 1200\nگندم: 50\nچوب: 1300: دیروز"})"
                                          << "food=50 wood=1300";
        QTest::newRow("an empty map falls to the body") << R"({"resources":{},"body":"آهن: 8"})"
                                                        << "iron=8";
        QTest::newRow("nothing") << R"({"body":"هیچ"})"
                                 << "";
    }
    void spy_resources() {
        QFETCH(QString, report);
        QFETCH(QString, shown);
        const QMap<QString, qint64> seen = spy_seen_resources(from_server(report.toUtf8().constData()));
        QStringList texts;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            texts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        QCOMPARE(texts.join(u' '), shown);
    }

    void spy_garrison_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("shown");
        // Kinds with a count of 0 are left out.
        QTest::newRow("a map, in its order") << R"({"defender_units":{"b":2,"a":0,"c":5}})"
                                             << "b=2 c=5";
        QTest::newRow("rows")
            << R"({"defender_units":[{"unit_id":"a","initial":3},{"unit_id":"","initial":4}]})"
            << "a=3";
        // A numeric count beats initial even when it is 0, so "b" disappears instead of showing 4.
        // A count that is no number is ignored, and "c" falls back to its initial 6.
        QTest::newRow("rows' counts before their first numbers")
            << R"({"defender_units":[{"unit_id":"a","count":2,"initial":9},{"unit_id":"b","count":0,"initial":4},)"
               R"({"unit_id":"c","count":"x","initial":6}]})"
            << "a=2 c=6";
        // An empty list is a full answer, an empty garrison, so the intelligence is not asked. An
        // empty map, in the next row, counts as no answer.
        QTest::newRow("an empty list keeps to itself")
            << R"({"defender_units":[],"intel":{"troops":{"a":1}}})"
            << "";
        // Of the two intelligence maps, exact_class_totals goes before troops.
        QTest::newRow("an empty map asks the intelligence")
            << R"({"defender_units":{},"intel":{"exact_class_totals":{"x":4},"troops":{"a":1}}})"
            << "x=4";
        QTest::newRow("the intelligence's troops") << R"({"intel":{"troops":{"a":1}}})"
                                                   << "a=1";
        QTest::newRow("nothing at all") << "{}"
                                        << "";
    }
    void spy_garrison() {
        QFETCH(QString, report);
        QFETCH(QString, shown);
        QStringList texts;
        for (const auto &[unit_id, count] : spy_seen_garrison(from_server(report.toUtf8().constData())))
            texts << QStringLiteral("%1=%2").arg(unit_id).arg(count);
        QCOMPARE(texts.join(u' '), shown);
    }
};

// Runs on a QCoreApplication without a GUI, so widgets cannot be made in these tests. The moc
// include must follow the class because Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestBattleReportRules)
#include "test_battle_report_rules.moc"
