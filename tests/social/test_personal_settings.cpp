// The personal settings on a main screen: the theme pair that always shows
// the stored theme, the mute and volume stored at every change, a stored
// volume outside the slider's range, and the sign-out signed in, with its
// upload, its one run per screen and the sign-in screen taking the window.
#include "kit/ScreenHost.h"
#include "online/HostPage.h"
#include "online/SessionFile.h"
#include "online/ui/Login.h"
#include "social/PersonalProfile.h"
#include "tests/main/fixture_main.h"

#include <QAudioOutput>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

const QString TRACK = QStringLiteral("Assets/Audio/SoundTrack/Track_01.mp3");
const QString ACCOUNT = QStringLiteral("sardar");

// The result is dereferenced unchecked, so f.open() must have built the main screen first. It also
// needs f.main to hold that screen still: after f.main.release() neither this helper nor in_view()
// can be used.
PersonalProfile &profile(MainFixture &f) {
    return *f.main->findChild<PersonalProfile *>(QStringLiteral("PersonalProfile"));
}

// Searches the body the profile shows at this moment, so a widget has to be looked up again after
// the view is rebuilt. Null means no body, no child of that name, or a child of another type than
// T; plain QWidget is enough where only presence matters.
template <class T = QWidget> T *in_view(MainFixture &f, const QString &name) {
    QWidget *body = profile(f).body();
    return body ? body->findChild<T *>(name) : nullptr;
}

// Opens the settings as the player does: the avatar, then "⚙ تنظیمات".
void open_settings(MainFixture &f) {
    f.main->header.player_avatar_button->click();
    // click() runs its slots before it returns, so the avatar's press must already have built the
    // profile view that holds this button; the lookup is not checked for null.
    in_view<QPushButton>(f, QStringLiteral("PersonalSettingsButton"))->click();
    f.end_frame();
}

// Read from a copy of its own: QSettings keeps what it read of a path for
// the whole process and takes it as current while the file's size and
// time stamp stay the same, which two saves of one length within a tick of
// the file system's coarse clock both leave (a "35" then a "70" read "35").
QString stored(MainFixture &f, const QString &section, const QString &key) {
    // Counts up over the whole process, so no two reads share a file name, and QSettings never
    // meets a path it has read before even if a temporary directory's name came round again.
    static int copies = 0;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("read_%1.cfg").arg(++copies));
    // A failed copy gives the same empty text as a key that is not in the file. Callers therefore
    // compare with a text that is not empty, which neither case can match.
    if (!QFile::copy(f.gm->environment().preferences_file_path, copy))
        return QString();
    QSettings file(copy, QSettings::IniFormat);
    // IniFormat takes the part before the slash as the section: "default" and "music_volume" read
    // music_volume under [default].
    return file.value(section + u'/' + key).toString();
}

// What the file holds for the key under both the account's section and
// "default"; "<differs>" when the two disagree.
QString stored_for_both(MainFixture &f, const QString &key) {
    // Two missing keys agree as well and come back as an empty text, not as "<differs>".
    const QString own = stored(f, ACCOUNT, key);
    return own == stored(f, QStringLiteral("default"), key) ? own : QStringLiteral("<differs>");
}

// Fills the "default" section alone, as a file left by an earlier run would. It has to run before
// f.open() for the screen to start from the value; the QSettings destructor writes the file out,
// so it is complete on return.
void write_preferences(MainFixture &f, const QString &key, const QString &value) {
    QSettings file(f.gm->environment().preferences_file_path, QSettings::IniFormat);
    file.setValue(QStringLiteral("default/") + key, value);
}

// Has to come before f.open(), so that the screen finds the track when it sets up its music.
// Without a track there would be no playing or paused state for the mute test to compare.
void with_track(MainFixture &f) {
    f.assets = [](const QString &path) {
        return path.startsWith(u"Assets/Images/Avatars/") || path == TRACK;
    };
}

QMediaPlayer *player(MainFixture &f) {
    return f.main->soundtrack_player;
}

