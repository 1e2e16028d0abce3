/*
 * Answers the online session queries from plain public fields that a test fills directly, the
 * getters handing out references to them, so a changed field shows at the next read and the double
 * must outlive whoever keeps such a reference.
 */
#pragma once

#include "state/core/OnlineSession.h"

// A session double: signed in or not, with records the test fills.
struct FakeSession : OnlineSession {
    bool authenticated = false;
    nlohmann::ordered_json account_record = nlohmann::ordered_json::object();
    nlohmann::ordered_json village_record = nlohmann::ordered_json::object();
    nlohmann::ordered_json alliance = nlohmann::ordered_json::object();
    nlohmann::ordered_json market = nlohmann::ordered_json::object();
    nlohmann::ordered_json search_results = nlohmann::ordered_json::array();

    bool is_authenticated() const override { return authenticated; }
    const nlohmann::ordered_json &account() const override { return account_record; }
    const nlohmann::ordered_json &village() const override { return village_record; }
    const nlohmann::ordered_json &alliance_state() const override { return alliance; }
    // Replaces the whole alliance document, so keys missing from the new value are gone at the
    // next alliance_state().
    void set_alliance_state(nlohmann::ordered_json value) override { alliance = std::move(value); }
    const nlohmann::ordered_json &market_state() const override { return market; }
    const nlohmann::ordered_json &alliance_search_results() const override { return search_results; }
    nlohmann::ordered_json &alliance_search_results() override { return search_results; }
};
