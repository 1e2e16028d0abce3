#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The small files the game reads at start (the preferences, the session, the
// player's village layout) and the two it writes. The folder is the
// player's, but whatever sits at a path may change between two looks at it,
// so a file is opened once, without blocking, and everything is decided on
// that one descriptor: only a regular file of at most `max_bytes` is read,
// and its bytes come from the descriptor itself. A FIFO, a device, a socket
// or a directory in its place, or a file grown huge, is refused at once. A
// symbolic link counts as what it points to: a link to a small regular file
// is read (people keep their configuration in linked folders), a link to
// anything else or to nothing is refused.
namespace SmallFile {

inline constexpr qint64 MAX_BYTES = 1024 * 1024;

enum class Status {
    Missing, // nothing there: the defaults, and a save may create it
    Read,    // a regular file within the limit, whose bytes came with it
    Refused, // anything else: the defaults
};

struct ReadResult {
    Status status = Status::Missing;
    QByteArray bytes;
    QString reason; // why it was refused, in English for the log
    // Refused for its size alone: a regular file, ours, that a save may replace.
    bool oversized = false;
};

struct ReadOptions {
    qint64 max_bytes = MAX_BYTES;
    // For a file that keeps a secret: one that others may read or write is
    // narrowed to 0600 on the spot, and the folder that holds it to 0700.
    bool owner_only = false;
};

ReadResult read(const QString &path, const ReadOptions &options);
inline ReadResult read(const QString &path) {
    return read(path, ReadOptions{});
}

struct WriteResult {
    bool written = false;
    // The thing at the path is not ours to replace (see replace()); `reason`
    // says what it is. Otherwise a failed write is the disk's.
    bool refused = false;
    QString reason;
};

struct WriteOptions {
    // Created 0600 whatever the old file's mode, in a folder made 0700.
    bool owner_only = false;
};

// Replaces the file at `path` whole: the bytes go to a new file beside it,
// which then takes its name, so a crash never leaves half a file behind. A
// regular file of any size or content is replaced (it is ours; too large or
// too garbled to read, it would otherwise lock the game out of its own file
// for good); a link to a regular file has the file it names replaced, and
// stays a link. Anything else at the path is refused and left alone.
WriteResult replace(const QString &path, const QByteArray &bytes, const WriteOptions &options);

} // namespace SmallFile
