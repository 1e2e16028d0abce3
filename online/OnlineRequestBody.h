#pragma once

#include "rules/ResourceAmounts.h"
#include "rules/TroopCounts.h"

#include <QString>

#include <nlohmann/json.hpp>

// Request bodies in the server's JSON types: ids and names as text, counts
// and amounts as whole numbers, switches as booleans. Keys keep the order in
// which they are added.
class RequestBody {
  public:
    RequestBody &text(const char *key, const QString &value);
    RequestBody &integer(const char *key, qint64 value);
    RequestBody &real(const char *key, double value);
    RequestBody &boolean(const char *key, bool value);
    RequestBody &troops(const char *key, const TroopCounts &counts);
    RequestBody &resources(const char *key, const ResourceAmounts &amounts);

    nlohmann::ordered_json take() { return std::move(m_body); }

  private:
    nlohmann::ordered_json m_body = nlohmann::ordered_json::object();
};

// A resource amount as the whole number the server takes: halves away from
// zero, and 0 for a value that is not a finite number.
qint64 whole_amount(double value);
