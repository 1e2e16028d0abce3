/*
 * Drives the main screen frame by frame and checks what play does to the game state and to the
 * labels that show it. Each test builds its own MainFixture; open() runs start-up and returns
 * Main, and process() then advances the game by the seconds it is given, so hours of play pass
 * without waiting. Signed out, the loop completes builds and research itself; signed in, with
 * MainFixture fx(true), it leaves them to the server and shows the server's power and caps. Stocks
 * set between frames stay unclamped until the next frame, which several tests need to pay for
 * work.
 */
#include "fixture_main.h"

#include "kit/DurationText.h"
#include "kit/NodePath.h"
#include "kit/PictureButton.h"
#include "kit/ResourceBar.h"
#include "map/LocalWorld.h"
#include "state/armies/ArmyTarget.h"
#include "tests/support/TaskRunner.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Wood, clay and iron of a fresh game, once a frame has cut their stocks to the cap.
const QString FULL_BAR = QStringLiteral("۱k / ۱k");

// Matches ASCII digits only; ۰ to ۹ are other code points and do not count. The pattern is static,
// so it is built once and not on each call.
bool has_latin_digit(const QString &text) {
    static const QRegularExpression latin(QStringLiteral("[0-9]"));
    return latin.match(text).hasMatch();
}

} // namespace

class TestMainFrameLoop : public QObject {
    Q_OBJECT

  private slots:
    void opening_the_screen_starts_a_fresh_game() {
        MainFixture fx;
        // There is no state to write to before init_game() or open(), so the old game has to be
        // created before it can be marked.
        fx.gm->init_game();
        fx.village().resources.wood = 5.0;
        fx.village().name = QStringLiteral("کهنه");
        fx.open();
        QVERIFY(fx.gm->state);
        // Neither mark survives open(): wood is 1500 again, not 5. It is still above the cap
        // because no frame has run.
        QCOMPARE(fx.village().resources.wood, 1500.0);
        QCOMPARE(fx.village().name, VillageState().name);
    }

    void start_up_hands_the_generated_world_to_the_game() {
        MainFixture fx;
        Main &main = fx.open();
        QVERIFY(main.local_world());
        qsizetype rebels = 0;
        for (const auto &site : main.local_world()->villages)
            rebels += site->rebel() ? 1 : 0;
        QVERIFY(rebels >= LocalWorld::REBEL_MIN_COUNT);
        // The map's rebel sites and the game's ai_villages have to stay paired; a rebel without
        // its entry would make the counts differ.
        QCOMPARE(qsizetype(fx.gm->state->ai_villages.size()), rebels);
        QVERIFY(!fx.gm->state->ranking_players.empty());
    }

    void a_beaten_rebel_is_replaced_by_a_new_one() {
        MainFixture fx;
        Main &main = fx.open();
        // A reference to the live list, so the checks after the signal see the replacement. The
        // size is copied first, for comparison.
        const WorldVillageList &sites = main.local_world()->villages;
        const qsizetype before = qsizetype(sites.size());
        QString beaten;
        for (const auto &site : sites) {
            if (site->rebel()) {
                beaten = site->id;
                break;
            }
        }
        // Emitted by hand in place of a battle. No event loop runs before the checks, so the
        // replacement has to be complete when the emit returns.
        emit fx.gm->rebel_consumed(beaten);
        QCOMPARE(qsizetype(sites.size()), before);
        // The replacement is appended, so it is the last site. One out and one in leaves the count
        // as it was.
        const auto newest = sites.back();
        QVERIFY(newest->rebel() && newest->id != beaten);
        QVERIFY(std::none_of(sites.begin(), sites.end(), [&](const auto &s) { return s->id == beaten; }));
        QVERIFY(fx.gm->state->ai_villages.contains(newest->id));
    }

