// The sign-in screen against the fake game server: the form's checks, the
// sign-in and account fetch, the stored token, the mini-app login, the status
// line, the password's eye and the lift above the on-screen keyboard.
#include "fixture_login.h"

#include "kit/style/ThemeRecord.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// These texts are compared letter for letter with the status label, Persian digits included, so a
// change of wording in the screen must be repeated here.
const QString USERNAME_TOO_SHORT = QStringLiteral("نام کاربری باید حداقل ۳ کاراکتر باشد.");
const QString PASSWORD_TOO_SHORT = QStringLiteral("رمز عبور باید حداقل ۸ کاراکتر باشد.");
const QString VILLAGE_TOO_SHORT = QStringLiteral("نام دهکده باید حداقل ۲ کاراکتر باشد.");
const QString SESSION_EXPIRED = QStringLiteral("نشست قبلی منقضی شده؛ دوباره وارد شوید.");
const QString SUCCESS = QStringLiteral("ورود موفق؛ در حال آماده‌سازی بازی...");
const QString BALE_PROGRESS = QStringLiteral("در حال ورود با بله...");

// The relative luminance and contrast of the accessibility guidelines.
double luminance(const QColor &colour) {
    // Undoes the sRGB curve: a straight line near black, a power curve above it. Without this step
    // the weights would be applied to encoded values and the ratio would be wrong.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The order of the two colours does not matter, because the lighter one always goes on top. The
// 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, and equal colours give
// 1.
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast of the status colour against the pixels painted behind
// its letters: the screen grabbed with the text, then with the text made
// invisible, and every pixel the letters changed compared with what lies
// under it.
double lowest_status_contrast(Login &login, int *letter_pixels) {
    // The label is looked up by object name, so the screen has to keep calling it status_label.
    auto *status = login.findChild<QLabel *>(QStringLiteral("status_label"));
    // The label's rectangle in the screen's coordinates. Grabbing the screen rather than the label
    // brings in whatever is painted beneath it.
    const QRect area(status->mapTo(&login, QPoint()), status->size());
    // RGB32 drops the alpha channel, so the pixel comparison below sees differences of colour
    // only.
    const QImage shown = login.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const ThemeRecord look = ControlTheme::record(status);
    // Alpha 0 hides the letters but leaves the text in place, so the label keeps its layout and
    // both grabs line up pixel for pixel.
    ControlTheme::set_colour(status, ThemeRecord::ColourRole::font_color, QColor(0, 0, 0, 0));
    const QImage behind = login.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // Puts the saved look back, so the caller's screen is as it was before the measurement.
    ControlTheme::set_record(status, look);
    // 21 is the highest ratio there is. It is also what comes back when no pixel differs, which is
    // why the caller must check the letter count as well.
    double lowest = 21.0;
    *letter_pixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Smoothed letter edges differ from the background too, so they count as letter
            // pixels.
            if (shown.pixel(x, y) == behind.pixel(x, y))
                continue;
            ++*letter_pixels;
            // The nominal status colour is used instead of the painted pixel. A half-covered edge
            // pixel is a blend with the background and would pull the ratio down although the text
            // reads well.
            lowest = std::min(lowest, contrast(login.status_color(), QColor(behind.pixel(x, y))));
        }
    }
    return lowest;
}

