// The city plots, the town hall and the resource fields: where the buttons
// stand, which building each plot shows after a start, the stage pictures,
// the labels, the construction-site overlay and its recovery, and the cost
// badges.
#include "tests/main/fixture_main.h"

#include "kit/LayerHost.h"
#include "rules/VillageLayout.h"
#include "village/BuildSite.h"
#include "village/BuildingButton.h"
#include "village/CityPlots.h"
#include "village/CostBadges.h"
#include "village/OutlinedLabel.h"
#include "village/PlotPlacement.h"
#include "village/TownHallEffect.h"
#include "village/VillageContent.h"
#include "village/VillagePlacement.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Every packed picture counts as there, as in the game.
bool packed(const QString &path) {
    // The ":/" prefix turns an asset path into a Qt resource path, so the answer depends on what
    // is built into the test program and not on the working directory.
    return QFile::exists(QStringLiteral(":/") + path);
}

// Gives a widget's centre as a fraction of a 1536 x 1024 picture, the unit of the points in
// village_layout: a centre at (768, 512) becomes (0.5, 0.5). It starts from the unscaled
// rectangle, because the widget's own geometry changes with the zoom.
QPointF centre_point(QWidget *button) {
    const QRectF rect = village_placement::unscaled_rect(button);
    return QPointF(rect.center().x() / 1536.0, rect.center().y() / 1024.0);
}

// The points went through a multiplication and a division, so they are compared with a tolerance.
// 1e-6 of the 1536 px width is about 0.0015 px, far below a visible shift.
bool near(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// The first plot carries no number: 1 gives "EmptyPlot", 2 gives "EmptyPlot2". Tests count plots
// from 1, while the layout table and the hash remainders count from 0.
QString plot_name(int number) {
    return number == 1 ? QStringLiteral("EmptyPlot") : QStringLiteral("EmptyPlot%1").arg(number);
}

// Returns null when the city view has no such plot. The tests use the result without a check, so
// number has to stay within 1 to 20.
BuildingButton *plot(Main &main, int number) {
    return main.city_view->findChild<BuildingButton *>(plot_name(number));
}

// Clears every plot's mark and puts the given buildings (level 1) back on
// the plots by the start-up rule.
void restore_with(MainFixture &fx, const QStringList &ids) {
    // The levels have to be set before the restore below, since they tell it which buildings
    // stand. Buildings with a fixed place keep their level, as they never go onto a plot.
    for (auto it = fx.village().buildings.begin(); it != fx.village().buildings.end(); ++it) {
        if (!village_layout::is_fixed_building(it->first))
            it.value().level = 0;
    }
    // An id in the list ends at level 1 whatever it had before. A test that wants another level
    // has to set it after this call.
    for (const QString &id : ids)
        fx.village().buildings[id].level = 1;
    CityPlots &plots = fx.main->city_plots();
    const QList<PictureButton *> sorted = plots.city_plots();
    // An invalid QVariant removes the dynamic property. With the old marks gone, marks() reports
    // only what this restore placed. Pictures and labels from an earlier restore are not touched
    // here.
    for (PictureButton *button : sorted)
        button->setProperty(BuildingButton::BUILDING_ID_MARK, QVariant());
    plots._restore_built_plots(sorted);
}

// Writes the arrangement as "plot=building" strings, such as "EmptyPlot8=Armory", and leaves out
// plots without a mark. The strings follow the order of city_plots(), so expected lists must be
// written by plot number and not by building id.
QStringList marks(Main &main) {
    QStringList shown;
    for (PictureButton *button : main.city_plots().city_plots()) {
        const QString id = BuildingButton::building_id_of(button);
        if (!id.isEmpty())
            shown << button->objectName() + QLatin1Char('=') + id;
    }
    return shown;
}

// Makes a queue entry with times in milliseconds on the game clock. The end is derived, so the
// three times agree: start 10 000 and duration 100 000 give end 110 000. No target level is set; a
// test that needs one adds it to extra.
BuildQueueEntry build_of(const QString &building_id, const QString &plot, qint64 start, qint64 duration) {
    BuildQueueEntry q;
    q.building_id = building_id;
    q.plot_name = plot;
    q.start_time = start;
    q.duration = duration;
    q.end_time = start + duration;
    return q;
}

} // namespace

// The taps' receivers, recorded.
class TapsDouble : public Main {
  public:
    using Main::Main;
    // Each tap is appended in order, so comparing the whole list also shows a signal connected
    // twice: one click would then leave two entries.
    QList<QWidget *> plots_pressed;
    QList<std::pair<QString, QWidget *>> buildings_pressed;
    // Neither override calls Main's handler, so a click is noted and nothing further happens in
    // the game.
    void _on_plot_pressed(QWidget *plot) override { plots_pressed << plot; }
    void _on_building_pressed(const QString &building_id, QWidget *node) override {
        buildings_pressed.append({building_id, node});
    }
};

