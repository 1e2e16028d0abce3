/*
 * Drives the evolution tree of the village game through its real widgets and checks what a player
 * would see: cards, reasons, countdowns, colours and messages. Each test builds its own
 * TreeFixture, changes the village state or clicks a button, lets a frame and the pending events
 * run, then looks the widgets up again by object name. The fresh lookup matters, because a frame
 * that finds the tree's signature changed deletes the old controls and builds new ones. Signed
 * out, starts and cancels act on the local game state; signed in, they become HTTP requests, and
 * scripted replies, some held back until released, decide the outcome.
 */
#include "fixture_building_pages.h"

#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/style/ThemeRecord.h"
#include "tests/support/TaskRunner.h"
#include "village/EvolutionTree.h"

#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// These four texts are compared whole, so a change of wording, digits or punctuation in the tree
// has to be repeated here.
const QString NEEDS_HOUSE = QStringLiteral("برای پژوهش باید ابتدا سرای دانش سطح ۱ ساخته شود.");
const QString IDLE = QStringLiteral("پژوهشگری در حال کار نیست؛ یک مسیر را انتخاب کنید.");
const QString READY = QStringLiteral("آمادهٔ پژوهش");
const QString ANOTHER_RUNNING = QStringLiteral("پژوهش دیگری در حال انجام است.");
// name() gives the #rrggbb form, so the night colour is compared by 8-bit channels and not by
// floating-point values.
const QString NIGHT_TEXT = QColor::fromRgbF(0.86f, 0.9f, 0.98f).name();

// Starts from a village where the tree can be opened, with accessors that search the live widgets
// at every call. Nothing is cached here, so the accessors stay valid across rebuilds, while a
// pointer a test keeps from them does not.
struct TreeFixture : BuildingPagesFixture {
    explicit TreeFixture(bool signed_in = false, QSize size = QSize(1280, 720))
        : BuildingPagesFixture(signed_in, size) {
        // Accepts only paths under the avatar and research picture folders; any other asset path
        // is answered with false.
        assets = [](const QString &path) {
            return path.startsWith(u"Assets/Images/Avatars/") || path.startsWith(u"Assets/Images/Research/");
        };
        // At level 0 opening gives only a message. Level 1 is the lowest that shows cards, and it
        // leaves the later rows locked, which many tests count on.
        set_level("HouseOfKnowledge", 1);
    }
    EvolutionTree &tree() { return main->evolution_tree(); }
    QWidget *modal() { return main->modals.evolution_tree_modal; }
    QWidget *content() { return tree().evolution_tree_content(); }
    // Gives null both while the tree is closed and when the id belongs to a category that is not
    // on show.
    QWidget *card(const QString &id) {
        return content() ? content()->findChild<QWidget *>(QStringLiteral("ResearchCard_") + id) : nullptr;
    }
    QPushButton *button(const QString &id) { return find<QPushButton>(card(id), "ResearchButton"); }
    // The primary slot's button comes first in this list, so tests cancel the primary with
    // front().
    QList<QPushButton *> cancel_buttons() { return all<QPushButton>(content(), "CancelResearchButton"); }
    // The card ids of each row, in order (the first at the right).
    QList<QStringList> rows() {
        QList<QStringList> result;
        for (QWidget *row : all<QWidget>(content(), "ResearchRow")) {
            QStringList ids;
            // findChildren descends through the whole subtree, so pictures, labels and buttons
            // inside the cards turn up too; the name prefix keeps the cards alone. It is 13
            // characters long, hence mid(13): "ResearchCard_M10" becomes "M10".
            for (QWidget *card : row->findChildren<QWidget *>()) {
                if (card->objectName().startsWith(u"ResearchCard_"))
                    ids.append(card->objectName().mid(13));
            }
            result.append(ids);
        }
        return result;
    }
    // Goes straight to the tree, not through the main page's own opening method, which the first
    // tests exercise.
    void open_tree() {
        tree()._open_evolution_tree_page();
        settle();
    }
    // A frame and its end, the deletions it scheduled included.
    void frame() {
        main->process(0.016);
        settle();
        // Qt does not run deleteLater() deletions from a plain processEvents() outside an event
        // loop. Sending the DeferredDelete events by hand makes them happen now, and the QPointer
        // checks after a rebuild depend on it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // On screen, so the layouts place the cards.
    void show() {
        main->show();
        QCoreApplication::processEvents();
    }
    // Calls the handler without a button, so the start is tried whatever state the card's button
    // is in.
    void start(const QString &id) {
        tree()._start_research_from_tree(id);
        settle();
    }
};

} // namespace

// The evolution tree: opening, the rows and cards of each category, the
// running researches and their cancel buttons, signed out on the local rules
// and signed in against a fake server.
class TestEvolutionTree : public QObject {
    Q_OBJECT

  private slots:
    void below_house_of_knowledge_level_one_only_a_message_shows() {
        TreeFixture f;
        // Overrides the level 1 that the fixture has just set.
        f.set_level("HouseOfKnowledge", 0);
        f.main->_open_evolution_tree_page();
        f.settle();
        QCOMPARE(f.message(), NEEDS_HOUSE);
        QVERIFY(!f.modal());
        QVERIFY(!f.tree().is_open());
    }

