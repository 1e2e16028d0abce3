#include "online/OnlineRequestBody.h"

#include "online/ApiResult.h"

#include <cmath>

qint64 whole_amount(double value) {
    const auto whole = json_integer(nlohmann::ordered_json(value));
    return whole.value_or(0);
}

RequestBody &RequestBody::text(const char *key, const QString &value) {
    m_body[key] = json_text(value);
    return *this;
}

RequestBody &RequestBody::integer(const char *key, qint64 value) {
    m_body[key] = value;
    return *this;
}

RequestBody &RequestBody::real(const char *key, double value) {
    // JSON has no NaN or infinity; such a value would go out as null.
    m_body[key] = std::isfinite(value) ? value : 0.0;
    return *this;
}

RequestBody &RequestBody::boolean(const char *key, bool value) {
    m_body[key] = value;
    return *this;
}

RequestBody &RequestBody::troops(const char *key, const TroopCounts &counts) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        object[it->first.toStdString()] = it->second;
    m_body[key] = std::move(object);
    return *this;
}

RequestBody &RequestBody::resources(const char *key, const ResourceAmounts &amounts) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["wood"] = whole_amount(amounts.wood);
    object["clay"] = whole_amount(amounts.clay);
    object["iron"] = whole_amount(amounts.iron);
    object["food"] = whole_amount(amounts.food);
    m_body[key] = std::move(object);
    return *this;
}