    void signed_out_an_army_marches_and_its_beaten_rebel_is_replaced() {
        MainFixture fx;
        Main &main = fx.open();
        const WorldVillageList &sites = main.local_world()->villages;
        std::shared_ptr<WorldVillage> nearest;
        for (const auto &site : sites) {
            // manhattanLength() is |x| + |y|, so a site at (3, -4) counts as 7 from the origin. A
            // near rebel keeps the march short.
            if (site->rebel() && (!nearest || site->pos.manhattanLength() < nearest->pos.manhattanLength()))
                nearest = site;
        }
        QVERIFY(nearest);
        const QString target = nearest->id;
        const qsizetype count = qsizetype(sites.size());
        fx.village().troops[QStringLiteral("takabara")] = 50;
        fx.village().buildings[QStringLiteral("CampGround")].level = 1; // armies leave from the camp ground
        QVERIFY(fx.gm->send_army(ArmyTarget::of_site(*nearest), TroopCounts{{QStringLiteral("takabara"), 5}},
                                 QStringLiteral("attack")));
        QCOMPARE(fx.village().armies.size(), std::size_t(1));
        // The spy has to be in place before the army moves, as it records only signals emitted
        // after its creation.
        QSignalSpy consumed(fx.gm.get(), &GameManager::rebel_consumed);
        // Each frame is one second, so the limit is two hours of game time. The loop stops at the
        // first signal; an army that never arrives fails the count below instead of hanging the
        // test.
        for (int frame = 0; frame < 7200 && consumed.isEmpty(); ++frame)
            main.process(1.0);
        QCOMPARE(consumed.count(), 1);
        QVERIFY(
            std::none_of(sites.begin(), sites.end(), [&](const auto &site) { return site->id == target; }));
        QCOMPARE(qsizetype(sites.size()), count);
        QVERIFY(fx.gm->state->ai_villages.contains(sites.back()->id));
    }

    void the_top_bar_is_filled_before_the_first_frame() {
        MainFixture fx;
        Main &main = fx.open();
        // No frame has run: the stocks, caps and power are start-up's.
        for (QLabel *label : {main.wood_label, main.clay_label, main.iron_label, main.food_label})
            QVERIFY2(label->text().contains(QStringLiteral(" / ")), qPrintable(label->text()));
        // Compared with the amount in the state, so the test does not depend on a particular
        // starting stock of food.
        QCOMPARE(main.food_label->text(),
                 Main::_format_persian_amount(fx.village().resources.food) + QStringLiteral(" / ۱k"));
        QCOMPARE(main.power_label->text(),
                 QStringLiteral("💪\n") + Main::_format_persian_amount(double(fx.gm->calc_player_power())));
    }

    void the_first_frame_clamps_the_stocks_to_the_cap() {
        MainFixture fx;
        Main &main = fx.open();
        main.process(0.016);
        QCOMPARE(main.wood_label->text(), FULL_BAR);
        QCOMPARE(main.clay_label->text(), FULL_BAR);
        QCOMPARE(main.iron_label->text(), FULL_BAR);
        // Food still has room under its cap and its stock moves with production, so only the cap
        // is a fixed text.
        QVERIFY(main.food_label->text().endsWith(QStringLiteral(" / ۱k")));
        QCOMPARE(main.power_label->text(),
                 QStringLiteral("💪\n") + Main::_format_persian_amount(double(fx.gm->calc_player_power())));
        // Stock, slash and cap read left to right.
        for (QLabel *label : {main.wood_label, main.clay_label, main.iron_label, main.food_label})
            QCOMPARE(label->layoutDirection(), Qt::LeftToRight);
    }

