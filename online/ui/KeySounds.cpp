#include "online/ui/KeySounds.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSoundEffect>
#include <QUrl>

#include <cmath>

KeySounds::KeySounds(bool with_players, QObject *parent) : QObject(parent) {
    if (!with_players)
        return;
    for (int i = 0; i < AUDIO_POOL_SIZE; ++i)
        m_players.append(new QSoundEffect(this));
}

QString KeySounds::base_file(KeySound kind) {
    switch (kind) {
    case KeySound::Tap:
        return QStringLiteral(":/Assets/Audio/keyboard_tap.wav");
    case KeySound::Space:
    case KeySound::Special:
        return QStringLiteral(":/Assets/Audio/keyboard_space.wav");
    case KeySound::Delete:
        return QStringLiteral(":/Assets/Audio/keyboard_delete.wav");
    case KeySound::Enter:
        return QStringLiteral(":/Assets/Audio/keyboard_enter.wav");
    }
    return QString();
}

QString KeySounds::variant_file(const QString &base, double pitch) {
    const int hundredths = static_cast<int>(std::lround(pitch * 100.0));
    QString stem = base;
    if (stem.endsWith(QStringLiteral(".wav")))
        stem.chop(4);
    return QStringLiteral("%1_p%2.wav").arg(stem).arg(hundredths, 3, 10, QLatin1Char('0'));
}

bool KeySounds::has_file(const QString &file) const {
    auto it = m_present.constFind(file);
    if (it != m_present.constEnd())
        return it.value();
    const bool present = QFile::exists(file);
    m_present.insert(file, present);
    return present;
}

QString KeySounds::file_for(KeySound kind, double pitch) const {
    QStringList bases{base_file(kind)};
    if (kind != KeySound::Tap)
        bases.append(base_file(KeySound::Tap));
    for (const QString &base : bases) {
        const QString variant = variant_file(base, pitch);
        if (has_file(variant))
            return variant;
        if (has_file(base))
            return base;
    }
    return QString();
}

void KeySounds::_play_key_sound(KeySound kind) {
    if (m_players.isEmpty())
        return;
    QRandomGenerator *random = QRandomGenerator::global();
    const double pitch = MIN_PITCH + (MAX_PITCH - MIN_PITCH) * random->generateDouble();
    const QString file = file_for(kind, pitch);
    if (file.isEmpty())
        return;
    const double decibels = MIN_VOLUME_DB + (MAX_VOLUME_DB - MIN_VOLUME_DB) * random->generateDouble();
    QSoundEffect *player = m_players[m_next];
    m_next = (m_next + 1) % static_cast<int>(m_players.size());
    const QUrl source(QStringLiteral("qrc") + file);
    if (player->source() != source)
        player->setSource(source);
    player->setVolume(static_cast<float>(std::pow(10.0, decibels / 20.0)));
    player->play();
}
