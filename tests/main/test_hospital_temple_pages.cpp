/*
 * Drives the hospital and temple pages as a player would and compares the shown texts, colours and
 * states with GameManager's own figures. Each test puts wounded or captive troops into the
 * fixture's village, opens a page, finds controls by object name, moves sliders and clicks the
 * start button. Starts and theme changes are followed by settle(), after which the list is often
 * fetched again. Tests that build the fixture with true play signed in, with scripted server
 * replies queued before the click they answer. Time passes only when a test moves it, through
 * process(), advance_game_time() or the fixture's monotonic clock.
 */
#include "fixture_building_pages.h"
#include "fixture_summary.h"

#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"
#include "village/HospitalPage.h"
#include "village/TemplePage.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

const QString NO_WOUNDED = QStringLiteral("مجروحی در دواخانه وجود ندارد.");
const QString NO_CAPTIVES = QStringLiteral("اسیری در آتشکده وجود ندارد.");

// Reads the colour from the label's theme record, not from its pixels. A label without a font
// colour gives an invalid QColor, which equals none of the theme colours compared here.
QColor text_colour(QWidget *label) {
    return ControlTheme::record(label).colour(ThemeRecord::ColourRole::font_color).value_or(QColor());
}

// The order is wood, clay, iron, food, the same as in formatted(), so the two lists can be
// compared directly.
QStringList amounts(QWidget *list) {
    QStringList result;
    for (const char *id : {"Amount_wood", "Amount_clay", "Amount_iron", "Amount_food"})
        result.append(BuildingPagesFixture::text(list, id));
    return result;
}

QStringList formatted(const ResourceAmounts &cost) {
    return {GameManager::format_resource_amount(cost.wood), GameManager::format_resource_amount(cost.clay),
            GameManager::format_resource_amount(cost.iron), GameManager::format_resource_amount(cost.food)};
}

// The sliders share one object name, so the search goes through the unit's own row first. The
// pointer belongs to the list passed in: after a page has been opened again, look the slider up in
// the current list.
QSlider *slider_of(QWidget *list, const char *unit_id) {
    QWidget *row =
        BuildingPagesFixture::find<QWidget>(list, (QByteArrayLiteral("Row_") + unit_id).constData());
    return BuildingPagesFixture::find<QSlider>(row, "CountSlider");
}

// The hospital's summary facts, right to left.
QStringList hospital_summary(qint64 total, const QString &time) {
    return {QStringLiteral("انتخاب‌شده: %1").arg(total), QStringLiteral("زمان: %1").arg(time)};
}

// An id given twice keeps its last count. The counts are not added up.
TroopCounts counts(std::initializer_list<std::pair<const char *, qint64>> pairs) {
    TroopCounts troops;
    for (const auto &[id, count] : pairs)
        troops[QLatin1StringView(id)] = count;
    return troops;
}

} // namespace

// The hospital and temple pages: their three views, the selection's
// figures and the starts, signed out and signed in.
class TestHospitalTemplePages : public QObject {
    Q_OBJECT

  private slots:

