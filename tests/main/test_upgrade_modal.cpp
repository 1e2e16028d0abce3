/*
 * Drives the building upgrade modal through a main screen and checks its widgets, the village
 * state and the requests sent. A test sets levels, stocks, queues or researches in the village
 * first, then opens the modal, which reads them; later changes show after a redraw, either called
 * directly or made by the frame's process(). Signed out, a press on the button pays and queues at
 * once in the local village. Signed in, it posts to a scripted server, whose answer must be
 * enqueued before the press, and the result is applied when that answer arrives.
 */
#include "fixture_building_pages.h"

#include "kit/DurationText.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"
#include "village/BuildSite.h"
#include "village/BuildingButton.h"
#include "village/UpgradeModal.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// Logged as an info message when a start is refused. QTest::ignoreMessage has to be set before the
// press, and it fails the test if the message never comes.
const QString NO_UPGRADE = QStringLiteral("امکان ارتقا وجود ندارد!");

// A main screen with the upgrade modal at hand.
struct ModalFixture : BuildingPagesFixture {
    explicit ModalFixture(bool signed_in = false, QSize size = QSize(1280, 720))
        : BuildingPagesFixture(signed_in, size) {}

    Main &m() { return *main; }
    QWidget *content() { return main->upgrade_content; }
    QPushButton *button() { return main->do_upgrade_btn; }
    // Looked up anew on each call, because a redraw replaces the row; a pointer kept from before a
    // redraw is good only for comparing.
    QWidget *cost_row() { return find<QWidget>(content(), "UpgradeResourceCostRow"); }
    // Null while the prerequisites are met or the building is at its maximum, so tests check the
    // pointer itself.
    QWidget *prerequisite_box() { return find<QWidget>(content(), "UpgradePrerequisiteBox"); }
    // Village state that the modal should show must be set before this call. The plot may be null:
    // the modal then opens with no city button to dress.
    void open_for(const char *building, QWidget *plot = nullptr) {
        main->_open_building_panel(QLatin1StringView(building), plot);
        settle();
    }
    // Sets wood, clay, iron and food to the same amount.
    void stock(double amount) { village().resources = {amount, amount, amount, amount}; }
    // A city button as the plots set-up leaves it: a picture and both labels.
    BuildingButton *plot(const char *name, bool with_labels = true) {
        // The city view owns the button, so a test need not delete it.
        auto *button = new BuildingButton(main->city_view);
        button->setObjectName(QLatin1StringView(name));
        QPixmap picture(16, 16);
        picture.fill(Qt::darkRed);
        build_site::set_visual(button, picture, 1.0);
        // Without the labels the button serves the test where the start itself has to create them.
        if (with_labels) {
            for (const char *label_name :
                 {BuildingButton::LEVEL_LABEL_NODE, BuildingButton::TIME_LABEL_NODE}) {
                // The text 1 is a known starting value: a plot that must stay untouched is later
                // checked to still read 1.
                auto *label = new QLabel(QStringLiteral("1"), button);
                label->setObjectName(QLatin1StringView(label_name));
            }
        }
        return button;
    }
    // Fills the build queue directly, without paying or sending anything. The entry starts now and
    // lasts 600,000 ms, ten minutes, so it does not end by itself during a test.
    void busy_slot(const char *building = "farm") {
        BuildQueueEntry entry;
        entry.building_id = QLatin1StringView(building);
        entry.start_time = gm->game_now_msec();
        entry.duration = 600'000;
        entry.end_time = entry.start_time + entry.duration;
        village().build_queue = entry;
    }
};

// The cost row's amounts: wood, clay, iron, food, then the XP.
QList<QLabel *> amounts(QWidget *row) {
    // A null row gives an empty list, which amount() turns into a readable failure instead of a
    // crash.
    QList<QLabel *> labels = row ? row->findChildren<QLabel *>() : QList<QLabel *>();
    if (!labels.isEmpty())
        labels.removeFirst(); // the prefix
    return labels;
}
// The values are indexes into amounts(), with the prefix label already removed: wood is 0 and xp
// is 4. They must keep the order of the labels in the row.
enum Amount { wood, clay, iron, food, xp };
// An amount that is not there gives a marker text, so the comparison fails with something to read
// rather than indexing past the end.
QString amount(QWidget *row, Amount which) {
    const QList<QLabel *> labels = amounts(row);
    return which < labels.size() ? labels[which]->text() : QStringLiteral("<none>");
}

// Reads the colour from the theme record of the label. Without one it returns an invalid colour,
// which equals none of the expected inks.
QColor text_colour(QWidget *label) {
    return ControlTheme::record(label).colour(ThemeRecord::ColourRole::font_color).value_or(QColor());
}

} // namespace

