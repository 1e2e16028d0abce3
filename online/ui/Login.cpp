/*
 * Runs the sign-in flow as coroutines on the GUI thread and lifts the form clear of the on-screen
 * keyboard. Start-up tries messenger login data first, then the stored token; if neither gets the
 * player in, the form waits for _submit(). The form and messenger paths fetch the account before
 * _enter_game(), which ends the screen by emitting game_entered(). _set_busy() guards the form
 * around server calls, and the status line reports progress in whatever colour m_status_color
 * holds. The screen can be destroyed during a co_await, so members are touched afterwards only
 * once a QPointer to it has been checked.
 */
#include "online/ui/Login.h"

#include "online/HostPage.h"
#include "online/OnlineClient.h"
#include "online/ui/VirtualKeyboard.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace texts {
const QString TELEGRAM_PROGRESS = QStringLiteral("در حال ورود با تلگرام...");
const QString BALE_PROGRESS = QStringLiteral("در حال ورود با بله...");
const QString CONNECTING = QStringLiteral("در حال اتصال به کهندژ...");
const QString SESSION_EXPIRED = QStringLiteral("نشست قبلی منقضی شده؛ دوباره وارد شوید.");
const QString CONTACTING = QStringLiteral("در حال ارتباط با سرور...");
const QString FETCHING_VILLAGE = QStringLiteral("در حال دریافت دهکده...");
const QString SUCCESS = QStringLiteral("ورود موفق؛ در حال آماده‌سازی بازی...");
const QString USERNAME_TOO_SHORT = QStringLiteral("نام کاربری باید حداقل ۳ کاراکتر باشد.");
const QString PASSWORD_TOO_SHORT = QStringLiteral("رمز عبور باید حداقل ۸ کاراکتر باشد.");
const QString VILLAGE_TOO_SHORT = QStringLiteral("نام دهکده باید حداقل ۲ کاراکتر باشد.");
const QString TELEGRAM_FAILED = QStringLiteral("ورود با تلگرام ناموفق بود.");
const QString BALE_FAILED = QStringLiteral("ورود با بله ناموفق بود.");
const QString UNKNOWN_ERROR = QStringLiteral("خطای نامشخص");
const QString FETCH_FAILED = QStringLiteral("دریافت دهکده ناموفق بود");
const QString USERNAME_TAKEN = QStringLiteral("این نام کاربری قبلاً ثبت شده است.");
const QString WRONG_CREDENTIALS = QStringLiteral("نام کاربری یا رمز عبور اشتباه است.");
} // namespace texts

namespace {

// The "too short" messages above, and the password placeholder in _build(), spell these numbers
// out in Persian digits, so a limit and its texts have to change together.
constexpr qsizetype MIN_USERNAME_LENGTH = 3;
constexpr qsizetype MIN_PASSWORD_LENGTH = 8;
constexpr qsizetype MIN_VILLAGE_LENGTH = 2;

// Characters, not bytes nor UTF-16 units.
qsizetype character_count(const QString &text) {
    // An emoji stored as a surrogate pair is two UTF-16 units in a QString but counts as one here.
    // A combining mark is its own code point and still counts separately.
    return text.toUcs4().size();
}

// Prefers the error carried by the result; the fallback covers a failure that arrives without any
// text.
QString error_or(const ApiResult &result, const QString &fallback) {
    return result.error.isEmpty() ? fallback : result.error;
}

} // namespace

// m_status_color starts with this colour and keeps it until _show_error() or _enter_game() sets
// another.
const QColor Login::STATUS_START_COLOR(0xF2, 0x73, 0x73);
const QColor Login::ERROR_COLOR(0xA1, 0x28, 0x28);
const QColor Login::SUCCESS_COLOR(0x24, 0x6B, 0x32);

Login::Login(LoginServices services, LoginOptions options, QWidget *parent)
    : QWidget(parent), m_client(services.online_client), m_host_page(services.host_page),
      m_keyboard(services.keyboard), m_options(options) {
    // _build() has to come first: the two calls after it set fonts and texts on the controls it
    // creates.
    setObjectName(QStringLiteral("Login"));
    _build();
    _apply_typography();
    _apply_mode_texts();

    // The timer is created even when the option leaves it stopped, because _enter_game() stops it
    // without a null check. At 16 ms it ticks about 60 times a second.
    m_frame_timer = new QTimer(this);
    m_frame_timer->setInterval(16);
    connect(m_frame_timer, &QTimer::timeout, this, &Login::_update_keyboard_layout);
    if (m_options.frame_timer)
        m_frame_timer->start();

    // The start-up runs once whoever made the screen has connected to it.
    QTimer::singleShot(0, this, [this] { _start_up(); });
}

Login::~Login() = default;