// Matches the path alone, whatever the HTTP method, over all the requests the server has recorded
// so far.
int requests_to(const FakeGameServer &server, const QByteArray &path) {
    int count = 0;
    for (const RecordedRequest &request : server.requests())
        count += request.path() == path ? 1 : 0;
    return count;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is run first and fills a table,
// and the slot of the same name then runs once per row. Each test builds its own LoginFixture, so
// no server, client or screen carries over from one to the next.
class TestLogin : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this once before the first test, so the fonts are registered before any screen
    // is built and measured.
    void initTestCase() {
        use_no_proxy();
        m_touch = make_touch_screen();
        for (const char *face : {"Regular", "Medium", "SemiBold", "Bold"})
            QFontDatabase::addApplicationFont(QStringLiteral(":/Assets/Fonts/Vazirmatn-%1.ttf").arg(face));
    }

    void form_checks_before_sending_data();
    void form_checks_before_sending();
    void server_texts_are_made_friendly_data();
    void server_texts_are_made_friendly();
    void sign_in_fetches_the_account_and_enters_the_game();
    void failed_account_fetch_keeps_the_new_token();
    void stored_token_data();
    void stored_token();
    void mini_app_login_data();
    void mini_app_login();
    void bale_is_tried_after_telegram_fails();
    void mode_switch_keeps_texts_and_colour();
    void eye_button_shows_the_password_without_taking_the_focus();
    void form_rises_above_the_keyboard_data();
    void form_rises_above_the_keyboard();
    void every_status_text_reads_on_what_lies_behind_it_data();
    void every_status_text_reads_on_what_lies_behind_it();

  private:
    // Owns the touch device for the whole run; it goes away with the test object.
    std::unique_ptr<QPointingDevice> m_touch;
};

void TestLogin::form_checks_before_sending_data() {
    QTest::addColumn<bool>("register_mode");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("village");
    QTest::addColumn<QString>("error"); // empty: the form is sent
    // The address the form must reach. It stays empty in the rows where a check stops the form.
    QTest::addColumn<QByteArray>("path");

    const QString password = QStringLiteral("secret-12");
    QTest::newRow("two letters") << false << "ab" << password << "" << USERNAME_TOO_SHORT << QByteArray();
    QTest::newRow("spaces only") << false << "      " << password << "" << USERNAME_TOO_SHORT << QByteArray();
    // The emoji takes two UTF-16 units, so QString::size() gives 3 here and would let the name
    // through. The limit counts characters, of which there are 2.
    QTest::newRow("two characters, three UTF-16 units")
        << false << QStringLiteral("😀a") << password << "" << USERNAME_TOO_SHORT << QByteArray();
    // Six characters as typed, two after trimming: the length is taken from the trimmed name.
    QTest::newRow("trimmed to two") << false << "  ab  " << password << "" << USERNAME_TOO_SHORT
                                    << QByteArray();
    // Seven characters, one below the limit.
    QTest::newRow("short password") << false << "dara"
                                    << "1234567"
                                    << "" << PASSWORD_TOO_SHORT << QByteArray();
    // Seven emoji are 14 UTF-16 units but still only seven characters, so the password limit
    // counts the same way as the name's.
    QTest::newRow("emoji password of seven")
        << false << "dara" << QStringLiteral("😀😀😀😀😀😀😀") << "" << PASSWORD_TOO_SHORT << QByteArray();
    // Unlike the names, the password is not trimmed, so eight spaces are eight characters.
    QTest::newRow("eight spaces pass") << false << "dara"
                                       << "        "
                                       << "" << QString() << QByteArray("/api/v1/auth/login");
    QTest::newRow("three Persian letters")
        << false << QStringLiteral("علی") << password << "" << QString() << QByteArray("/api/v1/auth/login");
    QTest::newRow("login ignores the village")
        << false << "dara" << password << "" << QString() << QByteArray("/api/v1/auth/login");
    // Three characters as typed, but only one once trimmed, which is below the limit of two.
    QTest::newRow("register needs a village")
        << true << "dara" << password << " x " << VILLAGE_TOO_SHORT << QByteArray();
    // Name, password and village are all too short here. Only the name's error may show, which
    // pins the order of the checks.
    QTest::newRow("register checks the name first") << true << "ab"
                                                    << "short"
                                                    << "" << USERNAME_TOO_SHORT << QByteArray();
    QTest::newRow("register") << true << "dara" << password << QStringLiteral("پاسارگاد") << QString()
                              << QByteArray("/api/v1/auth/register");
}

