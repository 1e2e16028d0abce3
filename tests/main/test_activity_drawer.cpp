/*
 * Drives the village's activity drawer on a shown main screen and checks what a player gets: the
 * list's lines, the geometry, the presses and the page a row leads to. A test builds its own
 * fixture, puts jobs into the village state or applies a server record, then reads the list back
 * as text. The game clock is moved by hand, so countdowns compare exactly, while the slide runs on
 * the event loop and has to be waited for. Where the list must be updated in place and not
 * rebuilt, the tests compare label pointers.
 */
#include "fixture_main.h"

#include "kit/LayerHost.h"
#include "kit/ModalBackdrop.h"
#include "kit/RetiredControls.h"
#include "kit/TabContainer.h"
#include "main/ActivityDrawer.h"
#include "village/ArmoryPage.h"
#include "village/EvolutionTree.h"
#include "village/HospitalPage.h"
#include "village/MarketPage.h"
#include "village/TemplePage.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QtTest>

using Json = nlohmann::ordered_json;

namespace {

// A shown main screen with steps that work the drawer, readers that turn its list into text, and
// builders for queue entries. build(), research() and merchant() take seconds and count them from
// the clock at the moment of the call; units() takes milliseconds and an explicit start.
struct DrawerFixture : MainFixture {
    // Points into the `main` the base fixture owns, so it is good for as long as the fixture
    // lives.
    Main *screen = nullptr;
    // The troop training modals asked for, as "building:button" (the
    // military screens own the modal).
    QStringList trainings;

    explicit DrawerFixture(bool signed_in = false, QSize size = QSize(1280, 720)) : MainFixture(signed_in) {
        screen = &open(size);
        // Records the request in place of opening a modal. A null button is written as "-", so a
        // request for the barracks without a button reads "barracks:-".
        screen->hooks.open_clash_training_modal = [this](const QString &building_id, QWidget *node) {
            trainings.append(building_id + u':' + (node ? node->objectName() : QStringLiteral("-")));
        };
        // Shown, so a resize reaches the drawer at once and presses land.
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        // Runs what showing the screen deferred, before a test reads geometry or text.
        end_frame();
    }

    ActivityDrawer &drawer() { return screen->activity_drawer(); }
    qint64 now() { return gm->game_now_msec(); }

    // Opens the drawer and lets the slide end.
    void open_drawer() {
        // This toggles, so the drawer has to be closed when a test calls open_drawer(); on an open
        // one it would close it.
        drawer()._toggle_activity_drawer();
        // QTRY_VERIFY keeps the event loop running while it waits, which is what lets the slide go
        // on.
        QTRY_VERIFY(!drawer().is_sliding());
        end_frame();
    }
    // One check of the open drawer.
    void step() { drawer()._update_activity_drawer(ActivityDrawer::REFRESH_PERIOD); }