QString Login::status_text() const {
    return m_status->text();
}

// Matches a fragment, case-sensitively, so extra text around the known phrase does no harm.
// Anything else, including the Persian fallbacks from error_or(), passes through unchanged.
QString Login::_friendly_error(const QString &error) {
    if (error.contains(QLatin1String("Username already exists")))
        return texts::USERNAME_TAKEN;
    if (error.contains(QLatin1String("Invalid username or password")))
        return texts::WRONG_CREDENTIALS;
    return error;
}

// Changes the text but not the colour, so a caller wanting another colour sets m_status_color
// first. The look is worked out again each time because it depends on both the colour and whether
// the text is empty.
void Login::_show_status(const QString &text) {
    m_status->setText(text);
    _apply_status_look();
}

void Login::_show_error(const QString &text) {
    m_status_color = ERROR_COLOR;
    _show_status(text);
}

// The fields become read-only rather than disabled: a disabled widget loses the focus, and
// _update_keyboard_layout() needs a focused field to hold the lift.
void Login::_set_busy(bool busy) {
    m_busy = busy;
    for (QLineEdit *field : {m_username, m_password, m_village})
        field->setReadOnly(busy);
    m_submit->setEnabled(!busy);
    m_switch->setEnabled(!busy);
}

void Login::_switch_mode() {
    m_register_mode = !m_register_mode;
    _apply_mode_texts();
    // An empty text clears a message that belonged to the other mode. What was typed in the fields
    // stays.
    _show_status(QString());
}

void Login::_enter_game() {
    m_status_color = SUCCESS_COLOR;
    _show_status(texts::SUCCESS);
    // The lift stops before the signal goes out, and the emit stays last because a receiver may
    // destroy this screen.
    m_frame_timer->stop();
    emit game_entered();
}

QCoro::Task<void> Login::_start_up() {
    QPointer<Login> self(this);
    OnlineClient &client = m_client;
    // True means the messenger path has settled the start-up, even if its account fetch failed.
    // False lets the stored token have its turn.
    const bool signed_in_by_messenger = co_await _try_mini_app_login();
    if (!self)
        co_return;
    if (signed_in_by_messenger) {
        m_starting = false;
        co_return;
    }
    // Awaiting a signal waits for its next emission, so one that has already fired would never
    // wake this coroutine. The ready state is therefore checked first.
    if (!client.is_session_ready()) {
        co_await qCoro(&client, &OnlineClient::session_ready);
        if (!self)
            co_return;
    }
    // With no stored session there is nothing to restore, and the form is left as it stands.
    if (!client.is_authenticated()) {
        m_starting = false;
        co_return;
    }
    _show_status(texts::CONNECTING);
    _set_busy(true);
    const bool restored = co_await client.restore_session();
    if (!self)
        co_return;
    m_starting = false;
    if (restored) {
        _enter_game();
        co_return;
    }
    // Every failure reads the same; an unreachable server keeps the token,
    // so the next start tries it again.
    _set_busy(false);
    _show_status(texts::SESSION_EXPIRED);
}

QCoro::Task<bool> Login::_try_mini_app_login() {
    if (!m_host_page.is_web_build())
        co_return false;
    struct Messenger {
        QString init_data_expression;
        QString progress;
        QString failed;
        bool bale;
    };
    const Messenger messengers[] = {
        {QStringLiteral("Telegram.WebApp.initData"), texts::TELEGRAM_PROGRESS, texts::TELEGRAM_FAILED, false},
        {QStringLiteral("Bale.WebApp.initData"), texts::BALE_PROGRESS, texts::BALE_FAILED, true},
    };
    QPointer<Login> self(this);
    OnlineClient &client = m_client;
    // Tried in order. A messenger with empty init data is passed over, and one whose login is
    // refused leaves its error on the status line while the next is tried.
    for (const Messenger &messenger : messengers) {
        const QString init_data = m_host_page.evaluate(messenger.init_data_expression);
        if (init_data.isEmpty())
            continue;
        _show_status(messenger.progress);
        _set_busy(true);
        // Each call awaited on its own: this compiler frees a task chosen by
        // ?: inside co_await while it is still running.
        ApiResult result;
        if (messenger.bale)
            result = co_await client.login_bale(init_data);
        else
            result = co_await client.login_telegram(init_data);
        // The screen is gone. True keeps the caller from going on, and the caller checks its own
        // QPointer before touching a member.
        if (!self)
            co_return true;
        if (result.ok) {
            // The screen may have been replaced by the time this returns, so nothing but the
            // result follows it.
            co_await _finish_mini_app_login();
            co_return true;
        }
        _set_busy(false);
        _show_error(_friendly_error(error_or(result, messenger.failed)));
    }
    co_return false;
}

