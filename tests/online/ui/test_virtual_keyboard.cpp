// The on-screen keyboard: when it shows, what its layouts hold, how its keys
// switch and type, the backspace repeat, the field walk and the backdrop.
#include "fixture_ui.h"

#include "online/ui/KeyPreview.h"
#include "online/ui/KeySounds.h"
#include "online/ui/KeyboardLayouts.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

using Mode = VirtualKeyboard::Mode;

namespace {

// Looks a key up by its Qt object name. The result is null while the panel is unbuilt, so the
// tests call this only after a field has brought the keyboard up.
KeyboardKey *named_key(const VirtualKeyboard &keyboard, const char *name) {
    return keyboard.findChild<KeyboardKey *>(QString::fromLatin1(name));
}

// Returns the labels in the order the keyboard lists its English keys, top row first, so joining
// them gives one string that shows the case of all 26 letters at once.
QStringList letter_labels(const VirtualKeyboard &keyboard) {
    QStringList labels;
    for (const KeyboardKey *key : keyboard.english_letter_keys())
        labels.append(key->label());
    return labels;
}

} // namespace

// Qt Test runs initTestCase first and then the private slots in declared order; a slot ending in
// _data fills the table for the slot of the same name. Each test makes its own KeyboardWindow, so
// the layout and shift state of one never reach the next. The touch device is the one thing they
// share.
class TestVirtualKeyboard : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { m_touch = make_touch_screen(); }

    void layouts_hold_the_keys_in_order();
    void rows_share_their_width_by_weight_data();
    void rows_share_their_width_by_weight();
    void shows_for_editable_text_fields_only_data();
    void shows_for_editable_text_fields_only();
    void nothing_shows_without_a_touch_screen();
    void panel_covers_its_share_of_the_window();
    void the_panel_is_built_when_it_first_shows();
    void stays_above_screens_installed_later();
    void number_field_opens_numbers_and_returns_to_english();
    void shift_is_reset_by_numbers_and_kept_across_emoji();
    void language_key_from_numbers_goes_to_the_other_letters();
    void keys_type_into_the_field_data();
    void keys_type_into_the_field();
    void nothing_is_sent_once_the_field_is_gone();
    void backspace_repeats_faster_while_held();
    void enter_sends_only_enter();
    void next_field_wraps_and_stops_at_buttons();
    void press_outside_the_panel_closes_and_goes_no_further();
    void preview_bubble_shows_above_the_key_but_never_over_a_password();
    void press_animation_scales_the_face_not_the_row();
    void sound_files_follow_the_pitch_variants();

  private:
    // Owned here so that the device outlives each test's window. Destroying it is what makes
    // has_touch_screen() turn false.
    std::unique_ptr<QPointingDevice> m_touch;
};

// Pins the key tables by content as well as by size, because the other tests find keys by these
// labels. The last part checks that the first Persian row is laid out from left to right.
void TestVirtualKeyboard::layouts_hold_the_keys_in_order() {
    QCOMPARE(FA_ROWS[0].size(), 12);
    QCOMPARE(FA_ROWS[1].size(), 11);
    QCOMPARE(FA_ROWS[2].size(), 10);
    QCOMPARE(FA_ROWS[0].first(), QStringLiteral("\u0636"));
    QCOMPARE(FA_ROWS[2].last(), QStringLiteral("\u061F"));
    QCOMPARE(EN_ROWS[0].join(QString()), QStringLiteral("qwertyuiop"));
    QCOMPARE(EN_ROWS[1].join(QString()), QStringLiteral("asdfghjkl"));
    QCOMPARE(EN_ROWS[2].join(QString()), QStringLiteral("zxcvbnm"));
    QCOMPARE(NUM_ROWS[0].join(QString()), QStringLiteral("1234567890"));
    QCOMPARE(NUM_ROWS[1].size(), 11);
    QCOMPARE(NUM_ROWS[1][7], QStringLiteral("\u066C"));
    // The row holds 11 keys, so mid(9) is its last two.
    QCOMPARE(NUM_ROWS[1].mid(9), QStringList({QStringLiteral("@"), QStringLiteral("\"")}));
    QCOMPARE(NUM_ROWS[2].join(QString()), QStringLiteral(".,?!'"));
    QCOMPARE(EMOJI_LIST.size(), 91);
    // Counts code points, not QString units: an emoji outside the basic plane takes two units but
    // is one code point. An entry with a joiner or a variation selector would count two or more
    // and fail.
    for (const QString &emoji : EMOJI_LIST)
        QVERIFY2(emoji.toUcs4().size() == 1, qPrintable(emoji));
    QCOMPARE(EMOJI_LIST.first(), QStringLiteral("😀"));
    QCOMPARE(EMOJI_LIST.last(), QStringLiteral("🚀"));
    QCOMPARE(key_labels::CLOSE, QString::fromUtf8("\u2328\uFE0F \u2715"));

    // Never mirrored, even in a right-to-left application.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The window is made and opened while the application is right-to-left, so the panel is built
    // under the direction that could mirror it. Opening alone gives the only field the focus,
    // which shows the keyboard.
    KeyboardWindow ui;
    new QLineEdit(ui.screen);
    QVERIFY(ui.open());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(ui.keyboard->isVisible());
    // Searching inside the Persian layout keeps keys of the other layouts with the same label out
    // of the match.
    const QList<KeyboardKey *> keys = ui.keyboard->layout_widget(Mode::fa)->findChildren<KeyboardKey *>();
    KeyboardKey *first = nullptr;
    KeyboardKey *second = nullptr;
    for (KeyboardKey *key : keys) {
        if (key->label() == FA_ROWS[0][0])
            first = key;
        if (key->label() == FA_ROWS[0][1])
            second = key;
    }
    QVERIFY(first && second);
    // Both positions are mapped to the keyboard, so they compare in one coordinate system even if
    // the keys have different parents.
    QVERIFY(first->mapTo(ui.keyboard, QPoint()).x() < second->mapTo(ui.keyboard, QPoint()).x());
}

