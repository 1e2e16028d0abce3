/*
 * Drives real widgets and checks what they end up as: their place in the stack, their theme
 * records, their geometry and the pixels they draw. Tests that need layers or the screen's font
 * open a Main through MainFixture, while the rest work on bare widgets made on the stack. Themes
 * are put on by the MainContext functions and read back through ControlTheme::record, and where
 * the drawing matters a grab is compared as well, since a right record alone does not prove a
 * right picture. The order of steps inside a test often counts, as looks are taken before a change
 * and compared after it.
 */
#include "fixture_main.h"

#include "kit/CountdownBar.h"
#include "kit/GoldSlider.h"
#include "kit/LayerHost.h"
#include "kit/ModalBackdrop.h"
#include "kit/Overlay.h"
#include "kit/RetiredControls.h"
#include "kit/style/GameStyle.h"
#include "kit/style/ThemeRecord.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using S = ThemeRecord::StyleRole;
using C = ThemeRecord::ColourRole;

// QColor keeps sixteen bits a channel and compares them all, so expected colours are built from
// fractions too. 0.9 is stored as about 58981 of 65535, but 230 of 255 as 59110, and the two would
// not be equal.
QColor rgb(float r, float g, float b, float a = 1.0f) {
    return QColor::fromRgbF(r, g, b, a);
}

// Stacking position among the root's children: later is higher.
int stack_index(QWidget *root, QWidget *child) {
    // Qt keeps the child list in stacking order, and raise() and lower() move a widget within it.
    // Only the order of two results means anything, since children that are not widgets are
    // counted too. A widget that is not a child gives -1 and so seems to lie lowest.
    return static_cast<int>(root->children().indexOf(child));
}

} // namespace