void TestLogin::form_checks_before_sending() {
    QFETCH(bool, register_mode);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, village);
    QFETCH(QString, error);
    QFETCH(QByteArray, path);
    LoginFixture fixture;
    // The 400 ends a sent form at its first request: no token arrives, so no account fetch follows
    // and the count below stays at 1. Rows with an empty path never reach this route.
    fixture.online.server.route("POST", path, ScriptedResponse::json(400, R"({"detail":"nope"})"));
    QVERIFY(fixture.open());
    if (register_mode)
        fixture.login->_switch_mode();
    fixture.fill(username, password, village);
    QVERIFY(fixture.submit());
    if (!error.isEmpty()) {
        QCOMPARE(fixture.login->status_text(), error);
        QCOMPARE(fixture.login->status_color(), Login::ERROR_COLOR);
        // The client has no token, so the start-up sent nothing either, and any request counted
        // here would come from the form.
        QCOMPARE(fixture.online.server.request_count(), 0);
        return;
    }
    QCOMPARE(fixture.online.server.request_count(), 1);
    const RecordedRequest &request = fixture.online.server.last_request();
    QCOMPARE(request.path(), path);
    const Json body = parse_json(request.body);
    // Names trimmed, the password exactly as typed.
    QCOMPARE(json_to_qstring(body["username"]), username.trimmed());
    QCOMPARE(json_to_qstring(body["password"]), password);
    // The key must be missing from a login body altogether, not merely empty.
    QCOMPARE(body.contains("village_name"), register_mode);
    // A server text the screen has no translation for is shown unchanged.
    QCOMPARE(fixture.login->status_text(), QStringLiteral("nope"));
}

void TestLogin::server_texts_are_made_friendly_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    // The known phrase sits between "Error: " and an exclamation mark, so it has to be recognised
    // inside a longer text.
    QTest::newRow("wrong password") << QByteArray(R"({"detail":"Error: Invalid username or password!"})")
                                    << QStringLiteral("نام کاربری یا رمز عبور اشتباه است.");
    QTest::newRow("name taken") << QByteArray(R"({"detail":"Username already exists"})")
                                << QStringLiteral("این نام کاربری قبلاً ثبت شده است.");
    QTest::newRow("other text as it stands")
        << QByteArray(R"({"detail":"Banned"})") << QStringLiteral("Banned");
    // With no detail to show, the message is built from the HTTP status, here the 500 that the
    // test answers with.
    QTest::newRow("no detail") << QByteArray("{}") << QStringLiteral("خطای سرور (500)");
}

void TestLogin::server_texts_are_made_friendly() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    LoginFixture fixture;
    // All rows answer with the same status, so the differences between the shown texts can come
    // only from the body.
    fixture.online.server.route("POST", "/api/v1/auth/login", ScriptedResponse::json(500, answer));
    QVERIFY(fixture.open());
    fixture.fill(QStringLiteral("dara"), QStringLiteral("secret-12"));
    QVERIFY(fixture.submit());
    QCOMPARE(fixture.login->status_text(), shown);
    QCOMPARE(fixture.login->status_color(), Login::ERROR_COLOR);
    // A failed sign-in must leave no token behind and hand the form back: button on, fields
    // editable, game not entered.
    QVERIFY(!fixture.client->is_authenticated());
    QVERIFY(fixture.login->submit_button()->isEnabled());
    QVERIFY(!fixture.login->username_field()->isReadOnly());
    QVERIFY(fixture.entered->isEmpty());
}

