#pragma once

#include <QString>

struct GameState;

// What the mail body shows, as one text: the body is drawn again only when
// it changes. It holds the mode, the number of reports and the open partner;
// with a conversation open, its number of messages; in chat mode without
// one, every conversation's partner and number of messages, by partner id.
// Unread flags and texts are left out on purpose, so a read mark or an
// edited message alone never redraws.
//
// A conversation the state does not hold counts as empty (the caller makes
// the open one exist before asking).
QString mail_body_signature(const QString &mail_mode, const GameState &state,
                            const QString &active_partner_id);
