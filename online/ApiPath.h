#pragma once

#include <QString>

// Ids and texts placed in a request path or query are percent-encoded, so an
// id holding "/", "?" or "#" stays one segment and cannot steer the request
// to another endpoint. ASCII letters, digits and "-", "_", ".", "~" stay as
// they are; every other UTF-8 byte becomes "%" and two upper-case hex digits
// (a blank is %20).
QString percent_encoded(const QString &text);

// Whether a request path (the part before any "?") is safe to send: it
// starts with "/", and has no empty, "." or ".." segment, which URL
// normalisation would turn back into steps up the tree. A path built from an
// empty id or from "." or ".." fails this and is never sent.
bool is_sendable_path(const QString &path);
