// The background music: one looping track for the whole run, paused while
// muted so unmuting goes on where it stopped.
#include "main/Main.h"

#include "main/SoundtrackVolume.h"
#include "state/GameManager.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace {

constexpr const char *TRACK_PATH = "Assets/Audio/SoundTrack/Track_01.mp3";

} // namespace

void Main::_initialize_soundtrack() {
    if (soundtrack_player)
        return;
    soundtrack_player = new QMediaPlayer(this);
    soundtrack_player->setObjectName(QStringLiteral("BackgroundSoundtrack"));
    const QString track = QString::fromLatin1(TRACK_PATH);
    // Without a track the player needs no output: asking for one probes the
    // sound server, which a machine without one answers with warnings.
    if (asset_exists(track)) {
        auto *output = new QAudioOutput(soundtrack_player);
        output->setObjectName(QStringLiteral("BackgroundSoundtrackOutput"));
        soundtrack_player->setAudioOutput(output);
        soundtrack_player->setSource(QUrl(QStringLiteral("qrc:/") + track));
        soundtrack_player->setLoops(QMediaPlayer::Infinite);
        soundtrack_player->play();
    }
    _apply_soundtrack_settings();
}

void Main::_apply_soundtrack_settings() {
    if (!soundtrack_player)
        return;
    const GameManager &gm = game_manager();
    const double stored = gm.state ? gm.state->account.music_volume : SoundtrackVolume::DEFAULT_PERCENT;
    const bool muted = gm.state && gm.state->account.music_muted;
    if (QAudioOutput *output = soundtrack_player->audioOutput())
        output->setVolume(static_cast<float>(SoundtrackVolume::linear_factor(stored)));
    // Without a track there is nothing to pause or go on with.
    if (soundtrack_player->source().isEmpty())
        return;
    // Never stop(): it rewinds, and unmuting would start the track over.
    if (muted && soundtrack_player->playbackState() == QMediaPlayer::PlayingState)
        soundtrack_player->pause();
    else if (!muted && soundtrack_player->playbackState() != QMediaPlayer::PlayingState)
        soundtrack_player->play();
}

void Main::_release_soundtrack() {
    if (!soundtrack_player)
        return;
    // The media back end takes its decoder apart on its own callbacks: a
    // player deleted with its track still loaded gets them while half gone
    // and crashes the quit. Dropping the source first ends the decoder while
    // the player stands whole.
    soundtrack_player->stop();
    soundtrack_player->setSource(QUrl());
    delete soundtrack_player;
    soundtrack_player = nullptr;
}

void Main::_return_to_sign_in() {
    emit signed_out();
}
