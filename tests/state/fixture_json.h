#pragma once

#include <QtTest>
#include <nlohmann/json.hpp>

// JSON values print as their text when a comparison fails.
namespace QTest {
template <> inline char *toString(const nlohmann::ordered_json &value) {
    return qstrdup(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
}
} // namespace QTest