// The kit's layers, theme records, gold themes, backdrops and countdowns.
class TestScreenKit : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this once before the first test, so the style call comes before any widget
    // here is made.
    void initTestCase() { ensure_game_style(); }

    void overlays_stack_by_layer_number_whatever_the_order_of_adding() {
        MainFixture fx;
        Main &main = fx.open();
        // Out of order on purpose, with 1300 twice, so that the sorting and the rule for equal
        // layers are both put to the test.
        const QList<int> layers{2000, 60, 1300, 900, 1300, 720};
        QList<QWidget *> overlays;
        for (int layer : layers) {
            auto *overlay = new QWidget;
            // The overlays start without a parent. The checks below can hold only if add_overlay
            // makes them children of main.
            main.add_overlay(overlay, layer);
            overlays.append(overlay);
        }
        // A plain child added afterwards still lies beneath every overlay.
        auto *late = new QWidget(&main);
        // These are indices into overlays, lowest layer first. Of the two at 1300, index 2 was
        // added before index 4 and must lie below it.
        const QList<int> order{1, 5, 3, 2, 4, 0}; // 60, 720, 900, 1300, 1300 (the later), 2000
        // Comparing neighbours is enough to prove the whole order, and the message gives the place
        // of the pair that failed.
        for (int i = 1; i < order.size(); ++i)
            QVERIFY2(stack_index(&main, overlays[order[i - 1]]) < stack_index(&main, overlays[order[i]]),
                     qPrintable(QString::number(i)));
        // Layer 60 has just been shown to be the lowest overlay, so lying beneath it means lying
        // beneath them all. Qt puts a new child on top, so something has to keep the late one
        // down.
        QVERIFY(stack_index(&main, late) < stack_index(&main, overlays[1]));
        QVERIFY(stack_index(&main, main.margin_container) < stack_index(&main, overlays[1]));
        QCOMPARE(LayerHost::layer_of(overlays[2]), 1300);
    }

    void a_pass_through_layer_takes_presses_only_on_its_children() {
        MainFixture fx;
        Main &main = fx.open();
        auto *layer = new PassThroughOverlay(&main);
        main.add_overlay(layer, LayerHost::SMALL_POPUPS);
        auto *child = new QWidget(layer);
        child->setGeometry(100, 100, 50, 50);
        // childAt passes over hidden widgets, and a new child stays hidden until it or its parent
        // is shown.
        child->show();
        QCOMPARE(main.childAt(QPoint(120, 120)), child);
        QWidget *beneath = main.childAt(QPoint(400, 400));
        // The point is outside the child, so neither the layer nor anything in it may be found. No
        // widget at all is accepted too, and the message then avoids reading through the null
        // pointer.
        QVERIFY2(beneath != layer && !layer->isAncestorOf(beneath),
                 beneath ? beneath->metaObject()->className() : "none");
        child->hide();
        // The same point that found the child above must now fall through the layer.
        QWidget *uncovered = main.childAt(QPoint(120, 120));
        QVERIFY2(uncovered != layer && uncovered != child,
                 uncovered ? uncovered->metaObject()->className() : "none");
    }

    void gold_themes_give_the_boxes_of_their_tables() {
        QFrame panel;
        QFrame bar;
        QPushButton button;
        MainContext::_apply_gold_panel_theme(&panel);
        MainContext::_apply_compact_gold_bar_theme(&bar);
        MainContext::_apply_gold_button_theme(&button);

        const StyleBox panel_box = *ControlTheme::record(&panel).style(S::panel);
        QCOMPARE(panel_box.bg_color, rgb(0.9f, 0.86f, 0.76f));
        QCOMPARE(panel_box.border_color, rgb(0.65f, 0.42f, 0.12f));
        QCOMPARE(panel_box.border_width, QMargins(3, 3, 3, 3));
        QCOMPARE(panel_box.corner_radius.bottom_left, 12);
        QCOMPARE(panel_box.content_margin, QMargins(16, 16, 16, 16));
        const StyleBox bar_box = *ControlTheme::record(&bar).style(S::panel);
        QCOMPARE(bar_box.border_width, QMargins(2, 2, 2, 2));
        QCOMPARE(bar_box.corner_radius.top_right, 9);
        // QMargins takes left, top, right, bottom: 6 at the sides, 4 above and below.
        QCOMPARE(bar_box.content_margin, QMargins(6, 4, 6, 4));

        const ThemeRecord record = ControlTheme::record(&button);
        QCOMPARE(record.style(S::normal)->bg_color, rgb(0.78f, 0.64f, 0.38f));
        QCOMPARE(record.style(S::pressed)->bg_color, rgb(0.68f, 0.5f, 0.25f));
        QCOMPARE(record.style(S::hover)->border_width, QMargins(3, 3, 3, 3));
        QCOMPARE(record.style(S::disabled)->bg_color, rgb(0.5f, 0.46f, 0.38f, 0.75f));
        QCOMPARE(record.style(S::disabled)->border_color, rgb(0.38f, 0.34f, 0.28f, 0.75f));
        // Focus looks exactly like hover, box and text.
        QCOMPARE(*record.style(S::focus), *record.style(S::hover));
        // Focus is tied to hover here and hover to a fixed colour on the next line, which settles
        // both.
        QCOMPARE(*record.colour(C::font_focus_color), *record.colour(C::font_hover_color));
        QCOMPARE(*record.colour(C::font_hover_color), rgb(0.08f, 0.05f, 0.01f));
    }

    void a_disabled_gold_button_keeps_its_text_colour_on_screen() {
        QPushButton button(QStringLiteral("ارتقا"));
        MainContext::_apply_gold_button_theme(&button);
        button.setEnabled(false);
        // Qt polishes a widget when it is first shown. This button never is, so the polish is
        // asked for before its palette is read.
        button.ensurePolished();
        const QColor text = rgb(0.12f, 0.08f, 0.03f);
        const QColor shown = button.palette().color(QPalette::Disabled, QPalette::ButtonText);
        // rgb() rounds to eight bits a channel and drops alpha, so tiny rounding differences do
        // not count: 0.12 becomes 31 of 255.
        QCOMPARE(shown.rgb(), text.toRgb().rgb());
    }

    void two_panels_themed_in_a_row_keep_their_own_boxes() {
        QFrame first;
        QFrame second;
        MainContext::_apply_gold_panel_theme(&first);
        MainContext::_apply_gold_panel_theme(&second);
        first.resize(120, 80);
        second.resize(120, 80);
        // Taken before the first panel changes, as the look to compare with afterwards.
        const QImage second_look = second.grab().toImage();
        StyleBox recoloured = *ControlTheme::record(&first).style(S::panel);
        recoloured.bg_color = Qt::red;
        ControlTheme::set_style(&first, S::panel, recoloured);
        QCOMPARE(ControlTheme::record(&second).style(S::panel)->bg_color, rgb(0.9f, 0.86f, 0.76f));
        // The record check covers the stored data; this one catches a drawing that changes
        // although the record did not.
        QCOMPARE(second.grab().toImage(), second_look);
        // The middle of a 120 by 80 panel, well clear of its border and round corners.
        QCOMPARE(first.grab().toImage().pixelColor(60, 40), QColor(Qt::red));
    }

    void a_record_put_back_gives_back_the_same_look() {
        QPushButton button(QStringLiteral("ارتقا"));
        MainContext::_apply_gold_button_theme(&button);
        button.resize(120, 44);
        const ThemeRecord day = ControlTheme::record(&button);
        const QImage day_look = button.grab().toImage();
        // Starts as a copy, so the roles not set below stay as in day, and day keeps the values to
        // put back.
        ThemeRecord other = day;
        other.set_colour(C::font_color, Qt::white);
        other.set_style(S::normal, StyleBox::flat(Qt::blue, Qt::black, 1, 0));
        ControlTheme::set_record(&button, other);
        // Without a visible change here, the equal pictures at the end would prove nothing.
        QVERIFY(button.grab().toImage() != day_look);
        ControlTheme::set_record(&button, day);
        QCOMPARE(button.grab().toImage(), day_look);
        QCOMPARE(ControlTheme::record(&button), day);
    }

    void text_inside_themed_panels_keeps_the_screens_font_and_takes_no_panel_box() {
        MainFixture fx;
        Main &main = fx.open();
        auto *panel = new QFrame;
        MainContext::_apply_gold_panel_theme(panel);
        auto *label = new QLabel(QStringLiteral("سلام"), panel);
        auto *layout = new QVBoxLayout(panel);
        // With no margins from the layout, the label's inset can come only from the theme box.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        main.add_overlay(panel, LayerHost::SMALL_POPUPS);
        fx.end_frame();
        QCOMPARE(label->font().pixelSize(), Typography::DEFAULT_TEXT_SIZE);
        QCOMPARE(label->font().family(), main.font().family());
        // The frame and margins of the box (3 + 16 on each side) hold the label in.
        QCOMPARE(label->geometry(), panel->rect().adjusted(19, 19, -19, -19));
    }

    void a_backdrop_takes_presses_and_tells_of_them() {
        MainFixture fx;
        Main &main = fx.open();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *beneath = new QPushButton(QStringLiteral("x"), &main);
        beneath->setGeometry(10, 10, 80, 40);
        beneath->show();
        auto *backdrop = new ModalBackdrop(&main, QColor(0, 0, 0, 140));
        main.add_overlay(backdrop, LayerHost::BUILDING_PAGES);
        auto *panel = new QFrame(backdrop);
        backdrop->place_centred(panel, QSize(760, 650), QSize(24, 36));
        QCOMPARE(panel->size(), QSize(760, 650));
        QSignalSpy pressed(backdrop, &ModalBackdrop::pressed);
        QSignalSpy clicked(beneath, &QPushButton::clicked);
        // Sent to the window and not to a widget, so that Qt itself picks the receiver. The point
        // lies over the button, which would be clicked if the backdrop let the press through.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(clicked.count(), 0);
        // On a phone the panel keeps inside the screen less its insets.
        main.resize(412, 915);
        // The width is cut to 412 - 24 = 388, while 915 - 36 = 879 leaves room for the full height
        // of 650.
        QCOMPARE(panel->size(), QSize(388, 650));
        // x is (412 - 388) / 2 = 12, so the 24 is shared between both sides and not taken off
        // each. The resize alone moves the panel; place_centred is not called again.
        QCOMPARE(panel->pos(), QPoint(12, (915 - 650) / 2));
    }

    void countdowns_and_bars_follow_the_game_clock_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bar");
        // Times are in milliseconds and the bar in percent: 50 of 100 seconds have passed.
        QTest::newRow("halfway") << qint64(1'000) << qint64(101'000) << qint64(51'000) << "00:00:50" << 50;
        // 8500 ms are left, shown as 9 seconds, and 1500 of 10000 ms make 15 percent.
        QTest::newRow("a part second rounds up")
            << qint64(0) << qint64(10'000) << qint64(1'500) << "00:00:09" << 15;
        QTest::newRow("past its end") << qint64(0) << qint64(10'000) << qint64(99'000) << "00:00:00" << 100;
        // The text counts from now to the end, 10 seconds, and not the 5 seconds between start and
        // end. The bar stays at 0 although the time passed is negative.
        QTest::newRow("before its start") << qint64(5'000) << qint64(10'000) << qint64(0) << "00:00:10" << 0;
        // Start and end are equal, so a plain division by the length would divide by zero. The bar
        // is expected at 0, not full.
        QTest::newRow("no length") << qint64(7'000) << qint64(7'000) << qint64(7'000) << "00:00:00" << 0;
        QTest::newRow("hours") << qint64(0) << qint64(3'725'000) << qint64(0) << "01:02:05" << 0;
    }

    void countdowns_and_bars_follow_the_game_clock() {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(qint64, now);
        QFETCH(QString, text);
        QFETCH(int, bar);
        CountdownBar countdown(QColor(240, 160, 20));
        QVERIFY(countdown.countdown_label()->text().isEmpty());
        countdown.update_times(start, end, now);
        QCOMPARE(countdown.countdown_label()->text(), text);
        QCOMPARE(countdown.progress()->value(), bar);
    }

    void a_countdown_without_times_counts_them_as_now() {
        CountdownBar countdown(QColor(240, 160, 20));
        // The missing start counts as 10000, so nothing has passed and 20 seconds are left.
        countdown.update_times(std::nullopt, qint64(30'000), 10'000);
        QCOMPARE(countdown.countdown_label()->text(), QStringLiteral("00:00:20"));
        QCOMPARE(countdown.progress()->value(), 0);
        // The missing end counts as 10000, so all of the ten seconds since 0 have passed.
        countdown.update_times(qint64(0), std::nullopt, 10'000);
        QCOMPARE(countdown.progress()->value(), 100);
    }

    // A list refilled from one of its own buttons: the old controls leave the
    // layout and every search at once, and are freed only after the click.
    void retired_controls_leave_at_once_and_go_after_the_event() {
        QWidget list;
        auto *column = new QVBoxLayout(&list);
        auto *button = new QPushButton(&list);
        button->setObjectName(QStringLiteral("Card"));
        auto *inside = new QLabel(button);
        inside->setObjectName(QStringLiteral("Name"));
        column->addWidget(button);
        list.show();
        // A QPointer turns null when its object is destroyed, which is how the test sees when the
        // button is freed.
        QPointer<QPushButton> watched = button;
        // click() runs this handler before it returns. A failed QVERIFY in here leaves only the
        // lambda, though the failure is still recorded.
        QObject::connect(button, &QPushButton::clicked, &list, [&] {
            retire_child_controls(&list);
            // Still alive while its own click runs.
            QVERIFY(watched);
            column->addWidget(new QLabel(QStringLiteral("new"), &list));
        });
        button->click();
        QVERIFY(watched && watched->isHidden() && is_retired_control(watched));
        QCOMPARE(column->indexOf(watched.data()), -1);
        QCOMPARE(column->count(), 1);
        QVERIFY(!list.findChild<QWidget *>(QStringLiteral("Card")));
        // This label sits inside the button, so the search must miss the whole subtree and not
        // just the direct child.
        QVERIFY(!list.findChild<QWidget *>(QStringLiteral("Name")));
        // The test does not return to the event loop, and deferred deletes are not handled by a
        // plain processEvents, so they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
        QCOMPARE(list.findChildren<QLabel *>(Qt::FindDirectChildrenOnly).size(), 1);
        // A null parent must be accepted; the check is simply that the call returns.
        retire_child_controls(nullptr);
    }

    void the_gold_slider_and_the_art_tile_keep_their_looks_in_the_record() {
        MainFixture fx;
        Main &main = fx.open();
        using S = ThemeRecord::StyleRole;
        QSlider slider(Qt::Horizontal);
        _apply_gold_slider_theme(&slider);
        const ThemeRecord record = ControlTheme::record(&slider);
        QCOMPARE(record.style(S::slider)->content_margin, QMargins(0, 7, 0, 7));
        QCOMPARE(record.style(S::grabber_area)->bg_color, QColor::fromRgbF(0.92f, 0.62f, 0.12f));
        QCOMPARE(record.style(S::grabber_area_highlight)->border_color, QColor::fromRgbF(1.0f, 0.92f, 0.58f));
        // The handle picture when it is packed, else a plain knob; either
        // way the look lives in the record and comes back on every render.
        const bool packed = QFile::exists(QStringLiteral(":/Assets/UI/gold_slider_handle.svg"));
        // Compared with what is really packed, so the test holds in builds with and without the
        // picture.
        QCOMPARE(record.handle_picture().has_value(), packed);
        // Half way: amber up to the handle, the dark track after it.
        slider.setRange(0, 100);
        slider.setValue(50);
        slider.resize(300, 30);
        const QImage shown = slider.grab().toImage();
        // At half of a 300 wide slider the handle is near x = 150, so 40 and 260 lie clear of it
        // on either side.
        QCOMPARE(shown.pixelColor(40, 15).rgb(), QColor::fromRgbF(0.92f, 0.62f, 0.12f).rgb());
        QCOMPARE(shown.pixelColor(260, 15).rgb(), QColor::fromRgbF(0.34f, 0.24f, 0.1f).rgb());

        std::unique_ptr<QFrame> card(MainContext::_create_art_tile_panel());
        // Without a parent no other widget will delete the card, so the unique_ptr can own it.
        QVERIFY(!card->parentWidget());
        QCOMPARE(card->minimumSize(), QSize(170, 170));
        QCOMPARE(card->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        // Tried before the real picture, while the card is still empty, so any child found would
        // come from this call.
        main._add_art_tile_background(card.get(), QStringLiteral("Assets/UI/missing.png"));
        QVERIFY(card->findChildren<QWidget *>().isEmpty());
        main._add_art_tile_background(card.get(), QStringLiteral("Assets/Images/Avatars/1.png"));
        auto *picture = card->findChild<QWidget *>(QStringLiteral("ArtTileBackground"));
        // The picture must let the mouse through, or it would take presses meant for the card.
        QVERIFY(picture && picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

// Makes the QApplication that widgets need and runs the tests. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestScreenKit)
#include "test_screen_kit.moc"
