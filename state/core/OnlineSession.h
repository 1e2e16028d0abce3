#pragma once

#include <nlohmann/json.hpp>

// What the game state reads and writes of the signed-in session. The server
// client implements it; the state code holds a reference to this interface
// only, so it never depends on the network layer and tests can hand it a
// plain double.
//
// Records are kept as the server sent them (key order included). An empty
// record is an empty JSON object, an empty list an empty JSON array.
class OnlineSession {
  public:
    virtual ~OnlineSession();

    // True while an access token is held. Sends nothing and never fails.
    virtual bool is_authenticated() const = 0;

    // The account of the last successful account fetch: `id`, `username`, `village`.
    virtual const nlohmann::ordered_json &account() const = 0;

    // The cached village record of the player; empty when there is none.
    virtual const nlohmann::ordered_json &village() const = 0;

    // The player's alliance as last received; empty when the player has none.
    // Applying a server village replaces it with a copy of the village's
    // `alliance` record.
    virtual const nlohmann::ordered_json &alliance_state() const = 0;
    virtual void set_alliance_state(nlohmann::ordered_json alliance) = 0;

    // The market figures of the last market fetch or market action; empty at start.
    virtual const nlohmann::ordered_json &market_state() const = 0;

    // The alliance rows of the last successful search (a list). The rankings
    // write their members' `power` in place, so the mutable form is the list
    // itself, not a copy.
    virtual const nlohmann::ordered_json &alliance_search_results() const = 0;
    virtual nlohmann::ordered_json &alliance_search_results() = 0;

  protected:
    OnlineSession() = default;
    OnlineSession(const OnlineSession &) = default;
    OnlineSession &operator=(const OnlineSession &) = default;
};
