#include "commerce/CommanderListing.h"

#include "online/ApiResult.h"

QString json_id_text(const nlohmann::ordered_json &value) {
    if (value.is_string())
        return json_to_qstring(value);
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    return QString();
}

QString CommanderListing::id() const {
    const Json *value = member("id");
    return value ? json_id_text(*value) : QString();
}

QString CommanderListing::seller_id() const {
    const Json *value = member("seller_id");
    return value ? json_id_text(*value) : QString();
}

std::vector<CommanderListing> CommanderListing::listings_of(const Json &data) {
    // The answer is copied once and shared by every listing read from it.
    const CommanderListing answer{Json(data)};
    std::vector<CommanderListing> listings = answer.list<CommanderListing>("listings");
    // An offer without an identity could be neither bought nor withdrawn.
    std::erase_if(listings, [](const CommanderListing &listing) { return listing.id().isEmpty(); });
    return listings;
}