    void the_tree_opens_on_its_layer_with_the_panel_inside_the_margins() {
        TreeFixture f(false, QSize(1000, 800));
        f.show();
        f.main->_open_evolution_tree_page();
        f.settle();
        QWidget *modal = f.modal();
        QVERIFY(modal);
        QCOMPARE(modal->objectName(), QStringLiteral("EvolutionTreeModal"));
        QCOMPARE(LayerHost::layer_of(modal), 900);
        QWidget *backdrop = f.find<QWidget>(modal, "EvolutionTreeBackdrop");
        QVERIFY(backdrop);
        QCOMPARE(backdrop->geometry(), QRect(0, 0, 1000, 800));
        // The margins are 8% of the width and 7% of the height on each side: for 1000 × 800 that
        // is 80 and 56, leaving 840 × 688. The 500 × 900 screen below gives 40 and 63 by the same
        // shares, leaving 420 × 774.
        QCOMPARE(f.find<QWidget>(modal, "EvolutionTreePanel")->geometry(), QRect(80, 56, 840, 688));
        QCOMPARE(f.text(f.content(), "Title"), QStringLiteral("درخت تکامل"));
        QCOMPARE(f.find<QPushButton>(f.content(), "CloseButton")->text(), QStringLiteral("×"));
        QCOMPARE(f.text(f.content(), "ResearchIdle"), IDLE);
        // While the tree is open, gestures on the village behind it are held off.
        QVERIFY(f.main->_village_gestures_blocked());
        // The panel follows the screen.
        f.main->resize(500, 900);
        f.settle();
        QCOMPARE(f.find<QWidget>(modal, "EvolutionTreePanel")->geometry(), QRect(40, 63, 420, 774));

        // A press on the panel keeps it open; one on the backdrop closes the
        // tree and blocks the press's follow-up.
        QTest::mouseClick(f.find<QWidget>(modal, "EvolutionTreePanel"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.tree().is_open());
        QVERIFY(!f.main->touch_block_running());
        // A press on the backdrop closes the tree and blocks the press's follow-up.
        QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!f.modal());
        QVERIFY(f.main->touch_block_running());
        // The modal pointer is already null right after the click, but the widget itself may live
        // on until its deferred deletion runs, so a frame has to pass before the search by name.
        f.frame();
        QVERIFY(!f.main->findChild<QWidget *>(QStringLiteral("EvolutionTreeModal")));
        // So does the "×".
        f.open_tree();
        f.find<QPushButton>(f.content(), "CloseButton")->click();
        QVERIFY(!f.tree().is_open());
        f.settle();
        // Closed, the frame loop and a rebuild leave it alone.
        f.frame();
        // With the tree closed there is no content to rebuild; the call must return without
        // creating a modal.
        f.tree()._refresh_evolution_tree();
        QVERIFY(!f.modal());
    }