// Leaves the form busy on success, since the screen is about to be replaced, and frees it only
// when the fetch fails.
QCoro::Task<void> Login::_finish_mini_app_login() {
    QPointer<Login> self(this);
    _show_status(texts::FETCHING_VILLAGE);
    const ApiResult account = co_await m_client.fetch_account();
    if (!self)
        co_return;
    if (!account.ok) {
        // Signed in but without the village: the new token stays saved and
        // the form waits.
        _set_busy(false);
        _show_error(error_or(account, texts::FETCH_FAILED));
        co_return;
    }
    _enter_game();
}

QCoro::Task<void> Login::_submit() {
    // Guards calls that do not come through the button, which _set_busy() disables.
    if (m_busy)
        co_return;
    // The names are trimmed before they are measured and sent, so "  ab " counts as 2 characters
    // and is refused. The password is taken as typed, spaces included.
    const QString username = m_username->text().trimmed();
    const QString password = m_password->text();
    const QString village_name = m_village->text().trimmed();
    if (character_count(username) < MIN_USERNAME_LENGTH) {
        _show_error(texts::USERNAME_TOO_SHORT);
        co_return;
    }
    if (character_count(password) < MIN_PASSWORD_LENGTH) {
        _show_error(texts::PASSWORD_TOO_SHORT);
        co_return;
    }
    // The village field is hidden in log-in mode, so its text is checked only when registering.
    if (m_register_mode && character_count(village_name) < MIN_VILLAGE_LENGTH) {
        _show_error(texts::VILLAGE_TOO_SHORT);
        co_return;
    }

    QPointer<Login> self(this);
    OnlineClient &client = m_client;
    _set_busy(true);
    _show_status(texts::CONTACTING);
    ApiResult signed_in;
    if (m_register_mode)
        signed_in = co_await client.register_account(username, password, village_name);
    else
        signed_in = co_await client.login(username, password);
    if (!self)
        co_return;
    if (!signed_in.ok) {
        _set_busy(false);
        _show_error(_friendly_error(error_or(signed_in, texts::UNKNOWN_ERROR)));
        co_return;
    }
    _show_status(texts::FETCHING_VILLAGE);
    const ApiResult account = co_await client.fetch_account();
    if (!self)
        co_return;
    if (!account.ok) {
        _set_busy(false);
        _show_error(error_or(account, texts::FETCH_FAILED));
        co_return;
    }
    _enter_game();
}

void Login::_update_keyboard_layout() {
    if (!m_center)
        return;
    // The lift applies only to a line edit inside this screen. With any other focus, or no
    // keyboard, the wanted shift is 0 and the form eases back down.
    QWidget *focused = QApplication::focusWidget();
    const bool counts = qobject_cast<QLineEdit *>(focused) && isAncestorOf(focused);
    const double keyboard_height = counts && m_keyboard ? m_keyboard->get_visible_height() : 0.0;
    double wanted = 0.0;
    if (keyboard_height > 0.0) {
        const double visible_bottom = height() - keyboard_height - KEYBOARD_MARGIN;
        // The container stands where the last frame put it, whole pixels up.
        const double applied = std::round(m_keyboard_shift);
        // Adding the applied shift back gives the field's resting position, so the target does not
        // chase the form's own movement. With height 800 and a keyboard of 300, the visible bottom
        // is 800 - 300 - 24 = 476; a field resting at 600 wants 124 on every frame, however far
        // the form has already moved.
        const double field_bottom = focused->mapTo(this, QPoint(0, focused->height())).y() + applied;
        wanted = std::clamp(field_bottom - visible_bottom, 0.0, MAX_SHIFT_FRACTION * height());
    }
    // Covers 35% of the remaining way each tick: towards 124 the shift goes 0, 43.4, 71.6 and so
    // on. Easing alone would never quite arrive, so the last half pixel is snapped.
    m_keyboard_shift += (wanted - m_keyboard_shift) * SHIFT_EASING;
    if (std::abs(wanted - m_keyboard_shift) <= SHIFT_SNAP)
        m_keyboard_shift = wanted;
    _place_center_container();
}

void Login::_place_center_container() {
    // Must round just as _update_keyboard_layout() does when it undoes the shift, or the measured
    // resting position would be a pixel off.
    const int shift = static_cast<int>(std::round(m_keyboard_shift));
    // The shift changes only the top edge, so the container keeps its size and its layout is not
    // squeezed. A shift of 43 puts the top at 18 - 43 = -25.
    m_center->setGeometry(CONTAINER_INSET, CONTAINER_INSET - shift,
                          std::max(0, width() - 2 * CONTAINER_INSET),
                          std::max(0, height() - 2 * CONTAINER_INSET));
}
