#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

// Reading single fields of a record the server sent. Each checks the
// record's and the value's type first, so a missing or wrongly typed key is
// simply absent, never an error.
namespace ServerFields {

// A text field; an id the server sent as a number comes back as its text form.
std::optional<QString> text(const nlohmann::ordered_json &record, const char *key);
std::optional<double> number(const nlohmann::ordered_json &record, const char *key);
// A number cut toward zero; past the ends of 64 bits it stops there.
std::optional<qint64> whole(const nlohmann::ordered_json &record, const char *key);
// The list under the key; an empty list when there is none.
const nlohmann::ordered_json &list(const nlohmann::ordered_json &record, const char *key);

} // namespace ServerFields