void TestVirtualKeyboard::rows_share_their_width_by_weight_data() {
    QTest::addColumn<QList<KeySize>>("keys");
    QTest::addColumn<double>("available");
    QTest::addColumn<QList<double>>("widths");
    const KeySize letter = key_sizes::LETTER;
    // The test uses a gap of 5 between keys: 205 less one gap leaves 200, which is 100 for each of
    // two equal weights.
    QTest::newRow("equal weights share evenly")
        << QList<KeySize>{letter, letter} << 205.0 << QList<double>{100.0, 100.0};
    // The control row at 500 px: the space bar's share (4.5 of 10.1) is 221;
    // the numbers key's share falls below 70 and keeps 70.
    QTest::newRow("a share below the minimum keeps the minimum")
        << QList<KeySize>{KeySize{70.0, 1.0}, KeySize{10.0, 9.0}} << 105.0 << QList<double>{70.0, 30.0};
    // Three gaps take 15 of the 105, leaving 90. Four equal minimums do not fit into that, so they
    // shrink by the same factor to 22.5 each and the row still ends inside its width.
    QTest::newRow("too narrow: minimums scale down to fit")
        << QList<KeySize>{letter, letter, letter, letter} << 105.0 << QList<double>{22.5, 22.5, 22.5, 22.5};
}

// In the minimum case 105 less one gap leaves 100, and weights 1 and 9 would give 10 and 90. The
// first key is held at its minimum of 70, and the second gets the 30 that remain, not its 90.
void TestVirtualKeyboard::rows_share_their_width_by_weight() {
    QFETCH(QList<KeySize>, keys);
    QFETCH(double, available);
    QFETCH(QList<double>, widths);
    const QList<double> got = lay_out_row(keys, 5.0, available);
    // Comparing the sizes first ends the test on a mismatch, so the loop never reads past the end
    // of widths.
    QCOMPARE(got.size(), widths.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(qAbs(got[i] - widths[i]) < 1e-9, qPrintable(QString::number(got[i])));
}

// The control text picks the widget built in the test. "read-only" has its own branch, and the two
// spin rows share one that reads the prefix to set the read-only flag.
void TestVirtualKeyboard::shows_for_editable_text_fields_only_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("shows");
    QTest::newRow("single-line field") << "line" << true;
    QTest::newRow("multi-line field") << "text" << true;
    QTest::newRow("plain multi-line field") << "plain" << true;
    QTest::newRow("number box") << "spin" << true;
    QTest::newRow("read-only field") << "read-only" << false;
    QTest::newRow("read-only number box") << "read-only spin" << false;
    QTest::newRow("button") << "button" << false;
}