// The building upgrade modal: its layout, what it shows for a building,
// the button's reasons in their order, the live redraw and the start,
// signed out and signed in.
class TestUpgradeModal : public QObject {
    Q_OBJECT

  private slots:
    void the_header_holds_the_picture_and_the_texts_once() {
        ModalFixture f;
        Main &m = f.m();
        auto *header = f.find<QWidget>(f.content(), "UpgradeHeader");
        QVERIFY(header);
        // The header has to be the first item of the content, above the cost and the
        // prerequisites.
        QCOMPARE(qobject_cast<QBoxLayout *>(f.content()->layout())->itemAt(0)->widget(), header);
        QCOMPARE(m.upgrade_icon->parentWidget(), header);
        auto *column = f.find<QWidget>(header, "UpgradeInfoColumn");
        QVERIFY(column);
        QList<QWidget *> order;
        QLayout *layout = column->layout();
        for (int i = 0; i < layout->count(); ++i)
            order.append(layout->itemAt(i)->widget());
        // Compares the widgets of the column in layout order, so a swapped, extra or missing entry
        // fails too.
        QCOMPARE(order, (QList<QWidget *>{m.upgrade_name, m.upgrade_level, m.upgrade_desc, m.upgrade_cost,
                                          m.do_upgrade_btn}));
        QVERIFY(m.upgrade_modal->isHidden());
        // Built a second time on purpose: the call must find the existing header and not add
        // another.
        m.upgrade_modal_screen()._build_upgrade_header_layout();
        QCOMPARE(f.all<QWidget>(m.upgrade_modal, "UpgradeHeader").size(), 1);
        QCOMPARE(text_colour(m.upgrade_name), QColor::fromRgbF(0.12f, 0.08f, 0.03f));
    }

    void at_night_every_text_of_the_header_reads_light() {
        ModalFixture f;
        Main &m = f.m();
        // The theme is switched before the modal opens, so the texts have to take the night ink on
        // a screen that was built by day.
        f.main->_set_game_theme(QStringLiteral("night"));
        f.settle();
        f.open_for("farm");
        // The light ink of the night rules, not a darkened brown on the dark panel.
        const QColor night_ink = QColor::fromRgbF(0.86f, 0.9f, 0.98f);
        // Compares the #rrggbb names, so the rounding of the float components to eight bits does
        // not matter.
        for (QLabel *label : {m.upgrade_name, m.upgrade_level, m.upgrade_desc, m.upgrade_cost})
            QVERIFY2(text_colour(label).name() == night_ink.name(), qPrintable(label->objectName()));
        f.main->_set_game_theme(QStringLiteral("day"));
        f.settle();
        // Going back to day must restore the brown and not leave the night ink behind.
        QCOMPARE(text_colour(m.upgrade_cost), Theme::colour(Theme::Role::text_brown));
    }

    void opening_shows_the_building_and_empties_the_unit_list() {
        ModalFixture f;
        Main &m = f.m();
        // Leftovers of a training page: a row in the unit list and three titles, one known by its
        // text, one by its object name and one by its property. Opening the upgrade must clear
        // each kind.
        auto *stale_unit = new QLabel(QStringLiteral("unit"), m.unit_list_container);
        const QPointer<QLabel> unit_row(stale_unit);
        auto *title = new QLabel(QStringLiteral("ساخت نیروی سربازخانه"), m.upgrade_content);
        auto *named = new QWidget(m.upgrade_content);
        named->setObjectName(QStringLiteral("TrainingPageTitle2"));
        auto *marked = new QWidget(m.upgrade_content);
        marked->setProperty("training_page_title", true);
        // QPointer turns null when its widget is destroyed, which is how the checks below tell
        // deleted from merely hidden.
        const QPointer<QWidget> left[] = {title, named, marked};
        m.upgrade_modal->show();
        // A signature left from an earlier opening, which must not keep the modal from being drawn
        // afresh.
        m.upgrade_modal->setProperty(UpgradeModal::LIVE_SIGNATURE_MARK, QStringLiteral("old"));

        f.village().buildings[QStringLiteral("town_hall")].level = 3;
        f.open_for("town_hall");
        for (const QPointer<QWidget> &row : left)
            QVERIFY(!row);
        // The unit row is hidden first and destroyed later. Its deferred deletion is delivered by
        // hand below, as the test runs no event loop that would do it.
        QVERIFY(unit_row->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!unit_row);
        QVERIFY(m.unit_list_scroll->isHidden());
        QVERIFY(!m.upgrade_modal->isHidden());
        QCOMPARE(m.building_modal_mode, QStringLiteral("upgrade"));
        QCOMPARE(m.upgrade_name->text(), QStringLiteral("تالار شهر"));
        QCOMPARE(m.upgrade_level->text(), QStringLiteral("سطح فعلی: 3"));
        QVERIFY(m.upgrade_desc->text().startsWith(f.data.find_building(QStringLiteral("town_hall"))->desc));
        QVERIFY(m.upgrade_desc->text().contains(QStringLiteral("کاهش زمان ساخت در سطح بعد: 6.0٪")));
        // build_time() takes the level the building stands at: 3 gives the time of the upgrade to
        // 4.
        QCOMPARE(m.upgrade_cost->text(),
                 QStringLiteral("زمان: ") +
                     DurationText::_format_time(f.gm->build_time(QStringLiteral("town_hall"), 3)));
        QCOMPARE(m.upgrade_icon->size(),
                 QSize(UpgradeModal::UPGRADE_ICON_SIZE, UpgradeModal::UPGRADE_ICON_SIZE));
        QCOMPARE(m.upgrade_name->layoutDirection(), Qt::RightToLeft);
        QVERIFY(m.upgrade_desc->alignment() & Qt::AlignRight);
        // The cost of the next level with its XP, just before the time.
        QWidget *row = f.cost_row();
        QVERIFY(row && row->isVisibleTo(m.upgrade_modal));
        // The row must sit directly before the time label in their common layout.
        QCOMPARE(row->parentWidget()->layout()->indexOf(row) + 1,
                 row->parentWidget()->layout()->indexOf(m.upgrade_cost));
        const ResourceAmounts cost = f.gm->build_cost(QStringLiteral("town_hall"), 3);
        QCOMPARE(amount(row, wood), GameManager::format_resource_amount(cost.wood));
    }

