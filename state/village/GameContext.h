#pragma once

#include "state/codec/JsonRead.h"
#include "state/codec/RowMemo.h"
#include "state/core/GameClock.h"
#include "state/core/GameEnvironment.h"
#include "state/core/OnlineSession.h"
#include "state/records/GameState.h"
#include "state/village/XpLedger.h"

#include <QRandomGenerator>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameData;
class GameFormulas;

// The battle reports of the last village payload, as a digest of what was
// sent, and the state's mark once they were written: a payload with the
// very same reports, over a state no local edit has touched since, keeps
// them rather than reading them all again. Neither a form nor a reading is
// held, so an unchanged payload is one walk of its reports and nothing
// more.
struct ServerReportsMemo {
    std::optional<JsonRead::FormDigest> sent;
    std::optional<EditMark> written;
#ifndef NDEBUG
    // What was written, kept in builds with checks only: there a local edit
    // that forgot to bump the mark stops the next merge at once rather than
    // going unseen.
    std::vector<BattleReport> read;
#endif
};

class EconomyFigures;

// The moving lists of the last live answer, as sent and as read.
struct ServerRowsMemo {
    RowMemo<ArmyMovement> armies;
    RowMemo<IncomingMovement> incoming;
    RowMemo<MerchantShipment> shipments;
};

// What the village's pieces and those above them work on: the one game, its
// clock and environment, the tables and formulas, the XP ledger, the random
// source and the events the manager emits. The game manager builds one for a call once a game exists and
// hands it down; no piece reaches back into the manager.
struct GameContext {
    GameState &state;
    const GameData &data;
    GameFormulas &formulas;
    GameClock &clock;
    const GameEnvironment &environment;
    XpLedger &ledger;
    QRandomGenerator &random;
    // The server session; null while the app has none.
    OnlineSession *session = nullptr;
    // The test switch that lets a build skip its prerequisites.
    bool &ignore_building_prerequisites;
    // The events the game manager emits for a piece: a local battle has
    // used up this rebel.
    std::function<void(const QString &rebel_id)> rebel_consumed;
    // Null where the caller keeps none.
    ServerReportsMemo *reports_memo = nullptr;
    ServerRowsMemo *rows_memo = nullptr;
    // The village's production and caps as last worked out; null where the
    // caller keeps none.
    EconomyFigures *economy = nullptr;

    qint64 now() { return clock.game_now_msec(); }
    bool signed_in() const { return session && session->is_authenticated(); }
    bool has_research(const QString &research_id) const {
        return state.village.completed_researches.contains(research_id);
    }

    // The level of a building entry; 0 when absent.
    int building_level(const QString &building_id) const {
        const auto it = state.village.buildings.find(building_id);
        return it == state.village.buildings.end() ? 0 : it->second.level.value();
    }

    void add_xp(qint64 amount, const QString &source_type, const QString &source_id = {},
                const nlohmann::ordered_json &metadata = nlohmann::ordered_json::object()) {
        ledger.add_xp(state.village, now(), amount, source_type, source_id, metadata);
    }
};
