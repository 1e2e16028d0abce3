/*
 * Paints real widgets through the game's style, grabs them into images and compares single pixels,
 * pixel counts or whole images with expected colours. A control gets its look from a gold theme
 * helper of MainContext or from a ThemeRecord set through ControlTheme, and is then put in a state
 * such as down, checked or under the mouse. Whether the last pointer was a finger or a mouse is
 * held by the shared style, which is installed before the first test. The last two tests open the
 * main window through MainFixture and call end_frame between their steps.
 */
#include "fixture_main.h"

#include "kit/MainContext.h"
#include "kit/style/BoxPainter.h"
#include "kit/style/GameStyle.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

using S = ThemeRecord::StyleRole;
using C = ThemeRecord::ColourRole;

// Channels run from 0 to 1, as the theme colours are written here: 0.78, 0.64, 0.38 becomes 199,
// 163, 97 in 8 bits.
QColor rgb(float r, float g, float b, float a = 1.0f) {
    return QColor::fromRgbF(r, g, b, a);
}

// Painted colours go through 8 bits a channel.
bool near(const QColor &actual, const QColor &expected, int tolerance = 2) {
    // Alpha is left out of the comparison, so a see-through colour matches an opaque one of the
    // same channels.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QString describe(const QColor &c) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// A move of a real mouse (the test library's own moves warp the cursor,
// which the platform reports as made up).
void mouse_moves_over(QWidget *control, const QPoint &at) {
    // Sent straight to the control, with no button held. The position is given twice, in the
    // control's own coordinates and in the screen's, and the two must agree.
    QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    // Qt sets this flag when it delivers an enter event. A move sent by hand brings none, so
    // without this line the control would not count as hovered.
    control->setAttribute(Qt::WA_UnderMouse, true);
}

// The point is in the control's own coordinates. They match the image's pixels at a device pixel
// ratio of 1.
QColor painted(QWidget &control, const QPoint &at) {
    return control.grab().toImage().pixelColor(at);
}

// How many pixels of the control show a colour: text is found by its ink.
int pixels_of(const QImage &image, const QColor &colour) {
    // The tolerance of 6 takes in solid ink but leaves out most of the soft edge pixels, which
    // blend with the background. The callers therefore ask for a small minimum, not for an exact
    // count.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour, 6) ? 1 : 0;
    }
    return count;
}

// The expected colours are written out here and not read back from a control's record, so a
// changed theme colour shows up as a failure.
const QColor GOLD_NORMAL = rgb(0.78f, 0.64f, 0.38f);
const QColor GOLD_HOVER = rgb(1.0f, 0.82f, 0.42f);
const QColor GOLD_PRESSED = rgb(0.68f, 0.5f, 0.25f);
const QColor GOLD_CHECKED = rgb(0.93f, 0.66f, 0.22f);
const QColor PARCHMENT = rgb(0.9f, 0.86f, 0.76f);
const QColor BROWN_GOLD = rgb(0.65f, 0.42f, 0.12f);

} // namespace