// Moves the focus from a plain line edit to the control under test. Visibility, target and visible
// height must agree: all three set for an editable field, none of them for the rest.
void TestVirtualKeyboard::shows_for_editable_text_fields_only() {
    QFETCH(QString, control);
    QFETCH(bool, shows);
    KeyboardWindow ui;
    auto *layout = new QVBoxLayout(ui.screen);
    auto *line = new QLineEdit(ui.screen);
    layout->addWidget(line);
    QWidget *widget = nullptr;
    if (control == u"line") {
        widget = new QLineEdit(ui.screen);
    } else if (control == u"text") {
        widget = new QTextEdit(ui.screen);
    } else if (control == u"plain") {
        widget = new QPlainTextEdit(ui.screen);
    } else if (control == u"read-only") {
        auto *read_only = new QLineEdit(ui.screen);
        read_only->setReadOnly(true);
        widget = read_only;
    } else if (control.endsWith(u"spin")) {
        // This branch has to match by suffix because "read-only spin" is not equal to "read-only"
        // and would otherwise fall through to the button.
        auto *spin = new QSpinBox(ui.screen);
        spin->setReadOnly(control.startsWith(u"read-only"));
        widget = spin;
    } else {
        widget = new QPushButton(QStringLiteral("ok"), ui.screen);
    }
    layout->addWidget(widget);
    QVERIFY(ui.open());
    // From a field that shows it, so that a control that does not also hides it.
    line->setFocus();
    QVERIFY(ui.keyboard->isVisible());
    widget->setFocus();
    QCOMPARE(ui.keyboard->isVisible(), shows);
    // For a number box the target is the box itself, not the line edit inside it.
    QCOMPARE(ui.keyboard->target() == widget, shows);
    QCOMPARE(ui.keyboard->get_visible_height() > 0.0, shows);
}

// Takes the shared device away, so a focused field must leave the keyboard hidden, and then makes
// it again for the tests that follow.
void TestVirtualKeyboard::nothing_shows_without_a_touch_screen() {
    m_touch.reset();
    QVERIFY(!VirtualKeyboard::has_touch_screen());
    {
        // The inner block destroys this window before the device comes back, so its keyboard lives
        // entirely without a touch screen.
        KeyboardWindow ui;
        auto *field = new QLineEdit(ui.screen);
        QVERIFY(ui.open());
        field->setFocus();
        QVERIFY(field->hasFocus());
        QVERIFY(!ui.keyboard->isVisible());
        QCOMPARE(ui.keyboard->get_visible_height(), 0.0);
        // The hardware keyboard types as usual.
        QTest::keyClicks(field, QStringLiteral("abc"));
        QCOMPARE(field->text(), QStringLiteral("abc"));
    }
    m_touch = make_touch_screen();
    QVERIFY(VirtualKeyboard::has_touch_screen());
}

// The visible height is zero before the first showing and after the focus is lost. While shown, it
// follows the window's height at once when the window is resized.
void TestVirtualKeyboard::panel_covers_its_share_of_the_window() {
    KeyboardWindow ui(QSize(1280, 720));
    auto *field = new QLineEdit(ui.screen);
    QCOMPARE(ui.keyboard->get_visible_height(), 0.0);
    QVERIFY(ui.open());
    field->setFocus();
    QCOMPARE(ui.keyboard->get_visible_height(), 418.0); // 0.58 × 720, rounded
    // The panel sits on the bottom edge and spans the full width: 720 less 418 puts its top at
    // 302.
    QCOMPARE(ui.keyboard->panel()->geometry(), QRect(0, 720 - 418, 1280, 418));
    ui.window.resize(412, 915);
    // 0.58 × 915 is 530.7, which rounds to 531.
    QCOMPARE(ui.keyboard->get_visible_height(), 531.0);
    // The keyboard widget itself covers the whole window, not just the panel. The area above the
    // panel is the backdrop that catches presses outside it.
    QCOMPARE(ui.keyboard->geometry(), ui.window.rect());
    field->clearFocus();
    QCOMPARE(ui.keyboard->get_visible_height(), 0.0);
}

// Nothing of the panel is made at start; the first showing builds it for the
// window's size then (after a resize the unbuilt keyboard only heard of),
// and its keys type at once.
void TestVirtualKeyboard::the_panel_is_built_when_it_first_shows() {
    // There is no field yet, so opening the window gives the focus to nothing that would show the
    // keyboard.
    KeyboardWindow ui(QSize(1280, 720));
    QVERIFY(ui.open());
    ui.window.resize(412, 915);
    QVERIFY(!ui.keyboard->is_built());
    QVERIFY(ui.keyboard->findChildren<KeyboardKey *>().isEmpty());
    QCOMPARE(ui.keyboard->get_visible_height(), 0.0);

    // A child added to a window already on screen stays hidden until show(), and a hidden widget
    // cannot take the focus, so show() has to come before setFocus().
    auto *field = new QLineEdit(ui.screen);
    field->show();
    field->setFocus();
    QVERIFY(ui.keyboard->is_built());
    QCOMPARE(ui.keyboard->get_visible_height(), 531.0); // 0.58 × 915, rounded
    QCOMPARE(ui.keyboard->panel()->geometry(), QRect(0, 915 - 531, 412, 531));
    tap_key(ui.keyboard->visible_key(QStringLiteral("س")));
    QCOMPARE(field->text(), QStringLiteral("س"));
    // Hidden and shown again: the same keys, not a second set.
    const qsizetype keys = ui.keyboard->findChildren<KeyboardKey *>().size();
    // Losing the focus hides the keyboard and regaining it shows it again. A rebuild at this point
    // would raise the key count.
    field->clearFocus();
    field->setFocus();
    QCOMPARE(ui.keyboard->findChildren<KeyboardKey *>().size(), keys);
}

