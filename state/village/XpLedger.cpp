/*
 * Changes the village's XP balance and records each change as a numbered transaction. Both add_xp
 * and spend_xp take the balance before changing it and pass it on to _record_xp_transaction, which
 * derives the balance after. Spending lowers xp_current only; xp_total keeps what was earned.
 */
#include "state/village/XpLedger.h"

#include <algorithm>

void XpLedger::add_xp(VillageState &village, qint64 now_msec, qint64 amount, const QString &source_type,
                      const QString &source_id, const nlohmann::ordered_json &metadata) {
    if (amount <= 0)
        return;
    const qint64 before = village.xp_current;
    village.xp_current += amount;
    village.xp_total += amount;
    _record_xp_transaction(village, now_msec, amount, before, source_type, source_id, metadata);
}

bool XpLedger::spend_xp(VillageState &village, qint64 now_msec, qint64 amount, const QString &source_type,
                        const QString &source_id, const nlohmann::ordered_json &metadata) {
    if (amount <= 0 || village.xp_current < amount)
        return false;
    const qint64 before = village.xp_current;
    village.xp_current -= amount;
    // Spending is recorded as a negative amount, so before + amount holds both ways: 100 less 30
    // is stored as -30 with 70 after.
    _record_xp_transaction(village, now_msec, -amount, before, source_type, source_id, metadata);
    return true;
}

void XpLedger::_record_xp_transaction(VillageState &village, qint64 now_msec, qint64 amount, qint64 before,
                                      const QString &source_type, const QString &source_id,
                                      const nlohmann::ordered_json &metadata) {
    auto &ledger = village.xp_transactions;
    // With 40 stored entries and a counter behind them, the next number is 40. Once trimming stops
    // the ledger growing, the counter carries the numbers on.
    const qint64 number = std::max<qint64>(m_next_number, static_cast<qint64>(ledger.size()));
    m_next_number = number + 1;

    XpTransaction entry;
    entry.transaction_id = QString::number(now_msec) + u'_' + QString::number(number);
    entry.timestamp = now_msec;
    entry.amount = amount;
    entry.balance_before = before;
    entry.balance_after = before + amount;
    entry.source_type = source_type;
    entry.source_id = source_id;
    // Metadata that is not a JSON object is stored as an empty one.
    entry.metadata = metadata.is_object() ? metadata : nlohmann::ordered_json::object();
    ledger.push_back(std::move(entry));
    // The oldest entries leave from the front; the size test also keeps the unsigned subtraction
    // from wrapping.
    if (ledger.size() > static_cast<std::size_t>(MAX_ENTRIES))
        ledger.erase(ledger.begin(),
                     ledger.begin() + static_cast<std::ptrdiff_t>(ledger.size() - MAX_ENTRIES));
}
