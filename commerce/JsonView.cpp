/*
 * Reads the members of one shared JSON record and turns missing or mistyped data into defaults.
 * The keyed readers all start at member(), which yields a null pointer for an absent key or a
 * non-record, and check the type before converting. The constructors leave a real node in place,
 * so the readers dereference it without a test.
 */
#include "commerce/JsonView.h"

#include "online/ApiResult.h"
#include "state/core/JsonWhole.h"

JsonView::JsonView() : JsonView(Json::object()) {}

JsonView::JsonView(Json value) : m_node(std::make_shared<const Json>(std::move(value))) {}

JsonView::JsonView(std::shared_ptr<const Json> node)
    : m_node(node ? std::move(node) : std::make_shared<const Json>(Json::object())) {}

bool JsonView::has(std::string_view key) const {
    const Json *value = member(key);
    return value && !value->is_null();
}

const JsonView::Json *JsonView::member(std::string_view key) const {
    if (!m_node->is_object())
        return nullptr;
    const auto it = m_node->find(key);
    return it == m_node->end() ? nullptr : &*it;
}

QString JsonView::text(std::string_view key, const QString &fallback) const {
    const Json *value = member(key);
    return value && value->is_string() ? json_to_qstring(*value) : fallback;
}

qint64 JsonView::whole(std::string_view key, qint64 fallback) const {
    return optional_whole(key).value_or(fallback);
}

std::optional<qint64> JsonView::optional_whole(std::string_view key) const {
    const Json *value = member(key);
    return value ? JsonWhole::read(*value, JsonWhole::FULL_RANGE) : std::nullopt;
}

bool JsonView::flag(std::string_view key, bool fallback) const {
    const Json *value = member(key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

QStringList JsonView::texts(std::string_view key) const {
    QStringList values;
    const Json *list = member(key);
    if (!list || !list->is_array())
        return values;
    for (const Json &value : *list) {
        // Skipped elements leave no gap: ["a", 5, "b"] gives "a" and "b", so an index here may
        // differ from the one in the payload.
        if (value.is_string())
            values << json_to_qstring(value);
    }
    return values;
}