// Qt paints a widget's children in list order, so the last child is on top. A new child is added
// at the end, so the keyboard has to raise itself again to stay last.
void TestVirtualKeyboard::stays_above_screens_installed_later() {
    KeyboardWindow ui;
    auto *later = new QWidget(&ui.window);
    later->show();
    const QObjectList children = ui.window.children();
    QCOMPARE(children.last(), static_cast<QObject *>(ui.keyboard));
    QVERIFY(children.contains(later));
}

// Walks the focus over five fields and follows the layout each one opens. A validator for numbers
// or a digits hint opens the numbers; a field with neither opens the last letters used, which are
// English after the language key.
void TestVirtualKeyboard::number_field_opens_numbers_and_returns_to_english() {
    KeyboardWindow ui;
    auto *layout = new QVBoxLayout(ui.screen);
    auto *name = new QLineEdit(ui.screen);
    auto *whole = new QLineEdit(ui.screen);
    whole->setValidator(new QIntValidator(whole));
    auto *decimal = new QLineEdit(ui.screen);
    decimal->setValidator(new QDoubleValidator(decimal));
    // A number box that asks for digits, and one that does not.
    auto *digits = new QSpinBox(ui.screen);
    digits->setInputMethodHints(Qt::ImhDigitsOnly);
    auto *count = new QSpinBox(ui.screen);
    // The hint is cleared so that this box gives no request for digits. Being a number box is not
    // enough to open the numbers layout.
    count->setInputMethodHints(Qt::ImhNone);
    for (QWidget *w :
         {static_cast<QWidget *>(name), static_cast<QWidget *>(whole), static_cast<QWidget *>(decimal),
          static_cast<QWidget *>(digits), static_cast<QWidget *>(count)})
        layout->addWidget(w);
    QVERIFY(ui.open());
    VirtualKeyboard &keyboard = *ui.keyboard;

    name->setFocus();
    // A new keyboard starts in Persian.
    QCOMPARE(keyboard.mode(), Mode::fa);
    tap_key(named_key(keyboard, "language_key"));
    QCOMPARE(keyboard.mode(), Mode::en);
    whole->setFocus();
    QCOMPARE(keyboard.mode(), Mode::num);
    digits->setFocus();
    QCOMPARE(keyboard.target(), static_cast<QWidget *>(digits));
    QCOMPARE(keyboard.mode(), Mode::num);
    // The digits go into the box.
    digits->selectAll();
    tap_key(keyboard.visible_key(QStringLiteral("7")));
    QCOMPARE(digits->value(), 7);
    count->setFocus();
    QCOMPARE(keyboard.mode(), Mode::en);
    decimal->setFocus();
    QCOMPARE(keyboard.mode(), Mode::num);
    // In the numbers layout this key names the letters it leads back to, so it reads ABC after
    // English and the Persian letters after Persian.
    QCOMPARE(named_key(keyboard, "numbers_key")->label(), QStringLiteral("ABC"));
    QVERIFY(keyboard.layout_widget(Mode::num)->isVisible());
    tap_key(named_key(keyboard, "numbers_key"));
    QCOMPARE(keyboard.mode(), Mode::en);
    QVERIFY(keyboard.layout_widget(Mode::en)->isVisible());
    QVERIFY(!keyboard.layout_widget(Mode::num)->isVisible());
    QCOMPARE(named_key(keyboard, "space_key")->label(), QStringLiteral("Space"));
    // A plain field opens in the last letter layout.
    name->setFocus();
    QCOMPARE(keyboard.mode(), Mode::en);
}