    // Qt Test calls this slot first and then runs the test of the same name once per row. The
    // bands form one flat list in card order, an empty string meaning open at level 1: in the
    // military row the fourth entry, "5", belongs to M4.
    void each_category_shows_its_rows_and_level_bands_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("bands");
        QTest::newRow("military")
            << "military"
            << QList<QStringList>{{"M1", "M2", "M3"}, {"M4", "M5"}, {"M6", "M7"}, {"M8", "M9"}, {"M10"}}
            << QStringList{"", "", "", "5", "5", "9", "9", "13", "13", "17"};
        QTest::newRow("economy")
            << "economy"
            << QList<QStringList>{{"E1", "E2", "E3"}, {"E4", "E5"}, {"E6", "E7"}, {"E8", "E9"}, {"E10"}}
            << QStringList{"", "", "", "5", "5", "9", "9", "13", "13", "17"};
        QTest::newRow("intelligence")
            << "intelligence"
            << QList<QStringList>{{"I1", "I2"}, {"I3", "I4"}, {"I5", "I6"}, {"I7", "I8"}, {"I9", "I10"}}
            << QStringList{"", "", "5", "5", "9", "9", "13", "13", "17", "20"};
    }
    void each_category_shows_its_rows_and_level_bands() {
        QFETCH(QString, category);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, bands);
        TreeFixture f(false, QSize(1920, 1080));
        f.open_tree();
        // The tree opens on the military category and the button of the current tab is disabled,
        // so clicking it would do nothing.
        if (category != u"military") {
            // The QByteArray made here lives until the end of the full statement, so the pointer
            // from constData() is still valid inside find().
            f.find<QPushButton>(f.content(), ("Tab_" + category.toLatin1()).constData())->click();
            f.settle();
        }
        QCOMPARE(f.rows(), rows);
        // Wide enough: every row side by side; four connectors between five rows.
        QCOMPARE(f.all<QLabel>(f.content(), "ResearchConnector").size(), 4);
        QCOMPARE(f.text(f.content(), "ResearchConnector"), QStringLiteral("v"));
        for (const QString tab : {"military", "economy", "progress", "intelligence"})
            QCOMPARE(f.find<QPushButton>(f.content(), ("Tab_" + tab.toLatin1()).constData())->isEnabled(),
                     tab != category);
        // Runs on across the rows and is advanced before the early continue, so that cards without
        // a band also use up their entry.
        qsizetype i = 0;
        for (const QStringList &row : rows) {
            for (const QString &id : row) {
                const QString band = bands[i++];
                QPushButton *button = f.button(id);
                QVERIFY2(button, qPrintable(id));
                QLabel *shown = f.find<QLabel>(f.card(id), "LevelBand");
                if (band.isEmpty()) {
                    QVERIFY2(!shown, qPrintable(id));
                    continue;
                }
                const QString reason = QStringLiteral("نیازمند سرای دانش سطح ") + band;
                QVERIFY2(shown && shown->text() == reason, qPrintable(id));
                QVERIFY(!button->isEnabled());
                // The same sentence serves as the band on the card and as the tooltip of the
                // disabled button, which keeps its ordinary caption.
                QCOMPARE(button->toolTip(), reason);
                QCOMPARE(button->text(), QStringLiteral("پژوهش"));
            }
        }
    }

    void locked_pictures_are_grey_and_each_is_made_once() {
        TreeFixture f;
        f.open_tree();
        auto *picture = f.find<QWidget>(f.card(QStringLiteral("M4")), "Picture");
        QVERIFY(picture);
        const int made = f.tree().research_pictures().grey_count();
        QCOMPARE(made, 7); // the military rows 2 to 5
        f.find<QPushButton>(f.content(), "Tab_economy")->click();
        f.settle();
        f.find<QPushButton>(f.content(), "Tab_military")->click();
        f.settle();
        f.open_tree();
        // Economy adds seven grey pictures of its own, E4 to E10. Going back to military and
        // opening the tree again adds none, so the total is 7 + 7 = 14; a higher count would mean
        // that pictures are made again at each rebuild.
        QCOMPARE(f.tree().research_pictures().grey_count(), 14);

        // Luma × 0.55, alpha kept.
        QImage image(2, 1, QImage::Format_ARGB32);
        // For this pixel the weighted sum is 59.8 + 58.7 + 5.7 = 124.2, and times 0.55 that rounds
        // to 68 in all three channels. The second pixel is half-transparent white and gives 140.
        // Format_ARGB32 is not premultiplied, so its alpha of 128 does not scale the colour.
        image.setPixel(0, 0, qRgba(200, 100, 50, 255));
        image.setPixel(1, 0, qRgba(255, 255, 255, 128));
        const QImage grey = ResearchPictures::grey_image(image);
        const int luma = qRound((0.299 * 200 + 0.587 * 100 + 0.114 * 50) * 0.55);
        QCOMPARE(grey.pixel(0, 0), qRgba(luma, luma, luma, 255));
        QCOMPARE(qAlpha(grey.pixel(1, 0)), 128);
        QCOMPARE(qRed(grey.pixel(1, 0)), qRound(255 * 0.55));
        // The frame: gold 2 px, or green 4 px once researched.
        f.village().completed_researches = {QStringLiteral("M1")};
        // The completed list is part of the signature, so this frame rebuilds the cards; the
        // frames are looked up only afterwards.
        f.frame();
        QCOMPARE(ControlTheme::record(f.find<QWidget>(f.card(QStringLiteral("M1")), "PictureFrame"))
                     .style(ThemeRecord::StyleRole::panel)
                     ->border_width.left(),
                 4);
        QCOMPARE(ControlTheme::record(f.find<QWidget>(f.card(QStringLiteral("M2")), "PictureFrame"))
                     .style(ThemeRecord::StyleRole::panel)
                     ->border_width.left(),
                 2);
    }

    // The hint column is checked twice, as the button's tooltip and as the reason line on the
    // card. Being disabled does not imply a hint: the completed card is off with an empty one.
    void a_card_follows_the_research_status_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("xp");
        QTest::newRow("price above the XP") << "poor"
                                            << "پژوهش" << false << READY << "1k / 3k XP";
        QTest::newRow("affordable") << "rich"
                                    << "پژوهش" << true << ""
                                    << "5k / 3k XP";
        QTest::newRow("completed") << "done"
                                   << "پژوهش تکمیل شده ✓" << false << ""
                                   << "5k / 3k XP";
        QTest::newRow("researching") << "running"
                                     << "در حال پژوهش..." << false << "در حال پژوهش"
                                     << "5k / 3k XP";
        QTest::newRow("other path") << "requires"
                                    << "پژوهش" << false << "ابتدا «انضباط میدان نبرد» را پژوهش کنید"
                                    << "50k / 8k XP";
    }
    void a_card_follows_the_research_status() {
        QFETCH(QString, setup);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(QString, hint);
        QFETCH(QString, xp);
        TreeFixture f;
        QString id = QStringLiteral("M1");
        if (setup == u"poor") {
            f.village().xp_current = 1000;
        } else if (setup == u"rich") {
            f.village().xp_current = 5000;
        } else if (setup == u"done") {
            f.village().xp_current = 5000;
            f.village().completed_researches = {id};
        } else if (setup == u"running") {
            // Starting M1 costs 3000 at once, so 8000 leaves the 5000 that the row expects as "5k
            // / 3k XP".
            f.village().xp_current = 8000;
            QVERIFY(f.gm->start_research(id).ok);
        } else {
            // Level 5 lifts the level band from M4 and 50000 XP covers its price, so the research
            // it builds on is the only obstacle left and its name becomes the hint.
            f.set_level("HouseOfKnowledge", 5);
            f.village().xp_current = 50000;
            id = QStringLiteral("M4");
        }
        f.open_tree();
        QPushButton *button = f.button(id);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->isEnabled(), enabled);
        QCOMPARE(button->toolTip(), hint);
        // The same reason as a line of the card, for a finger that cannot hover.
        QLabel *reason = f.find<QLabel>(f.card(id), "ReasonLine");
        // A missing reason line is turned into a null QString, which compares equal to an empty
        // hint. Rows with an empty hint therefore also accept that no line is made.
        QCOMPARE(reason ? reason->text() : QString(), hint);
        QCOMPARE(f.text(f.card(id), "XpText"), xp);
        auto *bar = f.find<QProgressBar>(f.card(id), "XpBar");
        QCOMPARE(bar->maximum(), int(f.gm->research_xp_cost(id)));
        // The bar is capped at the price: with 5000 XP against 3000 it stands at 3000, the
        // maximum, while the poor case stands at 1000 of 3000.
        QCOMPARE(bar->value(), int(std::min(f.village().xp_current, f.gm->research_xp_cost(id))));
        if (setup == u"poor")
            QVERIFY(bar->value() > 0 && bar->value() < bar->maximum());
        // The name is green once researched.
        const auto name_colour = ControlTheme::record(f.find<QLabel>(f.card(id), "Name"))
                                     .colour(ThemeRecord::ColourRole::font_color);
        // Green counts as a green channel above twice the red one, so the exact shade may change;
        // the colours of the other states must fail the same test.
        QCOMPARE(name_colour->green() > name_colour->red() * 2, setup == u"done");
    }

    // On a phone and on a desktop the reason of an off button shows whole
    // under it, inside its card.
    void the_reason_stands_under_the_button_at_both_sizes_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("phone") << QSize(412, 915);
        QTest::newRow("desktop") << QSize(1920, 1080);
    }
    void the_reason_stands_under_the_button_at_both_sizes() {
        QFETCH(QSize, screen);
        TreeFixture f(false, screen);
        // 1000 XP is below M1's price of 3000, while M4 and M10 are locked by level, so all three
        // cards have a disabled button and a reason to show.
        f.village().xp_current = 1000;
        // isVisible() is true only when every parent up to the window is shown, and the positions
        // measured below come from a laid-out window.
        f.show();
        f.open_tree();
        f.settle();
        for (const char *id : {"M1", "M4", "M10"}) {
            QWidget *card = f.card(QLatin1StringView(id));
            QPushButton *button = f.button(QLatin1StringView(id));
            auto *reason = f.find<QLabel>(card, "ReasonLine");
            QVERIFY2(reason && reason->isVisible(), id);
            QCOMPARE(reason->text(), button->toolTip());
            // Both rectangles are mapped into the card's coordinates, since pos() is relative to
            // the direct parent, which may differ for the two widgets.
            const QRect line(reason->mapTo(card, QPoint(0, 0)), reason->size());
            const QRect above(button->mapTo(card, QPoint(0, 0)), button->size());
            QVERIFY2(line.top() >= above.bottom(), id);
            QVERIFY2(card->rect().contains(line), id);
            // A wrapped label needs the height that heightForWidth() reports for its actual width;
            // any less would cut off the last line of the text.
            QVERIFY2(reason->height() >= reason->heightForWidth(reason->width()), id);
        }
        // An offered button needs no reason.
        f.village().xp_current = 5000;
        // The new XP changes the signature, so the cards from the loop are replaced in this frame
        // and M1 is searched for again.
        f.frame();
        QVERIFY(f.button(QStringLiteral("M1"))->isEnabled());
        QVERIFY(!f.find<QLabel>(f.card(QStringLiteral("M1")), "ReasonLine"));
    }

    void a_running_research_counts_down_and_another_start_is_refused() {
        TreeFixture f;
        f.village().xp_current = 10000;
        f.open_tree();
        f.button(QStringLiteral("M1"))->click();
        f.settle();
        QCOMPARE(f.message(), QString());
        // The price is taken at the start, not at the end: 10000 - 3000 = 7000.
        QCOMPARE(f.village().xp_current, 7000);
        // Filling the slot changes the signature. The frame draws the queue line and the new
        // caption on M1, and the label is fetched only after it.
        f.frame();
        QCOMPARE(f.button(QStringLiteral("M1"))->text(), QStringLiteral("در حال پژوهش..."));
        QLabel *label = f.tree().evolution_tree_queue_label();
        QVERIFY(label);
        const QString name = f.village().research_queue->name;
        QCOMPARE(label->text(), QStringLiteral("در حال پژوهش: %1  •  00:30:00").arg(name));
        QCOMPARE(f.tree().evolution_tree_queue_progress()->value(), 0);
        QCOMPARE(f.cancel_buttons().size(), 1);
        QCOMPARE(f.cancel_buttons().front()->text(), QStringLiteral("لغو پژوهش (بازگشت ۸۰٪ XP)"));
        QVERIFY(f.text(f.content(), "ResearchIdle") == u"<none>");

        // 450 s of the 1800: the frame moves the countdown and the bar in place.
        QPointer<QLabel> same = label;
        f.run_frames(450.0, 90.0);
        QVERIFY(same);
        QCOMPARE(label->text(), QStringLiteral("در حال پژوهش: %1  •  00:22:30").arg(name));
        QCOMPARE(f.tree().evolution_tree_queue_progress()->value(), 25);

        // One slot: another card stays on, and the start is refused.
        QPushButton *other = f.button(QStringLiteral("M2"));
        // The button answers only whether M2 itself may be researched and paid for. The occupied
        // slot is found out at the start, which gives the message and takes no XP.
        QVERIFY(other->isEnabled());
        other->click();
        f.settle();
        QCOMPARE(f.message(), ANOTHER_RUNNING);
        QCOMPARE(f.village().xp_current, 7000);
        // An unset map and an empty one both mean that no second slot is in use, so either is
        // accepted.
        QVERIFY(!f.village().research_queues || f.village().research_queues->empty());
    }

    void a_second_slot_shows_under_the_first_with_its_own_cancel() {
        TreeFixture f;
        // With P10 completed, a second start goes into the "secondary" slot; without it the same
        // start is refused, as in the test before.
        f.village().completed_researches = {QStringLiteral("P10")};
        f.village().xp_current = 20000;
        f.open_tree();
        f.start(QStringLiteral("M1"));
        // A minute passes before the second start so that the two countdowns differ: the new slot
        // begins at a full 00:30:00 while the primary has already moved on.
        f.run_frames(60.0);
        f.start(QStringLiteral("M2"));
        f.frame();
        QVERIFY(f.village().research_queues &&
                f.village().research_queues->contains(QStringLiteral("secondary")));
        QWidget *second = f.find<QWidget>(f.content(), "ResearchQueue_secondary");
        QVERIFY(second);
        const QString second_name = f.village().research_queues->at(QStringLiteral("secondary"))->name;
        QCOMPARE(f.text(second, "QueueLabel"), QStringLiteral("صف دوم: %1 • 00:30:00").arg(second_name));
        QCOMPARE(f.find<QPushButton>(second, "CancelResearchButton")->text(),
                 QStringLiteral("لغو صف دوم (بازگشت ۸۰٪ XP)"));
        QCOMPARE(f.cancel_buttons().size(), 2);
        // Drawn at rebuilds only: the primary moves, the second stays.
        f.run_frames(30.0);
        QCOMPARE(f.text(second, "QueueLabel"), QStringLiteral("صف دوم: %1 • 00:30:00").arg(second_name));
        // 60 s before the second start and 30 s after it make 90 in all: 1800 - 90 = 1710 s, which
        // reads 00:28:30.
        QVERIFY(f.tree().evolution_tree_queue_label()->text().endsWith(u"00:28:30"));

        // Its own cancel cancels the second slot only.
        f.find<QPushButton>(second, "CancelResearchButton")->click();
        // The cancel runs as a task that may finish after click() returns, so the check keeps the
        // event loop running until the message arrives. The refund is four fifths of 3000.
        QTRY_COMPARE(f.message(), QStringLiteral("پژوهش لغو شد و 2400 XP بازگشت."));
        QVERIFY(f.village().research_queue.has_value());
        QVERIFY(!f.village().research_queues->contains(QStringLiteral("secondary")));
        f.settle();
        QVERIFY(!f.find<QWidget>(f.content(), "ResearchQueue_secondary"));
    }

    void an_empty_primary_shows_only_the_idle_line() {
        TreeFixture f;
        f.village().completed_researches = {QStringLiteral("P10")};
        f.village().xp_current = 20000;
        QVERIFY(f.gm->start_research(QStringLiteral("M1")).ok);
        QVERIFY(f.gm->start_research(QStringLiteral("M2")).ok);
        // Empties the primary by hand while M2 stays in the second slot. The tree then draws
        // neither queue nor cancel button, for the whole block depends on the primary.
        f.village().research_queue.reset();
        f.open_tree();
        QCOMPARE(f.text(f.content(), "ResearchIdle"), IDLE);
        QVERIFY(f.cancel_buttons().isEmpty());
        QVERIFY(!f.tree().evolution_tree_queue_label());
        // There is no label or bar to update here; the call must cope with both being absent.
        f.tree()._update_evolution_tree_queue_progress();
    }

    // The refund is 80% of the price: 3000 × 0.8 = 2400 and 8000 × 0.8 = 6400. M5 also needs the
    // house at level 5, the band of its row.
    void cancelling_returns_four_fifths_of_the_price_data() {
        QTest::addColumn<QString>("research");
        QTest::addColumn<int>("house_level");
        QTest::addColumn<qint64>("refund");
        QTest::newRow("3000 XP") << "M1" << 1 << qint64(2400);
        QTest::newRow("8000 XP") << "M5" << 5 << qint64(6400);
    }
    void cancelling_returns_four_fifths_of_the_price() {
        QFETCH(QString, research);
        QFETCH(int, house_level);
        QFETCH(qint64, refund);
        TreeFixture f;
        f.set_level("HouseOfKnowledge", house_level);
        f.village().completed_researches = {QStringLiteral("M1")};
        // The row that starts M1 must not find it already completed, or there would be nothing to
        // start.
        if (research == u"M1")
            f.village().completed_researches.clear();
        f.village().xp_current = 10000;
        f.open_tree();
        f.start(research);
        f.frame();
        // Read after the price is taken, so the comparison below covers the refund alone: with M5,
        // 10000 falls to 2000 and rises to 8400.
        const qint64 after_start = f.village().xp_current;
        f.cancel_buttons().front()->click();
        QTRY_COMPARE(f.message(), QStringLiteral("پژوهش لغو شد و %1 XP بازگشت.").arg(refund));
        QCOMPARE(f.village().xp_current, after_start + refund);
        f.settle();
        QCOMPARE(f.text(f.content(), "ResearchIdle"), IDLE);
        // A slot already empty: the refusal shows, nothing changes.
        const std::optional<ActionResult> again =
            run_to_completion(f.tree()._cancel_research_request(QStringLiteral("primary")));
        QVERIFY(again && !again->ok);
        QCOMPARE(again->message, QStringLiteral("پژوهش فعالی در این صف وجود ندارد."));
    }

    void the_tree_reopens_on_the_last_category_and_a_rebuild_hides_an_open_effect() {
        TreeFixture f;
        QCOMPARE(f.tree().evolution_tree_category, QStringLiteral("military"));
        f.open_tree();
        // The category is kept by the tree object and not by its widgets, so it outlives closing
        // and the next opening starts from it.
        f.find<QPushButton>(f.content(), "Tab_progress")->click();
        f.settle();
        f.find<QPushButton>(f.content(), "CloseButton")->click();
        f.settle();
        f.open_tree();
        QCOMPARE(f.tree().evolution_tree_category, QStringLiteral("progress"));
        QVERIFY(!f.find<QPushButton>(f.content(), "Tab_progress")->isEnabled());
        QVERIFY(f.card(QStringLiteral("P1")));

        // A tap on the picture shows the effect and the base time, another hides it.
        auto *picture = f.find<ResearchPicture>(f.card(QStringLiteral("P1")), "PictureArea");
        QLabel *effect = picture->effect_layer();
        QVERIFY(effect->isHidden());
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!effect->isHidden());
        const ResearchNode node = f.gm->get_research(QStringLiteral("P1"));
        // The layer joins the research's effect text with its time, here half an hour, after a
        // blank line.
        QCOMPARE(effect->text(), node.effect + QStringLiteral("\n\nزمان پژوهش: 00:30:00"));
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(effect->isHidden());
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
        // The XP changes: the tree rebuilds within the frame and the layer is gone.
        QPointer<QLabel> old = effect;
        f.village().xp_current += 1;
        f.frame();
        QVERIFY(!old);
        auto *fresh = f.find<ResearchPicture>(f.card(QStringLiteral("P1")), "PictureArea");
        QVERIFY(fresh->effect_layer()->isHidden());
    }

    void every_value_of_the_signature_rebuilds_the_tree() {
        TreeFixture f;
        f.open_tree();
        f.frame();
        const QString idle = f.tree().research_signature();
        // The main page keeps the signature of the last drawing, and the frame compares the
        // current one with it to decide on a rebuild.
        QCOMPARE(f.main->evolution_tree_last_signature, idle);
        // Nothing changed: no rebuild, the same controls stay.
        QPointer<QWidget> card = f.card(QStringLiteral("M1"));
        f.frame();
        QVERIFY(card);
        // The lambdas have different types, so std::function is what lets them share an array.
        // Each touches one input of the signature; a new input that changes what the cards show
        // needs an entry here.
        const std::function<void(VillageState &)> changes[] = {
            [](VillageState &v) { v.xp_current += 5; },
            [](VillageState &v) { v.completed_researches.append(QStringLiteral("M2")); },
            [](VillageState &v) { v.research_choices["m"] = "a"; },
            [](VillageState &v) { v.buildings[QStringLiteral("HouseOfKnowledge")].level = 2; },
            [](VillageState &v) {
                ResearchQueueEntry entry;
                entry.research_id = QStringLiteral("M3");
                // The map of further slots is optional and has to be created before it can be
                // indexed.
                v.research_queues.emplace();
                (*v.research_queues)[QStringLiteral("secondary")] = entry;
            },
            [](VillageState &v) {
                ResearchQueueEntry entry;
                entry.research_id = QStringLiteral("M1");
                entry.end_time = 5;
                v.research_queue = entry;
            },
        };
        // The changes pile up on one village, so each is compared with the state just before it
        // and not with the first signature. A null QPointer proves the rebuild, then it is aimed
        // at the new M1 for the next round.
        for (const auto &change : changes) {
            const QString before = f.tree().research_signature();
            change(f.village());
            QVERIFY(f.tree().research_signature() != before);
            f.frame();
            QVERIFY(!card);
            card = f.card(QStringLiteral("M1"));
        }
    }

    void at_night_every_rebuild_is_night_at_once() {
        TreeFixture f;
        f.main->_set_game_theme(QStringLiteral("night"));
        f.settle();
        // Before the end of the frame, so the tree's own pass is what counts.
        f.tree()._open_evolution_tree_page();
        // Looks for the title at each call, because every rebuild makes a new label with a theme
        // record of its own.
        auto title_colour = [&] {
            return ControlTheme::record(f.find<QLabel>(f.content(), "Title"))
                .colour(ThemeRecord::ColourRole::font_color)
                ->name();
        };
        QCOMPARE(title_colour(), NIGHT_TEXT);
        f.settle();
        f.village().xp_current += 10;
        // Only the frame itself runs here, with no settle() after it, so a title that took its
        // night colour later would fail the check.
        f.main->process(0.016);
        QCOMPARE(title_colour(), NIGHT_TEXT);
        f.main->_set_game_theme(QStringLiteral("day"));
        f.settle();
        QVERIFY(title_colour() != NIGHT_TEXT);
    }

    // first_line is how many cards of the opening row stand side by side; the test uses it only to
    // tell one card from several.
    void the_rows_fit_the_width_of_a_phone_and_of_a_desktop_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("first_line");
        QTest::newRow("phone") << QSize(412, 915) << 1;
        QTest::newRow("desktop") << QSize(1920, 1080) << 3;
    }
    void the_rows_fit_the_width_of_a_phone_and_of_a_desktop() {
        QFETCH(QSize, size);
        QFETCH(int, first_line);
        TreeFixture f(false, size);
        f.show();
        f.open_tree();
        QCoreApplication::processEvents();
        QScrollArea *scroll = f.tree().research_scroll();
        const int viewport = scroll->viewport()->width();
        QWidget *m1 = f.card(QStringLiteral("M1"));
        QWidget *m2 = f.card(QStringLiteral("M2"));
        // Equal y means that the two cards share a line. On the phone M2 must have wrapped below
        // M1.
        QCOMPARE(m1->y() == m2->y(), first_line > 1);
        for (const QString id : {"M1", "M2", "M3", "M10"}) {
            QWidget *card = f.card(id);
            const QRect in_list(card->mapTo(scroll->widget(), QPoint(0, 0)), card->size());
            // QRect::right() is left + width - 1, the last column inside, so a card exactly as
            // wide as the viewport still passes.
            QVERIFY2(in_list.left() >= 0 && in_list.right() < viewport, qPrintable(id));
            // A viewport narrower than the minimum card width wins over that minimum, with one
            // pixel of slack, so that the list never needs sideways scrolling.
            QVERIFY(card->width() >= std::min(ResearchCard::MINIMUM_SIZE.width(), viewport - 1));
            QVERIFY(card->height() >= ResearchCard::MINIMUM_SIZE.height());
        }
        // The first of a row at the right.
        if (first_line > 1)
            QVERIFY(m1->x() > m2->x());
    }

    // ---- signed in ----

    void signed_in_a_start_is_the_servers_and_cannot_be_sent_twice() {
        TreeFixture f(true);
        f.village().xp_current = 10000;
        f.open_tree();
        // Queued before the click, so the reply is waiting when the request comes in. Holding it
        // keeps the request in flight for as long as the checks in between need.
        f.server.enqueue(ScriptedResponse::held_until_released(200, R"({"village": {"name": "دژ سرور",
            "queues": {"research_queue": {"research_id": "M1", "name": "مهندسی استحکامات",
                                          "duration": 1800, "end_time": 1700001800000}}}})"));
        // Requests are counted from here, so whatever was sent earlier does not matter.
        const int before = f.server.request_count();
        f.button(QStringLiteral("M1"))->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        QCOMPARE(f.server.last_request().method, QByteArray("POST"));
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/research/start"));
        // With exceptions turned off, a malformed body becomes a discarded value and fails the
        // comparison instead of ending the test run. Comparing parsed JSON also ignores
        // whitespace.
        QCOMPARE(Json::parse(f.server.last_request().body.toStdString(), nullptr, false),
                 Json::parse(R"({"research_id": "M1"})"));
        // Every start and cancel stays off until the answer, through rebuilds too.
        QVERIFY(f.tree().request_in_flight());
        for (const QString id : {"M1", "M2", "M3"})
            QVERIFY(!f.button(id)->isEnabled());
        // The XP change forces a rebuild during the request; the new buttons must come up disabled
        // too, not only those that existed at the click.
        f.village().xp_current += 1;
        f.frame();
        QVERIFY(!f.button(QStringLiteral("M2"))->isEnabled());
        f.button(QStringLiteral("M2"))->click();
        // The click above meets a disabled button and does nothing. This call goes past the
        // button, so the handler itself has to refuse while a request is in flight.
        f.tree()._start_research_from_tree(QStringLiteral("M2"));
        // Gives a wrongly sent request time to arrive, since its absence cannot be waited for.
        QTest::qWait(50);
        QCOMPARE(f.server.request_count(), before + 1);

        QCOMPARE(f.server.release_held(), 1);
        QTRY_VERIFY(!f.tree().request_in_flight());
        f.settle();
        // The server's village, no message, nothing paid locally; the card
        // shows the research under way.
        QCOMPARE(f.village().name, QStringLiteral("دژ سرور"));
        // The reply reaches two places: the raw JSON kept by the client and the village the game
        // plays with. Both must carry the new name.
        QCOMPARE(f.client->village().value("name", ""), std::string("دژ سرور"));
        QCOMPARE(f.message(), QString());
        // 10000 plus the 1 added during the request. The reply holds no XP, so a local deduction
        // of the 3000 would show here.
        QCOMPARE(f.village().xp_current, 10001);
        QCOMPARE(f.button(QStringLiteral("M1"))->text(), QStringLiteral("در حال پژوهش..."));
        QCOMPARE(f.tree().evolution_tree_queue_label()->text(),
                 QStringLiteral("در حال پژوهش: مهندسی استحکامات  •  00:30:00"));
        QVERIFY(f.button(QStringLiteral("M2"))->isEnabled());
    }

    // A detail in the reply is shown word for word; without one the message is made from the HTTP
    // status.
    void signed_in_a_refusal_shows_the_servers_text_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("with a detail")
            << 400 << QByteArray(R"({"detail": "RESEARCH_BUSY"})") << "RESEARCH_BUSY";
        QTest::newRow("the server's status") << 500 << QByteArray("{}") << "خطای سرور (500)";
    }
    void signed_in_a_refusal_shows_the_servers_text() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TreeFixture f(true);
        f.village().xp_current = 10000;
        f.open_tree();
        f.server.enqueue(ScriptedResponse::json(status, body));
        f.button(QStringLiteral("M1"))->click();
        QTRY_COMPARE(f.message(), message);
        QVERIFY(!f.tree().request_in_flight());
        // The price is not taken ahead of the answer, so a refusal leaves nothing to give back,
        // and M1 can be pressed again.
        QCOMPARE(f.village().xp_current, 10000);
        f.settle();
        QVERIFY(f.button(QStringLiteral("M1"))->isEnabled());
    }

    void signed_in_a_cancel_is_sent_once_and_shows_the_servers_refund() {
        TreeFixture f(true);
        f.village().xp_current = 10000;
        // Fills the slot through the local game state, so there is something to cancel without a
        // start request to the server.
        QVERIFY(f.gm->start_research(QStringLiteral("M1")).ok);
        f.open_tree();
        f.server.enqueue(
            ScriptedResponse::held_until_released(200, R"({"refund": 2400, "village": {"name": "دژ"}})"));
        const int before = f.server.request_count();
        // This pointer is used again after the press, which works because no f.frame() comes in
        // between to replace the button.
        QPushButton *cancel = f.cancel_buttons().front();
        cancel->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        QCOMPARE(f.server.last_request().path(), QByteArray("/api/v1/research/cancel"));
        QCOMPARE(Json::parse(f.server.last_request().body.toStdString(), nullptr, false),
                 Json::parse(R"({"queue_slot": "primary"})"));
        // A second press, before the answer, sends nothing.
        QVERIFY(!cancel->isEnabled());
        QVERIFY(!f.button(QStringLiteral("M2"))->isEnabled());
        // Calls the handler past the disabled button; as with a start, the check for a running
        // request must stop it.
        f.tree()._on_cancel_research_pressed(QStringLiteral("primary"));
        QTest::qWait(50);
        QCOMPARE(f.server.request_count(), before + 1);
        QCOMPARE(f.server.release_held(), 1);
        // The amount is read from the refund field of the reply.
        QTRY_COMPARE(f.message(), QStringLiteral("پژوهش لغو شد و 2400 XP بازگشت."));
        QCOMPARE(f.village().name, QStringLiteral("دژ"));
        QVERIFY(!f.tree().request_in_flight());
    }

    void signed_in_a_refused_cancel_shows_its_text_and_the_tree_stays() {
        TreeFixture f(true);
        f.village().xp_current = 10000;
        QVERIFY(f.gm->start_research(QStringLiteral("M1")).ok);
        f.open_tree();
        f.server.enqueue(ScriptedResponse::json(409, R"({"detail": "NO_ACTIVE_RESEARCH"})"));
        f.cancel_buttons().front()->click();
        QTRY_COMPARE(f.message(), QStringLiteral("NO_ACTIVE_RESEARCH"));
        f.settle();
        // The refusal leaves the running research in its slot, and its cancel button is usable
        // again once the request has ended.
        QCOMPARE(f.cancel_buttons().size(), 1);
        QVERIFY(f.cancel_buttons().front()->isEnabled());
    }

    void an_answer_after_the_tree_closed_still_shows_its_message() {
        TreeFixture f(true);
        f.village().xp_current = 10000;
        f.open_tree();
        f.server.enqueue(ScriptedResponse::held_until_released(400, R"({"detail": "LATE"})"));
        const int before = f.server.request_count();
        f.button(QStringLiteral("M1"))->click();
        QVERIFY(f.server.wait_for_requests(before + 1));
        // Closes the tree while its request is still held. The code that takes the answer must
        // then do without the tree's widgets, and the message has to appear outside them.
        f.tree()._close_evolution_tree();
        f.settle();
        f.server.release_held();
        QTRY_COMPARE(f.message(), QStringLiteral("LATE"));
        f.settle();
        // The late answer must not bring the tree back.
        QVERIFY(!f.modal());
    }
};

// Supplies main(), which creates the application and runs the slots in the order they are
// declared. The class has Q_OBJECT inside a .cpp file, so its moc output must be included after it
// for the program to link.
QTEST_MAIN(TestEvolutionTree)
#include "test_evolution_tree.moc"
