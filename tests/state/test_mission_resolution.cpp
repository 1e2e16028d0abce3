/*
 * Follows armies and spies to their target and checks what the mission leaves behind. Most tests
 * prepare a rebel, village or camp in an ArmyFixture, call strike(), which sends the army and
 * advances the clock to its arrival, and then compare the filed report with the army, the site and
 * the statistics. Battle outcomes are mostly not written down as fixed numbers; the tests check
 * that the different records add up to each other. Two tests call a resolving step directly, and
 * those that follow an army home tick once more for the return leg.
 */
#include "fixture_armies.h"
#include "state/core/MissionShares.h"

#include <QSignalSpy>
#include <QtTest>

// Battles and spy missions at the target: what the army, the defender, the
// commander, the ledger and the statistics keep, and the reports filed.
class TestMissionResolution : public QObject {
    Q_OBJECT

    // Sends the troops to the rebel or camp and lets them arrive.
    static void strike(ArmyFixture &f, const ArmyTarget &target, const TroopCounts &sent,
                       const QString &mission) {
        // The new army is the last in the list, so its index is read after sending. Ticking by its
        // own duration brings it exactly to the target: the battle is resolved, but the army is
        // not home yet. A failing QVERIFY leaves just this helper, and the test goes on.
        QVERIFY(f.gm->send_army(target, sent, mission));
        f.tick(f.army(f.village().armies.size() - 1).duration);
    }

    // The id has the form that f.add_rebel(number, ...) produces, so the same number must be used
    // in both calls. The number also gives the position on the x axis.
    static ArmyTarget rebel(int number) {
        return {QStringLiteral("rebel_%1").arg(number), QStringLiteral("شورشی"), QPointF(number, 0)};
    }

    // Each side's rows, summed: what it brought and where it went.
    static qint64 rows_total(const std::vector<ReportUnitRow> &rows, qint64 ReportUnitRow::*field) {
        // The field is passed as a pointer to member, so one loop can add up any column of the
        // report, such as initial, returned, wounded or dead.
        qint64 total = 0;
        for (const ReportUnitRow &row : rows)
            total += row.*field;
        return total;
    }

    // Returns null for an empty ledger, so check it before use where a booking is not certain. The
    // pointer refers to an entry inside the ledger; read it before anything else is booked.
    static const XpTransaction *last_xp(ArmyFixture &f) {
        const auto &ledger = f.village().xp_transactions;
        return ledger.empty() ? nullptr : &ledger.back();
    }

  private slots:
    // Five light troops against 60 cataphracts are meant to lose. Even so the rebel is gone
    // afterwards, from the villages as well as from the player directory, and the signal is sent
    // exactly once. A defeat earns 0 XP and leaves the loot unset, which differs from the loot of
    // zeros after a victory.
    void a_lost_battle_still_consumes_the_rebel() {
        ArmyFixture f;
        f.add_rebel(1, troops({{"cataphract", 60}}));
        // QSignalSpy records from its construction on, so it has to exist before the strike.
        QSignalSpy consumed(f.gm.get(), &GameManager::rebel_consumed);
        const qint64 xp = f.village().xp_current;
        strike(f, rebel(1), troops({{"takabara", 5}}), QStringLiteral("attack"));

        QCOMPARE(consumed.count(), 1);
        QCOMPARE(consumed.front().front().toString(), QStringLiteral("rebel_1"));
        QVERIFY(!f.gm->state->ai_villages.contains(QStringLiteral("rebel_1")));
        QVERIFY(!f.gm->state->player_directory.contains(QStringLiteral("rebel_1")));
        QCOMPARE(f.gm->state->battle_reports.size(), std::size_t(1));
        const BattleReport &report = f.gm->state->battle_reports.front();
        QCOMPARE(report.victory, false);
        QCOMPARE(report.title, QStringLiteral("شکست در حمله به شورشی سطح 5"));
        QCOMPARE(report.xp_earned, std::optional<qint64>(0));
        QCOMPARE(report.defender_xp_earned, std::optional<qint64>(0));
        QVERIFY(!report.loot);
        QVERIFY(!f.army().loot);
        QCOMPARE(f.village().xp_current, xp);
        QCOMPARE(f.village().stats.victories, qint64(0));
        // Every unit sent is accounted for.
        const auto &rows = *report.attacker_units;
        QCOMPARE(rows_total(rows, &ReportUnitRow::initial), qint64(5));
        // The report and the army must tell the same story: the returned column equals the troops
        // still marching, and the wounded column equals the wounded they carry along.
        QCOMPARE(rows_total(rows, &ReportUnitRow::returned), MissionShares::head_count(f.army().troops));
        QCOMPARE(rows_total(rows, &ReportUnitRow::wounded),
                 MissionShares::head_count(f.army().wounded_units));
        // The statistics take the losses column of the report as a whole, not just the dead.
        QCOMPARE(f.village().stats.troops_lost, rows_total(rows, &ReportUnitRow::losses));
    }

