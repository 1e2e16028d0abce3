/*
 * Puts one kind of awkward file-system entry at a path, and sums up whatever stands at a path as a
 * short byte string. The table of kinds can feed a test, which makes the entry and compares
 * fingerprints taken before and after some code ran. A file writer and two thin POSIX wrappers do
 * the making, and a refusal by the system comes back as false.
 */
#include "tests/support/HostileFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

QList<HostileFileCase> hostile_file_cases() {
    return {{"huge", HostileFile::Huge},
            {"garbage", HostileFile::Garbage},
            {"directory", HostileFile::Directory},
            {"fifo", HostileFile::Fifo},
            {"device", HostileFile::Device},
            {"link to a small file", HostileFile::LinkToSmallFile},
            {"link to a fifo", HostileFile::LinkToFifo},
            {"dangling link", HostileFile::DanglingLink}};
}

namespace {

bool write_file(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool link(const QString &target, const QString &path) {
    // symlink() does not check that the target exists, which is why the dangling link can use the
    // same helper.
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

bool fifo(const QString &path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace

bool make_hostile_file(HostileFile kind, const QString &path, const QByteArray &honest) {
    switch (kind) {
    case HostileFile::Huge: {
        // Valid from the first line to the last: only the size is wrong.
        QByteArray bytes = honest;
        const QByteArray filler = "; " + QByteArray(1000, 'x') + "\n";
        // A filler line is 1003 bytes, so a short honest text ends at most that far past 2 MiB
        // (2,097,152 bytes).
        while (bytes.size() <= 2 * 1024 * 1024)
            bytes += filler;
        return write_file(path, bytes);
    }
    case HostileFile::Garbage: {
        QByteArray bytes(4096, '\0');
        // The fixed seed gives the same 4096 bytes at each run.
        QRandomGenerator generator(7);
        for (char &c : bytes)
            c = static_cast<char>(generator.bounded(256));
        return write_file(path, bytes);
    }
    case HostileFile::Directory:
        return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0;
    case HostileFile::Fifo:
        return fifo(path);
    case HostileFile::Device:
        return link(QStringLiteral("/dev/zero"), path);
    case HostileFile::LinkToSmallFile: {
        const QString target = path + QStringLiteral(".target");
        return write_file(target, honest) && link(target, path);
    }
    case HostileFile::LinkToFifo: {
        const QString target = path + QStringLiteral(".fifo");
        return fifo(target) && link(target, path);
    }
    case HostileFile::DanglingLink:
        return link(path + QStringLiteral(".nowhere"), path);
    }
    return false;
}

QByteArray fingerprint(const QString &path) {
    struct stat info {};
    // lstat() describes a link itself, and any failure of it reads as "missing".
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "missing";
    QByteArray print = QByteArray::number(static_cast<unsigned>(info.st_mode)) + ' ' +
                       QByteArray::number(static_cast<qint64>(info.st_size));
    if (S_ISLNK(info.st_mode))
        print += " -> " + QFile::encodeName(QFileInfo(path).symLinkTarget());
    // Only a regular file is opened, since opening a pipe could block and a device might never
    // end.
    if (S_ISREG(info.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            print += ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return print;
}