// Shift stays on through a visit to the emoji layout, but a visit to the numbers turns it off.
// Both are checked on the flag, on the shift key's own look and on the letter labels.
void TestVirtualKeyboard::shift_is_reset_by_numbers_and_kept_across_emoji() {
    KeyboardWindow ui;
    auto *field = new QLineEdit(ui.screen);
    QVERIFY(ui.open());
    VirtualKeyboard &keyboard = *ui.keyboard;
    field->setFocus();
    tap_key(named_key(keyboard, "language_key"));
    // The key is looked up once and used to the end, which works because switching layouts hides
    // and shows the same keys.
    KeyboardKey *shift = named_key(keyboard, "shift_key");

    tap_key(shift);
    QVERIFY(keyboard.shift());
    QCOMPARE(shift->label(), QStringLiteral("⬆"));
    QVERIFY(shift->looks_pressed()); // latched after the finger lifts
    QCOMPARE(letter_labels(keyboard).first(), QStringLiteral("Q"));
    // The emoji key is a toggle: the first tap opens the emoji, the second goes back to the
    // letters that were showing.
    tap_key(named_key(keyboard, "emoji_key"));
    QCOMPARE(keyboard.mode(), Mode::emoji);
    tap_key(named_key(keyboard, "emoji_key"));
    QCOMPARE(keyboard.mode(), Mode::en);
    QVERIFY(keyboard.shift());
    // The labels themselves change case, so visible_key has to be asked for "Q" while shift is on.
    QCOMPARE(letter_labels(keyboard).join(QString()), QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM"));
    // Upper case types upper case.
    tap_key(keyboard.visible_key(QStringLiteral("Q")));
    QCOMPARE(field->text(), QStringLiteral("Q"));

    // The first tap opens the numbers and the second returns to English, this time with shift
    // cleared.
    tap_key(named_key(keyboard, "numbers_key"));
    tap_key(named_key(keyboard, "numbers_key"));
    QCOMPARE(keyboard.mode(), Mode::en);
    QVERIFY(!keyboard.shift());
    QCOMPARE(shift->label(), QStringLiteral("⇧"));
    QVERIFY(!shift->looks_pressed());
    QCOMPARE(letter_labels(keyboard).join(QString()), QStringLiteral("qwertyuiopasdfghjklzxcvbnm"));
}

// While the numbers show, the keyboard still remembers the last letter layout. The language key
// switches away from that one, so Persian, numbers, language key ends in English and not back in
// Persian.
void TestVirtualKeyboard::language_key_from_numbers_goes_to_the_other_letters() {
    KeyboardWindow ui;
    auto *field = new QLineEdit(ui.screen);
    QVERIFY(ui.open());
    VirtualKeyboard &keyboard = *ui.keyboard;
    field->setFocus();
    QCOMPARE(keyboard.mode(), Mode::fa);
    tap_key(named_key(keyboard, "numbers_key"));
    QCOMPARE(keyboard.mode(), Mode::num);
    QCOMPARE(named_key(keyboard, "numbers_key")->label(), QStringLiteral("ابپ"));
    // The space bar keeps its Persian label in the numbers layout, since the last letters were
    // Persian.
    QCOMPARE(named_key(keyboard, "space_key")->label(), QStringLiteral("فاصله"));
    tap_key(named_key(keyboard, "language_key"));
    QCOMPARE(keyboard.mode(), Mode::en);
    QCOMPARE(keyboard.last_letter_mode(), Mode::en);
    QCOMPARE(named_key(keyboard, "numbers_key")->label(), QStringLiteral("۱۲۳"));
    tap_key(named_key(keyboard, "language_key"));
    QCOMPARE(keyboard.mode(), Mode::fa);
}

void TestVirtualKeyboard::keys_type_into_the_field_data() {
    QTest::addColumn<bool>("multi_line");
    QTest::newRow("single-line") << false;
    QTest::newRow("multi-line") << true;
}

// Types the same sequence into both kinds of field, crossing the letters, numbers and emoji
// layouts without giving the field the focus again.
void TestVirtualKeyboard::keys_type_into_the_field() {
    QFETCH(bool, multi_line);
    KeyboardWindow ui;
    QLineEdit *line = multi_line ? nullptr : new QLineEdit(ui.screen);
    QPlainTextEdit *text = multi_line ? new QPlainTextEdit(ui.screen) : nullptr;
    QWidget *field = multi_line ? static_cast<QWidget *>(text) : line;
    // Just one of line and text is non-null, and the same flag that chose it picks the one to
    // read.
    const auto content = [&] { return multi_line ? text->toPlainText() : line->text(); };
    QVERIFY(ui.open());
    VirtualKeyboard &keyboard = *ui.keyboard;
    field->setFocus();

    tap_key(keyboard.visible_key(QStringLiteral("س")));
    tap_key(named_key(keyboard, "space_key"));
    tap_key(named_key(keyboard, "numbers_key"));
    tap_key(keyboard.visible_key(QStringLiteral("\u066C")));
    // The emoji layout opens straight from the numbers, with no return to the letters between.
    tap_key(named_key(keyboard, "emoji_key"));
    tap_key(keyboard.visible_key(QStringLiteral("🚀")));
    QCOMPARE(content(), QStringLiteral("س ٬🚀"));
    // The rocket takes two QString units, yet one backspace has to remove it whole; half a pair
    // left behind would fail the comparison.
    tap_key(named_key(keyboard, "backspace_key"));
    QCOMPARE(content(), QStringLiteral("س ٬"));
    // The field kept the focus and its caret throughout.
    QVERIFY(field->hasFocus());
    QCOMPARE(keyboard.target(), field);
}

// A key can outlive the field it typed into. Once the target is null, taps on a letter and on the
// next-field key must neither reach the deleted field nor write to the other one.
void TestVirtualKeyboard::nothing_is_sent_once_the_field_is_gone() {
    KeyboardWindow ui;
    auto *field = new QLineEdit(ui.screen);
    auto *other = new QLineEdit(ui.screen);
    QVERIFY(ui.open());
    field->setFocus();
    // Fetched while the keyboard still shows, because visible_key looks among the keys on display.
    KeyboardKey *letter = ui.keyboard->visible_key(QStringLiteral("س"));
    // Deleting the field moves the focus on; stop that from showing the
    // keyboard for the other field, so the typing keys have no target.
    other->setEnabled(false);
    delete field;
    QVERIFY(ui.keyboard->target() == nullptr);
    tap_key(letter);
    tap_key(named_key(*ui.keyboard, "next_field_key"));
    QCOMPARE(other->text(), QString());
}

// Feeds time to process() by hand, so no real waiting is needed. At one delete a frame at most,
// the roughly 400 frames here cannot empty a field of 5000 characters.
void TestVirtualKeyboard::backspace_repeats_faster_while_held() {
    KeyboardWindow ui;
    auto *field = new QLineEdit(ui.screen);
    field->setMaxLength(100000);
    field->setText(QString(5000, u'x'));
    QVERIFY(ui.open());
    VirtualKeyboard &keyboard = *ui.keyboard;
    field->setFocus();
    KeyboardKey *backspace = named_key(keyboard, "backspace_key");
    const auto deleted = [&] { return 5000 - field->text().size(); };

    press_key(backspace);
    QCOMPARE(deleted(), 1); // at once, on the press
    // 39 frames of 0.01 s make 0.39 s, just short of the first repeat; the next frame reaches 0.4
    // s and deletes the second character.
    for (int i = 0; i < 39; ++i)
        keyboard.process(0.01);
    QCOMPARE(deleted(), 1); // nothing before 0.4 s
    keyboard.process(0.01);
    QCOMPARE(deleted(), 2);

    // Held to 3 s and beyond: one every 0.04 s.
    for (int i = 0; i < 260; ++i)
        keyboard.process(0.01);
    // 0.4 s and 260 more frames make 3 s. The count is noted and not checked, because the rate is
    // still rising on the way; the next 100 frames are 1 s, and 1 / 0.04 gives 25.
    const qsizetype at_three = deleted();
    for (int i = 0; i < 100; ++i)
        keyboard.process(0.01);
    QCOMPARE(deleted() - at_three, 25);

    // Long frames: never more than one a frame.
    const qsizetype before_long = deleted();
    // Each frame of 0.5 s covers more than twelve intervals of 0.04 s but may delete one character
    // only, so ten frames delete ten. A stalled window therefore cannot wipe out a run of text.
    for (int i = 0; i < 10; ++i)
        keyboard.process(0.5);
    QCOMPARE(deleted() - before_long, 10);

    // Release must end the hold itself: the full second that follows would otherwise delete again.
    release_key(backspace);
    QVERIFY(!keyboard.is_backspace_held());
    const qsizetype released_at = deleted();
    keyboard.process(1.0);
    QCOMPARE(deleted(), released_at);
}

// In a single-line field Enter has to submit once without editing the text or closing the
// keyboard. In a multi-line field the same key adds a line break.
void TestVirtualKeyboard::enter_sends_only_enter() {
    KeyboardWindow ui;
    auto *layout = new QVBoxLayout(ui.screen);
    auto *field = new QLineEdit(QStringLiteral("سلام"), ui.screen);
    auto *next = new QLineEdit(ui.screen);
    layout->addWidget(field);
    layout->addWidget(next);
    QVERIFY(ui.open());
    field->setFocus();
    QSignalSpy submitted(field, &QLineEdit::returnPressed);
    // textEdited fires on user edits, so a stray character sent along with Enter would be counted
    // here even if the text ended up the same.
    QSignalSpy edited(field, &QLineEdit::textEdited);
    tap_key(named_key(*ui.keyboard, "enter_key"));
    QCOMPARE(submitted.size(), 1);
    QCOMPARE(edited.size(), 0);
    QCOMPARE(field->text(), QStringLiteral("سلام"));
    QVERIFY(field->hasFocus());
    QVERIFY(ui.keyboard->isVisible());

    auto *text = new QPlainTextEdit(ui.screen);
    layout->addWidget(text);
    text->show();
    text->setFocus();
    tap_key(named_key(*ui.keyboard, "enter_key"));
    QCOMPARE(text->toPlainText(), QStringLiteral("\n"));
}

// The walk follows the focus order, skips whatever is not a visible text field and wraps at both
// ends. It gives up after ADJACENT_FIELD_STEPS steps.
void TestVirtualKeyboard::next_field_wraps_and_stops_at_buttons() {
    KeyboardWindow ui;
    auto *layout = new QVBoxLayout(ui.screen);
    QList<QLineEdit *> fields;
    for (int i = 0; i < 3; ++i) {
        fields.append(new QLineEdit(ui.screen));
        layout->addWidget(fields.last());
    }
    // Made after the three fields and before the button, so it lies on the path from the last
    // field back to the first.
    auto *hidden = new QLineEdit(ui.screen);
    hidden->hide();
    layout->addWidget(new QPushButton(QStringLiteral("ok"), ui.screen));
    QVERIFY(ui.open());
    VirtualKeyboard &keyboard = *ui.keyboard;
    KeyboardKey *next = named_key(keyboard, "next_field_key");
    KeyboardKey *previous = named_key(keyboard, "previous_field_key");

    fields[0]->setFocus();
    tap_key(next);
    QVERIFY(fields[1]->hasFocus());
    QCOMPARE(keyboard.target(), fields[1]);
    tap_key(next);
    tap_key(next); // past the button and the hidden field, round to the first
    QVERIFY(fields[0]->hasFocus());
    // Backwards from the first field, the walk wraps past the button and the hidden field to the
    // third.
    tap_key(previous);
    QVERIFY(fields[2]->hasFocus());

    // Only buttons within reach: nothing changes.
    KeyboardWindow crowded;
    auto *column = new QVBoxLayout(crowded.screen);
    auto *first = new QLineEdit(crowded.screen);
    auto *last = new QLineEdit(crowded.screen);
    column->addWidget(first);
    column->addWidget(last);
    // With this many buttons after the last field, the steps run out before the walk can wrap
    // round to the first one, so the focus stays put.
    for (int i = 0; i < VirtualKeyboard::ADJACENT_FIELD_STEPS; ++i)
        column->addWidget(new QPushButton(QString::number(i), crowded.screen));
    QVERIFY(crowded.open());
    last->setFocus();
    tap_key(named_key(*crowded.keyboard, "next_field_key"));
    QVERIFY(last->hasFocus());
    QCOMPARE(crowded.keyboard->target(), last);
}

void TestVirtualKeyboard::press_outside_the_panel_closes_and_goes_no_further() {
    KeyboardWindow ui;
    auto *layout = new QVBoxLayout(ui.screen);
    auto *field = new QLineEdit(ui.screen);
    auto *button = new QPushButton(QStringLiteral("ok"), ui.screen);
    layout->addWidget(field);
    layout->addWidget(button);
    // The stretch keeps the field and the button at the top of the screen, clear of the panel that
    // will cover the lower part.
    layout->addStretch(1);
    QVERIFY(ui.open());
    field->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);

    // Between the keys of the panel: nothing.
    QWidget *panel = ui.keyboard->panel();
    // Confirms that the point lies between the keys; on a key, childAt would return that key.
    QCOMPARE(ui.window.childAt(panel->mapTo(&ui.window, QPoint(2, 2))), panel);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(ui.keyboard->isVisible());
    QVERIFY(field->hasFocus());

    // Over the screen's button the keyboard's backdrop is what the press meets.
    const QPoint on_button = button->mapTo(&ui.window, button->rect().center());
    // If the button lay under the panel, the click would test the panel and not the backdrop.
    QVERIFY(on_button.y() < panel->y());
    // QTest::mouseClick delivers to the widget it is given, whatever lies on top. This check is
    // what shows that a real press over the button would meet the keyboard.
    QCOMPARE(ui.window.childAt(on_button), static_cast<QWidget *>(ui.keyboard));
    QTest::mouseClick(ui.keyboard, Qt::LeftButton, {}, ui.keyboard->mapFrom(&ui.window, on_button));
    QVERIFY(!ui.keyboard->isVisible());
    QVERIFY(!field->hasFocus());
    QCOMPARE(clicked.size(), 0);
    QVERIFY(ui.keyboard->target() == nullptr);

    // The close key does the same.
    field->setFocus();
    QVERIFY(ui.keyboard->isVisible());
    tap_key(named_key(*ui.keyboard, "close_key"));
    QVERIFY(!ui.keyboard->isVisible());
    QVERIFY(!field->hasFocus());
}

