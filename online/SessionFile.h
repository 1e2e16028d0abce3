#pragma once

#include <QString>

#include <optional>

// The session file: an INI file with one section `session` and the key
// `access_token`. It is owner-only (0600, in a folder made 0700): a file
// found readable by others (an older build, a copy) is narrowed when read.
// Every write replaces it whole, so a crash never leaves half a token behind.
// Only a regular file of at most 1 MiB (or a link to one) is read; anything
// else in its place (a FIFO, a device, a directory) is logged and left
// alone, and the game starts signed out. A regular file too large to read,
// or holding no settings text, is ours: the next save replaces it.
namespace SessionFile {

// The stored token ("" when the file has none); nothing when the file is
// missing or cannot be read.
std::optional<QString> read_token(const QString &path);

// Overwrites the file with section `session` holding `access_token`; with an
// empty token, with an empty configuration (no section, no key). The file
// goes on existing either way. False when the write failed.
bool write_token(const QString &path, const QString &token);

} // namespace SessionFile
