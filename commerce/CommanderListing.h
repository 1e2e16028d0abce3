#pragma once

#include "commerce/JsonView.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// One offer of the server's commander item market, read with its defaults:
// the game's own offers carry `is_system`, a player's listing does not.
class CommanderListing : public JsonView {
  public:
    using JsonView::JsonView;

    // The listing's identity as buy and cancel send it back; a number the
    // server sends reads as its text.
    QString id() const;
    QString item_id() const { return text("item_id"); }
    // Compared with the signed-in account's id; a number reads as its text.
    QString seller_id() const;
    // "" when the server names no seller.
    QString seller_name() const { return text("seller_name"); }
    qint64 price() const { return whole("price", 0); }
    bool is_system() const { return flag("is_system", false); }

    // The `listings` of a market answer's data, those without an id left
    // out; none when absent.
    static std::vector<CommanderListing> listings_of(const Json &data);
};

// A text or a whole number as text; "" for anything else. Ids of the
// server's records arrive either way.
QString json_id_text(const nlohmann::ordered_json &value);
