/*
 * Runs the on-screen keyboard: it follows the application's focus, chooses a layout and turns
 * presses into key events for the field. A focus change leads to show_for or hide_keyboard, which
 * set or clear m_target. A pressed key enters at _on_key_down, which either changes the layout or
 * focus or ends in _send_key. The panel is built late, so code that touches its keys or layouts
 * has to run after _ensure_built. While the keyboard shows, a timer drives process(), which
 * repeats a held backspace.
 */
#include "online/ui/VirtualKeyboard.h"

#include "online/ui/KeyPreview.h"
#include "online/ui/KeySounds.h"
#include "online/ui/KeyboardKey.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QAudioDevice>
#include <QDoubleValidator>
#include <QGuiApplication>
#include <QInputDevice>
#include <QInputMethod>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

// Any walk of the focus chain ends here even if it never meets its start.
constexpr int FOCUS_CHAIN_GUARD = 100000;

bool sound_device_present() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace

VirtualKeyboard::VirtualKeyboard(QWidget *window, VirtualKeyboardOptions options)
    : QWidget(window), m_options(options) {
    setObjectName(QStringLiteral("VirtualKeyboard"));
    // Taking the focus would pull it from the field being typed in, and _on_focus_changed would
    // then close the keyboard.
    setFocusPolicy(Qt::NoFocus);
    // The keys stand left to right whatever the interface's direction.
    setLayoutDirection(Qt::LeftToRight);
    // An explicit hide keeps the window's own show() from showing this child along with the
    // others.
    QWidget::hide();

    m_frame_timer = new QTimer(this);
    m_frame_timer->setInterval(16);
    connect(m_frame_timer, &QTimer::timeout, this, &VirtualKeyboard::_on_frame_timer);

    if (window)
        window->installEventFilter(this);
    // The focus is watched from the next turn of the event loop, once the
    // window that owns the keyboard has been set up.
    QTimer::singleShot(0, this, [this] {
        connect(qApp, &QApplication::focusChanged, this, &VirtualKeyboard::_on_focus_changed);
    });
}

const VirtualKeyboard &VirtualKeyboard::built() const {
    // Building changes what shows, not what the keyboard is.
    const_cast<VirtualKeyboard *>(this)->_ensure_built();
    return *this;
}

// m_panel doubles as the "already built" mark. _build has to come first, since _apply_mode
// relabels keys and switches a stack that it creates.
void VirtualKeyboard::_ensure_built() {
    if (m_panel)
        return;
    // Settled before _build, which passes the flag to KeySounds; the audio devices are not queried
    // when sound was not wanted.
    if (m_options.sound)
        m_options.sound = sound_device_present();
    _build();
    _apply_mode();
    _update_panel_height();
}

VirtualKeyboard::~VirtualKeyboard() {
    if (QWidget *window = parentWidget())
        window->removeEventFilter(this);
}

// A hidden keyboard may have no panel yet, so the hidden test has to come before m_panel is
// touched; show_for builds the panel before it shows.
double VirtualKeyboard::get_visible_height() const {
    return isHidden() ? 0.0 : m_panel->height();
}

bool VirtualKeyboard::has_touch_screen() {
    const QList<const QInputDevice *> devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [](const QInputDevice *device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

bool VirtualKeyboard::is_text_field(const QWidget *control) {
    if (!control || !control->isEnabled())
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(control))
        return !text->isReadOnly();
    // QPlainTextEdit does not derive from QTextEdit, so the cast above misses it.
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return !plain->isReadOnly();
    // A number box holds the focus for the field inside it.
    if (const auto *box = qobject_cast<const QAbstractSpinBox *>(control))
        return !box->isReadOnly();
    return false;
}

bool VirtualKeyboard::is_number_field(const QWidget *control) {
    if (!control)
        return false;
    if (control->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly))
        return true;
    const auto *line = qobject_cast<const QLineEdit *>(control);
    if (!line || !line->validator())
        return false;
    // Only these two validators count: a line edit with a regular expression validator and no
    // digit hints opens on letters.
    return qobject_cast<const QIntValidator *>(line->validator()) ||
           qobject_cast<const QDoubleValidator *>(line->validator());
}