void TestLogin::sign_in_fetches_the_account_and_enters_the_game() {
    LoginFixture fixture;
    FakeGameServer &server = fixture.online.server;
    // Both answers are held so that the screen can be inspected between a request and its reply.
    server.route("POST", "/api/v1/auth/login", ScriptedResponse::held_until_released(200, TOKEN_BODY));
    server.route("GET", "/api/v1/me", ScriptedResponse::held_until_released(200, ACCOUNT_BODY));
    QVERIFY(fixture.open());
    fixture.fill(QStringLiteral("dara"), QStringLiteral("secret-12"));
    // A plain click instead of fixture.submit(), which waits for the screen to become idle and
    // would run into its time limit while the answer is held.
    QTest::mouseClick(fixture.login->submit_button(), Qt::LeftButton);

    // Busy while the server works: fields locked, both buttons off, the eye on.
    QVERIFY(server.wait_for_requests(1));
    QCOMPARE(fixture.login->status_text(), QStringLiteral("در حال ارتباط با سرور..."));
    QVERIFY(fixture.login->is_busy());
    QVERIFY(fixture.login->username_field()->isReadOnly());
    QVERIFY(fixture.login->password_field()->isReadOnly());
    QVERIFY(!fixture.login->submit_button()->isEnabled());
    QVERIFY(!fixture.login->switch_button()->isEnabled());
    QVERIFY(fixture.login->password_toggle()->isEnabled());
    // A second press sends nothing more.
    fixture.login->_submit();
    // One answer released means that one sign-in request was waiting, despite the second call of
    // _submit().
    QCOMPARE(server.release_held(), 1);

    // The account fetch needs the token from the first answer, so it can start only after that
    // release.
    QVERIFY(server.wait_for_requests(2));
    QCOMPARE(fixture.login->status_text(), QStringLiteral("در حال دریافت دهکده..."));
    QCOMPARE(server.release_held(), 1);
    QVERIFY(QTest::qWaitFor([&] { return !fixture.entered->isEmpty(); }, 10000));
    QCOMPARE(fixture.entered->size(), 1);
    QCOMPARE(fixture.login->status_text(), SUCCESS);
    QCOMPARE(fixture.login->status_color(), Login::SUCCESS_COLOR);
    // The main screen starts from what the fetch left.
    QCOMPARE(json_to_qstring(fixture.client->account()["username"]), QStringLiteral("dara"));
    QCOMPARE(json_to_qstring(fixture.client->village()["id"]), QStringLiteral("v-1"));
    // One sign-in and one account fetch in total. This also catches a repeated submit that arrived
    // after the first release.
    QCOMPARE(server.request_count(), 2);
}

void TestLogin::failed_account_fetch_keeps_the_new_token() {
    LoginFixture fixture;
    fixture.online.server.route("POST", "/api/v1/auth/register", ScriptedResponse::json(200, TOKEN_BODY));
    // Registration succeeds and only the fetch after it fails, so the new token must already be
    // stored by the time the 503 comes in.
    fixture.online.server.route("GET", "/api/v1/me",
                                ScriptedResponse::json(503, R"({"detail":"Village lost"})"));
    QVERIFY(fixture.open());
    fixture.login->_switch_mode();
    fixture.fill(QStringLiteral("dara"), QStringLiteral("secret-12"), QStringLiteral("پاسارگاد"));
    QVERIFY(fixture.submit());
    QCOMPARE(fixture.login->status_text(), QStringLiteral("Village lost"));
    QCOMPARE(fixture.login->status_color(), Login::ERROR_COLOR);
    QVERIFY(fixture.entered->isEmpty());
    QVERIFY(fixture.client->is_authenticated());
    // Read from the session file rather than from the client, to show that the token reached the
    // disk.
    QCOMPARE(SessionFile::read_token(fixture.online.session_path()), std::optional<QString>(u"tok-new"_qs));
    QVERIFY(fixture.login->submit_button()->isEnabled());
    QVERIFY(fixture.login->register_mode());
}

void TestLogin::stored_token_data() {
    QTest::addColumn<int>("status"); // 0: the server cannot be reached
    QTest::addColumn<bool>("enters");
    QTest::addColumn<QString>("token_after");
    QTest::newRow("accepted") << 200 << true << "tok-1";
    QTest::newRow("unreachable") << 0 << false << "tok-1";
    QTest::newRow("server error") << 500 << false << "tok-1";
    // Only a 401 says that the token itself is bad, so only this row loses it. An unreachable or
    // failing server says nothing about the token, and it is kept.
    QTest::newRow("refused") << 401 << false << "";
}

