#include "mail/MailSignature.h"

#include "state/records/GameState.h"

#include <algorithm>
#include <utility>
#include <vector>

QString mail_body_signature(const QString &mail_mode, const GameState &state,
                            const QString &active_partner_id) {
    QString signature;
    signature.reserve(32);
    signature += mail_mode;
    signature += QLatin1Char(':');
    signature += QString::number(state.battle_reports.size());
    signature += QLatin1Char(':');
    signature += active_partner_id;
    if (!active_partner_id.isEmpty()) {
        const auto found = state.conversations.find(active_partner_id);
        const qsizetype messages =
            found != state.conversations.end() && found->second ? qsizetype(found->second->size()) : 0;
        signature += QLatin1Char(':');
        signature += QString::number(messages);
        return signature;
    }
    if (mail_mode != QLatin1String("chat"))
        return signature;
    // The map keeps the order of arrival; the text must not depend on it.
    std::vector<std::pair<const QString *, qsizetype>> partners;
    partners.reserve(state.conversations.size());
    for (const auto &[partner_id, conversation] : state.conversations)
        partners.emplace_back(&partner_id, conversation ? qsizetype(conversation->size()) : 0);
    std::sort(partners.begin(), partners.end(),
              [](const auto &a, const auto &b) { return *a.first < *b.first; });
    for (const auto &[partner_id, messages] : partners) {
        signature += QLatin1Char(':');
        signature += *partner_id;
        signature += QLatin1Char('=');
        signature += QString::number(messages);
    }
    return signature;
}