    // Covers the winning side of the same path: XP by rebel level, a ledger entry naming the
    // rebel, and kill counters fed from the defender's dead. The level 7 given to add_rebel()
    // appears again in the entry's metadata.
    void a_won_battle_books_the_rebels_xp_and_statistics() {
        ArmyFixture f;
        f.add_rebel(2, troops({{"takabara", 2}}), 7);
        QSignalSpy consumed(f.gm.get(), &GameManager::rebel_consumed);
        const qint64 xp = f.village().xp_current;
        strike(f, rebel(2), troops({{"light_cav", 20}}), QStringLiteral("attack"));

        QCOMPARE(consumed.count(), 1);
        const BattleReport &report = f.gm->state->battle_reports.front();
        QCOMPARE(report.victory, true);
        QCOMPARE(report.xp_earned, std::optional<qint64>(180)); // level 7
        QCOMPARE(f.village().xp_current, xp + 180);
        const XpTransaction *booked = last_xp(f);
        QVERIFY(booked);
        QCOMPARE(booked->source_type, QStringLiteral("REBEL_VICTORY"));
        QCOMPARE(booked->source_id, QStringLiteral("rebel_2"));
        QCOMPARE(booked->metadata, nlohmann::ordered_json({{"result", "win"}, {"rebel_level", 7}}));
        // Offline rebels hold no stock: the loot is all zeros.
        QCOMPARE(f.army().loot, std::optional<ResourceAmounts>(ResourceAmounts{}));
        // Report and army hold the same loot. It is set although nothing was taken, which marks
        // the victory.
        QCOMPARE(report.loot, f.army().loot);
        const qint64 enemy_dead = rows_total(*report.defender_units, &ReportUnitRow::dead);
        QCOMPARE(f.village().stats.victories, qint64(1));
        QCOMPARE(f.village().stats.troops_killed, enemy_dead);
        QCOMPARE(f.village().stats.attack_kills, enemy_dead);
        QCOMPARE(f.village().captive_units, TroopCounts{}); // until the army is home
        // The second tick covers the return leg. Until then captives and returning troops are not
        // credited to the village.
        f.tick(f.army().duration);
        // After the return, the light cavalry at home, fit or wounded, is what was sent less the
        // dead and the prisoners. With 2 dead and 1 prisoner, for example, the two village counts
        // would have to make 17 together. This works because the village keeps no other light
        // cavalry back.
        QCOMPARE(count_of(f.village().troops, QStringLiteral("light_cav")) +
                     count_of(f.village().wounded_units, QStringLiteral("light_cav")),
                 qint64(20) - rows_total(*report.attacker_units, &ReportUnitRow::dead) -
                     rows_total(*report.attacker_units, &ReportUnitRow::prisoners));
    }

    // Spies in a defender's garrison take no part in a battle: they are neither counted in the
    // report, whose initial strength is the 3 takabara alone, nor lost.
    void a_rebels_spies_stay_out_of_the_battle() {
        ArmyFixture f;
        f.add_rebel(3, troops({{"takabara", 3}, {"shadow_walker", 5}}));
        // Site and profile are copies. A battle against a rebel ends with its removal from the
        // game state, as the tests above show, and the copies can still be inspected afterwards.
        AiVillageState site = f.gm->state->ai_villages.at(QStringLiteral("rebel_3"));
        const PlayerProfile profile = *f.gm->get_player_profile(QStringLiteral("rebel_3"));
        ArmyMovement army;
        army.target_id = QStringLiteral("rebel_3");
        army.troops = troops({{"light_cav", 10}});
        // Resolves the battle without sending an army or moving the clock, so the movement needs
        // little more than its target and troops.
        f.gm->_resolve_matrix_player_battle(army, profile, site);

        QCOMPARE(count_of(site.troops, QStringLiteral("shadow_walker")), qint64(5));
        const BattleReport &report = f.gm->state->battle_reports.front();
        for (const ReportUnitRow &row : *report.defender_units)
            QVERIFY(row.unit_id != u"shadow_walker");
        QCOMPARE(rows_total(*report.defender_units, &ReportUnitRow::initial), qint64(3));
    }

