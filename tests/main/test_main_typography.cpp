/*
 * Checks how Main styles the controls in its tree: the font face by size and text, right-to-left
 * text without mirrored layouts, and touch rules inside scroll containers. Many tests put new
 * widgets under one of Main's containers and call fx.end_frame(), at which point the new-control
 * hook's pending pass runs, so the results are asserted after that call. Others call Main's passes
 * directly, because changing the text of a control that was already handled does not start a new
 * pass. The pointer tests also show the window and switch to the army page first, so that the
 * widgets are visible and laid out. The last tests cover the music volume handler and controls
 * that join the tree late.
 */
#include "fixture_main.h"

#include "kit/MobileScroll.h"
#include "kit/NewControlHook.h"
#include "kit/TabContainer.h"
#include "kit/Typography.h"
#include "kit/style/RtlText.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

namespace {

using TouchMode = MobileScroll::TouchMode;

// The weight must be exactly Bold: DemiBold (600) and Medium (500) both count as not bold, which
// keeps button and body faces apart from headings.
bool is_bold(const QWidget *control) {
    return control->font().weight() == QFont::Bold;
}

// x of the leftmost or rightmost column with ink on a blank ground.
int ink_edge(const QImage &image, bool rightmost) {
    // The top left pixel is taken as the ground colour, so the image must not be empty and that
    // corner must carry no ink.
    const QRgb ground = image.pixel(0, 0);
    for (int i = 0; i < image.width(); ++i) {
        // Walks inwards from the chosen side: for a width of 320 the rightmost search starts at x
        // = 319, the leftmost at 0.
        const int x = rightmost ? image.width() - 1 - i : i;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != ground)
                return x;
    }
    // Reached when every pixel has the ground colour.
    return -1;
}

} // namespace

class TestMainTypography : public QObject {
    Q_OBJECT

  private slots:
    void the_screen_theme_is_medium_at_17_and_buttons_semibold() {
        MainFixture fx;
        Main &main = fx.open();
        // Checked first, because without the loaded faces the font checks below would say little
        // about the theme.
        QVERIFY(main.bold_loaded && main.semibold_loaded);
        // pixelSize() is -1 for a font sized in points, so this also checks that the theme sets
        // its size in pixels.
        QCOMPARE(main.font().pixelSize(), Typography::DEFAULT_TEXT_SIZE);
        QCOMPARE(main.font().weight(), QFont::Medium);
        QCOMPARE(main.font().family(), QStringLiteral("Vazirmatn"));
        // The emoji face is tried before the symbols face.
        const QStringList families = main.font().families();
        // Greater than 0, not just found: index 0 is Vazirmatn, and the emoji face must come after
        // it as a fallback. A missing face gives -1 and fails, here and in the next check.
        QVERIFY(families.indexOf(QStringLiteral("Noto Emoji")) > 0);
        QVERIFY(families.indexOf(QStringLiteral("Noto Sans Symbols2")) >
                families.indexOf(QStringLiteral("Noto Emoji")));
        // The header's figures are SemiBold 18.
        QCOMPARE(main.wood_label->font().weight(), QFont::DemiBold);
        QCOMPARE(main.wood_label->font().pixelSize(), 18);
        QCOMPARE(main.upgrade_name->font().weight(), QFont::Medium);
        QCOMPARE(main.upgrade_name->font().pixelSize(), 17);
        QCOMPARE(main.world_map_3d.world_map_3d_toggle_btn->font().weight(), QFont::DemiBold);
        QCOMPARE(main.world_map_3d.world_map_3d_toggle_btn->font().pixelSize(), 17);
        QCOMPARE(main.font_afsaneh.weight(), QFont::Bold);
        QCOMPARE(main.font_emoji.family(), QStringLiteral("Noto Emoji"));
    }

