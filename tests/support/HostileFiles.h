#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Things a configuration file's path may hold besides an honest small file,
// for the tests of the files read at start.
enum class HostileFile {
    Huge,            // a regular file past the limit, whose content is valid
    Garbage,         // a small regular file of random bytes
    Directory,       // a folder in its place
    Fifo,            // a named pipe nobody writes to: opening it would block
    Device,          // a link to /dev/zero: reading it would never end
    LinkToSmallFile, // a link to an honest small file (it is read)
    LinkToFifo,      // a link to a named pipe
    DanglingLink,    // a link to nothing
};

struct HostileFileCase {
    const char *name;
    HostileFile kind;
};

// Every kind, for a test table.
QList<HostileFileCase> hostile_file_cases();

// Puts the thing at `path`; `honest` is the text of a valid file, which the
// huge file repeats in a comment past the limit and the link points to.
// False when the system refused.
bool make_hostile_file(HostileFile kind, const QString &path, const QByteArray &honest);

// What is at `path`, without following a link: its kind, its size and a
// hash of a regular file's content; equal before and after means untouched.
QByteArray fingerprint(const QString &path);