    // A joint attack is fought as one force and reported as one, so the survivors have to be
    // divided between the army and its allies afterwards. The returned column of the report is the
    // total that both shares must add up to.
    void allied_armies_take_their_share_of_the_survivors() {
        ArmyFixture f(3);
        f.add_rebel(4, troops({{"takabara", 30}}));
        QVERIFY(f.gm->send_army(rebel(4), troops({{"light_cav", 10}}), QStringLiteral("attack")));
        QVERIFY(
            f.gm->attach_allied_army_to_attack(0, AlliedArmy{troops({{"light_cav", 10}, {"spearman", 5}})}));
        // The ally has to be attached before this tick, because the arrival resolves the battle.
        f.tick(f.army().duration);

        const BattleReport &report = f.gm->state->battle_reports.front();
        TroopCounts survivors;
        for (const ReportUnitRow &row : *report.attacker_units)
            survivors[row.unit_id] = row.returned;
        const TroopCounts &own = f.army().troops;
        const TroopCounts &ally = *f.army().allied_armies.front().troops;
        // Together exactly the survivors; the spearmen were all the ally's.
        QCOMPARE(count_of(own, QStringLiteral("light_cav")) + count_of(ally, QStringLiteral("light_cav")),
                 survivors.at(QStringLiteral("light_cav")));
        QCOMPARE(count_of(own, QStringLiteral("spearman")), qint64(0));
        QCOMPARE(count_of(ally, QStringLiteral("spearman")), survivors.at(QStringLiteral("spearman")));
        // The army's own losses are its half of the light cavalry lost.
        const qint64 cav_lost = 20 - survivors.at(QStringLiteral("light_cav"));
        // Both sides brought 10 of the 20 light cavalry, so the loss is split in half and an odd
        // one may fall to either. With 7 lost, the village's statistics may show 3 or 4. The
        // ally's spearmen must not appear in them.
        QVERIFY(f.village().stats.troops_lost >= cav_lost / 2 &&
                f.village().stats.troops_lost <= (cav_lost + 1) / 2);
    }

    // An ordinary village is not consumed by a battle: it stays in the state with its surviving
    // troops, its spies and what is left of its stock. The victory is booked as PVP_BATTLE and
    // also enters the PvP XP history, unlike a victory over a rebel.
    void a_village_battle_weighs_player_xp() {
        ArmyFixture f;
        auto profile = std::make_shared<PlayerProfile>();
        profile->id = QStringLiteral("ai_7");
        profile->name = QStringLiteral("همسایه");
        // The village needs a profile under the same id as its site. The report takes its target
        // name from there.
        f.gm->state->player_directory.insert_or_assign(profile->id, profile);
        AiVillageState site;
        site.id = profile->id;
        site.is_rebel = false;
        site.troops = troops({{"spearman", 30}, {"shadow_walker", 2}});
        site.resources = {400, 10, 0, 90};
        f.gm->state->ai_villages.insert_or_assign(site.id, site);
        QSignalSpy consumed(f.gm.get(), &GameManager::rebel_consumed);
        strike(f, {profile->id, profile->name, QPointF(2, 0)}, troops({{"takabara", 100}, {"spearman", 50}}),
               QStringLiteral("attack"));

        QCOMPARE(consumed.count(), 0);
        const AiVillageState &after = f.gm->state->ai_villages.at(QStringLiteral("ai_7"));
        QCOMPARE(count_of(after.troops, QStringLiteral("shadow_walker")), qint64(2));
        const BattleReport &report = f.gm->state->battle_reports.front();
        QCOMPARE(report.target_id, QStringLiteral("ai_7"));
        QCOMPARE(report.target_name, QStringLiteral("همسایه"));
        QVERIFY(report.victory);
        QVERIFY(*report.xp_earned > 0);
        QCOMPARE(last_xp(f)->source_type, QStringLiteral("PVP_BATTLE"));
        // What the defender would have earned: its damage XP, weighed by the
        // power ratio and the outcome, booked for nobody.
        TroopCounts dead;
        TroopCounts wounded;
        for (const ReportUnitRow &row : *report.attacker_units) {
            dead[row.unit_id] = row.dead;
            wounded[row.unit_id] = row.wounded;
        }
        // The attacker's strength is that of the troops sent, before losses. The defender's is
        // that of its 30 spearmen; the two shadow walkers are left out because they do not fight.
        const double ratio =
            double(f.gm->troop_dictionary_power(troops({{"takabara", 100}, {"spearman", 50}}), true)) /
            double(f.gm->troop_dictionary_power(troops({{"spearman", 30}})));
        // The ratio counts for at least 0.5 and at most 1.5, so an attacker three times as strong
        // is weighed as 1.5. The factor 0.75 goes with the defender's defeat. With 100 damage XP
        // and a ratio of 3 the result would be 100 * 1.5 * 0.75 = 112.5, rounded to 113.
        QCOMPARE(*report.defender_xp_earned, std::llround(double(GameManager::_damage_xp(dead, wounded)) *
                                                          std::clamp(ratio, 0.5, 1.5) * 0.75));
        QCOMPARE(f.village().pvp_xp_history.size(), std::size_t(1));
        // The loot is taken from the stock, as much as the survivors carry.
        const ResourceAmounts loot = *f.army().loot;
        // What was looted and what remains must make up the original stock, so nothing is created
        // or lost on the way.
        QCOMPARE(loot.wood + after.resources.wood, 400.0);
        QCOMPARE(loot.food + after.resources.food, 90.0);
        // The capacity is that of the army after the battle: the dead carry nothing.
        QVERIFY(loot.wood + loot.clay + loot.iron + loot.food <=
                double(f.gm->_army_loot_capacity(f.army().troops, true)));
    }