void TestLogin::stored_token() {
    QFETCH(int, status);
    QFETCH(bool, enters);
    QFETCH(QString, token_after);
    LoginFixture fixture(true);
    // The server is stopped or given its route before open(), because the start-up check of the
    // token runs during that call.
    if (status == 0)
        fixture.online.server.stop();
    else
        fixture.online.server.route("GET", "/api/v1/me", ScriptedResponse::json(status, ACCOUNT_BODY));
    QVERIFY(fixture.open());
    QCOMPARE(fixture.entered->size(), enters ? 1 : 0);
    // All failures show the same text, even those that keep the token.
    QCOMPARE(fixture.login->status_text(), enters ? SUCCESS : SESSION_EXPIRED);
    // The screen stays busy once the game is entered and is released only after a failure.
    // LoginFixture::submit() therefore also watches the entered signal.
    QCOMPARE(fixture.login->is_busy(), enters);
    QCOMPARE(SessionFile::read_token(fixture.online.session_path()).value_or(QString()), token_after);
    QCOMPARE(fixture.client->is_authenticated(), !token_after.isEmpty());
}

void TestLogin::mini_app_login_data() {
    QTest::addColumn<QString>("telegram");
    QTest::addColumn<int>("me_status");
    QTest::addColumn<bool>("stored_token");
    QTest::addColumn<bool>("enters");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("me_requests");
    QTest::newRow("no values: the stored token") << "" << 200 << true << true << SUCCESS << 1;
    // With neither a messenger value nor a token there is nothing to ask the server: no request,
    // and an empty status.
    QTest::newRow("no values, no token: the form") << "" << 200 << false << false << "" << 0;
    QTest::newRow("telegram, then the account") << "tg-data" << 200 << false << true << SUCCESS << 1;
    // The fetch fails: its error, and the stored token is not tried again.
    QTest::newRow("account fetch fails") << "tg-data" << 500 << true << false << "خطای سرور (500)" << 1;
}

void TestLogin::mini_app_login() {
    QFETCH(QString, telegram);
    QFETCH(int, me_status);
    QFETCH(bool, stored_token);
    QFETCH(bool, enters);
    QFETCH(QString, status);
    QFETCH(int, me_requests);
    LoginFixture fixture(stored_token);
    FakeGameServer &server = fixture.online.server;
    server.route("POST", "/api/v1/auth/telegram", ScriptedResponse::json(200, TOKEN_BODY));
    server.route("GET", "/api/v1/me", ScriptedResponse::json(me_status, ACCOUNT_BODY));
    // An expression left out of the map evaluates to a null string, which stands for a messenger
    // that is not there.
    if (!telegram.isEmpty())
        fixture.web.values.insert(QStringLiteral("Telegram.WebApp.initData"), telegram);
    QVERIFY(fixture.open(true));
    QCOMPARE(fixture.entered->size(), enters ? 1 : 0);
    QCOMPARE(fixture.login->status_text(), status);
    // Trying the stored token after a failed fetch would make this 2 in the last row.
    QCOMPARE(requests_to(server, "/api/v1/me"), me_requests);
    if (!telegram.isEmpty()) {
        // The messenger login has to be the first request, since the account fetch uses the token
        // it returns.
        QCOMPARE(parse_json(server.requests().first().body), Json::parse(R"({"init_data":"tg-data"})"));
        // The messenger's token is kept, whatever the fetch gave.
        QCOMPARE(SessionFile::read_token(fixture.online.session_path()),
                 std::optional<QString>(u"tok-new"_qs));
    }
    QVERIFY(fixture.web.evaluated.contains(QStringLiteral("Telegram.WebApp.initData")));
}

