#pragma once

#include <QString>

#include <optional>

// The session file: an INI file with one section `session` and the key
// `access_token`. It is created owner-only (0600) before anything is written
// into it, and every write replaces it whole (write to a temporary file, then
// rename), so a crash never leaves half a token behind. Only a regular file
// of at most 1 MiB (or a link to one) is read or written; anything else in
// its place (a FIFO, a device, a directory, a file grown huge) is logged and
// left alone, and the game starts signed out.
namespace SessionFile {

// The stored token ("" when the file has none); nothing when the file is
// missing or cannot be read.
std::optional<QString> read_token(const QString &path);

// Overwrites the file with section `session` holding `access_token`; with an
// empty token, with an empty configuration (no section, no key). The file
// goes on existing either way. False when the write failed.
bool write_token(const QString &path, const QString &token);

} // namespace SessionFile