    // A camp defends with the founder's troops and those of its allies as one force. The survivors
    // then have to be handed back without a unit too many or too few, although the shares rarely
    // come out even.
    void camp_battle_survivors_are_shared_out_to_the_last_one() {
        ArmyFixture f(5);
        f.village().troops[QStringLiteral("light_cav")] = 400;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("x"),
                                     troops({{"spearman", 31}, {"shadow_walker", 3}}));
        // Founder and first ally hold 31 spearmen each, the second ally 11, which makes 73. The
        // two equal holders make rounding visible. The contingents are set on the live camp, so
        // the later checks can read the result from the same object.
        camp->allied_contingents = {
            {QStringLiteral("y"), QStringLiteral("ی"), troops({{"spearman", 31}}), false, false},
            {QStringLiteral("z"), QStringLiteral("ز"), troops({{"spearman", 11}, {"secret_keeper", 1}}),
             false, false},
        };
        strike(f, ArmyTarget::camp_combat(*camp), troops({{"light_cav", 30}}), QStringLiteral("camp_attack"));

        // The outcome is left open: the title must start with the victory or the defeat text,
        // whichever matches the report's flag.
        const BattleReport &report = f.gm->state->battle_reports.front();
        QCOMPARE(report.title.startsWith(report.victory ? QStringLiteral("پیروزی در حمله به کمپ بیگانه")
                                                        : QStringLiteral("شکست در حمله به کمپ بیگانه")),
                 true);
        QCOMPARE(report.target_id, QStringLiteral("x"));
        QVERIFY(!report.loot);
        const qint64 survivors = rows_total(*report.defender_units, &ReportUnitRow::returned);
        // The test would prove little if nobody or everybody survived, since no rounding would be
        // needed. This line ensures that there is something to divide.
        QVERIFY(survivors > 0 && survivors < 73);
        QCOMPARE(count_of(camp->troops, QStringLiteral("spearman")) +
                     count_of(camp->allied_contingents[0].troops, QStringLiteral("spearman")) +
                     count_of(camp->allied_contingents[1].troops, QStringLiteral("spearman")),
                 survivors);
        // The two equal holders differ by at most the one left over, which
        // goes to the founder.
        const qint64 founder = count_of(camp->troops, QStringLiteral("spearman"));
        const qint64 first = count_of(camp->allied_contingents[0].troops, QStringLiteral("spearman"));
        // If 35 survivors fall to the two equal holders together, 18 for the founder and 17 for
        // the ally is accepted, but not the reverse.
        QVERIFY(founder == first || founder == first + 1);
        // Their spies never fought.
        QCOMPARE(count_of(camp->troops, QStringLiteral("shadow_walker")), qint64(3));
        QCOMPARE(count_of(camp->allied_contingents[1].troops, QStringLiteral("secret_keeper")), qint64(1));
        QCOMPARE(f.village().stats.troops_lost, rows_total(*report.attacker_units, &ReportUnitRow::losses));
    }

    // M10 multiplies the finished battle XP, after its limit, so the booked amount may exceed it:
    // 20995 * 1.05 = 22044.75, which is booked as 22045 and not cut to 22044.
    void camp_battle_xp_gains_5_percent_with_m10_after_the_cap_data() {
        QTest::addColumn<bool>("m10");
        QTest::addColumn<qint64>("xp");
        QTest::newRow("without M10") << false << qint64(20995);
        QTest::newRow("with M10") << true << qint64(22045);
    }

    void camp_battle_xp_gains_5_percent_with_m10_after_the_cap() {
        QFETCH(bool, m10);
        QFETCH(qint64, xp);
        ArmyFixture f(20);
        f.village().troops[QStringLiteral("cataphract")] = 5000;
        if (m10)
            f.village().completed_researches.append(QStringLiteral("M10"));
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("x"),
                                     troops({{"cataphract", 1500}}));
        // The force is large on both sides so that the battle XP reaches its limit. Smaller armies
        // would not show whether the bonus comes before or after it.
        strike(f, ArmyTarget::camp_combat(*camp), troops({{"cataphract", 5000}}),
               QStringLiteral("camp_attack"));
        QCOMPARE(*f.gm->state->battle_reports.front().xp_earned, xp);
        const XpTransaction *booked = last_xp(f);
        QCOMPARE(booked->amount, xp);
        // The ledger names the camp as the source and its founder only in the metadata, whereas
        // the report of a camp battle uses the founder's id as its target.
        QCOMPARE(booked->source_id, QStringLiteral("camp_1"));
        QCOMPARE(booked->metadata, nlohmann::ordered_json({{"enemy_id", "x"}, {"result", "win"}}));
    }

    // Without enemy spies the mission succeeds undetected and all four spies survive. Unlike a
    // battle, it does not consume the rebel.
    void a_spy_mission_on_an_unguarded_rebel_sees_everything() {
        ArmyFixture f;
        // The entry with 0 takabara checks that empty counts are left out of the list of troops in
        // the report.
        f.add_rebel(5, troops({{"cataphract", 2}, {"takabara", 0}}));
        f.gm->state->ai_villages.at(QStringLiteral("rebel_5")).resources = {10.7, 0, 3, 0};
        QSignalSpy consumed(f.gm.get(), &GameManager::rebel_consumed);
        strike(f, rebel(5), troops({{"shadow_walker", 4}}), QStringLiteral("spy"));

        QCOMPARE(consumed.count(), 0);
        QVERIFY(f.gm->state->ai_villages.contains(QStringLiteral("rebel_5")));
        QCOMPARE(f.army().troops, troops({{"shadow_walker", 4}}));
        const BattleReport &report = f.gm->state->battle_reports.front();
        QCOMPARE(report.kind, QStringLiteral("spy"));
        QCOMPARE(report.victory, true);
        QCOMPARE(report.detected, std::optional<bool>(false));
        QCOMPARE(report.target_id, QStringLiteral("rebel_5"));
        QCOMPARE(report.title, QStringLiteral("موفقیت در جاسوسی از شورشی سطح 5"));
        // The body is compared as a whole, so the order of the lines matters as well. Resources
        // are cut to whole numbers: 10.7 wood is shown as 10. A missing commander is stated in a
        // line of its own.
        QCOMPARE(report.body, QStringLiteral("جاسوسان مهاجم کشته: 0\n"
                                             "جاسوسان مهاجم مجروح: 0\n"
                                             "تعداد کل نیروها: 2\n"
                                             "ترکیب نیروها: گران\u200cسپه (کاتافراکت): 2\n"
                                             "چوب: 10\n"
                                             "خشت: 0\n"
                                             "آهن: 3\n"
                                             "گندم: 0\n"
                                             "فرمانده: فرمانده\u200cای در دهکده حضور ندارد"));
    }

    // One spy against 400 is bound to fail. The report then ends after the two lines on the
    // attacker's own losses and reveals neither troops nor resources nor commander.
    void a_failed_spy_mission_reports_only_its_losses() {
        ArmyFixture f;
        f.add_rebel(6, troops({{"shadow_walker", 400}, {"takabara", 3}}));
        strike(f, rebel(6), troops({{"shadow_walker", 1}}), QStringLiteral("spy"));
        const BattleReport &report = f.gm->state->battle_reports.front();
        QCOMPARE(report.victory, false);
        QCOMPARE(report.body, QStringLiteral("جاسوسان مهاجم کشته: %1\nجاسوسان مهاجم مجروح: 0")
                                  .arg(report.spy_result->attacker.totals.dead));
        // at() still finds the rebel, so a failed mission does not consume it either. The 3
        // takabara are untouched: just the spies of both sides meet.
        const AiVillageState &site = f.gm->state->ai_villages.at(QStringLiteral("rebel_6"));
        QCOMPARE(count_of(site.troops, QStringLiteral("takabara")), qint64(3));
        QCOMPARE(count_of(site.troops, QStringLiteral("shadow_walker")),
                 400 - report.spy_result->defender.totals.dead);
        // The wounded spies have been recorded at the site, even if the record holds none.
        QVERIFY(site.wounded_spies.has_value());
        QCOMPARE(MissionShares::head_count(f.army().troops), 1 - report.spy_result->attacker.totals.dead);
    }

    // The founder's and the ally's troops are reported as one garrison: 5 spearmen and 2 takabara
    // make 7. A camp has no stock to show, so the four resource lines stay but read 0.
    void a_camp_spy_report_shows_no_resources() {
        ArmyFixture f;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("x"),
                                     troops({{"spearman", 5}}));
        camp->allied_contingents.push_back(
            {QStringLiteral("y"), QStringLiteral("ی"), troops({{"takabara", 2}}), false, false});
        strike(f, ArmyTarget::camp_combat(*camp), troops({{"shadow_walker", 2}}), QStringLiteral("camp_spy"));

        const BattleReport &report = f.gm->state->battle_reports.front();
        QCOMPARE(report.kind, QStringLiteral("spy"));
        QCOMPARE(report.target_id, QStringLiteral("x"));
        QCOMPARE(report.title, QStringLiteral("موفقیت در جاسوسی از کمپ بیگانه"));
        QCOMPARE(report.body, QStringLiteral("جاسوسان مهاجم کشته: 0\n"
                                             "جاسوسان مهاجم مجروح: 0\n"
                                             "تعداد کل نیروها: 7\n"
                                             "ترکیب نیروها: سپردار (نیزه\u200cدار): 5، تاکابارا (زرنگ): 2\n"
                                             "چوب: 0\n"
                                             "خشت: 0\n"
                                             "آهن: 0\n"
                                             "گندم: 0\n"
                                             "فرمانده: فرمانده\u200cای در دهکده حضور ندارد"));
        QCOMPARE(camp->troops, troops({{"spearman", 5}}));
        // After an undetected mission the camp's wounded spies are an empty map, not unset: the
        // mission was resolved and wounded nobody.
        QCOMPARE(camp->wounded_spies, std::optional<TroopCounts>(TroopCounts{}));
    }

    // The spy mission divides its surviving defenders among the holders just as a camp battle
    // does. Both sides of the camp own 9 spies, so 7 survivors would be split into 4 for the
    // founder and 3 for the ally. Other troops of the camp keep their numbers.
    void a_guarded_camp_shares_its_surviving_spies() {
        ArmyFixture f;
        f.village().troops[QStringLiteral("shadow_walker")] = 60;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("x"),
                                     troops({{"spearman", 5}, {"shadow_walker", 9}}));
        camp->allied_contingents.push_back({QStringLiteral("y"), QStringLiteral("ی"),
                                            troops({{"shadow_walker", 9}, {"takabara", 2}}), false, false});
        strike(f, ArmyTarget::camp_combat(*camp), troops({{"shadow_walker", 60}}),
               QStringLiteral("camp_spy"));

        const SpyResult &result = *f.gm->state->battle_reports.front().spy_result;
        QVERIFY(result.detected);
        const qint64 founder = count_of(camp->troops, QStringLiteral("shadow_walker"));
        const qint64 ally =
            count_of(camp->allied_contingents.front().troops, QStringLiteral("shadow_walker"));
        QCOMPARE(founder + ally, result.defender.totals.survivors);
        QVERIFY(founder == ally || founder == ally + 1);
        QCOMPARE(count_of(camp->troops, QStringLiteral("spearman")), qint64(5));
        QCOMPARE(count_of(camp->allied_contingents.front().troops, QStringLiteral("takabara")), qint64(2));
    }

    // The camp may disappear while the army is on its way. The army then turns round with everyone
    // it had, and neither a battle nor a report results.
    void a_vanished_camp_resolves_nothing() {
        ArmyFixture f;
        const auto camp = f.add_camp(QStringLiteral("camp_1"), QPointF(0, 3), QStringLiteral("x"),
                                     troops({{"spearman", 5}}));
        QVERIFY(f.gm->send_army(ArmyTarget::camp_combat(*camp), troops({{"takabara", 3}}),
                                QStringLiteral("camp_attack")));
        // This has to happen between sending and arrival, since send_army() needs the camp as a
        // target and the arrival looks for it again.
        f.gm->state->world_camps.clear();
        f.tick(f.army().duration);
        QCOMPARE(f.army().state, QStringLiteral("returning"));
        QCOMPARE(f.army().troops, troops({{"takabara", 3}}));
        QVERIFY(f.gm->state->battle_reports.empty());
    }

    // The rows pair the damage with the side's own word on whether the commander died. Without
    // damage that word is ignored. With damage, health falls from 100 and stops at 0: 150 damage
    // gives 0, not -50. A reported death sets health to 0 even after 5 damage.
    void engine_commander_results_data() {
        QTest::addColumn<std::optional<double>>("damage");
        QTest::addColumn<std::optional<bool>>("died");
        QTest::addColumn<qint64>("health");
        QTest::addColumn<QString>("status");
        QTest::newRow("no figures") << std::optional<double>() << std::optional<bool>() << qint64(100)
                                    << "home";
        QTest::newRow("no damage, though it says died")
            << std::optional<double>(0.0) << std::optional<bool>(true) << qint64(100) << "home";
        QTest::newRow("a wound") << std::optional<double>(30.0) << std::optional<bool>() << qint64(70)
                                 << "home";
        // The remaining health is cut, not the damage: 100 - 2.5 = 97.5 becomes 97.
        QTest::newRow("a fraction of a wound is cut")
            << std::optional<double>(2.5) << std::optional<bool>(false) << qint64(97) << "home";
        QTest::newRow("health runs out")
            << std::optional<double>(150.0) << std::optional<bool>() << qint64(0) << "dead";
        QTest::newRow("the side says it died")
            << std::optional<double>(5.0) << std::optional<bool>(true) << qint64(0) << "dead";
    }

    void engine_commander_results() {
        QFETCH(std::optional<double>, damage);
        QFETCH(std::optional<bool>, died);
        QFETCH(qint64, health);
        QFETCH(QString, status);
        ArmyFixture f;
        f.gm->_apply_engine_commander_result({damage, died});
        const CommanderState &commander = f.village().commander;
        QCOMPARE(commander.health, health);
        QCOMPARE(commander.status, status);
        // A dead commander returns 86,400,000 ms, or 24 hours, after the current game time. For
        // one who lives, the field stays 0. The clock does not move in this test, so the exact
        // value can be compared.
        QCOMPARE(commander.revive_at, status == u"dead" ? f.gm->game_now_msec() + 86'400'000 : qint64(0));
    }

    // An offline battle leaves the commander as it was.
    void the_engine_leaves_the_commander_unharmed() {
        ArmyFixture f;
        f.add_rebel(8, troops({{"cataphract", 80}}));
        // The last argument sends the commander along. Five takabara against 80 cataphracts are
        // hopeless odds, so an unharmed commander cannot be explained by an easy fight.
        QVERIFY(f.gm->send_army(rebel(8), troops({{"takabara", 5}}), QStringLiteral("attack"), true));
        f.tick(f.army().duration);
        const BattleReport &report = f.gm->state->battle_reports.front();
        QCOMPARE(report.attacker_has_commander, std::optional<bool>(true));
        QCOMPARE(report.attacker_commander_health, std::optional<qint64>(100));
        // After the battle the commander is still with the army and counts as deployed; the tick
        // over the return leg brings it home.
        QCOMPARE(f.village().commander.status, QStringLiteral("deployed"));
        f.tick(f.army().duration);
        QCOMPARE(f.village().commander.status, QStringLiteral("home"));
    }
};

// As a console test this needs no display. The class carries Q_OBJECT inside a .cpp file, so its
// moc output has to be included at the end.
QTEST_GUILESS_MAIN(TestMissionResolution)
#include "test_mission_resolution.moc"
