#include "state/codec/JsonRead.h"

#include "state/core/JsonWhole.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace JsonRead {

const Json &null_json() {
    static const Json value;
    return value;
}

const Json &empty_object() {
    static const Json value = Json::object();
    return value;
}

const Json &member(const Json &record, std::string_view key) {
    if (!record.is_object())
        return null_json();
    const auto it = record.find(key);
    return it == record.end() ? null_json() : *it;
}

bool has(const Json &record, std::string_view key) {
    return record.is_object() && record.find(key) != record.end();
}

bool is_filled_record(const Json &value) {
    return value.is_object() && !value.empty();
}

std::optional<qint64> whole(const Json &value) {
    return JsonWhole::read(value, {-MAX_MAGNITUDE, MAX_MAGNITUDE, false});
}

std::optional<double> real(const Json &value) {
    if (value.is_number_integer() || value.is_number_unsigned())
        return static_cast<double>(*whole(value));
    if (value.is_number_float()) {
        const double raw = value.get<double>();
        if (!std::isfinite(raw))
            return std::nullopt;
        return std::clamp(raw, -static_cast<double>(MAX_MAGNITUDE), static_cast<double>(MAX_MAGNITUDE));
    }
    return std::nullopt;
}

std::optional<bool> boolean(const Json &value) {
    if (value.is_boolean())
        return value.get<bool>();
    return std::nullopt;
}

std::optional<QString> text(const Json &value) {
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return std::nullopt;
}

qint64 whole_or(const Json &value, qint64 fallback) {
    return whole(value).value_or(fallback);
}

double real_or(const Json &value, double fallback) {
    return real(value).value_or(fallback);
}

bool bool_or(const Json &value, bool fallback) {
    return boolean(value).value_or(fallback);
}

QString text_or(const Json &value, const QString &fallback) {
    return text(value).value_or(fallback);
}

QString id_text(const Json &value) {
    if (value.is_string())
        return *text(value);
    if (value.is_number_integer() || value.is_number_unsigned())
        return QString::number(*whole(value));
    if (value.is_number_float()) {
        const double raw = value.get<double>();
        if (std::isfinite(raw) && std::trunc(raw) == raw && std::fabs(raw) <= MAX_MAGNITUDE)
            return QString::number(static_cast<qint64>(raw));
    }
    return {};
}

Json from_text(const QString &value) {
    return value.toStdString();
}

QStringList text_list(const Json &value) {
    QStringList texts;
    if (!value.is_array())
        return texts;
    for (const auto &element : value)
        if (element.is_string())
            texts.append(*text(element));
    return texts;
}

Json from_text_list(const QStringList &values) {
    Json list = Json::array();
    for (const QString &value : values)
        list.push_back(from_text(value));
    return list;
}

int depth(const Json &value, int limit) {
    int deepest = 1;
    if (!value.is_structured())
        return deepest;
    // Only records and lists wait on the stack; a leaf counts where it is met.
    std::vector<std::pair<const Json *, int>> pending;
    pending.reserve(64);
    pending.emplace_back(&value, 1);
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        if (deepest > limit)
            return deepest;
        for (const auto &child : *node) {
            if (child.is_structured()) {
                pending.emplace_back(&child, level + 1);
            } else if (level + 1 > deepest) {
                deepest = level + 1;
                if (deepest > limit)
                    return deepest;
            }
        }
    }
    return deepest;
}

bool identical(const Json &a, const Json &b) {
    std::vector<std::pair<const Json *, const Json *>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [left, right] = pending.back();
        pending.pop_back();
        if (left->type() != right->type())
            return false;
        if (left->is_object()) {
            if (left->size() != right->size())
                return false;
            for (auto l = left->begin(), r = right->begin(); l != left->end(); ++l, ++r) {
                if (l.key() != r.key())
                    return false;
                pending.emplace_back(&*l, &*r);
            }
        } else if (left->is_array()) {
            if (left->size() != right->size())
                return false;
            for (std::size_t i = 0; i < left->size(); ++i)
                pending.emplace_back(&(*left)[i], &(*right)[i]);
        } else if (*left != *right) {
            return false;
        }
    }
    return true;
}

bool within_depth(const Json &value, int max_depth) {
    return depth(value, max_depth) <= max_depth;
}

Json bounded_copy(const Json &value) {
    return within_depth(value) ? value : Json();
}

Json unknown_keys(const Json &record, std::initializer_list<std::string_view> known) {
    Json extra = Json::object();
    if (!record.is_object())
        return extra;
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string &key = it.key();
        if (std::find(known.begin(), known.end(), std::string_view(key)) != known.end())
            continue;
        if (within_depth(*it))
            extra[key] = *it;
    }
    return extra;
}

void merge_unknown_keys(Json &record, const Json &extra) {
    if (!record.is_object() || !extra.is_object())
        return;
    for (auto it = extra.begin(); it != extra.end(); ++it)
        if (record.find(it.key()) == record.end())
            record[it.key()] = *it;
}

} // namespace JsonRead