void TestLogin::bale_is_tried_after_telegram_fails() {
    LoginFixture fixture;
    FakeGameServer &server = fixture.online.server;
    server.route("POST", "/api/v1/auth/telegram", ScriptedResponse::json(403, R"({"detail":"bad hash"})"));
    server.route("POST", "/api/v1/auth/bale", ScriptedResponse::held_until_released(200, TOKEN_BODY));
    server.route("GET", "/api/v1/me", ScriptedResponse::json(200, ACCOUNT_BODY));
    fixture.web.values.insert(QStringLiteral("Telegram.WebApp.initData"), QStringLiteral("tg"));
    fixture.web.values.insert(QStringLiteral("Bale.WebApp.initData"), QStringLiteral("bale"));
    fixture.ui = std::make_unique<KeyboardWindow>();
    // Built directly, because LoginFixture::open() waits for the end of the start-up, which cannot
    // come while Bale's answer is held. It is declared after the fixture and so destroyed before
    // the client it refers to.
    Login login(LoginServices{*fixture.client, fixture.web, nullptr}, LoginOptions{.frame_timer = false});
    // Connecting after construction misses nothing: the game cannot be entered before the held
    // answer is released.
    QSignalSpy entered(&login, &Login::game_entered);
    QVERIFY(server.wait_for_requests(2));
    // The request may be recorded before its answer is put on hold, so this waits until there is
    // something for release_held() to release.
    QVERIFY(QTest::qWaitFor([&] { return server.held_count() == 1; }, 5000));
    // The Telegram error gave way to Bale's progress, still in the error red.
    QCOMPARE(login.status_text(), BALE_PROGRESS);
    QCOMPARE(login.status_color(), Login::ERROR_COLOR);
    QVERIFY(login.is_busy());
    server.release_held();
    QVERIFY(QTest::qWaitFor([&] { return !entered.isEmpty(); }, 10000));
    QCOMPARE(server.requests()[1].path(), QByteArray("/api/v1/auth/bale"));
    QCOMPARE(login.status_color(), Login::SUCCESS_COLOR);
}

void TestLogin::mode_switch_keeps_texts_and_colour() {
    LoginFixture fixture;
    QVERIFY(fixture.open());
    Login &login = *fixture.login;
    QCOMPARE(login.status_color(), Login::STATUS_START_COLOR);
    QCOMPARE(login.submit_button()->text(), QStringLiteral("ورود به بازی"));
    QCOMPARE(login.switch_button()->text(), QStringLiteral("حساب ندارم — ثبت‌نام"));
    QVERIFY(login.village_field()->isHidden());

    // The village is filled in while its field is hidden, to show further down that the switch
    // keeps it.
    fixture.fill(QStringLiteral("ab"), QStringLiteral("secret-12"), QStringLiteral("ده"));
    QVERIFY(fixture.submit());
    QCOMPARE(login.status_text(), USERNAME_TOO_SHORT);
    QTest::mouseClick(login.switch_button(), Qt::LeftButton);
    QVERIFY(login.register_mode());
    // The switch clears the text but not the colour, so the red of the last error remains.
    QCOMPARE(login.status_text(), QString());
    QCOMPARE(login.status_color(), Login::ERROR_COLOR);
    QCOMPARE(login.submit_button()->text(), QStringLiteral("ساخت حساب و ورود به بازی"));
    QCOMPARE(login.switch_button()->text(),
             QStringLiteral("قبلاً حساب ساخته‌ام — ورود"));
    QVERIFY(!login.village_field()->isHidden());
    QCOMPARE(login.username_field()->text(), QStringLiteral("ab"));
    QCOMPARE(login.village_field()->text(), QStringLiteral("ده"));

    // The next progress text stays red.
    fixture.online.server.route("POST", "/api/v1/auth/register", ScriptedResponse::never_answer());
    // Changing the name is enough to make the form valid: the password is still there, and the
    // village has exactly the two characters it needs.
    login.username_field()->setText(QStringLiteral("dara"));
    QTest::mouseClick(login.submit_button(), Qt::LeftButton);
    // Checked without waiting, so the progress text must be set within the click itself.
    QCOMPARE(login.status_text(), QStringLiteral("در حال ارتباط با سرور..."));
    QCOMPARE(login.status_color(), Login::ERROR_COLOR);
    QVERIFY(login.status_text().size() > 0);
    const QLabel *status = login.findChild<QLabel *>(QStringLiteral("status_label"));
    // Compares the colour the label really paints with, not just the value the screen reports.
    QCOMPARE(status->palette().color(QPalette::Active, QPalette::WindowText), Login::ERROR_COLOR);
}