// Qt Test runs each private slot as a test of its own. A test that needs the game opens its own
// MainFixture, so no village, queue or clock passes from one test to the next.
class TestCityPlots : public QObject {
    Q_OBJECT
  private slots:
    void the_buttons_stand_at_their_points() {
        MainFixture fx;
        fx.assets = packed;
        Main &main = fx.open();
        for (const village_layout::NamedPoint &entry : village_layout::RESOURCE_BUILDING_LAYOUT) {
            QWidget *button = main.resource_view->findChild<QWidget *>(QLatin1StringView(entry.node));
            QVERIFY(button);
            QVERIFY2(near(centre_point(button), entry.point), entry.node);
            // The village centre is the one large button of the resource view, 320 px square; the
            // fields are 150 px. The sizes are unscaled, so they hold at any window size.
            const double edge = QLatin1StringView(entry.node) == u"VillageCenter" ? 320.0 : 150.0;
            QCOMPARE(village_placement::unscaled_size(button), QSizeF(edge, edge));
        }
        // The plot numbers start at 1 and the table at 0, hence the step down by one.
        for (int number = 1; number <= 20; ++number)
            QVERIFY(
                near(centre_point(plot(main, number)), village_layout::PLOT_POINTS[std::size_t(number - 1)]));
        BuildingButton *town_hall = main.city_view->findChild<BuildingButton *>(QStringLiteral("TownHall"));
        QVERIFY(near(centre_point(town_hall), village_layout::TOWN_HALL_POINT));
        QCOMPARE(BuildingButton::building_id_of(town_hall), QStringLiteral("town_hall"));
        // Every picture moved into the picture child; the buttons' own are clear.
        for (QWidget *button : {static_cast<QWidget *>(town_hall), static_cast<QWidget *>(plot(main, 1)),
                                main.resource_view->findChild<QWidget *>(QStringLiteral("Farm3")),
                                static_cast<QWidget *>(main.village_center_btn)}) {
            // The cast is unchecked. It holds only while every button in the list above really is
            // a BuildingButton, so a plain widget must not be added there.
            auto *picture = static_cast<BuildingButton *>(button);
            QVERIFY(!picture->has_texture());
            QVERIFY(picture->visual() && !picture->visual()->picture().isNull());
            // The picture child has to cover the whole button, since the button itself no longer
            // draws a picture.
            QCOMPARE(picture->visual()->size(), button->size());
        }
        // The fields and the town hall carry their labels from the start.
        auto *farm = main.resource_view->findChild<QWidget *>(QStringLiteral("Farm2"));
        auto *level = farm->findChild<OutlinedLabel *>(QStringLiteral("LevelLabel"));
        auto *name = farm->findChild<OutlinedLabel *>(QStringLiteral("TimeLabel"));
        QVERIFY(level && name);
        QCOMPARE(level->text(), QStringLiteral("1"));
        QCOMPARE(level->text_size(), 33);
        QCOMPARE(name->text(), fx.data.find_building(QStringLiteral("farm2"))->name);
        QCOMPARE(name->text_size(), 32);
        // A field has its name label from the start but does not show it. isHidden() asks for the
        // label's own flag, so the check does not depend on the window being on the screen.
        QVERIFY(name->isHidden());
        QVERIFY(town_hall->findChild<QLabel *>(QStringLiteral("LevelLabel")));
    }

    void every_button_tells_its_receiver_once() {
        MainFixture fx;
        TapsDouble &main = fx.open_as<TapsDouble>();
        // click() emits the signal before it returns, so the record can be read on the next line
        // without running the event loop.
        plot(main, 7)->click();
        QCOMPARE(main.plots_pressed, QList<QWidget *>{plot(main, 7)});
        auto *town_hall = main.city_view->findChild<PictureButton *>(QStringLiteral("TownHall"));
        town_hall->click();
        auto *clay = main.resource_view->findChild<PictureButton *>(QStringLiteral("ClayPit3"));
        clay->click();
        // The order is that of the clicks. The second entry also checks that the node ClayPit3
        // reports the id clay_pit3, the form the village data uses.
        const QList<std::pair<QString, QWidget *>> expected{{QStringLiteral("town_hall"), town_hall},
                                                            {QStringLiteral("clay_pit3"), clay}};
        QCOMPARE(main.buildings_pressed, expected);
    }

    void plots_sort_by_number_not_as_text() {
        // A name without digits after the prefix counts as plot 1. A name that is no plot gives no
        // number, which is different from 0 or 1.
        QCOMPARE(plot_placement::plot_number(u"EmptyPlot"), std::optional<int>(1));
        QCOMPARE(plot_placement::plot_number(u"EmptyPlot12"), std::optional<int>(12));
        QCOMPARE(plot_placement::plot_number(u"TownHall"), std::optional<int>());
        QVERIFY(plot_placement::sort_plots_by_name(u"EmptyPlot", u"EmptyPlot2"));
        // As text "EmptyPlot10" would come before "EmptyPlot9", because '1' sorts before '9'. The
        // pair is checked in both directions, so a comparison that always says true fails.
        QVERIFY(plot_placement::sort_plots_by_name(u"EmptyPlot9", u"EmptyPlot10"));
        QVERIFY(!plot_placement::sort_plots_by_name(u"EmptyPlot10", u"EmptyPlot9"));
    }

