#pragma once

#include "online/ui/KeyboardLayouts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QSoundEffect;

// The key sounds: a few players used in turn, so quick presses overlap
// instead of cutting each other off. Each press picks a pitch variant (a
// file recorded at that pitch) and a volume at random. A missing file, or a
// machine without a sound device, only silences.
class KeySounds final : public QObject {
    Q_OBJECT
  public:
    static constexpr int AUDIO_POOL_SIZE = 6;
    static constexpr double MIN_PITCH = 0.96;
    static constexpr double MAX_PITCH = 1.04;
    static constexpr double MIN_VOLUME_DB = -3.0;
    static constexpr double MAX_VOLUME_DB = -1.0;

    // `with_players` false makes no players at all (a silent keyboard).
    explicit KeySounds(bool with_players, QObject *parent = nullptr);

    // ":/Assets/Audio/keyboard_tap.wav" and its kin.
    static QString base_file(KeySound kind);
    // The variant of `base` for a pitch factor, to the nearest hundredth:
    // "keyboard_tap_p097.wav" for 0.97.
    static QString variant_file(const QString &base, double pitch);
    // The file a press of `kind` plays at `pitch`: the pitch variant, else the
    // plain file, else the tap sound's; empty when none is packed.
    QString file_for(KeySound kind, double pitch) const;

    void _play_key_sound(KeySound kind);

    int player_count() const { return static_cast<int>(m_players.size()); }
    int next_player() const { return m_next; }

  private:
    bool has_file(const QString &file) const;

    QList<QSoundEffect *> m_players;
    int m_next = 0;
    mutable QHash<QString, bool> m_present;
};