void TestLogin::eye_button_shows_the_password_without_taking_the_focus() {
    LoginFixture fixture;
    QVERIFY(fixture.open());
    Login &login = *fixture.login;
    QToolButton *eye = login.password_toggle();
    // The on-screen keyboard follows the focus. If the eye took it, the keyboard would close in
    // the middle of typing.
    QCOMPARE(eye->focusPolicy(), Qt::NoFocus);
    QCOMPARE(eye->toolTip(), QStringLiteral("نمایش یا پنهان کردن رمز عبور"));
    QCOMPARE(login.password_field()->echoMode(), QLineEdit::Password);
    QCOMPARE(login.password_field()->layoutDirection(), Qt::RightToLeft);
    login.password_field()->setFocus();
    QVERIFY(fixture.ui->keyboard->isVisible());
    QTest::mouseClick(eye, Qt::LeftButton);
    QCOMPARE(login.password_field()->echoMode(), QLineEdit::Normal);
    QVERIFY(login.password_field()->hasFocus());
    QVERIFY(fixture.ui->keyboard->isVisible());
    QTest::mouseClick(eye, Qt::LeftButton);
    QCOMPARE(login.password_field()->echoMode(), QLineEdit::Password);
}

void TestLogin::form_rises_above_the_keyboard_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(412, 915);
    QTest::newRow("desktop") << QSize(1280, 720);
}

void TestLogin::form_rises_above_the_keyboard() {
    QFETCH(QSize, size);
    LoginFixture fixture;
    QVERIFY(fixture.open(false, size));
    Login &login = *fixture.login;
    login._switch_mode(); // the village field is the lowest
    QLineEdit *field = login.village_field();
    // The fixture turns the frame timer off, so each call here is one frame. Sixty of them are
    // enough for the easing to come to rest.
    const auto settle = [&] {
        for (int frame = 0; frame < 60; ++frame)
            login._update_keyboard_layout();
    };
    settle();
    // A margin of 18 pixels on each side: a 412 x 915 window leaves 376 x 879 for the form.
    QCOMPARE(login.center_container()->geometry(), QRect(18, 18, size.width() - 36, size.height() - 36));

    field->setFocus();
    const double keyboard = fixture.ui->keyboard->get_visible_height();
    QVERIFY(keyboard > 0.0);
    // A single frame, to catch the lift while it is still on its way.
    login._update_keyboard_layout();
    const double first = login.keyboard_shift();
    settle();
    const double shift = login.keyboard_shift();
    QVERIFY(shift > 0.0);
    QVERIFY(first < shift); // eased, not at once
    // The lift may not exceed 92% of the window's height, about 662 pixels for a height of 720.
    QVERIFY(shift <= 0.92 * size.height());
    const int bottom = field->mapTo(&login, QPoint(0, field->height())).y();
    // The field's lower edge must rest 24 pixels above the keyboard. With a keyboard of 300 pixels
    // in a 720 pixel window that is y = 396. One pixel of slack covers rounding, as widgets sit on
    // whole pixels.
    QVERIFY2(qAbs(bottom - (size.height() - keyboard - 24.0)) <= 1.0, qPrintable(QString::number(bottom)));

    // Pictures are saved only when the variable names a directory, as login_412x915.png for the
    // phone row.
    if (const QString dir = qEnvironmentVariable("KOHANDEZH_SCREENSHOT_DIR"); !dir.isEmpty()) {
        field->setText(QStringLiteral("پاسارگاد"));
        fixture.ui->window.grab().save(
            QDir(dir).filePath(QStringLiteral("login_%1x%2.png").arg(size.width()).arg(size.height())));
    }

    // Nothing focused: back down.
    field->clearFocus();
    settle();
    // Comparing a double with 0.0 leaves no tolerance in QCOMPARE, so the easing has to land on
    // zero and not merely come close.
    QCOMPARE(login.keyboard_shift(), 0.0);
    QCOMPARE(login.center_container()->y(), 18);
}