    // The list's lines from the top, each as "kind: text" (a row gives its
    // countdown after the name).
    QStringList lines() {
        // Looks at direct children only: the labels inside a row are read through their row and
        // must not turn up as lines of their own.
        QStringList shown;
        QWidget *list = drawer().activity_drawer_list;
        for (QWidget *line : list->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Lines replaced by a rebuild stay children of the list until they are freed, and
            // would otherwise be listed beside their successors.
            if (is_retired_control(line))
                continue;
            if (auto *label = qobject_cast<QLabel *>(line)) {
                shown.append(line->objectName() + QStringLiteral(": ") + label->text());
            } else if (auto *row = qobject_cast<QPushButton *>(line)) {
                // Both labels are used unchecked, so a row must have a Name and a Countdown. A job
                // named "secondary" with five seconds left gives "row: secondary | 00:00:05".
                shown.append(QStringLiteral("row: %1 | %2")
                                 .arg(row->findChild<QLabel *>(QStringLiteral("Name"))->text(),
                                      row->findChild<QLabel *>(QStringLiteral("Countdown"))->text()));
            }
        }
        return shown;
    }
    // The rows of all sections in list order, so front() is the build job when one is running.
    QList<QPushButton *> rows() {
        QList<QPushButton *> found;
        for (QWidget *line :
             drawer().activity_drawer_list->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            // A replaced row is hidden at once and freed after the frame.
            if (auto *row = qobject_cast<QPushButton *>(line); row && !is_retired_control(row))
                found.append(row);
        return found;
    }
    // The row whose name reads so.
    QPushButton *row(const QString &name) {
        // The first match wins, so the jobs of one test need different row texts to be told apart.
        for (QPushButton *found : rows())
            if (found->findChild<QLabel *>(QStringLiteral("Name"))->text() == name)
                return found;
        return nullptr;
    }
    // Null when no row has the name. The pointer also serves as evidence: the same label after a
    // check means the row was kept, not rebuilt.
    QLabel *countdown(const QString &name) {
        QPushButton *found = row(name);
        return found ? found->findChild<QLabel *>(QStringLiteral("Countdown")) : nullptr;
    }

    // The plot name decides the row's wording: with one the job reads as a new building, without
    // one as an upgrade. The entry holds milliseconds, so 90 seconds end at now() + 90'000.
    BuildQueueEntry build(const char *building_id, qint64 seconds, const char *plot_name = "") {
        BuildQueueEntry q;
        q.building_id = QLatin1StringView(building_id);
        q.plot_name = QLatin1StringView(plot_name);
        q.start_time = now();
        q.end_time = now() + seconds * 1000;
        q.duration = seconds * 1000;
        return q;
    }
    // The name is given apart from the id because the row shows the name stored in the entry and
    // does not look the id up.
    ResearchQueueEntry research(const char *research_id, const QString &name, qint64 seconds) {
        ResearchQueueEntry entry;
        entry.research_id = QLatin1StringView(research_id);
        entry.name = name;
        entry.start_time = now();
        entry.end_time = now() + seconds * 1000;
        return entry;
    }
    // The phase chooses the row's text, the arrival time its countdown.
    MerchantShipment merchant(const char *id, const char *phase, qint64 seconds) {
        MerchantShipment shipment;
        shipment.id = QLatin1StringView(id);
        shipment.phase = QLatin1StringView(phase);
        shipment.arrival_time = now() + seconds * 1000;
        return shipment;
    }
    void train(const char *building_id, std::vector<TrainingQueueEntry> entries) {
        // Replaces the building's whole queue. An empty vector still leaves the key in the map,
        // and the drawer shows that differently from a map without keys.
        village().training_queues[QLatin1StringView(building_id)] =
            std::make_shared<TrainingQueue>(std::move(entries));
    }
    // unit_duration is the time of one unit, not of the entry, and started is the clock's reading
    // when the unit in training began. An entry that waits behind another takes 0.
    TrainingQueueEntry units(const char *unit_id, qint64 quantity, qint64 unit_duration, qint64 started) {
        TrainingQueueEntry entry;
        entry.unit_id = QLatin1StringView(unit_id);
        entry.quantity = quantity;
        entry.unit_duration = unit_duration;
        entry.current_unit_start = started;
        return entry;
    }
    // The id has to be in the game tables, as the result is dereferenced directly; the same holds
    // for building_name().
    QString unit_name(const char *unit_id) { return data.find_unit(QLatin1StringView(unit_id))->name; }
    QString building_name(const char *building_id) {
        return data.find_building(QLatin1StringView(building_id))->name;
    }
};

const QString HEADING = QStringLiteral("Heading: فعالیت\u200cهای دهکده");

QString title(const QString &text) {
    return QStringLiteral("SectionTitle: ") + text;
}
QString empty(const QString &text) {
    return QStringLiteral("EmptyLine: ") + text;
}

// The section titles, in the order in which the drawer lists them.
const QString BUILDS = QStringLiteral("ساخت و ارتقای ساختمان\u200cها");
const QString RESEARCH = QStringLiteral("پژوهش\u200cهای در جریان");
const QString WEAPON = QStringLiteral("ارتقای سلاح");
const QString TREATMENT = QStringLiteral("درمان در دواخانه");
const QString CONVERSION = QStringLiteral("تعلیم اسرا در آتشکده");
const QString TRAINING = QStringLiteral("نیروهای در حال ساخت");
const QString MERCHANTS = QStringLiteral("حرکت تاجران");

} // namespace

// The village activity drawer: its controls, its sections and rows, the
// four-times-a-second check and where each row leads.
class TestActivityDrawer : public QObject {
    Q_OBJECT

  private slots:
    // With no jobs each of the seven sections gives its title and one line of its own, so the list
    // has 1 + 7 × 2 = 15 lines.
    void a_quiet_village_shows_every_section_with_its_empty_text() {
        DrawerFixture f;
        ActivityDrawer &drawer = f.drawer();
        QCOMPARE(LayerHost::layer_of(drawer.activity_drawer_layer), LayerHost::ACTIVITY_DRAWER);
        QCOMPARE(drawer.activity_drawer_layer->objectName(), QStringLiteral("VillageActivityDrawerLayer"));
        QCOMPARE(drawer.activity_drawer_backdrop->objectName(),
                 QStringLiteral("VillageActivityDrawerBackdrop"));
        QCOMPARE(drawer.activity_drawer->objectName(), QStringLiteral("VillageActivityDrawer"));
        QCOMPARE(drawer.activity_drawer_toggle->objectName(), QStringLiteral("VillageActivityDrawerToggle"));
        // Built closed, its list filled once.
        QVERIFY(!f.main->activity_drawer_open);
        // isHidden() asks for the control's own state, so the answer does not depend on whether
        // its parents are shown.
        QVERIFY(drawer.activity_drawer_backdrop->isHidden());
        QCOMPARE(drawer.activity_drawer_toggle->text(), QStringLiteral("<"));
        QCOMPARE(f.lines(),
                 QStringList({HEADING, title(BUILDS), empty(QStringLiteral("فعالیتی در جریان نیست")),
                              title(RESEARCH), empty(QStringLiteral("پژوهشی در جریان نیست")), title(WEAPON),
                              empty(QStringLiteral("ارتقای سلاحی در جریان نیست")), title(TREATMENT),
                              empty(QStringLiteral("درمانی در جریان نیست")), title(CONVERSION),
                              empty(QStringLiteral("تبدیل اسیری در جریان نیست")), title(TRAINING),
                              empty(QStringLiteral("نیرویی در حال ساخت نیست")), title(MERCHANTS),
                              empty(QStringLiteral("تاجری در حرکت نیست"))}));
    }

