/*
 * Judges a path by its metadata first and opens it only as the last step, because opening a FIFO
 * can block until a writer appears. An absent path yields the default Result, Missing; a failed
 * later step yields Refused with a reason for the log.
 */
#include "state/core/ConfigFileCheck.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace ConfigFileCheck {

namespace {

Result refused(QString reason) {
    return Result{Verdict::Refused, std::move(reason)};
}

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

} // namespace

Result check(const QString &path, qint64 max_bytes) {
    if (path.isEmpty())
        return Result{};
    const QByteArray native = QFile::encodeName(path);
    struct stat link_info {};
    // lstat looks at the link itself, so a dangling link is found here and refused below instead
    // of passing for a missing file.
    if (::lstat(native.constData(), &link_info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Result{};
        return refused(QStringLiteral("cannot be examined (errno %1)").arg(errno));
    }
    const bool is_link = S_ISLNK(link_info.st_mode);
    struct stat info = link_info;
    if (is_link && ::stat(native.constData(), &info) != 0)
        return refused(QStringLiteral("a link to nothing"));
    if (!S_ISREG(info.st_mode))
        return refused(is_link ? QStringLiteral("a link to %1").arg(kind_of(info.st_mode))
                               : kind_of(info.st_mode));
    // The limit is inclusive: with the default, 1048576 bytes pass and 1048577 are refused.
    if (static_cast<qint64>(info.st_size) > max_bytes)
        return refused(
            QStringLiteral("%1 bytes, more than the %2 allowed").arg(qint64(info.st_size)).arg(max_bytes));
    if (!QFile(path).open(QIODevice::ReadOnly))
        return refused(QStringLiteral("cannot be read"));
    return Result{Verdict::Usable, {}};
}

} // namespace ConfigFileCheck