    void the_heading_rule_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        // At size 24 the text alone decides. Latin digits, with or without a sign, a hash or
        // blanks around them, keep the normal face, as does a blank text; Persian digits and
        // anything with a word get the bold one.
        QTest::newRow("24, Latin number") << 24 << QStringLiteral("120") << false;
        QTest::newRow("24, signed number") << 24 << QStringLiteral("+5") << false;
        QTest::newRow("24, minus number") << 24 << QStringLiteral("-5") << false;
        QTest::newRow("24, hash") << 24 << QStringLiteral("#3") << false;
        QTest::newRow("24, blank") << 24 << QStringLiteral("   ") << false;
        QTest::newRow("24, Persian number") << 24 << QStringLiteral("۱۲۰") << true;
        QTest::newRow("24, word and number") << 24 << QStringLiteral("سطح 12") << true;
        QTest::newRow("24, number in blanks") << 24 << QStringLiteral(" 12 ") << false;
        // The same word at 21 and at 20 pins the size limit: 21 is the smallest heading size.
        QTest::newRow("21, word") << 21 << QStringLiteral("ارتش") << true;
        QTest::newRow("20, word") << 20 << QStringLiteral("ارتش") << false;
        QTest::newRow("17, word") << 17 << QStringLiteral("ارتش") << false;
    }

    void the_heading_rule() {
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        MainFixture fx;
        Main &main = fx.open();
        auto *label = new QLabel(text, main.army_list_container);
        main.army_list_container->layout()->addWidget(label);
        // The size has to be set before the frame ends, because the pass picks the face from size
        // and text together.
        Typography::set_text_size(label, size);
        fx.end_frame(); // the new control is typeset at the end of its frame
        QCOMPARE(is_bold(label), bold);
        QCOMPARE(label->font().pixelSize(), size); // the face changes, not the size
        // A later pass does not take a heading face away.
        label->setText(QStringLiteral("120"));
        // At any size "120" would not earn the bold face by itself, so a row that was bold shows
        // here that the face is kept, and a row that was not shows that none is added.
        main._apply_typography_to_branch(label);
        QCOMPARE(is_bold(label), bold);
    }

    void a_label_filled_after_the_pass_needs_another_pass() {
        MainFixture fx;
        Main &main = fx.open();
        auto *label = new QLabel(main.army_list_container);
        // 26 is large enough for a heading, but the text is still empty when the first pass runs,
        // so the label stays plain.
        Typography::set_text_size(label, 26);
        fx.end_frame();
        QVERIFY(!is_bold(label));
        label->setText(QStringLiteral("لشکریان"));
        QVERIFY(!is_bold(label));
        // Code that fills a label after its first frame has to make this call itself; setText()
        // alone left the face as it was.
        main._apply_typography_to_control(label);
        QVERIFY(is_bold(label));
    }

    void the_heading_font_keeps_a_gone_or_unloaded_face_out() {
        MainFixture fx;
        Main &main = fx.open();
        // Nothing to assert here: a null control must simply be ignored.
        main._apply_heading_font(nullptr);
        // Has no parent, so it stays outside Main's tree and its font changes only through the
        // calls below.
        QLabel label(QStringLiteral("عنوان"));
        // Copies just the GameTypefaces part of Main, so that bold_loaded can be cleared without
        // touching the screen, whose own faces are still needed for the last call.
        GameTypefaces missing = static_cast<const GameTypefaces &>(main);
        missing.bold_loaded = false;
        Typography::apply_heading_font(&label, missing);
        // setFont() sets WA_SetFont, so a clear attribute shows that no font was applied at all,
        // not even an equal one.
        QVERIFY(!label.testAttribute(Qt::WA_SetFont));
        main._apply_heading_font(&label);
        QVERIFY(is_bold(&label));
    }

    void labels_get_right_to_left_text_and_right_alignment() {
        MainFixture fx;
        Main &main = fx.open();
        auto *column_label = new QLabel(QStringLiteral("ستون"), main.army_list_container);
        main.army_list_container->layout()->addWidget(column_label);
        auto *row = new QWidget(main.army_list_container);
        main.army_list_container->layout()->addWidget(row);
        auto *row_layout = new QHBoxLayout(row);
        auto *row_label = new QLabel(QStringLiteral("ردیف"), row);
        row_layout->addWidget(row_label);
        auto *number = new QLabel(QStringLiteral("00:04:09"), main.army_list_container);
        main.army_list_container->layout()->addWidget(number);
        // Set before the pass runs, which must respect a direction that was already chosen.
        set_text_direction(number, Qt::LeftToRight);
        fx.end_frame();

        QCOMPARE(column_label->layoutDirection(), Qt::RightToLeft);
        // AlignAbsolute is needed along with AlignRight: in a right-to-left label Qt mirrors a
        // plain AlignRight to the left edge.
        QCOMPARE(column_label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
        QCOMPARE(column_label->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // In a row the label keeps its own width setting.
        QCOMPARE(row_label->layoutDirection(), Qt::RightToLeft);
        // Preferred is QLabel's default. An expanding label would take width from its neighbours
        // in the row, whereas in a column it needs the full width for right alignment to show.
        QCOMPARE(row_label->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        // A number label keeps left-to-right text; its alignment still turns right.
        QCOMPARE(number->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(number->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
        QCOMPARE(number->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // Containers are never mirrored.
        QCOMPARE(row->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(main.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        // setLayoutDirection() sets this attribute, so checking it shows that no direction was
        // written to the container; comparing the direction alone would also pass for an explicit
        // left-to-right.
        QVERIFY(!main.main_vbox->testAttribute(Qt::WA_SetLayoutDirection));
    }

    void text_controls_get_right_to_left_text_by_kind() {
        MainFixture fx;
        Main &main = fx.open();
        QWidget *list = main.army_list_container;
        auto *line = new QLineEdit(list);
        auto *ltr_line = new QLineEdit(list);
        set_text_direction(ltr_line, Qt::LeftToRight);
        auto *rich = new QTextBrowser(list);
        auto *multi = new QPlainTextEdit(list);
        auto *button = new QPushButton(QStringLiteral("🌐 نقشه"), list);
        auto *check = new QCheckBox(QStringLiteral("بی‌صدا"), list);
        auto *blank = new QPushButton(list);
        auto *bar = new QProgressBar(list);
        fx.end_frame();

        QCOMPARE(line->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
        QCOMPARE(ltr_line->layoutDirection(), Qt::LeftToRight);
        // For the multi-line controls the direction goes into the document's default text option.
        // The widget itself stays left-to-right, since mirroring it would move its scroll bar to
        // the other side.
        QCOMPARE(rich->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
        QCOMPARE(rich->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(multi->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
        QCOMPARE(multi->layoutDirection(), Qt::LeftToRight);
        // Buttons draw right-to-left text, but their check box stays on the left.
        QVERIFY(draws_rtl_text(button));
        // The direction is carried by a mark and not by layoutDirection(), which would also move
        // the check box to the right.
        QVERIFY(draws_rtl_text(check));
        QCOMPARE(check->layoutDirection(), Qt::LeftToRight);
        // A button without text has nothing to turn, so it gets no mark.
        QVERIFY(!draws_rtl_text(blank));
        // A progress bar is not among the text controls. An invalid property means that the mark
        // was not written, not that it holds a left-to-right value.
        QVERIFY(!bar->property(TEXT_DIRECTION_MARK).isValid());
    }

    void a_button_draws_its_text_right_to_left_without_mirroring() {
        MainFixture fx;
        Main &main = fx.open();
        // A text that opens with a Latin word: left to right it would start
        // at the left, right to left the Latin word sits at the right end.
        auto draw = [&](bool rtl) {
            QPushButton button(QStringLiteral("XXXX نقشه"));
            // The button has no parent and so is not styled by the screen's passes; it needs the
            // game font set by hand.
            button.setFont(main.font());
            // Flat removes the button's frame, which ink_edge would otherwise take for ink.
            button.setFlat(true);
            button.resize(320, 40);
            if (rtl)
                set_text_direction(&button, Qt::RightToLeft);
            QImage image(button.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            button.render(&image);
            return image;
        };
        const QImage ltr = draw(false);
        const QImage rtl = draw(true);
        // The images must differ, which also rules out two blank drawings passing the width check
        // below.
        QVERIFY(ltr != rtl);
        // The text stays centred in the button either way.
        const int ltr_width = ink_edge(ltr, true) - ink_edge(ltr, false);
        const int rtl_width = ink_edge(rtl, true) - ink_edge(rtl, false);
        // The widths may differ by a few pixels, because reordering the words puts other glyphs at
        // the two ends.
        QVERIFY(std::abs(ltr_width - rtl_width) <= 4);
    }

    void the_touch_pass_sets_the_dead_zone_and_the_child_rule() {
        MainFixture fx;
        Main &main = fx.open();
        // The screen's own scroll containers got the dead zone at start-up.
        QCOMPARE(MobileScroll::scroll_deadzone(main.army_list_scroll), MobileScroll::DEAD_ZONE);
        // The literal pins the number as well: a change to DEAD_ZONE alone would still pass the
        // line above but fail here.
        QCOMPARE(MobileScroll::scroll_deadzone(main.unit_list_scroll), 8);

        auto *scroll = new QScrollArea(main.army_list_container);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *button = new QPushButton(QStringLiteral("آموزش"));
        auto *slider = new QSlider(Qt::Horizontal);
        auto *field = new QLineEdit;
        auto *panel = new QFrame;
        auto *picture = new QLabel;
        // Having a pixmap is what makes this label a picture; the plain text label further down is
        // checked separately.
        picture->setPixmap(QPixmap(8, 8));
        auto *marked = new QLabel;
        marked->setPixmap(QPixmap(8, 8));
        // The mark tells the pass that this picture wants presses itself. It is otherwise
        // identical to the one above, so the two results can be compared directly.
        marked->setProperty(MobileScroll::INTERACTIVE_TEXTURE_MARK, true);
        auto *label = new QLabel(QStringLiteral("متن"));
        auto *box = new QWidget;
        // The layout installs itself on box, which then owns it, so no variable is needed. Box is
        // a plain QWidget, unlike panel, and the two get different modes.
        new QHBoxLayout(box);
        auto *other = new QProgressBar;
        auto *passing = new QProgressBar;
        // Same class as other, but with a mode chosen beforehand, which the pass must leave alone.
        MobileScroll::set_touch_mode(passing, TouchMode::ignore);
        // A braced list needs one element type, hence the casts to QWidget*; box already has it.
        for (QWidget *w :
             {static_cast<QWidget *>(button), static_cast<QWidget *>(slider), static_cast<QWidget *>(field),
              static_cast<QWidget *>(panel), static_cast<QWidget *>(picture), static_cast<QWidget *>(marked),
              static_cast<QWidget *>(label), box, static_cast<QWidget *>(other),
              static_cast<QWidget *>(passing)})
            layout->addWidget(w);
        // The content was built without a parent, so the whole branch joins the screen here in one
        // step.
        scroll->setWidget(content);
        // A value other than 8, so that an overwrite by the hook would show.
        MobileScroll::set_scroll_deadzone(scroll, 20);
        auto *outside = new QPushButton(QStringLiteral("بیرون"), main.mail_view);
        fx.end_frame();

        // The new-control hook applies the child rule, not the dead zone.
        QCOMPARE(MobileScroll::scroll_deadzone(scroll), 20);
        QCOMPARE(MobileScroll::touch_mode(button), TouchMode::pass);
        QCOMPARE(MobileScroll::touch_mode(slider), TouchMode::pass);
        QCOMPARE(MobileScroll::touch_mode(field), TouchMode::pass);
        QCOMPARE(MobileScroll::touch_mode(panel), TouchMode::pass);
        QCOMPARE(MobileScroll::touch_mode(picture), TouchMode::ignore);
        // The mode alone does not reroute events; this attribute makes Qt deliver a press to the
        // widget beneath the picture.
        QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(MobileScroll::touch_mode(marked), TouchMode::pass);
        QVERIFY(!marked->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(MobileScroll::touch_mode(label), TouchMode::ignore);
        QCOMPARE(MobileScroll::touch_mode(box), TouchMode::ignore);
        // A box keeps taking presses for the controls inside it.
        QVERIFY(!box->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(MobileScroll::touch_mode(other), TouchMode::pass);
        QCOMPARE(MobileScroll::touch_mode(passing), TouchMode::ignore);
        // Outside any scroll container nothing changes.
        QCOMPARE(MobileScroll::touch_mode(outside), TouchMode::stop);
        // Nothing was written at all: stop is what touch_mode reports for a control without the
        // property.
        QVERIFY(!outside->property("touch_mode").isValid());

        // The full pass, unlike the hook, sets the dead zone on every scroll container it meets
        // and replaces the 20.
        main._configure_all_mobile_scrolls();
        QCOMPARE(MobileScroll::scroll_deadzone(scroll), 8);
    }

    void a_tap_goes_through_an_unmarked_picture_to_its_card() {
        MainFixture fx;
        Main &main = fx.open();
        auto *scroll = new QScrollArea(main.army_list_container);
        main.army_list_container->layout()->addWidget(scroll);
        auto *card = new QPushButton;
        card->setFixedSize(200, 100);
        auto *picture = new QLabel(card);
        picture->setPixmap(QPixmap(80, 80));
        // The picture covers x and y from 10 to 89 on the card, so the click at (50, 50) falls
        // inside it.
        picture->setGeometry(10, 10, 80, 80);
        scroll->setWidget(card);
        fx.end_frame();
        main.resize(800, 600);
        main.main_tabs->set_current_tab(Main::ARMY_TAB);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QSignalSpy clicked(card, &QPushButton::clicked);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicked.count(), 1);
        // childAt() skips widgets that are transparent for mouse events, so null means that a
        // press at this point belongs to the card and not to the picture.
        QCOMPARE(card->childAt(50, 50), nullptr);
    }

    void a_drag_across_a_button_scrolls_the_list_and_a_tap_presses_it() {
        MainFixture fx;
        Main &main = fx.open();
        auto *scroll = new QScrollArea(main.army_list_container);
        main.army_list_container->layout()->addWidget(scroll);
        scroll->setFixedSize(300, 200);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        QList<QPushButton *> buttons;
        // Twelve buttons of 80 pixels need at least 960 in a list 200 high, which leaves far more
        // room to scroll than the 150 that the drag uses.
        for (int i = 0; i < 12; ++i) {
            auto *button = new QPushButton(QStringLiteral("کارت %1").arg(i));
            button->setFixedHeight(80);
            layout->addWidget(button);
            buttons.append(button);
        }
        scroll->setWidget(content);
        scroll->setWidgetResizable(true);
        fx.end_frame();
        // The hook does not set a dead zone on a new scroll container, so the full pass is run to
        // give this one its 8 pixels.
        main._configure_all_mobile_scrolls();
        main.resize(800, 900);
        main.main_tabs->set_current_tab(Main::ARMY_TAB);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        QWidget *viewport = scroll->viewport();
        QPushButton *first = buttons.first();
        QSignalSpy clicked(first, &QPushButton::clicked);
        const QPoint start = first->mapTo(viewport, first->rect().center());

        // Pointer events go to the window, as a real pointer's would.
        // A tap that wanders less than the dead zone still presses the button.
        QWindow *window = main.windowHandle();
        // Window events need window coordinates, so the viewport point is mapped once more.
        const QPoint tap = viewport->mapTo(&main, start);
        QTest::mousePress(window, Qt::LeftButton, {}, tap);
        // An offset of (3, -4) is 5 pixels long, within the dead zone of 8, so the press still
        // counts as a tap.
        QTest::mouseMove(window, tap + QPoint(3, -4));
        QTest::mouseRelease(window, Qt::LeftButton, {}, tap + QPoint(3, -4));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);

        // A drag that starts on the button scrolls the list and presses nothing.
        QPoint at = first->mapTo(&main, first->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (int step = 0; step < 15; ++step) {
            // Fifteen steps of 10 pixels move the pointer up by 150 in all.
            at -= QPoint(0, 10);
            QTest::mouseMove(window, at);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        // Still 1 from the tap before: the drag added no click.
        QCOMPARE(clicked.count(), 1);
        // The list follows the full 150 pixels; the 8 of the dead zone are not taken off once the
        // drag begins.
        QCOMPARE(scroll->verticalScrollBar()->value(), 150);
        // The press had already reached the button, so the drag has to release it again, or it
        // would stay drawn as held down.
        QVERIFY(!first->isDown());
    }

    void moving_the_volume_slider_stores_and_shows_it() {
        MainFixture fx;
        Main &main = fx.open();
        QLabel title;
        main._on_music_volume_changed(35.0, &title);
        // One call has to update three places: the account state, the title label and the
        // preferences file.
        QCOMPARE(fx.gm->state->account.music_volume, 35.0);
        QCOMPARE(title.text(), QStringLiteral("میزان صدای موسیقی: 35\u066A"));
        // Opens the file through a second QSettings, which sees the handler's write because
        // objects for the same file and format share their data within a process.
        QSettings file(fx.gm->environment().preferences_file_path, QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("default/music_volume")).toDouble(), 35.0);
        main._on_music_volume_changed(35.7, &title);
        QCOMPARE(title.text(), QStringLiteral("میزان صدای موسیقی: 35\u066A"));
    }

    void a_control_moved_within_the_tree_is_seen_again() {
        MainFixture fx;
        Main &main = fx.open();
        auto *label = new QLabel(QStringLiteral("جابه‌جا"));
        // Shows that opening the screen left nothing waiting and that a label without a parent
        // goes unnoticed, so the pending state below comes from setParent() alone.
        QVERIFY(!main.new_control_hook()->has_pending());
        label->setParent(main.army_list_container);
        QVERIFY(main.new_control_hook()->has_pending());
        fx.end_frame();
        QCOMPARE(label->layoutDirection(), Qt::RightToLeft);
        // Its own children arrive with it.
        auto *holder = new QWidget;
        // This label gets its parent while holder is still outside the screen, so it is reached
        // only if the whole branch is handled when holder arrives.
        auto *inner = new QLabel(QStringLiteral("درون"), holder);
        holder->setParent(main.dispatched_army_list_container);
        fx.end_frame();
        QCOMPARE(inner->layoutDirection(), Qt::RightToLeft);
        // And children added to it later, one level deeper.
        auto *late = new QLabel(QStringLiteral("دیر"), holder);
        // By now holder has been through a pass of its own, so this checks that controls added
        // after start-up are watched for new children too.
        fx.end_frame();
        QCOMPARE(late->layoutDirection(), Qt::RightToLeft);
    }
};

// Defines main(), as the scene test does for itself, so the two tests have to be built as separate
// programs.
QTEST_MAIN(TestMainTypography)
#include "test_main_typography.moc"