// Provides main() with the application object that widgets need. The moc file comes after the
// class because its generated code uses the full definition.
QTEST_MAIN(TestLogin)
#include "test_login.moc"

void TestLogin::every_status_text_reads_on_what_lies_behind_it_data() {
    // The name decides how far a row gets: "ab" fails the form's check, "dara" waits for an answer
    // that never comes, and "ok-user" signs in.
    QTest::addColumn<QString>("username");
    QTest::addColumn<bool>("error_first");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    const QString contacting = QStringLiteral("در حال ارتباط با سرور...");
    QTest::newRow("progress in the first light red")
        << "dara" << false << contacting << Login::STATUS_START_COLOR;
    QTest::newRow("an error") << "ab" << false << USERNAME_TOO_SHORT << Login::ERROR_COLOR;
    QTest::newRow("progress after an error") << "dara" << true << contacting << Login::ERROR_COLOR;
    QTest::newRow("success") << "ok-user" << false << SUCCESS << Login::SUCCESS_COLOR;
}

void TestLogin::every_status_text_reads_on_what_lies_behind_it() {
    QFETCH(QString, username);
    QFETCH(bool, error_first);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    // The label lies over different parts of the background at each size, so the contrast is
    // measured in both, with a new fixture each time.
    for (const QSize size : {QSize(412, 915), QSize(1920, 1080)}) {
        LoginFixture fixture;
        FakeGameServer &server = fixture.online.server;
        const bool succeeds = username == u"ok-user";
        // An answer that never comes keeps the progress text on screen while the two grabs are
        // made.
        server.route("POST", "/api/v1/auth/login",
                     succeeds ? ScriptedResponse::json(200, TOKEN_BODY) : ScriptedResponse::never_answer());
        server.route("GET", "/api/v1/me", ScriptedResponse::json(200, ACCOUNT_BODY));
        QVERIFY(fixture.open(false, size));
        Login &login = *fixture.login;
        // Provokes an error first, so that the progress text that follows is drawn in the red left
        // behind.
        if (error_first) {
            fixture.fill(QStringLiteral("ab"), QStringLiteral("secret-12"));
            QVERIFY(fixture.submit());
        }
        fixture.fill(username, QStringLiteral("secret-12"));
        // fixture.submit() would wait here for a reply that the progress rows never get.
        QTest::mouseClick(login.submit_button(), Qt::LeftButton);
        if (succeeds)
            QVERIFY(QTest::qWaitFor([&] { return !fixture.entered->isEmpty(); }, 10000));
        QCOMPARE(login.status_text(), text);
        QCOMPARE(login.status_color(), colour);
        int letters = 0;
        const double lowest = lowest_status_contrast(login, &letters);
        // Guards against an empty measurement: with no letters found the lowest ratio would be 21
        // and the next check would pass for nothing.
        QVERIFY2(letters > 100, qPrintable(QString::number(letters)));
        // 4.5 to 1 is the accessibility guidelines' minimum for text of normal size.
        QVERIFY2(lowest >= 4.5,
                 qPrintable(QStringLiteral("%1 : 1 at %2 px wide").arg(lowest).arg(size.width())));
    }
}
