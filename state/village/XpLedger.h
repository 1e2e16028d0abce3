#pragma once

#include "state/records/VillageState.h"

#include <QString>
#include <nlohmann/json.hpp>

// XP is the game's main currency; every gain and spend made here leaves an
// entry in the village's ledger, which keeps its newest 1000 entries.
class XpLedger {
  public:
    static constexpr int MAX_ENTRIES = 1000;
    static constexpr const char *DEFAULT_SOURCE = "ADMIN_ADJUSTMENT";

    // Adds XP to what can be spent and to the lifetime total; nothing for amount <= 0.
    void add_xp(VillageState &village, qint64 now_msec, qint64 amount,
                const QString &source_type = QString::fromLatin1(DEFAULT_SOURCE),
                const QString &source_id = {},
                const nlohmann::ordered_json &metadata = nlohmann::ordered_json::object());

    // Spends XP when there is enough; the lifetime total is kept.
    bool spend_xp(VillageState &village, qint64 now_msec, qint64 amount,
                  const QString &source_type = QString::fromLatin1(DEFAULT_SOURCE),
                  const QString &source_id = {},
                  const nlohmann::ordered_json &metadata = nlohmann::ordered_json::object());

    void _record_xp_transaction(VillageState &village, qint64 now_msec, qint64 amount, qint64 before,
                                const QString &source_type, const QString &source_id,
                                const nlohmann::ordered_json &metadata);

  private:
    // Ids are "<game ms>_<n>"; n runs on from here and never falls below the
    // ledger's length, so ids stay unique after the ledger starts dropping
    // its oldest entries.
    qint64 m_next_number = 0;
};