    void a_minute_of_play_grows_the_food_in_persian_digits() {
        MainFixture fx;
        Main &main = fx.open();
        main.process(0.016);
        const double food_before = fx.village().resources.food;
        const QString text_before = main.food_label->text();
        // 60 seconds in frames of half a second. Food has to grow in that time, while wood is
        // already full and must not move.
        fx.run_frames(60.0, 0.5);
        QVERIFY(fx.village().resources.food > food_before);
        const QString text = main.food_label->text();
        QVERIFY2(text != text_before, qPrintable(text));
        QCOMPARE(text, Main::_format_persian_amount(fx.village().resources.food) + QStringLiteral(" / ۱k"));
        QVERIFY2(!has_latin_digit(text), qPrintable(text));
        QCOMPARE(main.wood_label->text(), FULL_BAR);
    }

    void signed_out_no_request_reaches_the_server() {
        MainFixture fx;
        QVERIFY(!fx.client->is_authenticated());
        Main &main = fx.open();
        // Returning to the foreground makes the refreshes due when signed in; signed out it must
        // lead to no request.
        main._notification(Qt::ApplicationActive);
        fx.run_frames(120.0);
        fx.end_frame();
        // Allows 300 ms for a request that is still on its way, so that the count below is not
        // read too early.
        QVERIFY(!fx.server.wait_for_requests(1, 300));
        QCOMPARE(fx.server.request_count(), 0);
    }

    void signed_out_the_loop_completes_research_training_and_jobs() {
        MainFixture fx;
        Main &main = fx.open();
        fx.village().buildings[QStringLiteral("HouseOfKnowledge")].level = 1;
        fx.village().buildings[QStringLiteral("barracks")].level = 1;
        fx.village().xp_current = 5000;
        QVERIFY(fx.gm->start_research(QStringLiteral("P3")).ok);
        QVERIFY(fx.gm->start_unit_training(QStringLiteral("barracks"), QStringLiteral("takabara"), 2));
        const auto count = [&] {
            // A unit without an entry counts as 0, and looking it up with find() does not add one.
            const auto it = fx.village().troops.find(QStringLiteral("takabara"));
            return it == fx.village().troops.end() ? qint64(0) : it->second;
        };
        const qint64 troops_before = count();
        // P3 takes 1800 seconds: after 1799 it is still open, and one more second completes it.
        // Both trainees are ready by then, and their training opens no popup.
        fx.run_frames(1799.0, 1.0);
        QVERIFY(!fx.gm->has_research(QStringLiteral("P3")));
        QCOMPARE(count(), troops_before + 2);
        QVERIFY(!main.resource_details_popup);
        fx.run_frames(1.0);
        QVERIFY(fx.gm->has_research(QStringLiteral("P3")));
        QVERIFY(!fx.village().research_queue);
        // The completion is announced by the research's name.
        QVERIFY(main.resource_details_popup);
        const QString name = fx.gm->data().find_research(QStringLiteral("P3"))->name;
        QCOMPARE(main.resource_details_popup->findChild<QLabel *>()->text(),
                 QStringLiteral("پژوهش «%1» تکمیل شد.").arg(name));

        // The armory's job ends on the game clock as well.
        fx.village().buildings[QStringLiteral("Armory")].level = 1;
        // Far above the cap, so the weapon upgrade has to be bought before the next frame clamps
        // the stocks.
        fx.village().resources = {50'000, 50'000, 50'000, 50'000};
        QVERIFY(fx.gm->upgrade_unit_weapon(QStringLiteral("takabara")).ok);
        const double seconds = double(fx.gm->armory_weapon_upgrade_time(QStringLiteral("takabara")));
        QCOMPARE(fx.gm->unit_weapon_level(QStringLiteral("takabara")), 0);
        fx.run_frames(seconds + 1.0);
        QCOMPARE(fx.gm->unit_weapon_level(QStringLiteral("takabara")), 1);
        Q_UNUSED(main);
    }