// A village as the server sends it, enough for the upload to be allowed.
Json server_village() {
    // The doubled braces matter: {{"level", 1}} is an object with one key, while {"level", 1}
    // would become an array of two elements.
    return Json{{"id", 42}, {"name", "دژ سرور"}, {"buildings", {{"town_hall", {{"level", 1}}}}}};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// its namesake. Every test, and every row of one, builds its own MainFixture, so no theme, volume
// or session passes from one to the next.
class TestPersonalSettings : public QObject {
    Q_OBJECT

  private slots:
    // The test stores nothing beforehand, so these are the values a new fixture opens with: day
    // theme, music on, volume 70.
    void the_settings_open_on_the_stored_choices() {
        MainFixture f;
        f.open();
        open_settings(f);
        QCOMPARE(profile(f).title_label()->text(), QStringLiteral("تنظیمات بازی"));
        QVERIFY(!profile(f).back_button()->isHidden());
        auto *day = in_view<QPushButton>(f, QStringLiteral("ThemeDayButton"));
        auto *night = in_view<QPushButton>(f, QStringLiteral("ThemeNightButton"));
        // QVERIFY leaves the test when it fails, so the lines below can use both pointers without
        // a check.
        QVERIFY(day && night);
        QVERIFY(day->isChecked() && !night->isChecked());
        QCOMPARE(day->text(), QStringLiteral("تم روز"));
        QCOMPARE(night->text(), QStringLiteral("تم شب"));
        auto *mute = in_view<QPushButton>(f, QStringLiteral("MusicMuteButton"));
        QVERIFY(!mute->isChecked());
        QCOMPARE(mute->text(), QStringLiteral("موسیقی متن: فعال"));
        QCOMPARE(in_view<QLabel>(f, QStringLiteral("MusicVolumeTitle"))->text(),
                 QStringLiteral("میزان صدای موسیقی: 70\u066A"));
        auto *slider = in_view<QSlider>(f, QStringLiteral("MusicVolumeSlider"));
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 100);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->value(), 70);
        // Room for a finger on a phone.
        QVERIFY(day->minimumHeight() >= 48 && mute->minimumHeight() >= 48);
        QVERIFY(slider->minimumHeight() >= 54);
        // Signed out there is no account to leave.
        QVERIFY(!in_view(f, QStringLiteral("LogoutButton")));
        QVERIFY(!in_view(f, QStringLiteral("OnlineAccountTitle")));
        // The back button leads to the profile view again.
        profile(f).back_button()->click();
        // No event loop turn lies between the click and these checks: the title must have changed,
        // and the slider must be out of the shown body, by the time click() returns.
        QCOMPARE(profile(f).title_label()->text(), QStringLiteral("پروفایل شخصی"));
        QVERIFY(!in_view(f, QStringLiteral("MusicVolumeSlider")));
    }

    // The last two rows press the button that is already checked. A checkable button can come
    // unchecked by that, so "day pressed again" expects day both in the account and on the pair.
    void the_theme_pair_shows_the_stored_theme_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("after");
        QTest::newRow("day to night") << "day"
                                      << "ThemeNightButton"
                                      << "night";
        QTest::newRow("night to day") << "night"
                                      << "ThemeDayButton"
                                      << "day";
        QTest::newRow("day pressed again") << "day"
                                           << "ThemeDayButton"
                                           << "day";
        QTest::newRow("night pressed again") << "night"
                                             << "ThemeNightButton"
                                             << "night";
    }
    void the_theme_pair_shows_the_stored_theme() {
        QFETCH(QString, before);
        QFETCH(QString, pressed);
        QFETCH(QString, after);
        MainFixture f;
        f.open();
        // The name is set so that the choice has an account section to go to; stored_for_both()
        // reads that section next to "default".
        f.gm->state->account.name = ACCOUNT;
        f.gm->state->account.theme_mode = before;
        // The theme was put into the account after the screen opened, so it is applied by hand;
        // otherwise the "night" rows would start on a screen still drawn for the day.
        f.main->_apply_game_theme();
        open_settings(f);
        // A QPointer turns null when its button is destroyed, which lets the test ask later
        // whether the view was really built anew. A raw pointer would dangle.
        const QPointer<QPushButton> old_button = in_view<QPushButton>(f, pressed);
        old_button->click();
        f.end_frame();
        // Widgets given to deleteLater() die only when their DeferredDelete event is delivered,
        // and processEvents() called from a test does not do that. Sent here by hand, it makes the
        // check of old_button below meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.gm->state->account.theme_mode, after);
        // The theme lives in three places that have to agree after the press: the account, the
        // main screen's flag and the preferences file.
        QCOMPARE(f.main->night_theme_active, after == u"night");
        QCOMPARE(stored_for_both(f, QStringLiteral("theme_mode")), after);
        // Built again, whichever was pressed: the old button is gone and the
        // new pair shows the stored theme, even after a press that let an
        // already pressed button spring up.
        QVERIFY(!old_button);
        QVERIFY(!f.main->modals.personal_profile_modal->isHidden());
        // Both buttons are looked up again, since those from before the press no longer exist.
        QCOMPARE(in_view<QPushButton>(f, QStringLiteral("ThemeDayButton"))->isChecked(), after == u"day");
        QCOMPARE(in_view<QPushButton>(f, QStringLiteral("ThemeNightButton"))->isChecked(), after == u"night");
        QCOMPARE(profile(f).title_label()->text(), QStringLiteral("تنظیمات بازی"));
    }

    void mute_and_volume_are_stored_at_every_change() {
        MainFixture f;
        // The track must be available before open(), or the playback states below would have
        // nothing behind them.
        with_track(f);
        f.open();
        f.gm->state->account.name = ACCOUNT;
        open_settings(f);
        auto *mute = in_view<QPushButton>(f, QStringLiteral("MusicMuteButton"));
        mute->click();
        QVERIFY(f.gm->state->account.music_muted);
        QCOMPARE(mute->text(), QStringLiteral("موسیقی متن: بی‌صدا"));
        QCOMPARE(stored_for_both(f, QStringLiteral("music_muted")), QStringLiteral("true"));
        // Muting pauses and does not stop: a paused player keeps its position, so the second press
        // goes on from there.
        QCOMPARE(player(f)->playbackState(), QMediaPlayer::PausedState);
        mute->click();
        QVERIFY(!f.gm->state->account.music_muted);
        QCOMPARE(mute->text(), QStringLiteral("موسیقی متن: فعال"));
        QCOMPARE(stored_for_both(f, QStringLiteral("music_muted")), QStringLiteral("false"));
        QCOMPARE(player(f)->playbackState(), QMediaPlayer::PlayingState);

        // A drag passes every step; each is stored and heard at once.
        auto *slider = in_view<QSlider>(f, QStringLiteral("MusicVolumeSlider"));
        auto *title = in_view<QLabel>(f, QStringLiteral("MusicVolumeTitle"));
        // The slider stands at 70, so starting at 69 makes each of the 35 calls a real change;
        // QSlider emits valueChanged only when the value differs. No event loop turn follows, so
        // the last step must be in the file at once, not after a delay.
        for (int step = 69; step >= 35; --step)
            slider->setValue(step);
        QCOMPARE(stored_for_both(f, QStringLiteral("music_volume")), QStringLiteral("35"));
        QCOMPARE(title->text(), QStringLiteral("میزان صدای موسیقی: 35\u066A"));
        // The slider's percent becomes the output's 0 to 1 scale in a straight line: 35 gives
        // 0.35. The small tolerance is for float rounding.
        QVERIFY(qAbs(player(f)->audioOutput()->volume() - 0.35f) < 1e-6f);
        // From "35" to "70" the file keeps its length, the very case for which stored() reads a
        // fresh copy.
        slider->setValue(70);
        QCOMPARE(title->text(), QStringLiteral("میزان صدای موسیقی: 70\u066A"));
        QCOMPARE(f.gm->state->account.music_volume, 70.0);
        QCOMPARE(stored_for_both(f, QStringLiteral("music_volume")), QStringLiteral("70"));
        QVERIFY(qAbs(player(f)->audioOutput()->volume() - 0.7f) < 1e-6f);
    }

    void the_view_fits_a_phone_and_a_desktop_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("signed_in");
        // Two sizes, two themes and two sign-in states make eight rows, with names such as
        // "412x915 night signed in". The signed-in rows matter because the account part adds
        // controls to the card.
        for (const QSize size : {QSize(1280, 720), QSize(412, 915)})
            for (const char *theme : {"day", "night"})
                for (const bool signed_in : {false, true})
                    QTest::addRow("%dx%d %s %s", size.width(), size.height(), theme,
                                  signed_in ? "signed in" : "signed out")
                        << size << QString::fromLatin1(theme) << signed_in;
    }
    void the_view_fits_a_phone_and_a_desktop() {
        QFETCH(QSize, size);
        QFETCH(QString, theme);
        QFETCH(bool, signed_in);
        MainFixture f(signed_in);
        f.open(size);
        // isVisible() is true only when all the parents are shown too, so without this the card
        // check would fail and there would be no laid-out geometry to measure.
        f.main->show();
        f.gm->state->account.theme_mode = theme;
        f.main->_apply_game_theme();
        open_settings(f);
        // Lets the waiting show, resize and layout events run before positions are read.
        QCoreApplication::processEvents();
        auto *card = in_view(f, QStringLiteral("PersonalSettingsCard"));
        QVERIFY(card && card->isVisible());
        // The card is narrow enough for its list, which never scrolls sideways.
        auto *scroll = in_view<QScrollArea>(f, QStringLiteral("PersonalSettingsScroll"));
        // The card's place is taken relative to the viewport, not to the scrolled content.
        // QRect::right() is left + width - 1, so a card 400 wide at 0 ends at 399 and just fits a
        // viewport of 400.
        const QRect card_in_view(card->mapTo(scroll->viewport(), QPoint()), card->size());
        QVERIFY2(card_in_view.left() >= 0 && card_in_view.right() < scroll->viewport()->width(),
                 qPrintable(
                     QStringLiteral("%1 in %2").arg(card_in_view.width()).arg(scroll->viewport()->width())));
        const QRect screen = f.main->rect();
        // Every control stands whole inside the card and on the screen, and
        // each text fits the width it was given.
        for (QWidget *control : card->findChildren<QWidget *>()) {
            // Hidden controls may never have been laid out, so their geometry says nothing.
            if (!control->isVisible())
                continue;
            const QRect on_card(control->mapTo(card, QPoint()), control->size());
            QVERIFY2(card->rect().contains(on_card), qPrintable(control->objectName()));
            const QRect on_screen(control->mapTo(f.main.get(), QPoint()), control->size());
            // Only the sides are compared with the screen: a control further down the list may lie
            // below the edge until the player scrolls to it.
            QVERIFY2(screen.left() <= on_screen.left() && on_screen.right() <= screen.right(),
                     qPrintable(control->objectName()));
            QString shown;
            if (auto *label = qobject_cast<QLabel *>(control))
                shown = label->text();
            else if (auto *button = qobject_cast<QPushButton *>(control))
                shown = button->text();
            auto *label = qobject_cast<QLabel *>(control);
            // A wrapping label may be narrower than its text, so its height is what can run short;
            // a text on one line is measured by its width instead.
            if (label && label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(shown));
            else if (!shown.isEmpty())
                QVERIFY2(control->fontMetrics().horizontalAdvance(shown) <= control->width(),
                         qPrintable(shown));
        }
        // Pictures are saved only when the variable names a folder, for example
        // settings_412x915_night_in.png. The result of save() is not looked at, so a failed
        // picture does not fail the test.
        if (const QString dir = qEnvironmentVariable("KOHANDEZH_SCREENSHOT_DIR"); !dir.isEmpty())
            f.main->grab().save(QDir(dir).filePath(QStringLiteral("settings_%1x%2_%3_%4.png")
                                                       .arg(size.width())
                                                       .arg(size.height())
                                                       .arg(theme, signed_in ? u"in" : u"out")));
    }

    void a_volume_outside_the_slider_is_shown_not_stored_data() {
        QTest::addColumn<double>("volume");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("title");
        // Slider and title part ways here: 150 puts the slider at its end, 100, while the title
        // still says 150. For -5 they show 0 and -5.
        QTest::newRow("above") << 150.0 << 100 << QStringLiteral("میزان صدای موسیقی: 150\u066A");
        QTest::newRow("below") << -5.0 << 0 << QStringLiteral("میزان صدای موسیقی: -5\u066A");
        // The fraction is cut, not rounded: 35.7 shows as 35 in both places, where rounding would
        // give 36.
        QTest::newRow("a fraction") << 35.7 << 35 << QStringLiteral("میزان صدای موسیقی: 35\u066A");
    }
    void a_volume_outside_the_slider_is_shown_not_stored() {
        QFETCH(double, volume);
        QFETCH(int, position);
        QFETCH(QString, title);
        MainFixture f;
        f.open();
        // Set in the account after open(), because loading replaces a volume out of range, as the
        // next test shows, and the view would never see it.
        f.gm->state->account.music_volume = volume;
        open_settings(f);
        QCOMPARE(in_view<QSlider>(f, QStringLiteral("MusicVolumeSlider"))->value(), position);
        QCOMPARE(in_view<QLabel>(f, QStringLiteral("MusicVolumeTitle"))->text(), title);
        // Building the view moved the slider, which must not have stored
        // the clamped value over the player's own.
        QCOMPARE(f.gm->state->account.music_volume, volume);
    }

    void a_file_volume_outside_the_range_opens_at_seventy() {
        MainFixture f;
        // Written before open(), which reads it. The file's 150 is replaced by 70 on loading and
        // not clamped to 100, unlike a value already in the account.
        write_preferences(f, QStringLiteral("music_volume"), QStringLiteral("150"));
        f.open();
        open_settings(f);
        QCOMPARE(in_view<QSlider>(f, QStringLiteral("MusicVolumeSlider"))->value(), 70);
        QCOMPARE(in_view<QLabel>(f, QStringLiteral("MusicVolumeTitle"))->text(),
                 QStringLiteral("میزان صدای موسیقی: 70\u066A"));
    }

    void signed_in_the_view_offers_the_sign_out() {
        MainFixture f(true);
        f.open();
        open_settings(f);
        auto *logout = in_view<QPushButton>(f, QStringLiteral("LogoutButton"));
        QVERIFY(logout && logout->isEnabled());
        QCOMPARE(logout->text(), QStringLiteral("خروج از حساب"));
        QVERIFY(logout->minimumHeight() >= 48);
        QCOMPARE(in_view<QLabel>(f, QStringLiteral("OnlineAccountTitle"))->text(),
                 QStringLiteral("حساب آنلاین"));
    }

    void before_a_server_village_the_sign_out_uploads_nothing() {
        MainFixture f(true);
        f.open();
        // The ground for the whole test: with no server village applied, the sign-out has nothing
        // it may upload.
        QVERIFY(!f.gm->has_applied_online_village());
        open_settings(f);
        QSignalSpy switched(f.main.get(), &Main::signed_out);
        // Drops what opening the screen sent, so that the loop below sees only requests made from
        // the sign-out on.
        f.server.clear_requests();
        in_view<QPushButton>(f, QStringLiteral("LogoutButton"))->click();
        // Counted straight after the click: with no upload to wait for, signed_out must be emitted
        // inside the press itself, and once.
        QCOMPARE(switched.count(), 1);
        QVERIFY(!f.client->is_authenticated());
        // Gives an upload sent by mistake the chance to reach the test server before its requests
        // are read. Other requests are allowed; only the village state path is not.
        QCoreApplication::processEvents();
        for (const RecordedRequest &request : f.server.requests())
            QVERIFY2(request.path() != "/api/v1/village/state", request.method.constData());
    }

    void the_sign_out_uploads_once_and_goes_on_whatever_the_answer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("silent");
        QTest::newRow("accepted") << 200 << false;
        QTest::newRow("refused") << 500 << false;
        // The status of this row is not used: a silent server gives no answer at all.
        QTest::newRow("timed out") << 0 << true;
    }
    void the_sign_out_uploads_once_and_goes_on_whatever_the_answer() {
        QFETCH(int, status);
        QFETCH(bool, silent);
        MainFixture f(true);
        f.open();
        f.gm->apply_online_village(Json::object(), server_village());
        QVERIFY(f.main->_online_state_upload_allowed());
        open_settings(f);

        ScriptedResponse answer =
            silent ? ScriptedResponse::never_answer() : ScriptedResponse::json(status, R"({"ok":true})");
        // A held answer keeps the upload open until release_held(), so the state in between can be
        // checked without a race. The silent row has no answer to hold.
        answer.held = !silent;
        f.server.route("PUT", "/api/v1/village/state", answer);
        f.server.clear_requests();
        // The window as the application holds it, switching to the sign-in
        // screen when the main screen asks.
        ScreenHost window;
        DesktopHostPage host_page;
        OnlineClient &client = *f.client;
        // Once the window owns the screen, this pointer is the test's way to reach it, and it
        // turns null when the screen is destroyed.
        const QPointer<Main> main_screen = f.main.get();
        QObject::connect(
            main_screen, &Main::signed_out, &window,
            [&] {
                window.set_screen(new Login(LoginServices{client, host_page}));
            },
            Qt::QueuedConnection);
        // The window takes ownership here and f.main is empty from now on, so the lookups below go
        // through main_screen and not through in_view().
        window.set_screen(f.main.release());

        // Taken before the press, as the body the upload has to carry. In ordered_json the order
        // of the keys counts in the comparison too.
        const Json snapshot = f.gm->online_village_snapshot();
        auto *logout = main_screen->findChild<QPushButton *>(QStringLiteral("LogoutButton"));
        logout->click();
        QVERIFY(f.server.wait_for_requests(1));
        // While the upload waits the button is closed, and even a press
        // that reaches the sign-out starts nothing more.
        QVERIFY(!logout->isEnabled());
        logout->click();
        // click() on a disabled button does nothing, so the method is called directly as well to
        // show that it refuses a second run by itself.
        main_screen->findChild<PersonalProfile *>(QStringLiteral("PersonalProfile"))->_logout_online();
        QVERIFY(client.is_authenticated());
        // Built again meanwhile (a theme press), the view keeps it closed.
        main_screen->findChild<QPushButton *>(QStringLiteral("ThemeNightButton"))->click();
        auto *rebuilt = main_screen->findChild<QPushButton *>(QStringLiteral("LogoutButton"));
        // A different pointer proves the view was rebuilt; the new button must take its closed
        // state from the running sign-out, not from the old button.
        QVERIFY(rebuilt && rebuilt != logout && !rebuilt->isEnabled());
        QCOMPARE(f.server.requests().first().method, QByteArray("PUT"));
        QCOMPARE(Json::parse(f.server.requests().first().body.toStdString()), snapshot);

        if (!silent)
            f.server.release_held();
        // The silent row ends only when the client gives the upload up, which may take longer than
        // the five seconds QTRY_VERIFY waits by default.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Login *>(window.screen()), 10000);
        QTRY_VERIFY(!main_screen);
        QVERIFY(!client.is_authenticated());
        // A missing token and an empty one both count as signed out here, as value_or() turns the
        // first into the second.
        QCOMPARE(
            SessionFile::read_token(f.dir.filePath(QStringLiteral("online_session.cfg"))).value_or(QString()),
            QString());
        // Still one request after the second click, the direct call and the theme press: no
        // repeated upload and no other call to the server.
        QCOMPARE(f.server.request_count(), 1);
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc file is
// included below because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TestPersonalSettings)
#include "test_personal_settings.moc"