// `now` is null when the focus leaves the application, and that closes the keyboard just as a
// button or a field in another window does.
void VirtualKeyboard::_on_focus_changed(QWidget *, QWidget *now) {
    if (now && has_touch_screen() && is_text_field(now) && now->window() == window())
        show_for(now);
    else
        hide_keyboard();
}

// Showing again for the same field keeps its layout and shift state. hide_keyboard clears
// m_target, so a field that is reopened after closing counts as new and starts afresh.
void VirtualKeyboard::show_for(QWidget *control) {
    _ensure_built();
    // Compared before m_target is overwritten on the next line.
    const bool new_target = control != m_target;
    m_target = control;
    // The platform's own keyboard would cover this one.
    QGuiApplication::inputMethod()->hide();
    if (new_target) {
        m_mode = is_number_field(control) ? Mode::num : m_last_letter_mode;
        _reset_shift();
        m_backspace_held = false;
    }
    _update_panel_height();
    _apply_mode();
    show();
    raise();
    if (m_options.frame_timer && !m_frame_timer->isActive()) {
        // Started with the timer, so that the first delta does not include the time the keyboard
        // spent hidden.
        m_frame_clock.start();
        m_frame_timer->start();
    }
}

void VirtualKeyboard::hide_keyboard() {
    m_target = nullptr;
    m_backspace_held = false;
    // Focus changes call this before any field has been typed in, when the preview does not exist
    // yet.
    if (m_preview)
        m_preview->_hide_preview();
    hide();
    m_frame_timer->stop();
}

// Nothing is swallowed: the window still gets each event it would have had without the filter.
bool VirtualKeyboard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            _update_panel_height();
        else if (event->type() == QEvent::ChildAdded)
            // A screen just installed would otherwise stand above the keyboard.
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void VirtualKeyboard::mousePressEvent(QMouseEvent *event) {
    // Only the backdrop gets here: a press outside the panel closes the
    // keyboard and goes no further.
    event->accept();
    if (event->button() == Qt::LeftButton)
        _on_close_pressed();
}

// ---- layouts ----

VirtualKeyboard::Mode VirtualKeyboard::_effective_letter_mode() const {
    // Numbers and emoji are not letter layouts, so they stand for the one they were opened from.
    // Going from fa to num to emoji stores fa again, not num, and leaving emoji returns to fa.
    // This keeps m_last_letter_mode at fa or en.
    return (m_mode == Mode::num || m_mode == Mode::emoji) ? m_last_letter_mode : m_mode;
}

void VirtualKeyboard::_apply_mode() {
    m_layout_stack->setCurrentWidget(m_layouts[static_cast<int>(m_mode)]);
    if (m_mode == Mode::num)
        m_numbers_key->set_label(m_last_letter_mode == Mode::en ? key_labels::BACK_TO_ENGLISH
                                                                : key_labels::BACK_TO_PERSIAN);
    else
        m_numbers_key->set_label(key_labels::NUMBERS);
    // Numbers and emoji take the other label even when opened from English.
    m_space_key->set_label(m_mode == Mode::en ? key_labels::SPACE_ENGLISH : key_labels::SPACE_OTHER);
}

void VirtualKeyboard::_set_mode(Mode mode) {
    m_mode = mode;
    _apply_mode();
}

// The case lives in the labels themselves, which _type_label reads, so clearing m_shift alone
// would still type capitals.
void VirtualKeyboard::_reset_shift() {
    m_shift = false;
    m_shift_key->set_label(key_labels::SHIFT_OFF);
    m_shift_key->set_latched(false);
    for (KeyboardKey *key : m_letter_keys)
        key->set_label(key->label().toLower());
}

// Shift works as a lock: typing a letter does not release it, only another press or _reset_shift
// does.
void VirtualKeyboard::_on_shift_pressed() {
    m_shift = !m_shift;
    m_shift_key->set_label(m_shift ? key_labels::SHIFT_ON : key_labels::SHIFT_OFF);
    m_shift_key->set_latched(m_shift);
    for (KeyboardKey *key : m_letter_keys)
        key->set_label(m_shift ? key->label().toUpper() : key->label().toLower());
}

