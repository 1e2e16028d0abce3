/*
 * Answers the session interface from three JSON members held in memory, returned by reference, so
 * the session must outlive whatever its getters hand out.
 */
#pragma once

#include "state/core/OnlineSession.h"

#include <nlohmann/json.hpp>

#include <utility>

// A signed-in session with empty records: the merges read the payload they
// are given, not the session's caches.
struct SignedInSession : OnlineSession {
    // Backs account(), village() and market_state() alike, so a change here would show in all
    // three.
    nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    nlohmann::ordered_json alliance = nlohmann::ordered_json::object();
    bool is_authenticated() const override { return true; }
    const nlohmann::ordered_json &account() const override { return empty; }
    const nlohmann::ordered_json &village() const override { return empty; }
    const nlohmann::ordered_json &alliance_state() const override { return alliance; }
    // Assigns in place: a reference taken earlier from alliance_state() then reads the new value.
    void set_alliance_state(nlohmann::ordered_json value) override { alliance = std::move(value); }
    const nlohmann::ordered_json &market_state() const override { return empty; }
    const nlohmann::ordered_json &alliance_search_results() const override { return list; }
    // Callers can edit the list through this overload, and the const one then returns those edits.
    nlohmann::ordered_json &alliance_search_results() override { return list; }
};