    void signed_out_an_upgrade_completes_on_its_site() {
        MainFixture fx;
        Main &main = fx.open();
        fx.gm->set_test_ignore_building_prerequisites(true);
        fx.village().resources = {50'000, 50'000, 50'000, 50'000};
        QVERIFY(fx.gm->upgrade_existing_building(QStringLiteral("farm")));
        // A copy, because the queue entry is gone once the build completes.
        const BuildQueueEntry q = *fx.village().build_queue;
        Site site(main.resource_background);
        // Points the loop at the site whose overlay it updates and, when the build ends, clears.
        main.active_node = site.button;

        // Halfway: the bar and the countdown follow the game clock.
        const double half = double(q.duration) / 2000.0;
        main.process(half);
        QCOMPARE(site.progress->value(), 50);
        // The time left is rounded up to whole seconds, so 29,500 ms reads as 30 s and zero is not
        // shown while time remains.
        const qint64 left = qint64(std::ceil(double(q.end_time - fx.gm->game_now_msec()) / 1000.0));
        QCOMPARE(site.countdown->text(), DurationText::_format_time(double(left)));

        // This also demands the message: the test fails if it is not logged. It has to be
        // announced before the frame that logs it.
        QTest::ignoreMessage(QtInfoMsg, "ساختمان farm ارتقا یافت!");
        // The extra millisecond takes the clock past end_time even if a half lost a fraction of a
        // millisecond.
        main.process(half + 0.001);
        QCOMPARE(fx.gm->building_level(QStringLiteral("farm")), 2);
        QVERIFY(!fx.village().build_queue);
        // No event loop runs between the frame and these lookups, so a child merely scheduled with
        // deleteLater() would still be found.
        QVERIFY(!site.button->findChild<QProgressBar *>(QStringLiteral("BuildProgress")));
        QVERIFY(!site.button->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel")));
        QCOMPARE(site.time_label->text(), fx.data.find_building(QStringLiteral("farm"))->name);
        QCOMPARE(site.level_label->text(), QStringLiteral("2"));
        QVERIFY(!main.active_node);
        // An upgrade does not mark the site with a building.
        QVERIFY(!site.button->property("building_id").isValid());
    }

    void signed_out_a_new_building_marks_its_plot() {
        MainFixture fx;
        Main &main = fx.open();
        fx.gm->set_test_ignore_building_prerequisites(true);
        fx.village().resources = {50'000, 50'000, 50'000, 50'000};
        QVERIFY(fx.gm->start_plot_build(QStringLiteral("EmptyPlot"), QStringLiteral("Warehouse")));
        auto *plot = main.city_view->findChild<PictureButton *>(QStringLiteral("EmptyPlot"));
        Site site(plot);
        main.active_node = plot;
        // Read now, because the queue is emptied when the build completes. The extra second below
        // carries the clock past the end.
        const double seconds = double(fx.village().build_queue->duration) / 1000.0;
        // No console line for a new building.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("ارتقا یافت")));
        fx.run_frames(seconds + 1.0);
        QCOMPARE(fx.gm->building_level(QStringLiteral("Warehouse")), 1);
        // The button keeps its object name EmptyPlot; what stands on it is recorded in this
        // property.
        QCOMPARE(plot->property("building_id").toString(), QStringLiteral("Warehouse"));
        QCOMPARE(site.level_label->text(), QStringLiteral("1"));
        QVERIFY(!main.active_node);
    }

    void a_leftover_overlay_is_cleared_when_no_build_runs() {
        MainFixture fx;
        Main &main = fx.open();
        auto *town_hall = main.city_view->findChild<PictureButton *>(QStringLiteral("TownHall"));
        QCOMPARE(town_hall->property("building_id").toString(), QStringLiteral("town_hall"));
        // Puts a progress overlay on the town hall although nothing is queued. No build will
        // complete, so the frame itself has to notice the leftover and restore the name and level.
        Site site = Site::on(town_hall);
        main.active_node = town_hall;
        main.process(0.016);
        QVERIFY(!town_hall->findChild<QProgressBar *>(QStringLiteral("BuildProgress")));
        QVERIFY(!town_hall->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel")));
        QCOMPARE(site.time_label->text(), fx.data.find_building(QStringLiteral("town_hall"))->name);
        QCOMPARE(site.level_label->text(), QStringLiteral("1"));
        QVERIFY(!main.active_node);

        // A site that shows no progress is left alone.
        auto *plot = main.city_view->findChild<PictureButton *>(QStringLiteral("EmptyPlot2"));
        main.active_node = plot;
        main.process(0.016);
        // Still set, unlike for the town hall above, because there was no overlay to clear. The
        // cast gives QCOMPARE the same type on both sides.
        QCOMPARE(main.active_node.data(), static_cast<QWidget *>(plot));
    }

    void the_upgrade_modal_signature_follows_shortages_level_and_slot() {
        MainFixture fx;
        Main &main = fx.open();
        main.current_upgrade_building_id = QStringLiteral("farm");
        fx.village().buildings[QStringLiteral("farm")].level = 3;
        const ResourceAmounts cost = fx.gm->build_cost(QStringLiteral("farm"), 3);
        // The first part of the signature adds up the shortages, which fit the flags 1, 2, 4 and 8
        // in the order wood, clay, iron, food. Here that is 1 + 4 = 5; with clay and food short
        // below it is 2 + 8 = 10. Half a unit missing is already a shortage.
        fx.village().resources = {cost.wood - 1, cost.clay, cost.iron - 0.5, cost.food + 10};
        // Wood and iron short at level 3, nothing queued.
        QCOMPARE(main._upgrade_modal_live_signature(), QStringLiteral("5|3|false"));

        fx.village().resources = {cost.wood, cost.clay - 1, cost.iron, cost.food - 1};
        QCOMPARE(main._upgrade_modal_live_signature(), QStringLiteral("10|3|false"));
        fx.village().resources = {cost.wood, cost.clay, cost.iron, cost.food};
        fx.gm->set_test_ignore_building_prerequisites(true);
        QVERIFY(fx.gm->upgrade_existing_building(QStringLiteral("farm")));
        // Stocks that exactly match the cost are enough to start. The shortage flags depend on
        // what is left afterwards, so only the rest is compared: the level stays 3 until the build
        // completes, and the slot is now taken.
        QVERIFY(main._upgrade_modal_live_signature().endsWith(QStringLiteral("|3|true")));
    }

    void the_upgrade_modal_keeps_its_signature_only_while_shown() {
        MainFixture fx;
        Main &main = fx.open();
        main.current_upgrade_building_id = QStringLiteral("farm");
        main.process(0.016);
        QVERIFY(!main.upgrade_modal->property("live_signature").isValid()); // closed: no check

        main.upgrade_modal->show();
        main.process(0.016);
        QCOMPARE(main.upgrade_modal->property("live_signature").toString(),
                 main._upgrade_modal_live_signature());

        main.building_modal_mode = QStringLiteral("build");
        const QString kept = main.upgrade_modal->property("live_signature").toString();
        // With empty stocks a new signature would flag each resource the farm costs, so an
        // unchanged property shows that the loop skips the check in build mode.
        fx.village().resources = {0, 0, 0, 0};
        main.process(0.016);
        QCOMPARE(main.upgrade_modal->property("live_signature").toString(), kept);
    }

    void the_test_speed_runs_only_the_game_clock_faster() {
        MainFixture fx;
        Main &main = fx.open();
        fx.gm->set_test_speed_enabled(true);
        const qint64 before = fx.gm->game_now_msec();
        main.process(1.0);
        // Ten times normal speed: a frame of one second moves the clock by 10,000 ms.
        QCOMPARE(fx.gm->game_now_msec() - before, qint64(10'000));
    }

    void without_a_state_the_loop_stops_early() {
        MainFixture fx;
        Main &main = fx.open();
        main.process(0.016);
        const QString shown = main.wood_label->text();
        // From here on nothing may read the state. The label keeping its old text shows that both
        // calls returned before writing to it.
        fx.gm->state.reset();
        main.process(1.0);
        main._update_top_bar();
        QCOMPARE(main.wood_label->text(), shown);
        // Has to cope with a missing state and a null second argument; the test passes if the call
        // returns.
        main._on_music_volume_changed(35.0, nullptr);
    }

    void signed_in_the_server_finishes_jobs_and_gives_the_power() {
        MainFixture fx(true);
        QVERIFY(fx.client->is_authenticated());
        Main &main = fx.open();
        // Jobs the server started, ending within the hour.
        const qint64 now = fx.gm->game_now_msec();
        BuildQueueEntry build;
        build.building_id = QStringLiteral("farm");
        build.start_time = now;
        // Milliseconds here, but the research entry below keeps its duration in seconds: 60'000
        // and 60 are the same minute. Both end times are in milliseconds.
        build.duration = 60'000;
        build.end_time = now + build.duration;
        fx.village().build_queue = build;
        ResearchQueueEntry research;
        research.research_id = QStringLiteral("P3");
        research.start_time = now;
        research.duration = 60;
        research.end_time = now + 60'000;
        fx.village().research_queue = research;
        main.process(0.016);
        // No server_power is set yet, so the label shows zero and not the power worked out
        // locally.
        QCOMPARE(main.power_label->text(), QStringLiteral("💪\n۰"));
        fx.village().server_power = 12345;
        fx.village().server_capacity =
            OrderedMap<QString, double>{{QStringLiteral("wood"), 1500.0}, {QStringLiteral("clay"), 999999.0}};
        // 4000 seconds in frames of ten, far beyond the minute both jobs needed. Signed out, they
        // would have completed long before.
        fx.run_frames(4000.0, 10.0);
        // Neither the build nor the research completes locally.
        QVERIFY(fx.village().build_queue);
        QVERIFY(fx.village().research_queue);
        QCOMPARE(main.power_label->text(), QStringLiteral("💪\n۱۲.۳k"));
        // Clay shows the wood cap, not its own.
        QVERIFY(main.clay_label->text().endsWith(QStringLiteral(" / ۲k")));
    }

    void signed_in_start_up_applies_the_clients_village() {
        MainFixture fx(true);
        fx.server.route("GET", "/api/v1/village", ScriptedResponse::json(200, R"({"name": "دژ سرور",
                            "resources": {"wood": 4321, "clay": 222, "iron": 333, "food": 444},
                            "power": 777, "capacity": {"wood": 5000, "food": 8000}})"));
        // Has to finish before open(), because start-up applies the village the client already
        // holds. The result is empty if the call did not complete, hence the double check below.
        const std::optional<ApiResult> fetched = run_to_completion(fx.client->fetch_village());
        QVERIFY(fetched && fetched->ok);
        QCOMPARE(fx.server.request_count(), 1);

        Main &main = fx.open();
        QCOMPARE(fx.village().name, QStringLiteral("دژ سرور"));
        QCOMPARE(fx.village().server_power, std::optional<qint64>(777));
        // From the first frame on: the server's stocks, caps and power.
        main.process(0.016);
        QCOMPARE(main.wood_label->text(), QStringLiteral("۴.۳k / ۵k"));
        // The reply gives no cap for clay, which shows wood's 5000; food has its own 8000.
        QCOMPARE(main.clay_label->text(), QStringLiteral("۲۲۲ / ۵k"));
        QCOMPARE(main.food_label->text(), QStringLiteral("۴۴۴ / ۸k"));
        QCOMPARE(main.power_label->text(), QStringLiteral("💪\n۷۷۷"));
        // Start-up asks for the world around the village once; the first
        // frames ask nothing else.
        fx.run_frames(3.0);
        // The count is for the whole test: request 0 is the village fetched above, so the three
        // world requests are 1 to 3. Waiting another 200 ms then shows that no fifth one follows.
        QVERIFY(fx.server.wait_for_requests(4));
        QCOMPARE(fx.server.requests()[1].path(), QByteArray("/api/v1/world/villages"));
        QCOMPARE(fx.server.requests()[2].path(), QByteArray("/api/v1/world/camps"));
        QCOMPARE(fx.server.requests()[3].path(), QByteArray("/api/v1/world/rebels"));
        QVERIFY(!fx.server.wait_for_requests(5, 200));
    }

    void signed_in_without_a_cached_village_the_fresh_one_stays() {
        MainFixture fx(true);
        Main &main = fx.open();
        main.process(0.016);
        // Signing in alone does not replace the village: nothing was fetched, so the default name
        // and the locally computed caps remain.
        QCOMPARE(fx.village().name, VillageState().name);
        QCOMPARE(main.wood_label->text(), FULL_BAR);
        QCOMPARE(fx.server.request_count(), 0);
    }

    void regaining_focus_signed_in_makes_the_refreshes_due() {
        MainFixture fx(true);
        Main &main = fx.open();
        main._notification(Qt::ApplicationInactive);
        // Losing focus leaves the timers alone; only the return below moves them.
        QCOMPARE(main.refresh.online_live_refresh_elapsed, 0.0);
        main._notification(Qt::ApplicationActive);
        QCOMPARE(main.refresh.online_live_refresh_elapsed, 999.0);
        QCOMPARE(main.refresh.online_village_refresh_elapsed, 999.0);
        QCOMPARE(main.refresh.online_world_refresh_elapsed, 999.0);
        // Saving is not a refresh, so regaining focus does not bring it forward.
        QCOMPARE(main.refresh.online_save_elapsed, 0.0);

        // A second, signed-out fixture with its own game: the same notification must leave its
        // timers at zero.
        MainFixture offline;
        Main &signed_out = offline.open();
        signed_out._notification(Qt::ApplicationActive);
        QCOMPARE(signed_out.refresh.online_live_refresh_elapsed, 0.0);
        QCOMPARE(signed_out.refresh.online_village_refresh_elapsed, 0.0);
        QCOMPARE(signed_out.refresh.online_world_refresh_elapsed, 0.0);
    }

    void the_header_values_are_written_once_it_exists() {
        MainFixture fx;
        Main &main = fx.open();
        main.process(0.016); // before the header: skipped without error
        // Stand-alone labels take the place of a built header. They are declared after fx and so
        // are destroyed before it; no frame runs in between.
        QLabel xp;
        QLabel gold;
        main.header.xp_value_label = &xp;
        main.header.gold_value_label = &gold;
        fx.village().xp_current = 1250;
        fx.village().gold = 500;
        main._update_top_bar();
        // From a thousand on, amounts are shortened with a k, so 1250 becomes ۱.۲k; 500 is written
        // out in full.
        QCOMPARE(xp.text(), QStringLiteral("۱.۲k"));
        QCOMPARE(gold.text(), QStringLiteral("۵۰۰"));
    }

    void the_separate_resource_bar_shows_whole_wood_in_latin_digits() {
        MainFixture fx;
        // The bar works from the game manager alone, without the main screen, so it has to be
        // usable before a game exists.
        ResourceBar bar(*fx.gm);
        auto *label = node_at<QLabel>(&bar, QStringLiteral("WoodContainer/Label"));
        QVERIFY(label);
        bar.process(); // no game yet: nothing
        QCOMPARE(label->text(), QString());
        fx.gm->init_game();
        // The fraction is cut off, not rounded: 1234.99 shows as 1234, where rounding would give
        // 1235. There is no k and no cap here either.
        fx.village().resources.wood = 1234.99;
        bar.process();
        QCOMPARE(label->text(), QStringLiteral("1234"));
    }
};

// The class has Q_OBJECT and is declared in a .cpp file, so its moc output has to be included
// below it or the test will not link.
QTEST_MAIN(TestMainFrameLoop)
#include "test_main_frame_loop.moc"
