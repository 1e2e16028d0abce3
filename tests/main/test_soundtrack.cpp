// The background music: its loudness from the stored volume, the mute that
// pauses and goes on from the same point, and a main screen whose track is
// missing. The player runs on GStreamer without a sound device; what is
// checked is its state and volume, not sound.
#include "fixture_main.h"

#include "main/SoundtrackVolume.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const QString TRACK = QStringLiteral("Assets/Audio/SoundTrack/Track_01.mp3");

// Makes the avatar pictures and the track count as present and everything else as missing. The
// tests call it before open(), because the player gets its source while the screen is being built.
void with_track(MainFixture &f) {
    f.assets = [](const QString &path) {
        return path.startsWith(u"Assets/Images/Avatars/") || path == TRACK;
    };
}

// Writes the flag straight into the account state, then has the main screen apply it. It needs an
// opened fixture, since it goes through f.main.
void set_muted(MainFixture &f, bool muted) {
    f.gm->state->account.music_muted = muted;
    f.main->_apply_soundtrack_settings();
}

} // namespace

// Each test builds its own MainFixture, so volume, mute and playback position never carry over
// from one test to the next.
class TestSoundtrack : public QObject {
    Q_OBJECT

  private slots:
    void the_volume_becomes_a_level_data() {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("decibels");
        QTest::addColumn<double>("factor");
        QTest::newRow("full") << 100.0 << 0.0 << 1.0;
        // 70 is a factor of 0.7, and 20 * log10(0.7) is about -3.098 dB.
        QTest::newRow("default") << 70.0 << -3.098 << 0.7;
        QTest::newRow("one") << 1.0 << -40.0 << 0.01;
        // Zero has no logarithm, so the scale ends at -80 dB, which is 10^(-80/20) = 0.0001 as a
        // factor.
        QTest::newRow("zero is the floor") << 0.0 << -80.0 << 0.0001;
        QTest::newRow("above the range") << 150.0 << 0.0 << 1.0;
        QTest::newRow("below the range") << -5.0 << -80.0 << 0.0001;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -3.098 << 0.7;
        // Infinity is not clamped to 100 as 150 is: a value that is not finite falls back to the
        // default of 70.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << -3.098 << 0.7;
    }
    void the_volume_becomes_a_level() {
        QFETCH(double, stored);
        QFETCH(double, decibels);
        QFETCH(double, factor);
        // The decibels in the table are rounded to three places, hence the wide tolerance; the
        // factors are exact enough for 1e-12.
        QVERIFY2(std::abs(SoundtrackVolume::decibels(stored) - decibels) < 0.0005,
                 qPrintable(QString::number(SoundtrackVolume::decibels(stored))));
        QVERIFY(std::abs(SoundtrackVolume::linear_factor(stored) - factor) < 1e-12);
    }

    void the_music_starts_with_the_screen_and_follows_the_volume() {
        MainFixture f;
        with_track(f);
        Main &main = f.open();
        QMediaPlayer *player = main.soundtrack_player;
        QVERIFY(player);
        QCOMPARE(player->objectName(), QStringLiteral("BackgroundSoundtrack"));
        QCOMPARE(player->parent(), &main);
        QCOMPARE(player->source(), QUrl(QStringLiteral("qrc:/") + TRACK));
        QCOMPARE(player->loops(), int(QMediaPlayer::Infinite));
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        QVERIFY(qAbs(player->audioOutput()->volume() - 0.7f) < 1e-6f);
        // At 0 the track plays on at the floor, unheard, rather than stopping.
        main._on_music_volume_changed(0, nullptr);
        // The tolerance is tighter here, because 1e-6 would already be one percent of the floor.
        QVERIFY(qAbs(player->audioOutput()->volume() - 0.0001f) < 1e-9f);
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        main._on_music_volume_changed(100, nullptr);
        QVERIFY(qAbs(player->audioOutput()->volume() - 1.0f) < 1e-6f);
    }

    void muting_pauses_and_unmuting_goes_on_where_it_paused() {
        MainFixture f;
        with_track(f);
        f.open();
        QMediaPlayer *player = f.main->soundtrack_player;
        // Waits for real progress past 300 ms, so that a later rewind to the start can be told
        // from going on.
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 300, 15000);
        set_muted(f, true);
        QCOMPARE(player->playbackState(), QMediaPlayer::PausedState);
        QTest::qWait(100);
        const qint64 paused_at = player->position();
        QVERIFY(paused_at > 300);
        // Music still running would move on by about 400 ms here, well over the 100 ms allowed
        // below.
        QTest::qWait(400);
        QVERIFY2(qAbs(player->position() - paused_at) < 100, qPrintable(QString::number(player->position())));
        set_muted(f, false);
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        // Not rewound: it goes on from the paused point.
        QVERIFY2(player->position() >= paused_at - 100, qPrintable(QString::number(player->position())));
        // The playing state alone does not prove progress, so the position has to grow as well.
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > paused_at + 200, 15000);
    }

    void a_screen_started_muted_holds_the_music_back() {
        MainFixture f;
        with_track(f);
        {
            // The inner scope matters: QSettings writes its file at the latest when destroyed, so
            // the flag is on disk before open() reads the preferences.
            QSettings file(f.gm->environment().preferences_file_path, QSettings::IniFormat);
            file.setValue(QStringLiteral("default/music_muted"), QStringLiteral("true"));
        }
        f.open();
        // Paused rather than stopped: the track is loaded and only waits for the unmute.
        QCOMPARE(f.main->soundtrack_player->playbackState(), QMediaPlayer::PausedState);
        set_muted(f, false);
        QCOMPARE(f.main->soundtrack_player->playbackState(), QMediaPlayer::PlayingState);
    }

    void without_the_track_the_player_is_silent_and_the_settings_still_apply() {
        MainFixture f;
        Main &main = f.open();
        QMediaPlayer *player = main.soundtrack_player;
        QVERIFY(player);
        QVERIFY(player->source().isEmpty());
        QVERIFY(!player->audioOutput());
        main._on_music_volume_changed(1, nullptr);
        set_muted(f, true);
        set_muted(f, false);
        // Neither the mute nor the unmute moves a player without a source out of the stopped
        // state.
        QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
        // The volume is stored even though there is no audio output to apply it to.
        QCOMPARE(f.gm->state->account.music_volume, 1.0);
    }
};

QTEST_MAIN(TestSoundtrack)
#include "test_soundtrack.moc"