    // The rows pin the steps at 5 and at 15 from both sides. The change from the second picture to
    // the third lies somewhere between 5 and 14.
    void the_picture_follows_the_town_halls_stage_data() {
        QTest::addColumn<QString>("building");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("path");
        QTest::newRow("town hall at 4") << "town_hall" << 4 << "Assets/Images/Buildings/TownHall_01.png";
        QTest::newRow("town hall at 5") << "town_hall" << 5 << "Assets/Images/Buildings/TownHall_02.png";
        QTest::newRow("town hall at 14") << "town_hall" << 14 << "Assets/Images/Buildings/TownHall_03.png";
        QTest::newRow("town hall at 15") << "town_hall" << 15 << "Assets/Images/Buildings/TownHall_04.png";
        QTest::newRow("another building") << "Warehouse" << 3 << "Assets/Images/Buildings/Warehouse.png";
    }
    void the_picture_follows_the_town_halls_stage() {
        QFETCH(QString, building);
        QFETCH(int, level);
        QFETCH(QString, path);
        ModalFixture f;
        // Replaces the fixture's asset check with a look into the compiled resources, so that real
        // pictures are found.
        f.assets = [](const QString &asset) { return QFile::exists(QStringLiteral(":/") + asset); };
        f.village().buildings[building].level = level;
        // The temporary byte array lives until the end of the full call, so the raw pointer stays
        // valid throughout open_for().
        f.open_for(building.toLatin1().constData());
        QCOMPARE(f.main->upgrade_icon->property("picture_path").toString(), path);
        QVERIFY(!f.main->upgrade_icon->pixmap().isNull());
        // A missing picture leaves the icon empty.
        f.assets = [](const QString &) { return false; };
        // A redraw with the asset gone must clear the old pixmap, or the icon would go on showing
        // the previous picture.
        f.main->_update_upgrade_ui();
        QVERIFY(f.main->upgrade_icon->pixmap().isNull());
    }