    void each_page_opens_on_its_level_lines_data() {
        QTest::addColumn<bool>("temple");
        QTest::addColumn<int>("level");
        // The level line's facts, then the warning's text.
        QTest::addColumn<QStringList>("lines");
        // The hospital's three facts all stand in the level line. The temple rows below have two
        // facts there, and their third text is the warning.
        QTest::newRow("no hospital") << false << 0
                                     << QStringList{QStringLiteral("سطح دواخانه: 0"),
                                                    QStringLiteral("ظرفیت: 0.0k"),
                                                    QStringLiteral("اشغال: 0")};
        QTest::newRow("no temple") << true << 0
                                   << QStringList{QStringLiteral("سطح آتشکده: 0"),
                                                  QStringLiteral("احتمال تبدیل: 20٪"),
                                                  QStringLiteral("اسرایی که تحت تأثیر کاهنان قرار نگیرند "
                                                                 "اعدام می‌شوند.")};
        // The chances expected in these tests fit 20 + 5 × level: 20 % at level 0, 85 % at 13, and
        // 45 % at 5 in the estimate test below.
        QTest::newRow("temple at 13")
            << true << 13
            << QStringList{QStringLiteral("سطح آتشکده: 13"), QStringLiteral("احتمال تبدیل: 85٪"),
                           QStringLiteral("اسرایی که تحت تأثیر کاهنان قرار نگیرند "
                                          "اعدام می‌شوند.")};
    }
    void each_page_opens_on_its_level_lines() {
        QFETCH(bool, temple);
        QFETCH(int, level);
        QFETCH(QStringList, lines);
        BuildingPagesFixture f;
        // The level is set before the page opens, so the first lines it shows already carry it.
        f.set_level(temple ? "Temple" : "Hospital", level);
        if (temple)
            f.main->_open_conversion_page();
        else
            f.main->_open_treatment_page();
        f.settle();
        QWidget *modal = temple ? f.main->modals.conversion_modal : f.main->modals.treatment_modal;
        QVERIFY(modal);
        QCOMPARE(modal->objectName(),
                 temple ? QStringLiteral("ConversionModal") : QStringLiteral("TreatmentModal"));
        QCOMPARE(LayerHost::layer_of(modal), LayerHost::BUILDING_PAGES);
        QStringList shown = f.items(modal, "LevelLine");
        if (temple)
            shown += f.texts(modal, "Warning");
        QCOMPARE(shown, lines);
        QWidget *list =
            temple ? f.main->temple_page().conversion_list() : f.main->hospital_page().treatment_list();
        // The one row is the empty line itself. With nobody to choose there is no start button
        // either, not even a disabled one.
        QCOMPARE(f.shown_rows(list), 1);
        QCOMPARE(f.text(list, "EmptyLine"), temple ? NO_CAPTIVES : NO_WOUNDED);
        QVERIFY(!f.find<QPushButton>(list, "StartButton"));
    }

    void the_hospital_line_shows_capacity_and_occupancy_at_opening() {
        BuildingPagesFixture f;
        f.set_level("Hospital", 1);
        f.village().wounded_units = counts({{"takabara", 1200}});
        // Troops under treatment still take up beds: 1200 waiting and 300 in the queue are the
        // 1.5k of the occupancy, though the two are kept in different places of the village.
        TreatmentJob job;
        job.units = counts({{"spearman", 300}});
        f.village().treatment_queue = job;
        f.main->_open_treatment_page();
        QCOMPARE(f.items(f.main->modals.treatment_modal, "LevelLine"),
                 (QStringList{QStringLiteral("سطح دواخانه: 1"),
                              QStringLiteral("ظرفیت: %1").arg(f.gm->format_hospital_capacity_for_level(1)),
                              QStringLiteral("اشغال: 1.5k")}));
    }