// Checks where the bubble sits over a letter key, then that the space bar and password fields get
// none. The key must still go down and type into the password field.
void TestVirtualKeyboard::preview_bubble_shows_above_the_key_but_never_over_a_password() {
    KeyboardWindow ui;
    auto *layout = new QVBoxLayout(ui.screen);
    auto *name = new QLineEdit(ui.screen);
    auto *password = new QLineEdit(ui.screen);
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(name);
    layout->addWidget(password);
    QVERIFY(ui.open());
    VirtualKeyboard &keyboard = *ui.keyboard;
    KeyPreview *preview = keyboard.preview();

    name->setFocus();
    KeyboardKey *letter = keyboard.visible_key(QStringLiteral("ب"));
    press_key(letter);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->label(), QStringLiteral("ب"));
    // The face rectangle is in the key's own coordinates, so it is moved into the keyboard's
    // before it is compared with the bubble.
    const QRect face = letter->face_rect().translated(letter->mapTo(ui.keyboard, QPoint()));
    const QRect bubble = preview->bubble_rect();
    // QRect::bottom() is the last row inside the rectangle, hence the 1 to reach the edge.
    QCOMPARE(bubble.bottom() + 1, face.top() - KeyPreview::GAP_ABOVE_KEY);
    QVERIFY(qAbs(bubble.center().x() - face.center().x()) <= 1);
    release_key(letter);
    // The bubble may linger after the release. Waiting for it to go keeps it from being mistaken
    // for one raised by the space bar.
    QVERIFY(QTest::qWaitFor([&] { return preview->isHidden(); }, 2000));

    // Neither the space bar nor any key over a password.
    press_key(named_key(keyboard, "space_key"));
    QVERIFY(preview->isHidden());
    release_key(named_key(keyboard, "space_key"));
    password->setFocus();
    press_key(letter);
    QVERIFY(preview->isHidden());
    QVERIFY(letter->is_down()); // the press still shows on the key itself
    release_key(letter);
    QCOMPARE(password->text(), QStringLiteral("ب"));
    // Shown again, the password gets no bubble either.
    password->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    // The echo mode changed while the field kept the focus, so the answer cannot rest on what was
    // noted when the field was focused.
    press_key(letter);
    QVERIFY(preview->isHidden());
    release_key(letter);
}