void VirtualKeyboard::_on_numbers_toggle_pressed() {
    if (m_mode == Mode::num) {
        _set_mode(m_last_letter_mode);
    } else {
        m_last_letter_mode = _effective_letter_mode();
        _set_mode(Mode::num);
    }
    _reset_shift();
}

// Unlike the other two toggles this leaves shift alone: capitals that were on in English are still
// on after a visit to the emoji.
void VirtualKeyboard::_on_emoji_toggle_pressed() {
    if (m_mode == Mode::emoji) {
        _set_mode(m_last_letter_mode);
    } else {
        m_last_letter_mode = _effective_letter_mode();
        _set_mode(Mode::emoji);
    }
}

void VirtualKeyboard::_on_language_toggle_pressed() {
    // On the number pad this switches away from the remembered language: with en remembered, the
    // key leads to fa, not back to en.
    const Mode next = _effective_letter_mode() == Mode::en ? Mode::fa : Mode::en;
    m_last_letter_mode = next;
    _set_mode(next);
    _reset_shift();
}

// Labels are matched as they show now, so with shift on "A" is found and "a" is not. The fixed
// rows are searched first and win if a label occurs in both places.
KeyboardKey *VirtualKeyboard::visible_key(const QString &label) const {
    for (KeyboardKey *key : built().m_fixed_keys) {
        if (key->label() == label)
            return key;
    }
    const QList<KeyboardKey *> keys = layout_widget(m_mode)->findChildren<KeyboardKey *>();
    for (KeyboardKey *key : keys) {
        if (key->label() == label)
            return key;
    }
    return nullptr;
}

// ---- pressing ----

bool VirtualKeyboard::_preview_allowed() const {
    // A bubble over a password field would show every character to anyone
    // looking over the player's shoulder.
    if (const auto *line = qobject_cast<const QLineEdit *>(m_target.data()))
        return line->echoMode() == QLineEdit::Normal;
    return true;
}

void VirtualKeyboard::_on_key_down(KeyboardKey *key) {
    m_sounds->_play_key_sound(key->sound());
    // size() counts UTF-16 units: a letter is one, and an emoji outside the basic plane is two.
    // The bubble goes up before the key acts, because typing may close the field's screen and
    // hide_keyboard then has to find the bubble to take down.
    if (key->kind() == KeyKind::Char && key->label().size() <= 2 && _preview_allowed()) {
        // From the key's coordinates to the keyboard's: a face at (4, 6) in a key that stands at
        // (100, 500) gives (104, 506).
        const QRect face = key->face_rect().translated(key->mapTo(this, QPoint(0, 0)));
        m_preview->_show_preview(key->label(), key->label_font(), face);
    }
    // Keys without a member of their own are told apart by the object names given in _build. The
    // two spellings must agree, or the key falls through to _type_label and types its own label.
    if (key == m_shift_key)
        _on_shift_pressed();
    else if (key == m_numbers_key)
        _on_numbers_toggle_pressed();
    else if (key->objectName() == QLatin1String("language_key"))
        _on_language_toggle_pressed();
    else if (key->objectName() == QLatin1String("emoji_key"))
        _on_emoji_toggle_pressed();
    else if (key->objectName() == QLatin1String("previous_field_key"))
        _focus_adjacent_field(false);
    else if (key->objectName() == QLatin1String("next_field_key"))
        _focus_adjacent_field(true);
    else if (key->objectName() == QLatin1String("close_key"))
        _on_close_pressed();
    else if (key->objectName() == QLatin1String("backspace_key"))
        _on_backspace_down();
    else if (key->objectName() == QLatin1String("enter_key"))
        _on_enter_pressed();
    else if (key == m_space_key)
        _send_key(QStringLiteral(" "), Qt::Key_Space);
    else
        _type_label(key);
}