    void an_untouched_selection_offers_nothing_and_a_slider_keeps_to_its_count() {
        BuildingPagesFixture f;
        f.village().wounded_units = counts({{"takabara", 12}, {"dragon", 3}});
        HospitalPage &page = f.main->hospital_page();
        page._open_treatment_page();
        QWidget *list = page.treatment_list();
        // The first name comes from the game data. The second is the bare id, which is what a row
        // shows for a unit it has no name for.
        QCOMPARE(f.texts(list, "UnitName"),
                 (QStringList{f.data.find_unit(QStringLiteral("takabara"))->name, QStringLiteral("dragon")}));
        QCOMPARE(f.texts(list, "CountLine"), (QStringList{"0/12", "0/3"}));
        // With nothing chosen the time reads 00:00, a shorter form than the hours, minutes and
        // seconds of a real selection.
        QCOMPARE(f.items(list, "Summary"), hospital_summary(0, QStringLiteral("00:00")));
        QCOMPARE(amounts(list), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(f.text(list, "CostTitle"), QStringLiteral("هزینه درمان:"));
        QPushButton *button = f.find<QPushButton>(list, "StartButton");
        QCOMPARE(button->text(), QStringLiteral("درمان"));
        QVERIFY(!button->isEnabled());

        QSlider *slider = slider_of(list, "takabara");
        // The slider's range is 0 to the count of wounded, so 50 is held to 12 and the -4 below to
        // 0. The selection can thus not exceed what the village has.
        slider->setValue(50);
        QCOMPARE(slider->value(), 12);
        slider->setValue(-4);
        QCOMPARE(slider->value(), 0);
        slider->setValue(5);
        QCOMPARE(f.texts(list, "CountLine"), (QStringList{"5/12", "0/3"}));
        // The expected time and cost are asked of GameManager for the same selection, so the test
        // checks that the page passes on the right counts and does not depend on the game's
        // balance figures.
        const TroopCounts chosen = counts({{"takabara", 5}});
        QCOMPARE(f.items(list, "Summary"),
                 hospital_summary(5, DurationText::_format_time(double(f.gm->treatment_time(chosen)))));
        QCOMPARE(amounts(list), formatted(f.gm->treatment_cost(chosen)));
        QVERIFY(button->isEnabled());

        // Opening again starts from nothing chosen.
        page._open_treatment_page();
        f.settle();
        // The list and the slider are fetched again, since the ones held from before may belong to
        // the earlier opening.
        QCOMPARE(slider_of(page.treatment_list(), "takabara")->value(), 0);
        QCOMPARE(f.items(page.treatment_list(), "Summary"), hospital_summary(0, QStringLiteral("00:00")));
    }

    void a_finger_drags_a_count_along_its_slider_and_the_list_across_it() {
        // A window only 500 px high with ten kinds of wounded makes the list taller than its view,
        // which the scrolling below needs.
        BuildingPagesFixture f(false, QSize(1280, 500));
        f.set_level("Hospital", 20);
        TroopCounts wounded;
        for (const char *id : {"takabara", "spearman", "swordsman", "short_bow", "composite_bow", "light_cav",
                               "raider_cav", "medium_cav", "heavy_cav", "war_elephant"})
            wounded[QLatin1StringView(id)] = 500;
        f.village().wounded_units = wounded;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.main->_open_treatment_page();
        f.settle();
        QWidget *list = f.main->hospital_page().treatment_list();
        auto *scroll = f.main->modals.treatment_modal->findChild<QScrollArea *>(QStringLiteral("Scroll"));
        QVERIFY(scroll && scroll->isAncestorOf(list));
        QScrollBar *rows = scroll->verticalScrollBar();
        // Laid out, the list is taller than its view: it scrolls by dragging.
        QCoreApplication::processEvents();
        // The two drags across the slider scroll 60 and 40 px. The range must exceed their sum of
        // 100, or the end of the list would cut the second one short.
        QVERIFY(rows->maximum() > 100);
        QSlider *slider = slider_of(list, "spearman");
        QVERIFY(slider->isVisible());
        QWidget *screen = f.main.get();
        // Static, so the device is made once and stays for the rest of the program.
        static QPointingDevice *finger = QTest::createTouchDevice();
        // Each statement sends its own touch event as its temporary ends. The move is split at a
        // third of the way, so the finger is seen to travel before it reaches its goal.
        const auto drag = [&](QPoint from, QPoint to) {
            QTest::touchEvent(screen, finger).press(0, from, screen);
            QTest::touchEvent(screen, finger).move(0, from + (to - from) / 3, screen);
            QTest::touchEvent(screen, finger).move(0, to, screen);
            QTest::touchEvent(screen, finger).release(0, to, screen);
        };
        const int middle = slider->height() / 2;
        // A right-to-left layout turns the slider round and an inverted appearance turns it back,
        // so it is mirrored when exactly one of the two holds. The maximum is then at the left
        // end.
        const bool mirrored = slider->isRightToLeft() != slider->invertedAppearance();

        // Along it, from the groove to past the end of the count: all of them.
        const QPoint end = slider->mapTo(screen, QPoint(mirrored ? -4 : slider->width() + 4, middle - 5));
        drag(slider->mapTo(screen, QPoint(slider->width() / 2, middle)), end);
        QCOMPARE(slider->value(), slider->maximum());
        QVERIFY(slider->maximum() > 0);
        // The maximum is read from the slider, since it may be lower than the 500 wounded.
        QCOMPARE(f.text(slider->parentWidget(), "CountLine"),
                 QStringLiteral("%1/500").arg(slider->maximum()));
        QCOMPARE(rows->value(), 0);
        // The screen keeps the release of a dragged finger and blocks touches
        // for a moment after it.
        f.monotonic += 1000;

        // Across it, up: the list scrolls with the finger and the count stays.
        const QPoint from = slider->mapTo(screen, QPoint(slider->width() / 3, middle));
        // The way is 60 px up and 6 px sideways, so it counts as a scroll. It starts a third of
        // the way along the groove, where a slider that took the touch would leave its maximum.
        drag(from, from + QPoint(6, -60));
        QCOMPARE(rows->value(), 60);
        QCOMPARE(slider->value(), slider->maximum());
        QVERIFY(!slider->isSliderDown());

        // Once more from the same spot: the list goes on from where it is.
        f.monotonic += 1000;
        drag(from, from + QPoint(-3, -40));
        // 60 from the first drag and 40 from this one make 100. A list that started again from its
        // top would stand at 40.
        QCOMPARE(rows->value(), 100);
        QCOMPARE(slider->value(), slider->maximum());
    }

    void one_short_resource_is_red_and_growing_stocks_wait_for_a_move() {
        BuildingPagesFixture f;
        f.village().wounded_units = counts({{"spearman", 40}});
        const ResourceAmounts cost = f.gm->treatment_cost(counts({{"spearman", 40}}));
        // Wood, clay and food match the cost exactly and iron is one short. This checks both sides
        // of the limit: a stock equal to the cost is enough, one unit less is not.
        f.village().resources = {cost.wood, cost.clay, cost.iron - 1, cost.food};
        f.main->_open_treatment_page();
        QWidget *list = f.main->hospital_page().treatment_list();
        slider_of(list, "spearman")->setValue(40);
        QCOMPARE(text_colour(f.find<QLabel>(list, "Amount_iron")), Theme::colour(Theme::Role::text_shortage));
        QCOMPARE(text_colour(f.find<QLabel>(list, "Amount_wood")),
                 Theme::colour(Theme::Role::text_near_black));
        QPushButton *button = f.find<QPushButton>(list, "StartButton");
        QVERIFY(!button->isEnabled());
        // Iron now covers the cost with 99 to spare, yet after a frame the button is still off:
        // the page works out its figures when the selection moves, not as the stocks grow.
        f.village().resources.iron += 100;
        f.main->process(0.016);
        f.settle();
        QVERIFY(!button->isEnabled());
        // A slider set to the value it already has reports no change. Going to 39 and back to 40
        // is what makes the page work out its figures again.
        slider_of(list, "spearman")->setValue(39);
        slider_of(list, "spearman")->setValue(40);
        QVERIFY(button->isEnabled());
        QCOMPARE(text_colour(f.find<QLabel>(list, "Amount_iron")),
                 Theme::colour(Theme::Role::text_near_black));
    }

    void at_night_a_moved_slider_keeps_the_amounts_lit() {
        BuildingPagesFixture f;
        f.main->_set_game_theme(QStringLiteral("night"));
        f.settle();
        f.village().captive_units = counts({{"spearman", 40}});
        const ResourceAmounts cost = f.gm->conversion_cost(counts({{"spearman", 40}}));
        f.village().resources = {cost.wood, cost.clay, cost.iron - 1, cost.food};
        f.main->_open_conversion_page();
        f.settle();
        QWidget *list = f.main->temple_page().conversion_list();
        // Taken before the slider moves, with nothing chosen. Moving it makes the page colour the
        // amounts afresh, and that must not bring back the day's near-black.
        const QColor lit = text_colour(f.find<QLabel>(list, "Amount_wood"));
        QVERIFY(lit != Theme::colour(Theme::Role::text_near_black));
        slider_of(list, "spearman")->setValue(40);
        f.settle();
        QCOMPARE(text_colour(f.find<QLabel>(list, "Amount_wood")), lit);
        // The iron amount must be the night form of the shortage red, not the day's red left as it
        // is.
        const QColor short_red = text_colour(f.find<QLabel>(list, "Amount_iron"));
        QCOMPARE(short_red, MainContext::_night_text_color(Theme::colour(Theme::Role::text_shortage),
                                                           QStringLiteral("font_color")));
        // By day again each amount has its day colour.
        f.main->_set_game_theme(QStringLiteral("day"));
        QCOMPARE(text_colour(f.find<QLabel>(list, "Amount_wood")),
                 Theme::colour(Theme::Role::text_near_black));
        QCOMPARE(text_colour(f.find<QLabel>(list, "Amount_iron")), Theme::colour(Theme::Role::text_shortage));
    }

    void a_treatment_runs_alone_until_the_state_drops_it() {
        BuildingPagesFixture f;
        f.set_level("Hospital", 1);
        // Only the spearmen are sent. The takabara stay wounded, so the page would have a row to
        // offer if it did not show the running treatment alone.
        f.village().wounded_units = counts({{"takabara", 6}, {"spearman", 4}});
        HospitalPage &page = f.main->hospital_page();
        page._open_treatment_page();
        slider_of(page.treatment_list(), "spearman")->setValue(4);
        f.find<QPushButton>(page.treatment_list(), "StartButton")->click();
        QCOMPARE(f.message(), QStringLiteral("درمان مجروحان آغاز شد."));
        f.settle();
        QWidget *list = page.treatment_list();
        QCOMPARE(f.text(list, "RunningHeading"), QStringLiteral("نیروهای تحت درمان"));
        QCOMPARE(
            f.texts(list, "RunningLine"),
            QStringList{f.data.find_unit(QStringLiteral("spearman"))->name + QStringLiteral(": 4 مجروح")});
        QVERIFY(!f.find<QSlider>(list, "CountSlider"));
        // The timer's text is filled in by the next update, so right after the start it is still
        // empty.
        QCOMPARE(page.treatment_timer_label()->text(), QString());
        // A copy, because the queue is emptied further down while the job's times are still
        // needed.
        const TreatmentJob job = *f.village().treatment_queue;
        f.main->process(1.0);
        // The job's times are in milliseconds. One second has passed, so a job of 90 000 ms would
        // show 90 - 1 = 89 seconds left.
        QCOMPARE(page.treatment_timer_label()->text(),
                 DurationText::_format_time(double((job.end_time - job.start_time) / 1000 - 1)));
        // Past its end, before the state has completed it.
        f.gm->advance_game_time(double(job.end_time - job.start_time));
        // Called directly and not through a frame, so the finished job is still in the queue. The
        // time left must then stop at zero and the bar at 100.
        page._update_treatment_ui();
        QCOMPARE(page.treatment_timer_label()->text(), QStringLiteral("00:00:00"));
        QCOMPARE(page.treatment_progress()->value(), 100);
        // This frame lets the state complete the job. The queue is then empty and the choice
        // returns, with the six takabara as its one row.
        f.main->process(0.016);
        f.settle();
        QVERIFY(!f.village().treatment_queue);
        QCOMPARE(f.texts(page.treatment_list(), "CountLine"), QStringList{"0/6"});
    }

    void a_refused_treatment_keeps_the_selection() {
        BuildingPagesFixture f;
        f.village().wounded_units = counts({{"takabara", 6}});
        f.main->_open_treatment_page();
        QWidget *list = f.main->hospital_page().treatment_list();
        slider_of(list, "takabara")->setValue(2);
        // No level has been set in this test, so the start is refused for want of a hospital.
        f.find<QPushButton>(list, "StartButton")->click();
        QCOMPARE(f.message(), QStringLiteral("ابتدا دواخانه را بسازید."));
        f.settle();
        // Read from the current list after settling, so the choice must also outlast a rebuild of
        // the page.
        QCOMPARE(slider_of(f.main->hospital_page().treatment_list(), "takabara")->value(), 2);
    }

    void signed_in_a_treatment_is_the_servers_and_cannot_be_sent_twice() {
        BuildingPagesFixture f(true);
        f.village().wounded_units = counts({{"takabara", 6}, {"spearman", 4}});
        HospitalPage &page = f.main->hospital_page();
        page._open_treatment_page();
        QWidget *list = page.treatment_list();
        slider_of(list, "spearman")->setValue(3);
        QPushButton *button = f.find<QPushButton>(list, "StartButton");
        // The reply is held back, so the request stays open while the checks below look at the
        // button.
        f.server.enqueue(ScriptedResponse::held_until_released(200, R"({"village": {}})"));
        // Signing in may already have sent requests, so the test counts from here and not from
        // zero.
        const int before = f.server.request_count();
        button->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/hospital/treat"));
        // The body names just the chosen unit and leaves out the takabara at zero. Parsed with
        // exceptions off, a broken body gives a discarded value, which fails the comparison
        // instead of throwing.
        QCOMPARE(Json::parse(f.server.last_request().body.toStdString(), nullptr, false),
                 Json::parse(R"({"units": {"spearman": 3}})"));
        QVERIFY(!button->isEnabled());
        // A slider moved meanwhile does not turn it back on.
        slider_of(list, "takabara")->setValue(1);
        QVERIFY(!button->isEnabled());
        // click() does nothing on a disabled button, so the count of requests must stay at one
        // more than before.
        button->click();
        QCOMPARE(f.server.request_count(), before + 1);
        // One held reply is let go, which again shows that a single request was waiting.
        QCOMPARE(f.server.release_held(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), QStringLiteral("درمان مجروحان آغاز شد."));
    }

    void signed_in_a_refused_treatment_shows_the_servers_text() {
        BuildingPagesFixture f(true);
        f.village().wounded_units = counts({{"takabara", 6}});
        f.main->_open_treatment_page();
        QWidget *list = f.main->hospital_page().treatment_list();
        slider_of(list, "takabara")->setValue(2);
        // Queued before the click, so the refusal is ready when the request arrives.
        f.server.enqueue(ScriptedResponse::json(400, R"({"detail": "HOSPITAL_BUSY"})"));
        f.find<QPushButton>(list, "StartButton")->click();
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), QStringLiteral("HOSPITAL_BUSY"));
        // A refusal ends the request, so the button must be on again for another try.
        QVERIFY(f.find<QPushButton>(list, "StartButton")->isEnabled());
    }

    // ---- the temple ----

    void the_temple_estimates_converts_on_the_whole_selection() {
        // The estimate is rounded once, for the whole selection. Rounded by kind, 7 × 45 % = 3.15
        // and 3 × 45 % = 1.35 would give 3 + 1 = 4, while the ten together give 5.
        BuildingPagesFixture f;
        f.set_level("Temple", 5);
        f.village().captive_units = counts({{"takabara", 7}, {"spearman", 3}});
        TemplePage &page = f.main->temple_page();
        page._open_conversion_page();
        QWidget *list = page.conversion_list();
        QCOMPARE(f.text(list, "CostTitle"), QStringLiteral("هزینه تبدیل:"));
        QCOMPARE(f.find<QPushButton>(list, "StartButton")->text(), QStringLiteral("آغاز تعلیم و تبدیل"));
        slider_of(list, "takabara")->setValue(7);
        slider_of(list, "spearman")->setValue(3);
        const TroopCounts chosen = counts({{"takabara", 7}, {"spearman", 3}});
        // 10 × 45 % = 4.5, which rounds away from zero.
        QCOMPARE(f.items(list, "Summary"),
                 (QStringList{QStringLiteral("انتخاب‌شده: 10"),
                              QStringLiteral("زمان: ") +
                                  DurationText::_format_time(double(f.gm->conversion_time(chosen))),
                              QStringLiteral("تبدیل تقریبی: 5")}));
        QCOMPARE(amounts(list), formatted(f.gm->conversion_cost(chosen)));
    }

    // The summary and the level line break between their facts, never
    // inside one: on a phone they take more lines, each fact whole.
    void the_temple_lines_break_between_their_facts_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("phone") << QSize(412, 915) << true;
        QTest::newRow("narrow phone") << QSize(340, 800) << true;
        QTest::newRow("full HD") << QSize(1920, 1080) << false;
    }
    void the_temple_lines_break_between_their_facts() {
        QFETCH(QSize, screen);
        QFETCH(bool, wraps);
        BuildingPagesFixture f(false, screen);
        f.set_level("Temple", 5);
        f.village().resources = {90000, 90000, 90000, 90000};
        // Large counts make the facts longer, which puts more strain on the narrow screens.
        f.village().captive_units = counts({{"takabara", 700}, {"spearman", 300}});
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        TemplePage &page = f.main->temple_page();
        page._open_conversion_page();
        f.settle();
        QWidget *list = page.conversion_list();
        slider_of(list, "takabara")->setValue(700);
        slider_of(list, "spearman")->setValue(300);
        f.settle();
        // The new texts change the rows' sizes. Pending layout events must run before positions
        // are measured.
        QCoreApplication::processEvents();
        const SummaryLayout summary = summary_layout(f.find<SummaryRow>(list, "Summary"));
        QVERIFY2(summary.fault.isEmpty(), qPrintable(summary.fault));
        // Checks both directions: the phones must need more than one line, and the wide screen
        // must not break the summary at all.
        QCOMPARE(summary.lines > 1, wraps);
        // For the level line just the wholeness of its facts is checked. The number of its lines
        // is left open.
        const SummaryLayout level =
            summary_layout(f.find<SummaryRow>(f.main->modals.conversion_modal, "LevelLine"));
        QVERIFY2(level.fault.isEmpty(), qPrintable(level.fault));
    }

    // A single captive at level 20 is a small job, and the time shown for it is 45 seconds. The
    // estimate for this one captive is 1.
    void the_conversion_time_never_shows_below_45_seconds() {
        BuildingPagesFixture f;
        f.set_level("Temple", 20);
        f.village().captive_units = counts({{"takabara", 1}});
        f.main->_open_conversion_page();
        QWidget *list = f.main->temple_page().conversion_list();
        slider_of(list, "takabara")->setValue(1);
        QCOMPARE(f.items(list, "Summary"),
                 (QStringList{QStringLiteral("انتخاب‌شده: 1"), QStringLiteral("زمان: 00:00:45"),
                              QStringLiteral("تبدیل تقریبی: 1")}));
    }

    void a_conversion_starts_on_the_local_state() {
        BuildingPagesFixture f;
        f.village().captive_units = counts({{"spearman", 4}});
        TemplePage &page = f.main->temple_page();
        page._open_conversion_page();
        slider_of(page.conversion_list(), "spearman")->setValue(4);
        f.find<QPushButton>(page.conversion_list(), "StartButton")->click();
        QCOMPARE(f.message(), QStringLiteral("ابتدا آتشکده را بسازید."));
        // The temple is built while the page stays open. The second click uses the selection made
        // before the refusal, so that selection must have been kept.
        f.set_level("Temple", 2);
        f.find<QPushButton>(page.conversion_list(), "StartButton")->click();
        QCOMPARE(f.message(), QStringLiteral("تعلیم اسرا در آتشکده آغاز شد."));
        f.settle();
        QWidget *list = page.conversion_list();
        QCOMPARE(f.texts(list, "RunningLine"),
                 QStringList{QStringLiteral("تعلیم 4 اسیر ") +
                             f.data.find_unit(QStringLiteral("spearman"))->name});
        // Unlike the hospital's, the temple's running view has no heading above its line.
        QVERIFY(!f.find<QLabel>(list, "RunningHeading"));
        QVERIFY(page.conversion_progress());
        // No game time has passed since the start, so the label must show the whole conversion
        // time.
        page._update_conversion_ui();
        QCOMPARE(page.conversion_timer_label()->text(),
                 DurationText::_format_time(double(f.gm->conversion_time(counts({{"spearman", 4}})))));
    }

    void signed_in_the_state_answers_the_start_and_nothing_is_sent() {
        BuildingPagesFixture f(true);
        f.set_level("Temple", 2);
        f.village().captive_units = counts({{"spearman", 4}});
        TemplePage &page = f.main->temple_page();
        page._open_conversion_page();
        slider_of(page.conversion_list(), "spearman")->setValue(4);
        // Counted after the page has opened, so a difference can only come from the click.
        const int requests = f.server.request_count();
        f.find<QPushButton>(page.conversion_list(), "StartButton")->click();
        QCOMPARE(f.message(), QStringLiteral("تبدیل اسیران فقط در بازی آفلاین ممکن است."));
        QCOMPARE(f.server.request_count(), requests);
        QVERIFY(!f.village().conversion_queue);
        // A conversion the server's live record carries shows alone.
        ConversionJob job;
        // Written straight into the village, as if it had come with the server's record. It ends
        // 60 000 ms, one minute, from now, so it is still running when the next frame looks at it.
        job.units = counts({{"takabara", 9}});
        job.start_time = f.gm->game_now_msec();
        job.end_time = job.start_time + 60'000;
        f.village().conversion_queue = job;
        // The page was open with a selection. One short frame must be enough for it to notice the
        // new job and change to the running view.
        f.main->process(0.016);
        f.settle();
        QCOMPARE(f.texts(page.conversion_list(), "RunningLine"),
                 QStringList{QStringLiteral("تعلیم 9 اسیر ") +
                             f.data.find_unit(QStringLiteral("takabara"))->name});
    }
};

QTEST_MAIN(TestHospitalTemplePages)
#include "test_hospital_temple_pages.moc"
