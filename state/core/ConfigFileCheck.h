#pragma once

#include <QString>
#include <QtGlobal>

// Whether a small configuration file (the preferences, the session) may be
// handed to QSettings, which reads a file whole and blocks on whatever it
// opens. Only a regular file of at most `max_bytes` passes; a FIFO, a device,
// a socket or a directory in its place, or a file grown huge, is refused, so
// the game starts on its defaults at once and leaves the thing alone (it
// neither reads nor writes it). A symbolic link counts as what it points to:
// a link to a small regular file passes (people keep their configuration in
// linked folders), a link to anything else or to nothing is refused.
//
// The check and the later open are two steps; the folder is the player's
// own, so only the player could swap the file in between.
namespace ConfigFileCheck {

inline constexpr qint64 MAX_CONFIG_FILE_BYTES = 1024 * 1024;

enum class Verdict {
    Missing, // nothing there: the defaults, and a save may create it
    Usable,  // a regular file within the limit
    Refused, // something else: the defaults, and no save touches it
};

struct Result {
    Verdict verdict = Verdict::Missing;
    QString reason; // why it was refused, in English for the log
};

Result check(const QString &path, qint64 max_bytes = MAX_CONFIG_FILE_BYTES);

} // namespace ConfigFileCheck