// The game's style paints what each control's theme record says.
class TestGameStyle : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this slot once before the test functions, so the style is in place before the
    // first control is made and painted.
    void initTestCase() { ensure_game_style(); }

    // At 200 × 120 with a 3 px frame, the right frame is columns 197 to 199 and the bottom one
    // rows 117 to 119, which is why 198 and 118 are sampled. Of the 19 px of contents margin, 3
    // are the frame and 16 the box's own margin.
    void a_panels_fill_border_and_corners_reach_the_screen() {
        QFrame panel;
        MainContext::_apply_gold_panel_theme(&panel);
        panel.resize(200, 120);
        const QImage shown = panel.grab().toImage();
        QVERIFY2(near(shown.pixelColor(100, 60), PARCHMENT), qPrintable(describe(shown.pixelColor(100, 60))));
        // Three pixels of brown-gold frame on each side, then parchment.
        for (const QPoint &edge : {QPoint(1, 60), QPoint(198, 60), QPoint(100, 1), QPoint(100, 118)})
            QVERIFY2(near(shown.pixelColor(edge), BROWN_GOLD), qPrintable(describe(shown.pixelColor(edge))));
        QVERIFY(near(shown.pixelColor(4, 60), PARCHMENT));
        // The 12 px corner is round: its very corner shows what lies behind.
        QVERIFY(!near(shown.pixelColor(0, 0), BROWN_GOLD, 30) &&
                !near(shown.pixelColor(0, 0), PARCHMENT, 10));
        // The box's frame and margins are the room round what it holds.
        QCOMPARE(panel.contentsMargins(), QMargins(19, 19, 19, 19));
    }

    // Large boxes are drawn from small corner pieces; they must look exactly
    // like the box drawn whole.
    void a_box_from_its_pieces_matches_the_box_drawn_whole_data() {
        QTest::addColumn<StyleBox>("box");
        QTest::addColumn<QSize>("size");
        QTest::newRow("gold panel") << StyleBox::flat(PARCHMENT, BROWN_GOLD, 3, 12) << QSize(400, 300);
        // An alpha of 120 shows up overlapping pieces: a pixel filled twice would come out darker
        // than one filled once.
        QTest::newRow("see-through fill")
            << StyleBox::flat(QColor(10, 20, 30, 120), BROWN_GOLD, 2, 8) << QSize(160, 44);
        StyleBox uneven = StyleBox::flat(GOLD_NORMAL, QColor(0, 0, 90), 1, 0);
        // The margins are left, top, right, bottom: a 4 px frame on top and none below. With
        // unequal radii as well, no corner piece can stand in for another.
        uneven.border_width = QMargins(1, 4, 2, 0);
        uneven.corner_radius = {0, 14, 3, 9};
        QTest::newRow("own side and corner") << uneven << QSize(120, 61);
        // Two 8 px corners and one pixel between them make 17, so the part between the corners is
        // a single pixel wide and high.
        QTest::newRow("just large enough") << StyleBox::flat(GOLD_HOVER, BROWN_GOLD, 3, 8) << QSize(17, 17);
        // Two 8 px corners need 16 px each way and this box has 12 × 9, so the corners cannot keep
        // their full size.
        QTest::newRow("smaller than its corners")
            << StyleBox::flat(GOLD_HOVER, BROWN_GOLD, 3, 8) << QSize(12, 9);
    }

    void a_box_from_its_pieces_matches_the_box_drawn_whole() {
        QFETCH(StyleBox, box);
        QFETCH(QSize, size);
        const auto drawn = [&](bool whole) {
            // The image is 10 px larger than the box, which is drawn at (5, 5). The 5 px left on
            // each side are compared too, so paint that strays outside the box is found.
            QImage image(size + QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it must be filled before painting. The
            // opaque white also turns a difference in the box's alpha into a difference in colour,
            // which is what the comparison sees.
            image.fill(Qt::white);
            QPainter painter(&image);
            const QRectF at(QPointF(5, 5), QSizeF(size));
            if (whole)
                paint_box_directly(&painter, at, box);
            else
                paint_box(&painter, at, box);
            return image;
        };
        const QImage pieces = drawn(false), whole = drawn(true);
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x)
                QVERIFY2(near(pieces.pixelColor(x, y), whole.pixelColor(x, y), 1),
                         qPrintable(QStringLiteral("at %1, %2: ").arg(x).arg(y) +
                                    describe(pieces.pixelColor(x, y)) + describe(whole.pixelColor(x, y))));
        }
    }

    void a_gold_button_shows_each_state_in_its_own_box_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("normal") << "normal" << GOLD_NORMAL;
        QTest::newRow("hovered by a mouse") << "hover" << GOLD_HOVER;
        QTest::newRow("held down") << "pressed" << GOLD_PRESSED;
        QTest::newRow("a toggle that is on") << "checked" << GOLD_CHECKED;
        // Both words apply to this button, and the checked fill must win over the hover fill.
        QTest::newRow("on and hovered stays on") << "checked hover" << GOLD_CHECKED;
        QTest::newRow("disabled") << "disabled" << rgb(0.5f, 0.46f, 0.38f);
    }

    void a_gold_button_shows_each_state_in_its_own_box() {
        QFETCH(QString, state);
        QFETCH(QColor, fill);
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("ارتقا"), &window);
        MainContext::_apply_gold_button_theme(button);
        button->setGeometry(10, 10, 160, 50);
        // The order matters: setChecked does nothing on a button that is not yet checkable. The
        // search for the word also matches "checked hover", so that row gets a toggle that is on.
        button->setCheckable(state.contains(u"checked"));
        button->setChecked(state.contains(u"checked"));
        button->setDown(state == u"pressed");
        button->setEnabled(state != u"disabled");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (state.contains(u"hover"))
            mouse_moves_over(button, QPoint(80, 25));
        // The point is 12 px in at half height, past the frame and on the fill. For the disabled
        // row a quarter of what lies behind shows through: over a grey of 240, say, the fill's
        // blue of 97 becomes about 133, which is 36 off and within the 40 allowed.
        const QColor got = painted(*button, QPoint(12, 25));
        // Disabled is drawn at 75 %: over the window it is close to its fill.
        QVERIFY2(near(got, fill, state == u"disabled" ? 40 : 2), qPrintable(describe(got)));
    }

    void the_text_colour_follows_the_state_through_the_palette() {
        // Solid blocks at 30 px give large areas of pure text colour, so the ink can be counted
        // without depending on the shape of letters.
        QPushButton button(QStringLiteral("■■■■"));
        QFont big = button.font();
        big.setPixelSize(30);
        button.setFont(big);
        ThemeRecord record;
        // White with no frame and no radius keeps the box's own colours out of the count. The 6 px
        // margins above and below are the 12 px that the height check at the end adds to the
        // font's height.
        record.set_style(S::normal, StyleBox::flat(Qt::white, Qt::white, 0, 0, QMargins(6, 6, 6, 6)));
        record.set_colour(C::font_color, QColor(200, 0, 0));
        record.set_colour(C::font_pressed_color, QColor(0, 0, 200));
        record.set_colour(C::font_disabled_color, QColor(0, 150, 0));
        ControlTheme::set_record(&button, record);
        button.resize(button.sizeHint());
        QCOMPARE(button.palette().color(QPalette::Active, QPalette::ButtonText), QColor(200, 0, 0));
        QVERIFY(pixels_of(button.grab().toImage(), QColor(200, 0, 0)) > 20);
        button.setDown(true);
        QVERIFY(pixels_of(button.grab().toImage(), QColor(0, 0, 200)) > 20);
        // Released before it is disabled, so the green ink can come only from the disabled state.
        button.setDown(false);
        button.setEnabled(false);
        QVERIFY(pixels_of(button.grab().toImage(), QColor(0, 150, 0)) > 20);
        // The button's size is its text with the box's room round it.
        QCOMPARE(button.sizeHint().height(), button.fontMetrics().height() + 12);
    }

    // A field's hint follows its text colour faded, so the light text of
    // a night field brings a light hint, not Qt's dark grey.
    void a_fields_hint_is_its_text_faded() {
        QLineEdit field;
        field.setPlaceholderText(QStringLiteral("پیام..."));
        ControlTheme::set_colour(&field, C::font_color, QColor(220, 230, 250));
        const QColor hint = field.palette().color(QPalette::Active, QPalette::PlaceholderText);
        // QColor::rgb() leaves alpha out, so this compares the hue alone. The fading is checked
        // apart, as an alpha between 0.4 and 0.7.
        QCOMPARE(hint.rgb(), QColor(220, 230, 250).rgb());
        QVERIFY(hint.alphaF() > 0.4 && hint.alphaF() < 0.7);
    }

    void focus_shows_after_the_keys_only_never_after_a_click() {
        QWidget window;
        auto *first = new QPushButton(QStringLiteral("یک"), &window);
        auto *second = new QPushButton(QStringLiteral("دو"), &window);
        for (QPushButton *button : {first, second}) {
            MainContext::_apply_gold_button_theme(button);
            // Strong focus is taken by click and by Tab, and the test needs both ways.
            button->setFocusPolicy(Qt::StrongFocus);
        }
        first->setGeometry(0, 0, 140, 50);
        second->setGeometry(0, 60, 140, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(first->hasFocus());
        // The hover and the focus look share one fill here. The pointer is moved away and the flag
        // cleared by hand, so that a leftover hover can neither fail the click check nor pass the
        // keyboard check below.
        QTest::mouseMove(&window, QPoint(300, 300));
        first->setAttribute(Qt::WA_UnderMouse, false);
        QVERIFY2(near(painted(*first, QPoint(12, 25)), GOLD_NORMAL), "a clicked button looks selected");
        QTest::keyClick(first, Qt::Key_Tab);
        QVERIFY(second->hasFocus());
        second->setAttribute(Qt::WA_UnderMouse, false);
        QVERIFY2(near(painted(*second, QPoint(12, 25)), GOLD_HOVER), "keyboard focus shows no ring");
    }

    void a_finger_leaves_no_hover_behind() {
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("ارتقا"), &window);
        MainContext::_apply_gold_button_theme(button);
        button->setGeometry(0, 0, 140, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());
        QPointingDevice *finger = owned.get();
        // The sequence sends its event when the temporary object is destroyed, at the end of the
        // statement. Press and release are therefore two statements and arrive as two events.
        QTest::touchEvent(&window, finger).press(0, QPoint(40, 25));
        QTest::touchEvent(&window, finger).release(0, QPoint(40, 25));
        // Puts the control in the state a touch could leave behind, flagged as under the mouse.
        // The normal fill must then come from the style knowing that the last pointer was a
        // finger.
        button->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(game_style()->touch_pointer());
        QVERIFY(near(painted(*button, QPoint(12, 25)), GOLD_NORMAL));
        mouse_moves_over(button, QPoint(50, 20));
        QVERIFY(!game_style()->touch_pointer());
        QVERIFY(near(painted(*button, QPoint(12, 25)), GOLD_HOVER));
    }

    void a_bar_shows_its_track_and_its_fill_up_to_the_value() {
        QProgressBar bar;
        // Without this the percentage would be drawn over the bar and could cover the sampled
        // pixels.
        bar.setTextVisible(false);
        bar.setRange(0, 100);
        bar.setValue(50);
        ThemeRecord record;
        record.set_style(S::background, StyleBox::flat(QColor(20, 10, 5), QColor(0, 0, 0, 0), 0, 6));
        record.set_style(S::fill, StyleBox::flat(QColor(40, 200, 60), QColor(0, 0, 0, 0), 0, 6));
        ControlTheme::set_record(&bar, record);
        bar.resize(200, 18);
        const QImage shown = bar.grab().toImage();
        // Half of 200 px is filled, so the fill ends near column 100. Columns 50 and 150 lie well
        // inside the filled and the empty half.
        QVERIFY(near(shown.pixelColor(50, 9), QColor(40, 200, 60)));
        QVERIFY(near(shown.pixelColor(150, 9), QColor(20, 10, 5)));
        bar.setValue(0);
        QVERIFY(near(bar.grab().toImage().pixelColor(20, 9), QColor(20, 10, 5)));
    }

    void a_label_box_and_outline_and_a_field_caret_are_painted() {
        QLabel label(QStringLiteral("■■"));
        QFont big = label.font();
        big.setPixelSize(30);
        label.setFont(big);
        ThemeRecord record;
        record.set_style(S::panel,
                         StyleBox::flat(QColor(0, 0, 80), QColor(0, 0, 0, 0), 0, 0, QMargins(8, 8, 8, 8)));
        record.set_colour(C::font_color, QColor(250, 250, 250));
        record.set_colour(C::font_outline_color, QColor(230, 0, 0));
        ControlTheme::set_record(&label, record);
        label.resize(label.sizeHint());
        const QImage shown = label.grab().toImage();
        // The 8 px margins keep the text away from the corner, so (2, 2) shows the box's fill.
        QVERIFY(near(shown.pixelColor(2, 2), QColor(0, 0, 80)));
        QVERIFY(pixels_of(shown, QColor(230, 0, 0)) > 10);
        QVERIFY(pixels_of(shown, QColor(250, 250, 250)) > 10);

        QWidget window;
        auto *field = new QLineEdit(&window);
        field->setGeometry(0, 0, 200, 40);
        ThemeRecord field_look;
        field_look.set_style(S::normal, StyleBox::flat(Qt::white, Qt::black, 1, 4, QMargins(8, 4, 8, 4)));
        field_look.set_colour(C::caret_color, QColor(0, 170, 0));
        ControlTheme::set_record(field, field_look);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The caret is drawn only in a field with focus. Focus may arrive after the window is
        // activated, so the next line waits for it.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(pixels_of(field->grab().toImage(), QColor(0, 170, 0)) > 5);
    }

    void a_persian_label_opening_with_a_latin_amount_still_reads_right_to_left() {
        // How the text reads drawn with a right-to-left base direction (the
        // mark forces it) and with a left-to-right one.
        const auto drawn = [](const QString &text, bool rtl_label, bool number_label = false) {
            QLabel label(text);
            QFont font = label.font();
            font.setPixelSize(20);
            label.setFont(font);
            if (rtl_label)
                apply_rtl_text(&label);
            else
                label.setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            if (number_label)
                apply_ltr_number(&label);
            // One fixed size for each drawing, so that whole images can be compared whatever the
            // text's length.
            label.resize(420, 36);
            return label.grab().toImage();
        };
        // The first strong letter sets a line's base direction, and in "1.5k" that is the Latin k,
        // which would make it left to right. This mark is itself strongly right to left and draws
        // nothing, so put in front it forces the other direction.
        const QChar rtl_mark(0x200F);
        struct Case {
            const char *text;
            bool right_to_left;
        };
        const Case cases[] = {
            {"1.5k واحد به انبار شهر منتقل شد.", true},
            {"1.2k طلا", true},
            {"2.6k طلا به حساب آزمایشی اضافه شد.", true},
            // No right-to-left letter: the text keeps its own order.
            {"1800 / 500", false},
            {"+10٪", false},
            {"01:00:00", false},
        };
        for (const Case &c : cases) {
            const QString text = QString::fromUtf8(c.text);
            // The expected image comes either from the marked text or from a plain label aligned
            // to the same side. The label under test gets the bare text, and the two images must
            // be equal to the pixel.
            const QImage expected = c.right_to_left ? drawn(rtl_mark + text, true) : drawn(text, false);
            QVERIFY2(drawn(text, true) == expected, c.text);
        }
        // A label marked as a number stays left to right.
        const QString amount = QStringLiteral("1.2k طلا");
        QVERIFY(drawn(amount, true, true) != drawn(rtl_mark + amount, true));
    }

    void the_navigation_column_marks_the_page_shown() {
        MainFixture fx;
        Main &main = fx.open();
        main.show();
        fx.end_frame();
        const auto frame_at_edge = [](QWidget *button) {
            return painted(*button, QPoint(1, button->height() / 2));
        };
        // The two frames are about (140, 77, 5) and (115, 71, 20). They differ by more than the
        // tolerance of 2 in each channel, so one cannot pass for the other.
        const QColor on_frame = rgb(0.55f, 0.3f, 0.02f);
        const QColor off_frame = rgb(0.45f, 0.28f, 0.08f);
        main._on_navigation_button_pressed(Main::RANKING_TAB);
        fx.end_frame();
        // A button's place in the list is its tab's number. The loop also checks that the other
        // buttons carry the plain frame, so two marked pages would fail.
        for (int tab = 0; tab < main.navigation_buttons.size(); ++tab) {
            QWidget *button = main.navigation_buttons[tab];
            const QColor got = frame_at_edge(button);
            QVERIFY2(near(got, tab == Main::RANKING_TAB ? on_frame : off_frame),
                     qPrintable(QString::number(tab) + describe(got)));
        }
    }

    void the_night_pass_recolours_an_open_page_in_place() {
        MainFixture fx;
        Main &main = fx.open();
        auto *page = new QFrame;
        MainContext::_apply_gold_panel_theme(page);
        auto *column = new QVBoxLayout(page);
        for (int i = 0; i < 3; ++i) {
            auto *button = new QPushButton(QStringLiteral("دکمه"), page);
            MainContext::_apply_gold_button_theme(button);
            column->addWidget(button);
        }
        main.add_overlay(page, 700);
        page->setGeometry(20, 120, 240, 220);
        page->show();
        fx.end_frame();
        // A QPointer turns null when its widget is deleted. Together with the equal count below,
        // this shows that the night pass kept the very same controls and did not rebuild the page.
        QList<QPointer<QWidget>> before;
        for (QWidget *control : page->findChildren<QWidget *>())
            before.append(control);
        const QImage day = page->grab().toImage();

        fx.gm->state->account.theme_mode = QStringLiteral("night");
        main._apply_game_theme();
        fx.end_frame();
        QList<QWidget *> after = page->findChildren<QWidget *>();
        QCOMPARE(after.size(), before.size());
        for (const QPointer<QWidget> &control : before)
            QVERIFY(control && after.contains(control.data()));
        // At (8, 8) the point is inside the 3 px frame and the 12 px corner, and clear of the
        // buttons, which start at 19 px. By day the parchment there has more red than blue, so
        // more blue than red tells night from day.
        const QColor night_fill = painted(*page, QPoint(8, 8));
        QVERIFY2(night_fill.blue() > night_fill.red(), qPrintable(describe(night_fill)));
        QVERIFY(game_style()->night());

        fx.gm->state->account.theme_mode = QStringLiteral("day");
        main._apply_game_theme();
        // Compared without tolerance: going to night and back must restore the day colours
        // exactly, with no rounding left over from the two passes.
        QCOMPARE(page->grab().toImage(), day);
        QVERIFY(!game_style()->night());
    }
};

QTEST_MAIN(TestGameStyle)
#include "test_game_style.moc"