// The press may only change how the key is drawn. Its geometry is compared at both ends of the
// animation, since a real resize would push its neighbours about.
void TestVirtualKeyboard::press_animation_scales_the_face_not_the_row() {
    KeyboardWindow ui;
    auto *field = new QLineEdit(ui.screen);
    QVERIFY(ui.open());
    field->setFocus();
    KeyboardKey *letter = ui.keyboard->visible_key(QStringLiteral("ب"));
    const QRect place = letter->geometry();
    press_key(letter);
    QVERIFY(QTest::qWaitFor([&] { return !letter->is_animating(); }, 2000));
    QVERIFY(letter->press_progress() > 0.99);
    QCOMPARE(letter->geometry(), place);
    release_key(letter);
    QVERIFY(QTest::qWaitFor([&] { return !letter->is_animating(); }, 2000));
    QCOMPARE(letter->press_progress(), 0.0);
    QCOMPARE(letter->geometry(), place);
    // A key that took the focus would pull it from the field, and the keyboard would lose its
    // target.
    QCOMPARE(letter->focusPolicy(), Qt::NoFocus);
}

void TestVirtualKeyboard::sound_files_follow_the_pitch_variants() {
    QCOMPARE(KeySounds::variant_file(QStringLiteral(":/Assets/Audio/keyboard_tap.wav"), 0.961),
             QStringLiteral(":/Assets/Audio/keyboard_tap_p096.wav"));
    QCOMPARE(KeySounds::variant_file(QStringLiteral(":/Assets/Audio/keyboard_tap.wav"), 1.04),
             QStringLiteral(":/Assets/Audio/keyboard_tap_p104.wav"));
    // Whatever is packed, a press plays a packed file or nothing.
    KeySounds sounds(false);
    for (KeySound kind :
         {KeySound::Tap, KeySound::Space, KeySound::Special, KeySound::Delete, KeySound::Enter}) {
        const QString file = sounds.file_for(kind, 1.0);
        // An empty name is the answer for a sound that is not packed; a name that is given must
        // exist.
        QVERIFY(file.isEmpty() || QFile::exists(file));
    }
    QCOMPARE(sounds.player_count(), 0);
    // Runs with no players at all, so it has to return without one.
    sounds._play_key_sound(KeySound::Tap); // silent, and never blocks
}

QTEST_MAIN(TestVirtualKeyboard)
#include "test_virtual_keyboard.moc"