    void the_picture_fits_its_icon_on_a_phone_and_a_desktop_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("resized_to");
        // A default QSize is invalid, which the test reads as no resize.
        QTest::newRow("phone") << QSize(412, 915) << QSize();
        QTest::newRow("desktop") << QSize(1920, 1080) << QSize();
        QTest::newRow("desktop narrowed to a phone") << QSize(1920, 1080) << QSize(412, 915);
        QTest::newRow("phone widened to a desktop") << QSize(412, 915) << QSize(1920, 1080);
    }
    void the_picture_fits_its_icon_on_a_phone_and_a_desktop() {
        QFETCH(QSize, size);
        QFETCH(QSize, resized_to);
        ModalFixture f(false, size);
        f.assets = [](const QString &asset) { return QFile::exists(QStringLiteral(":/") + asset); };
        f.main->show();
        // The window has to be exposed first, so that the icon has its laid-out size when the
        // picture is scaled.
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.open_for("town_hall");
        if (resized_to.isValid()) {
            // The resize comes while the modal is open, so the picture must be scaled again for
            // the new icon and not only on opening.
            f.main->resize(resized_to);
            QCoreApplication::processEvents();
            f.settle();
        }
        // Whole inside the icon, and as large as the icon allows: not its
        // middle cut out of a picture scaled for a larger icon.
        QLabel *icon = f.main->upgrade_icon;
        const QPixmap picture = icon->pixmap();
        QVERIFY(!picture.isNull());
        // expandedTo() takes the larger of each dimension, so the result equals the icon only if
        // the picture exceeds it in neither. In a 96x96 icon a 96x64 picture gives 96x96 and
        // passes; 128x80 gives 128x96 and fails.
        QVERIFY2(icon->contentsRect().size().expandedTo(picture.size()) == icon->contentsRect().size(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(icon->width())
                                .arg(icon->height())));
        // Fitting alone would let a tiny picture pass, so the longer side must fill the icon.
        QCOMPARE(std::max(picture.width(), picture.height()), icon->width());
    }

    void at_the_maximum_no_cost_no_time_no_prerequisites_data() {
        QTest::addColumn<QString>("building");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("e8");
        QTest::addColumn<int>("maximum");
        QTest::newRow("a city building") << "Warehouse" << 20 << false << 20;
        QTest::newRow("the court of shadows") << "CourtOfShadows" << 10 << false << 10;
        // The same field stops at 20 without the research E8 and at 21 with it; the last two rows
        // cover both caps.
        QTest::newRow("a field without E8") << "farm2" << 20 << false << 20;
        QTest::newRow("a field with E8") << "farm2" << 21 << true << 21;
    }
    void at_the_maximum_no_cost_no_time_no_prerequisites() {
        QFETCH(QString, building);
        QFETCH(int, level);
        QFETCH(bool, e8);
        QFETCH(int, maximum);
        ModalFixture f;
        f.village().buildings[building].level = level;
        if (e8)
            f.village().completed_researches.append(QStringLiteral("E8"));
        f.open_for(building.toLatin1().constData());
        // The cost row stays in place, only hidden, while the prerequisite box must not exist at
        // all.
        QVERIFY(f.cost_row() && f.cost_row()->isHidden());
        QCOMPARE(f.main->upgrade_cost->text(), QStringLiteral("حداکثر سطح ساختمان"));
        QVERIFY(!f.prerequisite_box());
        QCOMPARE(f.button()->text(), QStringLiteral("حداکثر سطح %1").arg(maximum));
        QVERIFY(!f.button()->isEnabled());
    }

    void with_e8_a_field_at_20_offers_21() {
        ModalFixture f;
        // The town hall stands at 20 so that the prerequisites of the field's next level are met
        // and only the cap is under test.
        f.village().buildings[QStringLiteral("town_hall")].level = 20;
        f.village().buildings[QStringLiteral("farm2")].level = 20;
        f.village().completed_researches.append(QStringLiteral("E8"));
        f.stock(900'000);
        f.open_for("farm2");
        QCOMPARE(f.button()->text(), QStringLiteral("ارتقا به سطح 21"));
        QVERIFY(f.button()->isEnabled());
        // build_cost() takes the current level, 20, while building_xp_reward() below takes the
        // level to be reached, 21. Mixing them up would compare the amounts of different levels.
        const ResourceAmounts cost = f.gm->build_cost(QStringLiteral("farm2"), 20);
        QCOMPARE(amount(f.cost_row(), iron), GameManager::format_resource_amount(cost.iron));
        QCOMPARE(amount(f.cost_row(), xp),
                 GameManager::format_resource_amount(f.gm->building_xp_reward(QStringLiteral("farm2"), 21)));
    }

    // First matching row wins: the prerequisites before the slots, the
    // slots before training, and every blocker before the stock.
    void the_button_says_why_in_the_tables_order_data() {
        QTest::addColumn<QString>("building");
        QTest::addColumn<bool>("short_of_stock");
        // The building whose construction fills the only slot; "" for none.
        QTest::addColumn<QString>("slot_busy_with");
        QTest::addColumn<bool>("training");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        const QString unmet = QStringLiteral("پیش‌نیاز فراهم نیست");
        const QString another = QStringLiteral("در حال ساخت ساختمان دیگر...");
        // Each row breaks two conditions at once where it can, so the text shows which one wins.
        // The farm is unmet by default, as its level 2 needs the town hall at 2.
        QTest::newRow("unmet and short") << "farm" << true << "" << false << false << unmet;
        QTest::newRow("unmet and the slots busy")
            << "farm" << false << "Warehouse" << false << false << unmet;
        QTest::newRow("the slots busy and short")
            << "town_hall" << true << "Warehouse" << false << false << another;
        // The slot holds this building's own upgrade: not another building.
        QTest::newRow("its own upgrade fills the slot")
            << "town_hall" << false << "town_hall" << false << false << QStringLiteral("در حال ارتقا...");
        QTest::newRow("training and short")
            << "town_hall" << true << "" << true << false << QStringLiteral("در حال آموزش نیرو...");
        QTest::newRow("short") << "town_hall" << true << "" << false << false
                               << QStringLiteral("منابع ناکافی");
        QTest::newRow("free") << "town_hall" << false << "" << false << true
                              << QStringLiteral("ارتقا به سطح 2");
    }
    void the_button_says_why_in_the_tables_order() {
        QFETCH(QString, building);
        QFETCH(bool, short_of_stock);
        QFETCH(QString, slot_busy_with);
        QFETCH(bool, training);
        QFETCH(bool, enabled);
        QFETCH(QString, text);
        ModalFixture f;
        // 10 of each resource is below the cost of the town hall's level 2, and 1000 covers it.
        f.stock(short_of_stock ? 10 : 1000);
        if (!slot_busy_with.isEmpty())
            f.busy_slot(slot_busy_with.toLatin1().constData());
        // An empty queue is enough: its presence under this building's id counts as training.
        if (training)
            f.village().training_queues[building] = std::make_shared<TrainingQueue>();
        // The slot and the training queue are set before opening, so the first drawing already has
        // to choose the right reason.
        f.open_for(building.toLatin1().constData());
        QCOMPARE(f.button()->text(), text);
        QCOMPARE(f.button()->isEnabled(), enabled);
    }

    void unmet_prerequisites_show_one_red_box_below_the_header() {
        ModalFixture f;
        f.open_for("farm");
        // Two more redraws on top of the opening: the box must be replaced or reused, not stacked.
        f.main->_update_upgrade_ui();
        f.main->_update_upgrade_ui();
        QCOMPARE(f.all<QWidget>(f.content(), "UpgradePrerequisiteBox").size(), 1);
        QWidget *box = f.prerequisite_box();
        // The status is asked for level 2, the level to be reached, not the current one.
        QCOMPARE(f.text(box, "UpgradePrerequisiteLabel"),
                 QStringLiteral("پیش‌نیاز سطح بعد: ") +
                     f.gm->building_prerequisite_status(QStringLiteral("farm"), 2).text);
        auto *content = qobject_cast<QBoxLayout *>(f.content()->layout());
        QCOMPARE(content->indexOf(box), content->indexOf(f.find<QWidget>(f.content(), "UpgradeHeader")) + 1);
        // Met once the town hall stands at 2: the box goes.
        f.village().buildings[QStringLiteral("town_hall")].level = 2;
        // The redraw is called directly here, without waiting for a frame.
        f.main->_update_upgrade_ui();
        QVERIFY(!f.prerequisite_box());
        QCOMPARE(f.all<QWidget>(f.content(), "UpgradeResourceCostRow").size(), 1);
    }

    // The frame's live check redraws when a stock crosses its cost, and only then.
    void a_stock_crossing_its_cost_redraws_in_the_same_frame() {
        ModalFixture f;
        Main &m = f.m();
        f.open_for("town_hall");
        // A frame with nothing changed comes first, so the later redraw can only be due to the
        // stock.
        m.process(0.016);
        QCOMPARE(f.button()->text(), QStringLiteral("ارتقا به سطح 2"));
        QWidget *row = f.cost_row();
        f.village().resources.clay = 5;
        m.process(0.016);
        QCOMPARE(f.button()->text(), QStringLiteral("منابع ناکافی"));
        QVERIFY(!f.button()->isEnabled());
        // The enum serves as the index here. Only the clay falls short, so only its amount turns
        // to the shortage colour and the wood stays dark.
        QCOMPARE(text_colour(amounts(f.cost_row()).at(clay)), Theme::colour(Theme::Role::text_shortage));
        QCOMPARE(text_colour(amounts(f.cost_row()).at(wood)), Theme::colour(Theme::Role::text_near_black));
        // A redraw builds a new row, so a different pointer proves it happened, and an equal one
        // further down proves it did not.
        QVERIFY(f.cost_row() != row);
        // Nothing it depends on changes: the row is not rebuilt.
        row = f.cost_row();
        m.process(0.016);
        QCOMPARE(f.cost_row(), row);
        // Crossing back above the cost must redraw as well, or the button would stay disabled.
        f.village().resources.clay = 900;
        m.process(0.016);
        QCOMPARE(f.button()->text(), QStringLiteral("ارتقا به سطح 2"));
        QVERIFY(f.button()->isEnabled());
    }

    void the_live_signature_is_mask_level_and_slot() {
        ModalFixture f;
        Main &m = f.m();
        f.village().buildings[QStringLiteral("town_hall")].level = 3;
        const ResourceAmounts cost = f.gm->build_cost(QStringLiteral("town_hall"), 3);
        // Wood and iron are one short while clay and food match the cost exactly, which counts as
        // enough. The mask 5 is 1 for wood plus 4 for iron.
        f.village().resources = {cost.wood - 1, cost.clay, cost.iron - 1, cost.food};
        f.open_for("town_hall");
        QCOMPARE(m._upgrade_modal_live_signature(), QStringLiteral("5|3|false"));
        f.busy_slot();
        // A farm under construction flips only the last part, since mask and level are unchanged.
        // A change in any part is what tells the frame to redraw.
        QCOMPARE(m._upgrade_modal_live_signature(), QStringLiteral("5|3|true"));
    }

    void during_an_upgrade_the_modal_shows_the_level_it_leaves() {
        ModalFixture f;
        Main &m = f.m();
        f.open_for("town_hall");
        // Signed out, the click queues the upgrade at once, so the next opening already finds it
        // running.
        f.button()->click();
        QVERIFY(f.village().build_queue);
        f.open_for("town_hall");
        // The level rises only when the construction ends, so the modal still shows 1 and the cost
        // from level 1.
        QCOMPARE(m.upgrade_level->text(), QStringLiteral("سطح فعلی: 1"));
        const ResourceAmounts cost = f.gm->build_cost(QStringLiteral("town_hall"), 1);
        QCOMPARE(amount(f.cost_row(), food), GameManager::format_resource_amount(cost.food));
        // Its own upgrade holds the slot.
        QCOMPARE(f.button()->text(), QStringLiteral("در حال ارتقا..."));
        QVERIFY(!f.button()->isEnabled());
    }

    void signed_out_a_start_pays_queues_and_dresses_the_plot() {
        ModalFixture f;
        Main &m = f.m();
        // Shown, so that the badges have boxes to stand under.
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        f.village().buildings[QStringLiteral("town_hall")].level = 1;
        f.stock(5000);
        BuildingButton *hall = f.plot("TownHall");
        f.open_for("town_hall", hall);
        const ResourceAmounts cost = f.gm->build_cost(QStringLiteral("town_hall"), 1);
        f.button()->click();
        f.settle();
        QVERIFY(m.upgrade_modal->isHidden());
        QVERIFY(f.village().build_queue);
        // The plot name is queued empty even though the modal was opened from a plot: that name is
        // not what ties the upgrade to the button.
        QCOMPARE(f.village().build_queue->plot_name, QString());
        QCOMPARE(f.village().resources.wood, 5000 - cost.wood);
        // The plot given on opening becomes the active node, which is the button the start
        // dresses.
        QCOMPARE(m.active_node.data(), hall);
        // One badge per resource paid, under the top bar.
        QCOMPARE(m.findChildren<QWidget *>(QStringLiteral("CostNotification")).size(), 4);
        // The caret marks a level still being built; once the construction ends the label reads a
        // plain 2.
        QCOMPARE(f.text(hall, "LevelLabel"), QStringLiteral("2^"));
        QCOMPARE(f.text(hall, "TimeLabel"), QStringLiteral("تالار شهر"));
        QCOMPARE(f.find<QLabel>(hall, "LevelLabel")->font().pixelSize(), 33);
        QCOMPARE(f.find<QLabel>(hall, "TimeLabel")->font().pixelSize(), 32);
        // A construction site: white tints, the picture greyed, one overlay.
        QCOMPARE(hall->tint(), QColor(Qt::white));
        QCOMPARE(hall->own_tint(), QColor(Qt::white));
        // The grey sits on the picture alone. On the button itself it would tint the labels and
        // the overlay as well.
        QCOMPARE(hall->visual()->tint(), BuildingButton::upgrading_tint());
        QCOMPARE(f.all<QProgressBar>(hall, "BuildProgress").size(), 1);
        QCOMPARE(f.all<QLabel>(hall, "BuildCountdownLabel").size(), 1);
        // The frame loop follows it and, at the end, gives the look back.
        const double seconds = double(f.village().build_queue->duration) / 1000.0;
        // Half the duration should give about 50 percent; 49 leaves room for rounding.
        f.run_frames(seconds / 2.0);
        QVERIFY(f.find<QProgressBar>(hall, "BuildProgress")->value() >= 49);
        // A full duration on top of the half runs well past the end, so the finish does not hang
        // on the last frame's rounding.
        f.run_frames(seconds);
        QVERIFY(!f.village().build_queue);
        QVERIFY(!build_site::shows_overlay(hall));
        QCOMPARE(hall->visual()->tint(), QColor(Qt::white));
        QCOMPARE(f.text(hall, "LevelLabel"), QStringLiteral("2"));
    }

    void a_site_without_labels_gets_both() {
        ModalFixture f;
        Main &m = f.m();
        BuildingButton *hall = f.plot("TownHall", false);
        // Starts from the tint of a missing picture, which the start must reset to white.
        hall->set_tint(BuildingButton::missing_picture_tint());
        f.open_for("town_hall", hall);
        f.button()->click();
        QVERIFY(m.upgrade_modal->isHidden());
        QCOMPARE(hall->tint(), QColor(Qt::white));
        QCOMPARE(f.text(hall, "LevelLabel"), QStringLiteral("2^"));
        QCOMPARE(f.text(hall, "TimeLabel"), QStringLiteral("تالار شهر"));
        // The label is created once and not doubled by a later update of the site.
        QCOMPARE(f.all<QLabel>(hall, "LevelLabel").size(), 1);
    }

    void signed_out_a_refused_start_leaves_the_modal_open() {
        ModalFixture f;
        Main &m = f.m();
        f.stock(10);
        f.open_for("town_hall");
        QTest::ignoreMessage(QtInfoMsg, NO_UPGRADE.toUtf8().constData());
        // Calls the handler directly: with too little stock the button is disabled, and click()
        // does nothing on a disabled button.
        m.upgrade_modal_screen()._on_do_upgrade_pressed();
        QVERIFY(!m.upgrade_modal->isHidden());
        QVERIFY(!f.village().build_queue);
        // A refused start must not take any of the stock.
        QCOMPARE(f.village().resources.wood, 10.0);
    }

    void a_press_outside_the_panel_closes_the_modal() {
        ModalFixture f;
        Main &m = f.m();
        m.show();
        f.open_for("town_hall");
        // A press inside the panel must not count as one outside it, so the modal stays open. The
        // press at (2, 2) of the modal itself, past the panel, is the one that closes it.
        QTest::mousePress(m.upgrade_panel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!m.upgrade_modal->isHidden());
        QTest::mouseRelease(m.upgrade_panel, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mousePress(m.upgrade_modal, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(m.upgrade_modal->isHidden());
        // Closing by a press starts the touch block.
        QVERIFY(m.touch_block_running());
        // The close button hides it too; the building stays for the next opening.
        f.monotonic += 1000;
        f.open_for("town_hall");
        m.close_upgrade_btn->click();
        QVERIFY(m.upgrade_modal->isHidden());
        QCOMPARE(m.current_upgrade_building_id, QStringLiteral("town_hall"));
    }

    void the_training_panel_goes_to_the_training_modal() {
        ModalFixture f;
        Main &m = f.m();
        // Called once before the test sets its hook, so a null node has to get through without
        // harm.
        m._open_training_panel(QStringLiteral("barracks"), nullptr);
        QString opened;
        QWidget *node = nullptr;
        // The hook holds references to the two locals above, so it must not be called once this
        // test has returned.
        m.hooks.open_clash_training_modal = [&](const QString &id, QWidget *at) {
            opened = id;
            node = at;
        };
        BuildingButton *plot = f.plot("EmptyPlot3");
        m._open_training_panel(QStringLiteral("barracks"), plot);
        QCOMPARE(opened, QStringLiteral("barracks"));
        QCOMPARE(node, plot);
        // Training has its own modal, so the upgrade modal must not open beside it.
        QVERIFY(m.upgrade_modal->isHidden());
    }

    // ---- signed in ----

    void signed_in_the_start_posts_an_empty_plot_and_sends_one_at_a_time() {
        ModalFixture f(true);
        Main &m = f.m();
        f.stock(1000);
        BuildingButton *hall = f.plot("TownHall");
        BuildingButton *other = f.plot("EmptyPlot2");
        f.open_for("town_hall", hall);
        // The answer is held back so that the time between press and reply can be examined. It
        // carries new stocks and a level but no build queue, which is why the queue is empty at
        // the end.
        f.server.enqueue(ScriptedResponse::held_until_released(
            200, R"({"village": {"resources": {"wood": 321, "clay": 321, "iron": 321, "food": 321},
                                 "buildings": {"town_hall": {"level": 2}}}})"));
        // Signing in and opening may already have sent requests, so the test counts from here and
        // not from zero.
        const int before = f.server.request_count();
        f.button()->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/village/build"));
        // Parsing both sides makes spacing irrelevant. With exceptions off, a malformed body
        // becomes a discarded value and fails the comparison instead of throwing.
        QCOMPARE(Json::parse(f.server.last_request().body.toStdString(), nullptr, false),
                 Json::parse(R"({"building_id": "town_hall", "plot_name": ""})"));
        QVERIFY(m.build_start_pending);
        QVERIFY(!f.button()->isEnabled());
        // Another building's modal meanwhile: a press sends nothing.
        f.open_for("Warehouse", other);
        m.process(0.016);
        // The handler is called directly to get past the disabled button: the pending flag itself
        // must stop a second request, even for another building.
        m.upgrade_modal_screen()._on_do_upgrade_pressed();
        QCOMPARE(f.server.request_count(), before + 1);

        QCOMPARE(f.server.release_held(), 1);
        // The flag falls only once the reply has been handled, so waiting for it is enough before
        // looking at the plots.
        QVERIFY(QTest::qWaitFor([&] { return !m.build_start_pending; }));
        f.settle();
        // The captured plot is dressed, not the one the modal shows now.
        QCOMPARE(m.active_node.data(), hall);
        QCOMPARE(f.text(hall, "LevelLabel"), QStringLiteral("2^"));
        QCOMPARE(f.text(other, "LevelLabel"), QStringLiteral("1"));
        QVERIFY(build_site::shows_overlay(hall));
        QVERIFY(!build_site::shows_overlay(other));
        QCOMPARE(hall->visual()->tint(), BuildingButton::upgrading_tint());
        QCOMPARE(other->visual()->tint(), QColor(Qt::white));
        // The stocks come from the reply and replace the local ones; the client does not subtract
        // the cost itself.
        QCOMPARE(f.village().resources.wood, 321.0);
        QVERIFY(!f.village().build_queue);
        // The modal has moved on to the Warehouse, so the answer for the town hall must not close
        // it.
        QVERIFY(!m.upgrade_modal->isHidden());
        QCOMPARE(m.current_upgrade_building_id, QStringLiteral("Warehouse"));
        // The Warehouse is not built yet, so level 1 is next, and the 321 of each resource from
        // the reply cover it. The button is free again because nothing is pending.
        QCOMPARE(f.button()->text(), QStringLiteral("ارتقا به سطح 1"));
        QVERIFY(f.button()->isEnabled());
    }

    void signed_in_an_answer_for_a_plot_gone_dresses_nothing() {
        ModalFixture f(true);
        Main &m = f.m();
        BuildingButton *hall = f.plot("TownHall");
        f.open_for("town_hall", hall);
        f.server.enqueue(ScriptedResponse::held_until_released(200, R"({"village": {}})"));
        const int before = f.server.request_count();
        f.button()->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        // The plot goes away while the request is under way, so the reply must not touch the
        // button it was started from.
        delete hall;
        QCOMPARE(f.server.release_held(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !m.build_start_pending; }));
        // The guarded pointer has nothing left to point to, yet the reply still ends the pending
        // state and closes the modal, which shows the same building as at the press.
        QVERIFY(!m.active_node);
        QVERIFY(m.upgrade_modal->isHidden());
    }

    void signed_in_a_refusal_shows_the_servers_text_and_frees_the_button() {
        ModalFixture f(true);
        Main &m = f.m();
        BuildingButton *hall = f.plot("TownHall");
        f.open_for("town_hall", hall);
        // A plain 400 reply, not held back, since only its outcome matters here.
        f.server.enqueue(ScriptedResponse::json(400, R"({"detail": "BUILD_SLOT_BUSY"})"));
        // The fixed text goes to the log, while the screen shows the detail sent by the server.
        QTest::ignoreMessage(QtInfoMsg, NO_UPGRADE.toUtf8().constData());
        f.button()->click();
        QVERIFY(QTest::qWaitFor([&] { return !f.message().isEmpty(); }));
        QCOMPARE(f.message(), QStringLiteral("BUILD_SLOT_BUSY"));
        // The flag must fall after a refusal too, or no further start could be sent.
        QVERIFY(!m.build_start_pending);
        QVERIFY(!m.upgrade_modal->isHidden());
        QVERIFY(f.button()->isEnabled());
        // The plot is dressed only after a success: label, overlay and active node are as they
        // were before the press.
        QCOMPARE(f.text(hall, "LevelLabel"), QStringLiteral("1"));
        QVERIFY(!build_site::shows_overlay(hall));
        QVERIFY(!m.active_node);
    }

    void another_start_pending_holds_the_button() {
        ModalFixture f(true);
        Main &m = f.m();
        f.open_for("town_hall");
        QVERIFY(f.button()->isEnabled());
        // The build list's start waits for the server.
        m.build_start_pending = true;
        m.process(0.016);
        QVERIFY(!f.button()->isEnabled());
        // Only the enabled state changes. The text stays, because none of the reasons in the table
        // applies to this building.
        QCOMPARE(f.button()->text(), QStringLiteral("ارتقا به سطح 2"));
        const int before = f.server.request_count();
        m.upgrade_modal_screen()._on_do_upgrade_pressed();
        // Lets pending work run before counting, so that a request sent by mistake would be seen.
        f.settle();
        QCOMPARE(f.server.request_count(), before);
        m.build_start_pending = false;
        // The next frame notices that the flag has fallen and frees the button without reopening
        // the modal.
        m.process(0.016);
        QVERIFY(f.button()->isEnabled());
    }
};

QTEST_MAIN(TestUpgradeModal)
#include "test_upgrade_modal.moc"