    void standing_buildings_land_on_the_plots_of_their_hash() {
        // FNV-1a of the ids, modulo 20: Armory 7, Marketplace 0, barracks 2,
        // archery_range 7, CampGround 19, Hospital 19.
        QCOMPARE(plot_placement::placement_hash(QStringLiteral("Armory")), 4212025207u);
        // The remainder is a zero-based index: 4212025207 modulo 20 is 7, which is EmptyPlot8, and
        // 3521999102 modulo 20 is 2, which is EmptyPlot3. A changed hash would move the buildings
        // of existing villages, so whole values are compared and not only remainders.
        QCOMPARE(plot_placement::placement_hash(QStringLiteral("barracks")), 3521999102u);

        MainFixture fx;
        Main &main = fx.open();
        // Buildings are placed in the order of their ids, whatever order they are given in.
        // Capitals sort before small letters, so Armory comes before archery_range and keeps index
        // 7, their common choice. In the last case CampGround takes index 19, Hospital wants 19
        // too and wraps to 0, and Marketplace, which wants 0, moves on to 1.
        const QList<std::pair<QStringList, QStringList>> cases{
            {{QStringLiteral("barracks"), QStringLiteral("Marketplace"), QStringLiteral("Armory")},
             {QStringLiteral("EmptyPlot=Marketplace"), QStringLiteral("EmptyPlot3=barracks"),
              QStringLiteral("EmptyPlot8=Armory")}},
            // A shared preferred plot: the id that sorts later moves on.
            {{QStringLiteral("archery_range"), QStringLiteral("Armory")},
             {QStringLiteral("EmptyPlot8=Armory"), QStringLiteral("EmptyPlot9=archery_range")}},
            // Past the last plot the search wraps to the first.
            {{QStringLiteral("Hospital"), QStringLiteral("Marketplace"), QStringLiteral("CampGround")},
             {QStringLiteral("EmptyPlot=Hospital"), QStringLiteral("EmptyPlot2=Marketplace"),
              QStringLiteral("EmptyPlot20=CampGround")}},
        };
        for (const auto &[ids, expected] : cases) {
            // The same fixture serves all cases, so each one depends on restore_with() clearing
            // the marks of the case before.
            restore_with(fx, ids);
            QCOMPARE(marks(main), expected);
            // The same village gets the same arrangement every time.
            restore_with(fx, ids);
            QCOMPARE(marks(main), expected);
        }

        // A plot a running build names stays free, even when preferred.
        fx.village().build_queue =
            build_of(QStringLiteral("Temple"), QStringLiteral("EmptyPlot8"), 0, 60'000);
        // Armory prefers index 7, but EmptyPlot8 is named by the running build, so the search goes
        // one further to EmptyPlot9.
        restore_with(fx, {QStringLiteral("Armory")});
        QCOMPARE(marks(main), QStringList{QStringLiteral("EmptyPlot9=Armory")});
        // Emptying the main queue frees EmptyPlot8 again. The build now sits in the map of further
        // slots, which shows that both places are asked for taken plots.
        fx.village().build_queue.reset();
        fx.village().build_queues =
            BuildSlotMap{{QStringLiteral("extra"),
                          build_of(QStringLiteral("Temple"), QStringLiteral("EmptyPlot9"), 0, 1)}};
        fx.village().buildings[QStringLiteral("archery_range")].level = 1;
        // Armory gets its preferred EmptyPlot8. The archery_range wants the same plot, finds it
        // taken, skips EmptyPlot9 because of the build in the extra slot, and lands on
        // EmptyPlot10.
        restore_with(fx, {QStringLiteral("Armory"), QStringLiteral("archery_range")});
        QCOMPARE(marks(main), (QStringList{QStringLiteral("EmptyPlot8=Armory"),
                                           QStringLiteral("EmptyPlot10=archery_range")}));
    }

    void more_buildings_than_plots_leave_the_last_unplaced() {
        // Three plots of which the middle one is taken, and three buildings for the two that are
        // left. By id the order is Armory, Marketplace, barracks, so barracks goes without a plot
        // and is simply missing from the result.
        const QList<plot_placement::Placement> placed = plot_placement::place(
            {QStringLiteral("barracks"), QStringLiteral("Armory"), QStringLiteral("Marketplace")},
            {false, true, false});
        QCOMPARE(placed.size(), 2);
        QCOMPARE(placed[0].building_id, QStringLiteral("Armory"));
        QCOMPARE(placed[1].building_id, QStringLiteral("Marketplace"));
        // With no plots at all the answer is an empty list; a remainder by the number of plots
        // must not be formed here.
        QVERIFY(plot_placement::place({QStringLiteral("Armory")}, {}).isEmpty());
    }

    void a_placed_building_shows_its_picture_and_labels() {
        MainFixture fx;
        // One picture is reported as missing while the others stay, so a single restore shows both
        // the normal case and the fallback.
        fx.assets = [](const QString &path) { return packed(path) && !path.endsWith(u"/barracks.png"); };
        Main &main = fx.open();
        BuildingButton *empty = plot(main, 3);
        // Taken before the restore, because barracks prefers index 2 and so lands on this very
        // plot. Pictures are compared as images, since QPixmap has no comparison of contents.
        const QImage empty_picture = empty->visual()->picture().toImage();
        restore_with(fx, {QStringLiteral("Armory"), QStringLiteral("barracks")});
        BuildingButton *armory = plot(main, 8);
        QCOMPARE(armory->visual()->picture().toImage(),
                 building_picture::load(QStringLiteral("Assets/Images/Buildings/Armory.png")).toImage());
        // Without its picture a building keeps the empty plot's and still
        // gets its labels.
        BuildingButton *barracks = plot(main, 3);
        QCOMPARE(barracks->visual()->picture().toImage(), empty_picture);
        QCOMPARE(barracks->findChild<QLabel *>(QStringLiteral("LevelLabel"))->text(), QStringLiteral("1"));
        QCOMPARE(barracks->findChild<QLabel *>(QStringLiteral("TimeLabel"))->text(),
                 fx.data.find_building(QStringLiteral("barracks"))->name);
        // The plot search goes by the building mark set during the restore. The town hall stands
        // on no numbered plot, so it is looked up through the wider _find_city_building_node().
        QCOMPARE(main._find_city_plot_by_building_id(QStringLiteral("barracks")), barracks);
        QCOMPARE(main._find_city_building_node(QStringLiteral("town_hall")),
                 main.city_view->findChild<PictureButton *>(QStringLiteral("TownHall")));
        QCOMPARE(main._find_city_plot_by_name(QStringLiteral("EmptyPlot8")), armory);
        // The fields lie in the other view.
        QVERIFY(!main._find_city_plot_by_building_id(QStringLiteral("farm")));
        QVERIFY(!main._find_city_plot_by_name(QStringLiteral("Farm")));
    }

    void labels_show_the_village_level() {
        MainFixture fx;
        Main &main = fx.open();
        BuildingButton *site = plot(main, 5);
        // A building the village has no entry for is labelled with level 1, while an entry at
        // level 0 is labelled 0. The two cases must stay apart.
        fx.village().buildings.erase(QStringLiteral("Temple"));
        main._setup_building_labels(site, QStringLiteral("Temple"));
        auto *level = site->findChild<QLabel *>(QStringLiteral("LevelLabel"));
        QCOMPARE(level->text(), QStringLiteral("1"));
        fx.village().buildings[QStringLiteral("Temple")].level = 0;
        main._setup_building_labels(site, QStringLiteral("Temple"));
        // The pointer was fetched before the second call. The new text showing up in it means that
        // the call changed the existing label and did not replace it.
        QCOMPARE(level->text(), QStringLiteral("0"));
        // Never a second pair.
        QCOMPARE(site->findChildren<QLabel *>(QStringLiteral("LevelLabel")).size(), 1);
        QCOMPARE(site->findChildren<QLabel *>(QStringLiteral("TimeLabel")).size(), 1);
        // The level on the top edge, the name on the bottom edge, 2 px inside.
        const QRectF top = village_placement::unscaled_rect(level);
        const QRectF bottom =
            village_placement::unscaled_rect(site->findChild<QLabel *>(QStringLiteral("TimeLabel")));
        // The button is 150 px square, so an inset of 2 px puts the name's lower edge at 148, and
        // both labels are centred at 75.
        QCOMPARE(top.top(), 2.0);
        QCOMPARE(bottom.bottom(), 148.0);
        QCOMPARE(top.center().x(), 75.0);
        QCOMPARE(bottom.center().x(), 75.0);
    }

    void town_hall_stages_follow_its_level() {
        // Each stage is tried at its first and last level, where a wrong comparison would show: 4
        // still gives stage 1 and 5 already gives stage 2. Level 20 shows that the last stage goes
        // on past 15.
        const QList<std::pair<int, int>> stages{{1, 1},  {4, 1},  {5, 2},  {9, 2},
                                                {10, 3}, {14, 3}, {15, 4}, {20, 4}};
        for (const auto &[level, stage] : stages) {
            QCOMPARE(CityPlots::_town_hall_texture_path(level),
                     QStringLiteral("Assets/Images/Buildings/TownHall_0%1.png").arg(stage));
        }
        MainFixture fx;
        fx.assets = [](const QString &path) { return packed(path) && !path.endsWith(u"TownHall_03.png"); };
        Main &main = fx.open();
        auto *town_hall = main.city_view->findChild<BuildingButton *>(QStringLiteral("TownHall"));
        // Level 15 comes first so that the fourth picture is on show. Level 10 then asks for
        // TownHall_03, which the rule above reports as missing, and a picture wrongly cleared or
        // swapped would differ from the saved one.
        main._set_town_hall_level_texture(town_hall, 15);
        const QImage fourth = town_hall->visual()->picture().toImage();
        QCOMPARE(fourth, building_picture::load(CityPlots::_town_hall_texture_path(15)).toImage());
        // A missing stage picture keeps the one shown.
        main._set_town_hall_level_texture(town_hall, 10);
        QCOMPARE(town_hall->visual()->picture().toImage(), fourth);
    }

    void the_overlay_follows_the_build_on_the_game_clock() {
        MainFixture fx;
        Main &main = fx.open();
        BuildingButton *site = plot(main, 2);
        // The call is repeated because whoever needs the overlay may ask for it again; a site that
        // already has one must keep it.
        main._ensure_city_build_progress_overlay(site);
        main._ensure_city_build_progress_overlay(site);
        // Never two overlays.
        QCOMPARE(site->findChildren<QProgressBar *>(QStringLiteral("BuildProgress")).size(), 1);
        QCOMPARE(site->findChildren<QLabel *>(QStringLiteral("BuildCountdownLabel")).size(), 1);
        auto *bar = site->findChild<QProgressBar *>(QStringLiteral("BuildProgress"));
        auto *countdown = site->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel"));
        // The inverted bar fills from the opposite end to a normal one.
        QVERIFY(bar->invertedAppearance());
        // The bar is centred on the 150 px button: half of 132 is 66, so it starts at x = 9, and
        // its top lies 8 px below the middle, at y = 83.
        QCOMPARE(village_placement::unscaled_rect(bar), QRectF(75 - 66, 75 + 8, 132, 14));
        // At least 144 x 28 from 23 px above the centre to 5 px below it,
        // grown about the same middle as its face needs.
        const QRectF box = village_placement::unscaled_rect(countdown);
        QVERIFY2(box.width() >= 144 && box.height() >= 28, qPrintable(QString::number(box.height())));
        // The smallest box runs from 75 - 23 = 52 to 75 + 5 = 80, whose middle is 66, that is 75 -
        // 9. Growing about this point keeps the text in place whatever height the font asks for.
        QCOMPARE(box.center(), QPointF(75, 75 - 9));
        // Making the overlay writes no time yet; the text comes with the first follow().
        QCOMPARE(countdown->text(), QString());

        // One reading of the clock with the whole percent and the text expected for it.
        struct Moment {
            qint64 at;
            int bar;
            const char *countdown;
        };
        // The build runs from 10 000 to 110 000 ms, so 60 000 is exactly half way.
        const BuildQueueEntry q =
            build_of(QStringLiteral("Temple"), QStringLiteral("EmptyPlot2"), 10'000, 100'000);
        for (const Moment &moment :
             {Moment{10'000, 0, "00:01:40"}, Moment{60'000, 50, "00:00:50"}, Moment{60'001, 50, "00:00:50"},
              Moment{110'000, 100, "00:00:00"}, Moment{200'000, 100, "00:00:00"}}) {
            // At 60 001 ms there are 49 999 ms left and the text still says 50 seconds, so the
            // rest is rounded up and zero appears only at the end. At 200 000 ms, long past the
            // end, the bar stays at 100 and the time at zero.
            build_site::follow(site, q, moment.at);
            QCOMPARE(bar->value(), moment.bar);
            QCOMPARE(countdown->text(), QLatin1StringView(moment.countdown));
        }
        // A server entry of no length: one millisecond, never a division by 0.
        const BuildQueueEntry instant = build_of(QStringLiteral("Temple"), QString(), 5'000, 0);
        // With the length taken as 1 ms the build is at 0 percent in its first moment and at 100
        // one millisecond later.
        QCOMPARE(build_site::progress_percent(instant, 5'000), 0.0);
        QCOMPARE(build_site::progress_percent(instant, 5'001), 100.0);
    }

    void the_countdown_shows_whole_at_every_zoom_data() {
        // Qt Test calls this function first and then runs the test of the same name once per row.
        // The column names and types have to match the QFETCH lines there.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("zoom");
        for (const QSize window : {QSize(412, 915), QSize(1920, 1080)}) {
            for (const double zoom : {0.75, 1.0, 2.5}) {
                // The text names the row in the test's report, for example "412x915 at zoom 0.75",
                // so a failure tells which of the six combinations broke.
                const QString row =
                    QStringLiteral("%1x%2 at zoom %3").arg(window.width()).arg(window.height()).arg(zoom);
                QTest::newRow(qPrintable(row)) << window << zoom;
            }
        }
    }
    // A construction started while the player has zoomed: its countdown and
    // its level mark are made at that zoom, and still show at their size,
    // the whole text with its outline inside the box and the box inside the
    // button, which cuts everything past its edge.
    void the_countdown_shows_whole_at_every_zoom() {
        QFETCH(QSize, window);
        QFETCH(double, zoom);
        MainFixture fx;
        fx.assets = packed;
        Main &main = fx.open(window);
        // The order matters: the city view is opened and zoomed first, and the build is queued
        // only afterwards. Otherwise the labels would be made at the starting zoom and merely
        // rescaled, which is not the case tested here.
        main._on_village_center_pressed();
        VillageViewState &state = main.city_content()->view_state();
        state.gesture_zoom = zoom;
        main._apply_village_view_transform(main.city_content());
        // 3 723 000 ms are 3600 + 120 + 3 seconds, so the countdown reads 01:02:03 with three
        // different parts, and a mix-up of hours, minutes and seconds would show.
        fx.village().build_queue = build_of(QStringLiteral("Temple"), QStringLiteral("EmptyPlot6"),
                                            fx.gm->game_now_msec(), 3'723'000);
        // A step of 0.0 runs the frame's work without moving the build on. The first step makes
        // the overlay, and the second, after the faces are set, lets the box be fitted to the text
        // in its final font.
        main.process(0.0);
        fx.end_frame(); // the typography pass gives the new labels their faces
        main.process(0.0);
        BuildingButton *site = plot(main, 6);
        auto *countdown = site->findChild<OutlinedLabel *>(QStringLiteral("BuildCountdownLabel"));
        QVERIFY(countdown);
        QCOMPARE(countdown->text(), QStringLiteral("01:02:03"));

        // geometry() is in the parent's coordinates, so it can be compared with the button's
        // rectangle directly.
        QVERIFY(site->rect().contains(countdown->geometry()));
        // The label is drawn onto a fully transparent image. Without the flag for the window
        // background, any pixel that is not transparent afterwards belongs to the text or its
        // outline.
        QImage drawn(countdown->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        countdown->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (qAlpha(drawn.pixel(x, y)) == 0)
                    continue;
                ++ink;
                // Ink in the outermost row or column means that the text reaches the border of its
                // box and may go on beyond it, so even one such pixel fails the test.
                const bool on_edge = x == 0 || y == 0 || x == drawn.width() - 1 || y == drawn.height() - 1;
                QVERIFY2(!on_edge, qPrintable(QStringLiteral("ink at (%1, %2) of %3 x %4")
                                                  .arg(x)
                                                  .arg(y)
                                                  .arg(drawn.width())
                                                  .arg(drawn.height())));
            }
        }
        // Without this check a label that drew nothing would pass the loop above.
        QVERIFY(ink > 0);
        // Drawn at the zoom's size, as a countdown made at zoom 1 and then
        // zoomed would be; so is the level mark made with it.
        QVERIFY(std::abs(countdown->font().pixelSize() - 29 * zoom) <= 1.0);
        auto *level = site->findChild<QLabel *>(QStringLiteral("LevelLabel"));
        // Font pixel sizes are whole numbers, hence the tolerance of one: at zoom 2.5 the level
        // mark wants 82.5 px and the countdown 72.5 px.
        QVERIFY(std::abs(level->font().pixelSize() - 33 * zoom) <= 1.0);
    }

    void the_frame_loop_runs_the_site_on_the_game_clock() {
        MainFixture fx;
        Main &main = fx.open();
        const qint64 start = fx.gm->game_now_msec();
        fx.village().build_queue =
            build_of(QStringLiteral("Temple"), QStringLiteral("EmptyPlot6"), start, 100'000);
        // Nothing was tapped: the queue entry alone makes the frame step find the plot by its
        // name, put the overlay on it and note it as active_node.
        main.process(0.0);
        BuildingButton *site = plot(main, 6);
        QCOMPARE(main.active_node.data(), static_cast<QWidget *>(site));
        // The reload's recovery: no target level from the server reads 1.
        QCOMPARE(site->findChild<QLabel *>(QStringLiteral("LevelLabel"))->text(), QStringLiteral("1^"));
        // 50 of the 100 seconds pass, so the bar and the countdown both stand at the half.
        fx.run_frames(50.0);
        QCOMPARE(site->findChild<QProgressBar *>(QStringLiteral("BuildProgress"))->value(), 50);
        QCOMPARE(site->findChild<QLabel *>(QStringLiteral("BuildCountdownLabel"))->text(),
                 QStringLiteral("00:00:50"));
        // The second half completes the build. The overlay goes, the plot gets the building's
        // mark, and the label changes from the coming level "1^" to the reached level "1".
        fx.run_frames(50.0);
        QVERIFY(!build_site::shows_overlay(site));
        QVERIFY(!main.active_node);
        QCOMPARE(BuildingButton::building_id_of(site), QStringLiteral("Temple"));
        QCOMPARE(site->findChild<QLabel *>(QStringLiteral("LevelLabel"))->text(), QStringLiteral("1"));
        QCOMPARE(site->tint(), QColor(Qt::white));
    }

    void a_reload_finds_the_site_of_a_running_build() {
        MainFixture fx;
        fx.assets = packed;
        Main &main = fx.open();
        const qint64 now = fx.gm->game_now_msec();

        // A new building: the plot of the queue shows it with "N^".
        BuildQueueEntry build =
            build_of(QStringLiteral("Hospital"), QStringLiteral("EmptyPlot4"), now, 600'000);
        // The coming level travels in extra. When it is there, the label shows it with "^" behind
        // it.
        build.extra["target_level"] = 1;
        BuildingButton *plot4 = plot(main, 4);
        plot4->set_tint(BuildingButton::missing_picture_tint());
        // recover() is called directly with an entry that is not in the village's queue. It
        // returns the site and also stores it in active_node.
        QCOMPARE(build_site::recover(main, build), static_cast<QWidget *>(plot4));
        QCOMPARE(main.active_node.data(), static_cast<QWidget *>(plot4));
        QCOMPARE(plot4->visual()->picture().toImage(),
                 building_picture::load(QStringLiteral("Assets/Images/Buildings/Hospital.png")).toImage());
        QVERIFY(build_site::shows_overlay(plot4));
        QCOMPARE(plot4->findChild<QLabel *>(QStringLiteral("LevelLabel"))->text(), QStringLiteral("1^"));

        // An upgrade: the marked button is found and its picture greyed.
        restore_with(fx, {QStringLiteral("Armory")});
        // Set after the restore, because restore_with() puts the building at level 1.
        fx.village().buildings[QStringLiteral("Armory")].level = 4;
        // The entry names no plot, so the site can only be found through the building mark the
        // restore left on EmptyPlot8.
        BuildQueueEntry upgrade = build_of(QStringLiteral("Armory"), QString(), now, 600'000);
        upgrade.extra["target_level"] = 5;
        BuildingButton *armory = plot(main, 8);
        QCOMPARE(build_site::recover(main, upgrade), static_cast<QWidget *>(armory));
        // The grey lies on the picture child, not on the button, since the child is what draws the
        // building.
        QCOMPARE(armory->visual()->tint(), BuildingButton::upgrading_tint());
        // The label shows the level being built, 5, while the village still has 4.
        QCOMPARE(armory->findChild<QLabel *>(QStringLiteral("LevelLabel"))->text(), QStringLiteral("5^"));
        QCOMPARE(armory->findChildren<QProgressBar *>().size(), 1);

        // The orphan clean-up: no build runs any more, the site looks normal.
        fx.village().build_queue.reset();
        // The site is still held in active_node although the queue is empty. The next frame
        // notices this, removes the overlay and the grey, and writes the labels anew from the
        // village's level 4.
        main.process(0.016);
        QVERIFY(!main.active_node);
        QVERIFY(!build_site::shows_overlay(armory));
        QCOMPARE(armory->visual()->tint(), QColor(Qt::white));
        QCOMPARE(armory->findChild<QLabel *>(QStringLiteral("LevelLabel"))->text(), QStringLiteral("4"));
        QCOMPARE(armory->findChild<QLabel *>(QStringLiteral("TimeLabel"))->text(),
                 fx.data.find_building(QStringLiteral("Armory"))->name);
    }

    void a_field_upgrade_is_not_found_again_and_still_completes() {
        MainFixture fx;
        Main &main = fx.open();
        // Prerequisites are switched off and the stores filled, so that the upgrade starts
        // whatever the rules ask for a farm.
        fx.gm->set_test_ignore_building_prerequisites(true);
        fx.village().resources = {50'000, 50'000, 50'000, 50'000};
        QVERIFY(fx.gm->upgrade_existing_building(QStringLiteral("farm")));
        // The duration comes from the game's own rules, so it is read from the queue and turned
        // from milliseconds into the seconds run_frames() takes.
        const double seconds = double(fx.village().build_queue->duration) / 1000.0;
        main.process(0.016);
        // The search covers the city view only, and the farm lies in the resource view. So there
        // is no active site and no overlay, yet the queue runs on without them.
        QVERIFY(!main.active_node);
        auto *farm = main.resource_view->findChild<QWidget *>(QStringLiteral("Farm"));
        QVERIFY(!build_site::shows_overlay(farm));
        // Has to stand before the frames that write the message. Qt Test also fails the test if
        // the message never comes, so this checks the completion notice as well.
        QTest::ignoreMessage(QtInfoMsg, "ساختمان farm ارتقا یافت!");
        // One second more than the build takes, so that the end is certainly passed.
        fx.run_frames(seconds + 1.0);
        QCOMPARE(fx.gm->building_level(QStringLiteral("farm")), 2);
    }

    // A badge points at the box the player sees: under the header's second
    // line on a phone, its panel whole on the screen; a box scrolled out of
    // the header or hidden gets none.
    void a_badge_goes_where_its_box_shows_or_nowhere() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        main.show();
        // Where the badges go depends on which boxes are visible, so the window must really be
        // shown and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        fx.end_frame();
        // Asks anew at each use, so no pointer to a deleted badge is kept. Badges are direct
        // children of the main window, which is why the search does not go deeper.
        const auto badges = [&] { return main.findChildren<CostBadge *>(Qt::FindDirectChildrenOnly); };
        // Deleting a badge takes it out of its parent's children at once, so the next count starts
        // from zero.
        const auto clear = [&] { qDeleteAll(badges()); };
        const auto centre_x = [](QWidget *widget) { return widget->x() + widget->width() / 2.0; };
        // The amounts are in the order wood, clay, iron, food, the same as the labels below, which
        // lets one index serve both lists.
        const ResourceAmounts cost{1250, 300, 40, 90};
        const QList<QLabel *> labels{main.wood_label, main.clay_label, main.iron_label, main.food_label};

        main._show_cost_notification(cost);
        QCOMPARE(badges().size(), 4);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            CostBadge *badge = badges()[i];
            const QRect at(labels[i]->mapTo(&main, QPoint(0, 0)), labels[i]->size());
            // The panel is drawn in the middle of the badge and may be narrower than the widget,
            // so its left edge is worked out from the centre.
            const double panel_left = centre_x(badge) - badge->panel_size().width() / 2.0;
            QVERIFY2(panel_left >= 0 && panel_left + badge->panel_size().width() <= 412,
                     qPrintable(badge->text()));
            // Under its own label, unless that would push it off the screen.
            QVERIFY(std::abs(centre_x(badge) - (at.left() + at.width() / 2.0)) <= 1.0 || panel_left <= 4.5 ||
                    panel_left + badge->panel_size().width() >= 412 - 4.5);
            // The badge's middle has to lie below the label, so the label's number stays readable.
            QVERIFY(badge->geometry().center().y() > at.bottom());
        }
        clear();

        // The last resort of a very narrow screen: the row scrolls sideways.
        auto *scroll = main.findChild<QScrollArea *>(QStringLiteral("HeaderScroll"));
        // Forces the header row to be far wider than the 412 px screen. The scroll range exists
        // only after the next layout, hence the end_frame() before it is checked.
        scroll->widget()->setMinimumWidth(2000);
        fx.end_frame();
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        // At this end of the row none of the four resource boxes shows, so the whole cost goes
        // without badges.
        scroll->horizontalScrollBar()->setValue(0);
        main._show_cost_notification(cost);
        QVERIFY(badges().isEmpty());
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        main._show_cost_notification(cost);
        // The viewport is mapped into the main window's coordinates, because the badges are placed
        // in those.
        const QRect view(scroll->viewport()->mapTo(&main, QPoint(0, 0)), scroll->viewport()->size());
        QStringList shown;
        for (CostBadge *badge : badges()) {
            shown << badge->text();
            QVERIFY(view.left() <= centre_x(badge) && centre_x(badge) <= view.right());
        }
        // At the far end only part of the row fits: the wood box is in view and gets its badge,
        // while the food box is still outside and gets none.
        QVERIFY(shown.contains(QStringLiteral("-") + GameManager::format_resource_amount(1250)));
        QVERIFY(!shown.contains(QStringLiteral("-90")));
        clear();

        // Hiding the header hides the boxes with it, and a badge must not point at a place where
        // nothing is seen.
        main.findChild<QWidget *>(QStringLiteral("PlayerHeader"))->hide();
        main._show_cost_notification(cost);
        QVERIFY(badges().isEmpty());
    }

    void a_paid_cost_drops_a_badge_per_resource() {
        MainFixture fx;
        Main &main = fx.open(QSize(1280, 720));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const auto badges = [&] { return main.findChildren<CostBadge *>(Qt::FindDirectChildrenOnly); };
        main._show_cost_notification(ResourceAmounts{0, 0, 0, 0});
        QVERIFY(badges().isEmpty());
        // A resource that costs nothing gets no badge, so wood and iron come out as the first and
        // second of two, with no gap for clay.
        main._show_cost_notification(ResourceAmounts{1250, 0, 40, 0});
        QCOMPARE(badges().size(), 2);
        const QList<std::pair<CostBadge *, QLabel *>> pairs{{badges()[0], main.wood_label},
                                                            {badges()[1], main.iron_label}};
        for (const auto &[badge, label] : pairs) {
            QCOMPARE(LayerHost::layer_of(badge), 350);
            // A badge lies over the game for several seconds, so clicks have to pass through it to
            // what is below.
            QVERIFY(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
            QVERIFY(badge->panel_size().width() >= 86 && badge->panel_size().height() >= 38);
            // The middle of the label's lower edge in the main window's coordinates. At 1280 px
            // there is room on both sides, so unlike on the phone no badge is moved in from the
            // edge; the tolerance of 1 px covers halves of odd widths.
            const QPoint under = label->mapTo(&main, QPoint(label->width() / 2, label->height()));
            QVERIFY(std::abs(badge->x() + badge->width() / 2.0 - under.x()) <= 1.0);
        }
        QCOMPARE(badges()[0]->text(), QStringLiteral("-") + GameManager::format_resource_amount(1250));
        QCOMPARE(badges()[1]->text(), QStringLiteral("-40"));

        // In, held, rising out, gone after 5.65 s.
        QCOMPARE(CostBadge::look_at(0).opacity, 0.0);
        QCOMPARE(CostBadge::look_at(0).scale, 0.78);
        QCOMPARE(CostBadge::look_at(220).opacity, 1.0);
        // The scale starts at 0.78, goes beyond 1 shortly before the fade-in is done and then
        // settles at 1.
        QVERIFY(CostBadge::look_at(200).scale > 1.0); // the overshoot
        // look_at() gives the look for a time in milliseconds, so the course is checked without
        // waiting. At 4500 the badge is still at rest; by 5650 it has risen 18 px and faded out.
        QCOMPARE(CostBadge::look_at(4500).scale, 1.0);
        QCOMPARE(CostBadge::look_at(4500).rise, 0.0);
        QCOMPARE(CostBadge::look_at(5650).opacity, 0.0);
        QCOMPARE(CostBadge::look_at(5650).rise, 18.0);
        // This part runs in real time: the badges have to remove themselves, and 8 s leaves room
        // beyond their 5.65 s on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(badges().isEmpty(), 8000);
    }

    void both_views_at_a_phone_and_a_desktop_size_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(412, 915);
        QTest::newRow("desktop") << QSize(1920, 1080);
    }

    // Every building standing and one under construction: each label and
    // the overlay lie inside their button, at any size of the screen.
    void both_views_at_a_phone_and_a_desktop_size() {
        QFETCH(QSize, size);
        MainFixture fx;
        fx.assets = packed;
        Main &main = fx.open(size);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QStringList standing;
        // Every building that needs a plot stands, except Hospital, which is kept back because it
        // is the one under construction below.
        for (auto it = fx.village().buildings.begin(); it != fx.village().buildings.end(); ++it) {
            if (!village_layout::is_fixed_building(it->first) && it->first != u"Hospital")
                standing << it->first;
        }
        restore_with(fx, standing);
        // Level 12 falls into the third stage, 10 to 14. The picture is set by hand, since the
        // level was changed directly in the village data.
        fx.village().buildings[QStringLiteral("town_hall")].level = 12;
        main._set_town_hall_level_texture(main.city_view->findChild<QWidget *>(QStringLiteral("TownHall")),
                                          12);
        // Which plot stays free follows from the hashes of all the other ids, so it is looked up
        // after the restore and not written down as a number.
        const QString free_plot = [&] {
            for (PictureButton *button : main.city_plots().city_plots()) {
                if (BuildingButton::building_id_of(button).isEmpty())
                    return button->objectName();
            }
            return QString();
        }();
        QVERIFY(!free_plot.isEmpty());
        const qint64 now = fx.gm->game_now_msec();
        // The build began 30 of its 100 seconds ago. With the 2 seconds run next it stands at
        // about 32 percent, so the overlay is there to be checked in the middle of its work.
        fx.village().build_queue = build_of(QStringLiteral("Hospital"), free_plot, now - 30'000, 100'000);
        fx.run_frames(2.0);
        QVERIFY(main.active_node);
        main._show_cost_notification(ResourceAmounts{1200, 800, 0, 50});

        // The resource view comes first because it is the one open at the start; the press on the
        // village centre then leads to the city.
        for (QWidget *view : {main.resource_view, main.city_view}) {
            if (view == main.city_view)
                main._on_village_center_pressed();
            fx.end_frame();
            main.process(0.016);
            for (auto *label : view->findChildren<OutlinedLabel *>()) {
                const QRect inside = label->parentWidget()->rect();
                // A child is cut off at its parent's edge, so a label reaching over it would lose
                // part of its text. Hidden labels are left out, as the fields' names are not
                // shown.
                QVERIFY2(
                    inside.contains(label->geometry()) || label->isHidden(),
                    qPrintable(label->parentWidget()->objectName() + QLatin1Char('/') + label->objectName()));
            }
            // With the variable set, each view is also saved as a picture to look at, one file per
            // view and size. Without it nothing is written, and the test's result does not depend
            // on it.
            if (const QString dir = qEnvironmentVariable("KOHANDEZH_SCREENSHOT_DIR"); !dir.isEmpty()) {
                main.grab().save(QDir(dir).filePath(QStringLiteral("%1_%2x%3.png")
                                                        .arg(view->objectName())
                                                        .arg(size.width())
                                                        .arg(size.height())));
            }
        }
    }

    void the_town_hall_effect_swells_and_settles() {
        BuildingButton button;
        button.resize(100, 100);
        auto *effect = new TownHallEffect(&button);
        // The events are sent by hand and handled before sendEvent() returns, so neither a shown
        // window nor a real pointer is needed.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&button, &enter);
        // The target is the size the animation is heading for and is set at once, so it can be
        // read without letting time pass.
        QCOMPARE(effect->target_scale(), 1.08);
        QVERIFY(button.effect_look().hover);
        emit button.pressed();
        QCOMPARE(effect->target_scale(), 0.95);
        QVERIFY(button.effect_look().pressed && !button.effect_look().hover);
        // Released with the pointer gone (dragged off): back to rest.
        QEvent leave(QEvent::Leave);
        // The pointer leaves before the release. The release then has to go back to 1.0 and not to
        // the hover size of 1.08.
        QCoreApplication::sendEvent(&button, &leave);
        emit button.released();
        // Ends the running animation at its target, so the drawn scale can be compared exactly.
        effect->finish();
        QCOMPARE(button.display_scale(), 1.0);
        QVERIFY(!button.effect_look().pressed);
        // Disabled: the grey look and rest.
        QCoreApplication::sendEvent(&button, &enter);
        // The pointer is on the button again at this moment. Disabling has to take away the hover
        // look by itself, without waiting for a leave event.
        button.setEnabled(false);
        effect->finish();
        QVERIFY(button.effect_look().disabled && !button.effect_look().hover);
        QCOMPARE(button.display_scale(), 1.0);
    }
};

// Provides main() with an application object and runs the slots. The .moc file has to be included
// after the class, because a Q_OBJECT class defined in a .cpp file has its generated code there.
QTEST_MAIN(TestCityPlots)
#include "test_city_plots.moc"