    // Nothing moves the clock between building the jobs and reading the list, so a countdown is
    // exactly the time given: 90 seconds read 00:01:30, 3600 read 01:00:00 and 61 read 00:01:01.
    void every_kind_of_job_shows_as_its_row_in_order() {
        DrawerFixture f;
        VillageState &village = f.village();
        const qint64 now = f.now();
        // The main slot first, then the extra one; an id the table lacks shows raw.
        village.build_queue = f.build("Warehouse", 90, "EmptyPlot3");
        village.build_queues = BuildSlotMap{{QStringLiteral("extra"), f.build("old_tower", 3600)}};
        // A server's second-slot record without a name shows its slot key.
        village.research_queue = f.research("E1", QStringLiteral("کشاورزی"), 61);
        ResearchQueueEntry second = f.research("M2", QString(), 5);
        village.research_queues = ResearchSlotMap{{QStringLiteral("secondary"), second}};
        // The target level, 3, goes into the row's text; the countdown comes from the end time,
        // now + 30'000.
        village.weapon_upgrade_queue =
            WeaponUpgradeJob{QStringLiteral("spearman"), 3, now, now + 30'000, 30.0, {}};
        TreatmentJob treatment;
        // The row gives the sum over the kinds, 4 + 3 = 7, and names none of them.
        treatment.units = TroopCounts{{QStringLiteral("spearman"), 4}, {QStringLiteral("takabara"), 3}};
        treatment.end_time = now + 2'000;
        village.treatment_queue = treatment;
        ConversionJob conversion;
        conversion.units = TroopCounts{{QStringLiteral("short_bow"), 5}};
        // Without an end time a row counts from 0.
        village.conversion_queue = conversion;
        // Two units of one kind, then five of another: one row counting to
        // the end of the unit in training.
        f.train("barracks",
                {f.units("spearman", 2, 40'000, now - 10'000), f.units("takabara", 5, 20'000, 0)});
        // An empty queue beside a filled one adds neither a row nor the section's empty text.
        f.train("stable", {});
        // The arrivals lie one second apart, so two rows with exchanged texts or countdowns cannot
        // pass for each other.
        village.merchant_shipments = {
            f.merchant("merchant_1", "outgoing", 70), f.merchant("merchant_2", "returning", 71),
            f.merchant("merchant_3", "incoming", 72), f.merchant("merchant_4", "incoming_returning", 73)};
        // Index 2 is the incoming shipment, whose row names the source. The fourth phase,
        // incoming_returning, gets the general text.
        village.merchant_shipments[2].source_name = QStringLiteral("دژ سپید");
        f.open_drawer();

        // The training row traced: the spearman in training takes 40 seconds and began 10 ago,
        // which leaves 00:00:30. The quantities add up to 2 + 5 = 7 under the name of the first
        // entry.
        QCOMPARE(
            f.lines(),
            QStringList(
                {HEADING,
                 title(BUILDS),
                 QStringLiteral("row: ساخت %1 | 00:01:30").arg(f.building_name("Warehouse")),
                 QStringLiteral("row: ارتقای old_tower | 01:00:00"),
                 title(RESEARCH),
                 QStringLiteral("row: کشاورزی | 00:01:01"),
                 QStringLiteral("row: secondary | 00:00:05"),
                 title(WEAPON),
                 QStringLiteral("row: ارتقای سلاح نیروی %1 به سطح 3 | 00:00:30").arg(f.unit_name("spearman")),
                 title(TREATMENT),
                 QStringLiteral("row: درمان 7 نیروی مجروح در دواخانه | 00:00:02"),
                 title(CONVERSION),
                 QStringLiteral("row: تعلیم و تبدیل 5 اسیر | 00:00:00"),
                 title(TRAINING),
                 QStringLiteral("row: %1 × 7 | 00:00:30").arg(f.unit_name("spearman")),
                 title(MERCHANTS),
                 QStringLiteral("row: تاجر به سمت دهکده مقصد | 00:01:10"),
                 QStringLiteral("row: تاجر در راه برگشت | 00:01:11"),
                 QStringLiteral("row: تاجر از دژ سپید | 00:01:12"),
                 QStringLiteral("row: حرکت تاجر | 00:01:13")}));
        // Rows are tall enough to press and their texts ignore the mouse.
        for (QPushButton *row : f.rows()) {
            QVERIFY(row->height() >= ActivityDrawer::ROW_MIN_HEIGHT);
            QVERIFY(row->findChild<QLabel *>(QStringLiteral("Name"))
                        ->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
    }

    // Keys with nothing to train are a case between no keys, which shows the empty text, and a
    // running queue, which shows a row.
    void training_keys_with_only_empty_queues_show_the_title_alone() {
        DrawerFixture f;
        f.train("barracks", {});
        // A key may hold a null queue pointer; the drawer has to pass over it as it does over an
        // empty queue.
        f.village().training_queues[QStringLiteral("stable")] = nullptr;
        f.open_drawer();
        const QStringList lines = f.lines();
        const qsizetype at = lines.indexOf(title(TRAINING));
        // Were the title missing, indexOf() would give -1 and at(0) is the heading, so the
        // comparison would fail then too.
        QCOMPARE(lines.at(at + 1), title(MERCHANTS));
    }

    // In the first three rows the drawer ends 72 pixels above the screen's bottom: 915 - 247 -
    // 596, 1080 - 184 - 824 and 600 - 184 - 344 all give 72. The very low screen has 400 - 247 -
    // 72 = 81 left, less than the 220 the drawer keeps.
    void the_drawer_and_toggle_fit_the_screen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("drawer");
        // In the first three rows the toggle's top lies at about 64 percent of the screen's
        // height, for example 384 of 600.
        QTest::addColumn<int>("toggle_top");
        // Narrower than the header's one row, the header stands a line of
        // resource boxes taller and the drawer starts that much lower.
        QTest::addColumn<int>("drawer_top");
        // The phone has no room for the full width of 410. At 354 the drawer leaves 412 - 354 = 58
        // pixels, enough for the toggle of 42 beside it.
        QTest::newRow("phone") << QSize(412, 915) << QSize(354, 596) << 585 << 247;
        QTest::newRow("full HD") << QSize(1920, 1080) << QSize(410, 824) << 691 << 184;
        QTest::newRow("wide and low") << QSize(1280, 600) << QSize(410, 344) << 384 << 184;
        // The two bounds cross: the lower one wins, the drawer keeps 220.
        QTest::newRow("very low") << QSize(800, 400) << QSize(410, 220) << 310 << 247;
    }
    void the_drawer_and_toggle_fit_the_screen() {
        QFETCH(QSize, screen);
        QFETCH(QSize, drawer);
        QFETCH(int, toggle_top);
        QFETCH(int, drawer_top);
        DrawerFixture f(false, screen);
        ActivityDrawer &d = f.drawer();
        // Closed, the drawer keeps its full size and lies just past the left edge, at x = -width.
        // The toggle stays at x = 0, where it can be pressed.
        QCOMPARE(d.activity_drawer->geometry(), QRect(QPoint(-drawer.width(), drawer_top), drawer));
        QCOMPARE(d.activity_drawer_toggle->geometry(), QRect(QPoint(0, toggle_top), QSize(42, 86)));

        f.open_drawer();
        QCOMPARE(d.activity_drawer->geometry(), QRect(QPoint(0, drawer_top), drawer));
        // The toggle rides on the drawer's right edge, so its x is the drawer's width while its
        // height on the screen does not change.
        QCOMPARE(d.activity_drawer_toggle->geometry(),
                 QRect(QPoint(drawer.width(), toggle_top), QSize(42, 86)));
        QCOMPARE(d.activity_drawer_toggle->text(), QStringLiteral(">"));
        QVERIFY(!d.activity_drawer_backdrop->isHidden());
        // The backdrop covers the whole screen, so a press at any place beside the drawer can land
        // on it.
        QCOMPARE(d.activity_drawer_backdrop->geometry(), QRect(QPoint(0, 0), screen));
    }

    void a_resize_keeps_the_open_drawer_open_at_the_new_width() {
        DrawerFixture f(false, QSize(1920, 1080));
        f.open_drawer();
        // Nothing is waited for and no frame is ended before the checks: the drawer has to follow
        // within the resize itself.
        f.main->resize(412, 915);
        ActivityDrawer &d = f.drawer();
        QVERIFY(f.main->activity_drawer_open);
        // The same numbers as the phone's row in the table above, reached here from a wider
        // screen.
        QCOMPARE(d.activity_drawer->geometry(), QRect(0, 247, 354, 596));
        QCOMPARE(d.activity_drawer_toggle->pos(), QPoint(354, 585));
        // A resize during the slide ends it where the drawer now belongs.
        d._toggle_activity_drawer();
        QVERIFY(d.is_sliding());
        f.main->resize(1280, 720);
        QVERIFY(!d.is_sliding());
        // The drawer lands at the closed place of the new width, -410, and not at the -354 the
        // slide was heading for. The height is 720 - 184 - 72 = 464.
        QCOMPARE(d.activity_drawer->geometry(), QRect(-410, 184, 410, 464));
        QCOMPARE(d.activity_drawer_toggle->pos(), QPoint(0, 460));
    }

    void opening_collapses_expanded_army_alerts_and_closing_leaves_them() {
        DrawerFixture f;
        // Plain widgets put into army_alerts by hand take the part of the alert column, its button
        // and its popup. The screen is their parent and frees them.
        auto *column = new QWidget(f.main.get());
        auto *alerts_toggle = new QPushButton(QStringLiteral("\u2212"), f.main.get());
        // The button has to be shown: with it hidden, opening the drawer leaves the alerts as they
        // are, which the end of this test checks.
        alerts_toggle->show();
        auto *timers = new QWidget(f.main.get());
        MainContext::ArmyAlerts &alerts = f.main->army_alerts;
        alerts.army_movement_alert = column;
        alerts.army_alert_visibility_toggle = alerts_toggle;
        alerts.army_alert_timer_popup = timers;
        alerts.expanded_army_alert_group = QStringLiteral("incoming");

        f.open_drawer();
        QVERIFY(alerts.army_alerts_collapsed);
        QVERIFY(column->isHidden());
        QVERIFY(alerts.expanded_army_alert_group.isEmpty());
        // Opening takes the popup away altogether, while the column is merely hidden and comes
        // back when the alerts are expanded below.
        QVERIFY(!alerts.army_alert_timer_popup);
        QCOMPARE(alerts_toggle->text(), QStringLiteral("+"));
        QCOMPARE(alerts_toggle->toolTip(), QStringLiteral("نمایش حرکت ارتش\u200cها"));

        f.drawer()._close_activity_drawer();
        QTRY_VERIFY(!f.drawer().is_sliding());
        QVERIFY(alerts.army_alerts_collapsed);
        // Collapsed alerts stay so when the drawer opens again, and a hidden
        // show/hide button (no movement listed) is left alone.
        f.open_drawer();
        QVERIFY(alerts.army_alerts_collapsed);
        f.drawer()._close_activity_drawer();
        // Their own button expands them again.
        f.main->_toggle_army_alert_visibility();
        QVERIFY(!alerts.army_alerts_collapsed);
        QVERIFY(!column->isHidden());
        QCOMPARE(alerts_toggle->text(), QStringLiteral("\u2212"));
        QCOMPARE(alerts_toggle->toolTip(), QStringLiteral("مخفی\u200cکردن حرکت ارتش\u200cها"));
        alerts_toggle->hide();
        f.open_drawer();
        QVERIFY(!alerts.army_alerts_collapsed);
    }

    void a_press_beside_the_open_drawer_only_closes_it() {
        DrawerFixture f;
        Main &main = *f.main;
        // Beside the drawer, over the navigation column.
        const QPoint beside(main.width() - 40, main.height() / 2);
        // Closed, the drawer's layer lets presses through beside its toggle.
        QWidget *layer = f.drawer().activity_drawer_layer;
        // childAt() finds the child at a point as a press would, so this tells whether the
        // drawer's layer or something beneath it would be hit.
        const auto on_layer = [&](QPoint point) {
            QWidget *hit = main.childAt(point);
            return hit && (hit == layer || layer->isAncestorOf(hit));
        };
        QVERIFY(!on_layer(beside));
        QVERIFY(on_layer(f.drawer().activity_drawer_toggle->geometry().center()));
        f.open_drawer();
        QVERIFY(on_layer(beside));
        QVERIFY(!main.touch_block_running());
        // Sent to the window and not to the backdrop, so the position decides who gets the press.
        // A click sent straight to the backdrop would succeed even with another control on top.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, beside);
        QVERIFY(!main.activity_drawer_open);
        QVERIFY(main.touch_block_running());
        // The point lies over the navigation column, so a press that also went through would have
        // changed the tab.
        QCOMPARE(main.main_tabs->current_tab(), Main::VILLAGE_TAB);
        // Checked before the slide is waited for: the backdrop goes at the moment of closing, not
        // when the drawer has left.
        QVERIFY(f.drawer().activity_drawer_backdrop->isHidden());
        QTRY_VERIFY(!f.drawer().is_sliding());
        QCOMPARE(f.drawer().activity_drawer->x(), -f.drawer().activity_drawer->width());
        QCOMPARE(f.drawer().activity_drawer_toggle->x(), 0);
        QCOMPARE(f.drawer().activity_drawer_toggle->text(), QStringLiteral("<"));

        // The toggle opens and closes it; no village pan starts on it.
        f.monotonic += 1000;
        // The clock has just been moved on by hand, past the touch block that the close started;
        // waiting for the slide does not move it.
        const QPoint on_toggle = f.drawer().activity_drawer_toggle->geometry().center();
        QVERIFY(main._get_village_gesture_target(on_toggle).empty());
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, on_toggle);
        QVERIFY(main.activity_drawer_open);
        QTRY_VERIFY(!f.drawer().is_sliding());
        // Read anew because the toggle has moved with the drawer: its centre went from x = 20 to x
        // = 430.
        const QPoint toggle_open = f.drawer().activity_drawer_toggle->geometry().center();
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, toggle_open);
        QVERIFY(!main.activity_drawer_open);
    }

    void the_check_runs_four_times_a_second_and_only_while_open() {
        DrawerFixture f;
        ActivityDrawer &drawer = f.drawer();
        // Closed: no signature is formed, nothing is counted.
        f.village().merchant_shipments = {f.merchant("merchant_9", "returning", 50)};
        f.main->process(1.0);
        // A whole second has passed, several periods long, and the counter has not moved.
        QCOMPARE(drawer.activity_drawer_refresh_elapsed, 0.0);
        // The shipment is in the village state, yet the list still stands as it was built at the
        // start.
        QCOMPARE(f.rows().size(), 0);
        // Taken out again, so that the shipment added at the end is a change the open drawer has
        // not seen.
        f.village().merchant_shipments.clear();
        f.village().build_queue = f.build("Warehouse", 10);

        f.open_drawer();
        QLabel *countdown = f.countdown(QStringLiteral("ارتقای ") + f.building_name("Warehouse"));
        QVERIFY(countdown);
        QCOMPARE(countdown->text(), QStringLiteral("00:00:10"));
        f.main->process(0.2);
        // Below a quarter second nothing is written.
        QCOMPARE(countdown->text(), QStringLiteral("00:00:10"));
        // 0.2 + 0.1 = 0.3 passes the quarter second. The counter then starts from exactly 0; the
        // 0.05 left over is not carried into the next period.
        f.main->process(0.1);
        QCOMPARE(drawer.activity_drawer_refresh_elapsed, 0.0);
        // The same job counts on in place.
        QCOMPARE(f.countdown(QStringLiteral("ارتقای ") + f.building_name("Warehouse")), countdown);
        QCOMPARE(countdown->text(), QStringLiteral("00:00:10"));
        // Twelve frames of 0.25 seconds move the clock by 3 seconds, so 10 seconds become 7.
        f.run_frames(3.0, 0.25);
        QCOMPARE(countdown->text(), QStringLiteral("00:00:07"));
        QCOMPARE(f.countdown(QStringLiteral("ارتقای ") + f.building_name("Warehouse")), countdown);

        // A new job changes the signature and rebuilds the list.
        f.village().merchant_shipments = {f.merchant("merchant_1", "outgoing", 50)};
        // step() hands over a whole period at once, so a single call is enough for a check.
        f.step();
        QCOMPARE(f.rows().size(), 2);
        QVERIFY(f.row(QStringLiteral("تاجر به سمت دهکده مقصد")));
    }

    void a_unit_done_in_training_rebuilds_its_row_to_the_next_unit() {
        DrawerFixture f;
        f.village().buildings[QStringLiteral("barracks")].level = 1;
        // The first unit starts at this moment and takes 4 seconds, so its countdown opens at
        // 00:00:04.
        f.train("barracks", {f.units("spearman", 3, 4'000, f.now())});
        f.open_drawer();
        const QString name = f.unit_name("spearman") + QStringLiteral(" × 3");
        QCOMPARE(f.countdown(name)->text(), QStringLiteral("00:00:04"));
        // Seventeen frames of 0.25 seconds, one more than the 16 that make up the unit's 4
        // seconds.
        f.run_frames(4.25, 0.25);
        // The quantity is part of the row's name, so × 3 turns into × 2 and the row has to be
        // looked up again; a label kept from before would belong to the replaced row.
        const QString next = f.unit_name("spearman") + QStringLiteral(" × 2");
        // A null label tells no more than that the name is absent, so the message prints the whole
        // list.
        QVERIFY2(f.countdown(next), qPrintable(f.lines().join(u'\n')));
        QCOMPARE(f.countdown(next)->text(), QStringLiteral("00:00:04"));
    }

    void a_server_refresh_that_moves_a_job_moves_its_countdown() {
        DrawerFixture f(true);
        const qint64 server_seconds = 1'700'000'000;
        // Builds a village record as the server sends it. The end times are milliseconds on the
        // server's clock, and server_time says what that clock reads, so the game can work out the
        // time left whatever its own clock shows.
        const auto village = [&](qint64 build_left_ms, qint64 research_left_ms) {
            // The ISO text is cut to whole seconds; the server time here is a whole number of
            // seconds, so nothing is lost and the countdowns come out exact.
            const std::string iso = QDateTime::fromSecsSinceEpoch(server_seconds, QTimeZone::utc())
                                        .toString(Qt::ISODate)
                                        .toStdString();
            return Json{
                {"server_time", iso},
                {"queues",
                 {{"build_queue",
                   {{"building_id", "Warehouse"},
                    {"end_time", server_seconds * 1000 + build_left_ms},
                    {"duration", 900'000},
                    {"target_level", 4}}},
                  {"research_queue",
                   {{"research_id", "E1"}, {"end_time", server_seconds * 1000 + research_left_ms}}}}}};
        };
        const Json account{{"id", 42}, {"username", "sara"}};
        // 600'000 milliseconds are the ten minutes and 300'000 the five minutes read below.
        f.gm->apply_online_village(account, village(600'000, 300'000));
        f.open_drawer();
        const QString build = QStringLiteral("ارتقای ") + f.building_name("Warehouse");
        QLabel *build_countdown = f.countdown(build);
        // The record carries no name for the research, so the row falls back to a general word.
        QLabel *research_countdown = f.countdown(QStringLiteral("پژوهش"));
        QCOMPARE(build_countdown->text(), QStringLiteral("00:10:00"));
        QCOMPARE(research_countdown->text(), QStringLiteral("00:05:00"));

        // The same jobs, sped up by the server: no rebuild, new countdowns.
        f.gm->apply_online_village(account, village(120'000, 45'000));
        const QString signature = f.drawer().activity_drawer_signature;
        f.step();
        // The signature stays equal although both end times moved: it stands for which jobs run,
        // not for when they end. With the end times in it, this refresh would rebuild the list and
        // replace the labels held here.
        QCOMPARE(f.drawer().activity_drawer_signature, signature);
        QCOMPARE(f.countdown(build), build_countdown);
        QCOMPARE(build_countdown->text(), QStringLiteral("00:02:00"));
        QCOMPARE(research_countdown->text(), QStringLiteral("00:00:45"));
        // The stored end time is on the game's clock: 120'000 ahead of the server's time has
        // become 120'000 ahead of now(). The build row is first in the list, so its entry is at
        // the front.
        QCOMPARE(f.drawer().activity_timer_buttons.front().end_time, f.now() + 120'000);
    }

    // An empty plot makes the job an upgrade, and an empty panel says that no upgrade panel may
    // open. The panel column holds the object name of the plot's control, which differs from the
    // building id: TownHall for town_hall.
    void a_build_row_shows_the_city_and_an_upgrade_opens_its_panel_data() {
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QString>("panel");
        QTest::newRow("a new building on its plot") << "Warehouse"
                                                    << "EmptyPlot2"
                                                    << "";
        // The fields are not in the city view: no panel opens.
        QTest::newRow("a lumber mill's upgrade") << "lumber_mill"
                                                 << ""
                                                 << "";
        QTest::newRow("the town hall's upgrade") << "town_hall"
                                                 << ""
                                                 << "TownHall";
    }
    void a_build_row_shows_the_city_and_an_upgrade_opens_its_panel() {
        QFETCH(QString, building);
        QFETCH(QString, plot);
        QFETCH(QString, panel);
        DrawerFixture f;
        // build() takes C strings and the table's columns are QStrings, so the id and the plot are
        // filled in afterwards.
        BuildQueueEntry q = f.build("", 60);
        q.building_id = building;
        q.plot_name = plot;
        f.village().build_queue = q;
        // From another page the row leads back to the village.
        f.main->main_tabs->set_current_tab(Main::ARMY_TAB);
        f.open_drawer();
        // The build job is the only one here, so its row is the first.
        f.rows().front()->click();
        QVERIFY(!f.main->activity_drawer_open);
        QCOMPARE(f.main->main_tabs->current_tab(), Main::VILLAGE_TAB);
        QVERIFY(f.main->navigation_buttons[Main::VILLAGE_TAB]->isChecked());
        QVERIFY(!f.main->city_view->isHidden());
        QVERIFY(f.main->resource_view->isHidden());
        // The village button offers the way out of the city, which it does while the city is the
        // view on screen.
        QCOMPARE(f.main->navigation_buttons[Main::VILLAGE_TAB]->toolTip(), QStringLiteral("به خارج شهر"));
        // One comparison covers both cases: the modal must be shown exactly when the table names a
        // panel.
        QCOMPARE(!f.main->upgrade_modal->isHidden(), !panel.isEmpty());
        if (!panel.isEmpty()) {
            QCOMPARE(f.main->current_upgrade_building_id, building);
            QCOMPARE(f.main->current_upgrade_plot->objectName(), panel);
        }
    }

    void the_other_rows_open_their_pages_over_the_shown_one() {
        DrawerFixture f;
        VillageState &village = f.village();
        const qint64 now = f.now();
        for (const char *building : {"Armory", "Hospital", "Temple", "Marketplace", "HouseOfKnowledge"})
            village.buildings[QLatin1StringView(building)].level = 5;
        village.research_queue = f.research("E1", QStringLiteral("کشاورزی"), 60);
        village.weapon_upgrade_queue =
            WeaponUpgradeJob{QStringLiteral("spearman"), 2, now, now + 30'000, 30.0, {}};
        TreatmentJob treatment;
        treatment.units = TroopCounts{{QStringLiteral("spearman"), 2}};
        treatment.end_time = now + 9'000;
        village.treatment_queue = treatment;
        ConversionJob conversion;
        conversion.units = TroopCounts{{QStringLiteral("spearman"), 2}};
        conversion.end_time = now + 9'000;
        village.conversion_queue = conversion;
        f.train("barracks", {f.units("spearman", 2, 40'000, now)});
        village.merchant_shipments = {f.merchant("merchant_1", "returning", 50)};
        // A tab other than the village's, so that a row that opens its page on top can be told
        // from one that changes the tab.
        f.main->main_tabs->set_current_tab(Main::MAIL_TAB);

        // Opens the drawer afresh for each row, because pressing a row closes it. The name has to
        // be the row's exact text, quantities and levels included.
        const auto press = [&](const QString &name) {
            f.open_drawer();
            QPushButton *row = f.row(name);
            QVERIFY2(row, qPrintable(name));
            row->click();
            QVERIFY(!f.main->activity_drawer_open);
            // Runs what the press deferred, so the page can be checked right after the helper
            // returns.
            f.end_frame();
        };
        press(QStringLiteral("کشاورزی"));
        QVERIFY(f.main->evolution_tree().is_open());
        f.main->evolution_tree()._close_evolution_tree();
        press(QStringLiteral("ارتقای سلاح نیروی %1 به سطح 2").arg(f.unit_name("spearman")));
        QVERIFY(f.main->armory_page().is_open());
        press(QStringLiteral("درمان 2 نیروی مجروح در دواخانه"));
        QVERIFY(f.main->hospital_page().is_open());
        press(QStringLiteral("تعلیم و تبدیل 2 اسیر"));
        QVERIFY(f.main->temple_page().is_open());
        press(QStringLiteral("تاجر در راه برگشت"));
        QVERIFY(f.main->market_page().is_open());
        // The page can open in more than one mode; a merchant's row has to lead to the merchants.
        QCOMPARE(f.main->market_page().market_trade_mode(), QStringLiteral("merchant"));
        // None of them changed the page under them.
        QCOMPARE(f.main->main_tabs->current_tab(), Main::MAIL_TAB);

        // Kept for last because this row goes back to the village tab, which would spoil the check
        // above that the tab stayed.
        press(f.unit_name("spearman") + QStringLiteral(" × 2"));
        QCOMPARE(f.trainings, QStringList({"barracks:-"}));
        QCOMPARE(f.main->main_tabs->current_tab(), Main::VILLAGE_TAB);
        QVERIFY(!f.main->city_view->isHidden());
    }

    void signed_in_the_merchant_row_opens_the_merchants_once_the_market_answers() {
        DrawerFixture f(true);
        // Set before the row is pressed, as the press sends the request. Holding the answer back
        // gives the test a moment in which the page is asked for but not yet open.
        f.server.route("GET", "/api/v1/market",
                       ScriptedResponse::held_until_released(200, R"({"capacity": 2000})"));
        f.village().merchant_shipments = {f.merchant("merchant_1", "outgoing", 50)};
        f.open_drawer();
        f.row(QStringLiteral("تاجر به سمت دهکده مقصد"))->click();
        QVERIFY(!f.main->activity_drawer_open);
        // The request has to have arrived first; a page that is still closed then shows that it
        // waits for the answer.
        QVERIFY(f.server.wait_for_requests(1));
        QVERIFY(!f.main->market_page().is_open());
        f.server.release_held();
        // The answer comes in through the event loop, which qWaitFor() keeps running until the
        // page is open or the time is up.
        QVERIFY(QTest::qWaitFor([&] { return f.main->market_page().is_open(); }));
        QCOMPARE(f.main->market_page().market_trade_mode(), QStringLiteral("merchant"));
    }
};

// Supplies main() with the application object the widgets need. The .moc include has to follow the
// class, since a Q_OBJECT class declared in a .cpp file gets its meta-object code compiled into
// that same file.
QTEST_MAIN(TestActivityDrawer)
#include "test_activity_drawer.moc"