void VirtualKeyboard::_on_key_up(KeyboardKey *key) {
    if (key->objectName() == QLatin1String("backspace_key"))
        _on_backspace_up();
    m_preview->_hide_preview();
}

void VirtualKeyboard::_type_label(KeyboardKey *key) {
    const QList<uint> points = key->label().toUcs4();
    if (points.isEmpty())
        return;
    // An emoji is one code point; a letter key types the case it shows.
    const char32_t first = static_cast<char32_t>(points.first());
    // Key code 0 names no key; the field takes the character from the event's text.
    _send_key(QString::fromUcs4(&first, 1), 0);
}

// The first deletion happens at once; the repeats are left to process(), which counts
// m_backspace_next_repeat down.
void VirtualKeyboard::_on_backspace_down() {
    _send_key(QString(), Qt::Key_Backspace);
    m_backspace_held = true;
    m_backspace_held_seconds = 0.0;
    m_backspace_next_repeat = BACKSPACE_FIRST_REPEAT_DELAY;
}

void VirtualKeyboard::_on_backspace_up() {
    m_backspace_held = false;
}

void VirtualKeyboard::_on_enter_pressed() {
    // A QLineEdit answers this with returnPressed, a multi-line field with a new paragraph.
    _send_key(QString(), Qt::Key_Return);
}

void VirtualKeyboard::_on_close_pressed() {
    // If the field kept the focus, tapping it again would change no focus and the keyboard would
    // not come back. Clearing it normally hides the keyboard through _on_focus_changed already;
    // the call below covers a field that had lost the focus or is gone.
    if (m_target)
        m_target->clearFocus();
    hide_keyboard();
}

void VirtualKeyboard::_focus_adjacent_field(bool forward) {
    QWidget *start = m_target;
    if (!start)
        return;
    // Only controls that take the focus by Tab count as steps; the keyboard's
    // own keys and the screens' labels and frames are passed over.
    QWidget *control = start;
    int steps = 0;
    for (int guard = 0; guard < FOCUS_CHAIN_GUARD && steps < ADJACENT_FIELD_STEPS; ++guard) {
        control = forward ? control->nextInFocusChain() : control->previousInFocusChain();
        // The chain is a ring, so meeting the start means that no other field was found.
        if (!control || control == start)
            return;
        if (isAncestorOf(control) || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        // Buttons and hidden fields use up steps too: with three buttons in between, the next
        // field is step four.
        ++steps;
        if (is_text_field(control) && control->isVisible()) {
            // The focus change calls _on_focus_changed, which makes this field the new target.
            control->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void VirtualKeyboard::_send_key(const QString &text, int key) {
    QWidget *target = m_target;
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    // The press may have closed the field's screen.
    if (!m_target)
        return;
    // m_target is read again because it empties itself when the field is deleted, and names the
    // new field if the press moved the focus.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(m_target, &release);
}

// ---- the frame tick ----

void VirtualKeyboard::process(double delta) {
    if (!m_backspace_held)
        return;
    m_backspace_held_seconds += delta;
    m_backspace_next_repeat -= delta;
    // At most one repeat a frame, however long the frame was.
    if (m_backspace_next_repeat > 1e-9)
        return;
    _send_key(QString(), Qt::Key_Backspace);
    m_sounds->_play_key_sound(KeySound::Delete);
    // The interval shrinks as the key is held: 0.28 - 0.08 * 0.4 = 0.248 s after the first repeat,
    // and the floor of 0.04 s from 3 s on. Time overshot by a long frame is not carried over.
    m_backspace_next_repeat =
        std::clamp(BACKSPACE_MAX_INTERVAL - BACKSPACE_ACCELERATION * m_backspace_held_seconds,
                   BACKSPACE_MIN_INTERVAL, BACKSPACE_MAX_INTERVAL);
}

void VirtualKeyboard::_on_frame_timer() {
    // restart() reads the elapsed milliseconds and zeroes the clock in one step, so no time falls
    // between two ticks.
    const double delta = static_cast<double>(m_frame_clock.restart()) / 1000.0;
    process(delta);
}
