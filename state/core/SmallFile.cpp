/*
 * Reads a small file whole within a byte limit, and replaces a file by renaming a finished new one
 * over it. `read` opens first and then examines the descriptor, so its checks and the bytes
 * concern the same file. `replace` follows a link to its target, writes a sibling file, flushes
 * and closes it, and renames it last, so a failure before that leaves the old contents in place.
 * Both tell a refusal, which carries a reason, from a default-built result, which `read` gives for
 * a missing file and `replace` for a failed write.
 */
#include "state/core/SmallFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace SmallFile {

namespace {

ReadResult refused(QString reason) {
    ReadResult result;
    result.status = Status::Refused;
    result.reason = std::move(reason);
    return result;
}

// Callers come here only after finding that the mode is not a regular file's, so the last answer
// covers the remaining kinds.
QString kind_of(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// `lstat` looks at the link itself, where `stat` would follow it. A failed look counts as no link.
bool is_link(const QByteArray &native) {
    struct stat info {};
    return ::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// `mode` is that of the thing reached through any link, while the path is looked at again to see
// whether a link led there.
QString described(const QByteArray &native, mode_t mode) {
    return is_link(native) ? QStringLiteral("a link to %1").arg(kind_of(mode)) : kind_of(mode);
}

QString too_large(qint64 size, qint64 limit) {
    return QStringLiteral("%1 bytes, more than the %2 allowed").arg(size).arg(limit);
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Why an open failed, as the thing at the path shows it (nothing there at
// all is no refusal: the file is simply missing).
std::optional<ReadResult> open_failure(const QByteArray &native, int error) {
    // A link whose target is gone fails with the same error as a missing file, so only a look at
    // the path tells them apart.
    if (error == ENOENT || error == ENOTDIR) {
        if (is_link(native))
            return refused(QStringLiteral("a link to nothing"));
        return std::nullopt;
    }
    if (error == ELOOP)
        return refused(QStringLiteral("a loop of links"));
    // Some kinds fail at the open itself, a socket for one, so the kind is looked up here to give
    // a clearer reason than the error number.
    struct stat info {};
    if (::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return refused(described(native, info.st_mode));
    return refused(QStringLiteral("cannot be read (errno %1)").arg(error));
}

// Takes access from group and others when the file grants them any: a file of 0644 becomes 0600,
// and a folder of 0755 becomes 0700. The folder is looked at only when the file was open to
// others. The results of the mode changes are not checked, so the read goes on even if they fail.
void narrow_to_owner(int fd, const struct stat &info, const QString &path) {
    if ((info.st_mode & 077) == 0)
        return;
    ::fchmod(fd, 0600);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat folder_info {};
    if (::stat(folder.constData(), &folder_info) == 0 && (folder_info.st_mode & 077) != 0)
        ::chmod(folder.constData(), folder_info.st_mode & 0700);
}

// One `write` may take only part of the bytes, so the loop moves on by what was taken. An
// interrupted call is repeated, and a result of 0 counts as failure, which keeps the loop from
// spinning. Empty input succeeds without a call.
bool write_all(int fd, const QByteArray &bytes) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

WriteResult refused_write(QString reason) {
    WriteResult result;
    result.refused = true;
    result.reason = std::move(reason);
    return result;
}

} // namespace

ReadResult read(const QString &path, const ReadOptions &options) {
    if (path.isEmpty())
        return ReadResult{};
    const QByteArray native = QFile::encodeName(path);
    // Without blocking: opening a FIFO for reading waits for a writer.
    Descriptor file;
    file.fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) {
        // Kept at once, because the lookups in `open_failure` may overwrite `errno`.
        const int error = errno;
        if (std::optional<ReadResult> failure = open_failure(native, error))
            return *failure;
        return ReadResult{};
    }
    // What was opened, not what the path names now.
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return refused(QStringLiteral("cannot be examined (errno %1)").arg(errno));
    if (!S_ISREG(info.st_mode))
        return refused(described(native, info.st_mode));
    // Checked before the buffer is filled, so a file already known to be too large costs no
    // reading.
    if (static_cast<qint64>(info.st_size) > options.max_bytes) {
        ReadResult result = refused(too_large(static_cast<qint64>(info.st_size), options.max_bytes));
        result.oversized = true;
        return result;
    }
    // Comes after the checks of kind and size, so a refused file keeps its mode.
    if (options.owner_only)
        narrow_to_owner(file.fd, info, path);

    // One byte more than allowed tells a file that grew since.
    QByteArray bytes(static_cast<qsizetype>(options.max_bytes) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    // Reads may come back short, so the loop runs until the end of the file or a full buffer. With
    // a limit of 100 the buffer holds 101 bytes: a file of exactly 100 ends with `total` at 100
    // and passes, while one more byte makes it 101 and is refused below.
    while (total < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + total, static_cast<size_t>(bytes.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refused(QStringLiteral("cannot be read (errno %1)").arg(errno));
        if (got == 0)
            break;
        total += got;
    }
    if (total > options.max_bytes) {
        ReadResult result = refused(QStringLiteral("grown past the %1 bytes allowed").arg(options.max_bytes));
        result.oversized = true;
        return result;
    }
    bytes.truncate(total);
    // The buffer was sized for the limit; this gives back what a shorter file did not use.
    bytes.squeeze();
    ReadResult result;
    result.status = Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

WriteResult replace(const QString &path, const QByteArray &bytes, const WriteOptions &options) {
    if (path.isEmpty())
        return WriteResult{};
    const QByteArray native = QFile::encodeName(path);
    QString target = path;
    mode_t old_mode = 0; // none: a new file takes the system's mask
    struct stat link_info {};
    // `lstat` comes first so that a link is noticed; for a link, `info` is then filled anew from
    // its target, and for anything else it stays as it is.
    if (::lstat(native.constData(), &link_info) == 0) {
        struct stat info = link_info;
        if (S_ISLNK(link_info.st_mode) && ::stat(native.constData(), &info) != 0)
            return refused_write(QStringLiteral("a link to nothing"));
        if (!S_ISREG(info.st_mode))
            return refused_write(described(native, info.st_mode));
        // The link stays; the file it names is replaced.
        if (S_ISLNK(link_info.st_mode))
            target = QFileInfo(path).canonicalFilePath();
        // Keeps the permission bits without the file type, for the new file to take over.
        old_mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return refused_write(QStringLiteral("cannot be examined (errno %1)").arg(errno));
    }
    // `canonicalFilePath` gives an empty string if the link's target has vanished since the check
    // above.
    if (target.isEmpty())
        return WriteResult{};

    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder))
            return WriteResult{};
        // Only a folder made here is narrowed, and of several made at once only the innermost; an
        // existing folder keeps its mode.
        if (options.owner_only)
            ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    // A new name beside the file, so the rename stays on one file system.
    Descriptor fresh;
    QByteArray fresh_name;
    // `O_EXCL` makes the open fail if the name is taken, so an existing file is never overwritten;
    // that case alone draws another name, up to 16 times.
    for (int attempt = 0; attempt < 16 && fresh.fd < 0; ++attempt) {
        fresh_name = QFile::encodeName(target) + ".new-" +
                     QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // The system's mask applies to a shared file, as to any file made anew.
        fresh.fd = ::open(fresh_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          options.owner_only ? 0600 : 0666);
        if (fresh.fd < 0 && errno != EEXIST)
            return WriteResult{};
    }
    if (fresh.fd < 0)
        return WriteResult{};
    const mode_t mode = options.owner_only ? 0600 : old_mode;
    // `fchmod` is not subject to the mask, so an old mode of 0664 comes back exactly. The flush
    // must come before the rename, or a crash could leave the final name on contents that never
    // reached the disk.
    const bool ok =
        (mode == 0 || ::fchmod(fresh.fd, mode) == 0) && write_all(fresh.fd, bytes) && ::fsync(fresh.fd) == 0;
    // Closed by hand because a late write error may show up only here. Setting `fd` to -1 then
    // keeps the destructor from closing the same number again.
    const int closed = ::close(fresh.fd);
    fresh.fd = -1;
    // The rename is tried only if every earlier step succeeded; on any failure the new file is
    // removed.
    if (!ok || closed != 0 || ::rename(fresh_name.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(fresh_name.constData());
        return WriteResult{};
    }
    WriteResult result;
    result.written = true;
    return result;
}

} // namespace SmallFile
