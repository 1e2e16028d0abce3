#include "state/codec/JsonRead.h"

#include "state/core/JsonWhole.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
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

namespace {

// What `find` answers (keys are unique), without its iterators and memcmp.
const Json *find_member(const Json &record, std::string_view key) {
    if (!record.is_object())
        return nullptr;
    for (const auto &[name, value] : *record.get_ptr<const Json::object_t *>())
        if (same_key(name, key))
            return &value;
    return nullptr;
}

} // namespace

const Json &member(const Json &record, std::string_view key) {
    const Json *value = find_member(record, key);
    return value ? *value : null_json();
}

bool has(const Json &record, std::string_view key) {
    return find_member(record, key) != nullptr;
}

bool is_filled_record(const Json &value) {
    return value.is_object() && !value.empty();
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

namespace {

// Texts lately read, in a table of fixed size where each text has one slot
// by its hash: a text met again shares the copy made the first time, a new
// one takes the slot over. Bounded whatever the server sends; one table per
// thread, so no lock.
class RecentTexts {
  public:
    QString get(const std::string &utf8) {
        // The empty text has nothing to share (and reads as an empty, not a
        // null, text); long ones seldom recur.
        if (utf8.empty() || utf8.size() > LONGEST)
            return QString::fromStdString(utf8);
        Slot &slot = m_slots[hash(utf8) % SLOTS];
        if (!same_key(slot.utf8, utf8)) {
            slot.utf8 = utf8;
            slot.text = QString::fromStdString(utf8);
        }
        return slot.text;
    }

  private:
    static constexpr std::size_t SLOTS = 512;
    static constexpr std::size_t LONGEST = 48; // bytes

    struct Slot {
        std::string utf8;
        QString text;
    };

    // The length and the first and last eight bytes tell the texts of a
    // payload apart well enough, in a few instructions.
    static std::size_t hash(const std::string &utf8) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (utf8.size() >= 8) {
            std::memcpy(&head, utf8.data(), 8);
            std::memcpy(&tail, utf8.data() + utf8.size() - 8, 8);
        } else {
            for (const char byte : utf8)
                head = (head << 8) | static_cast<unsigned char>(byte);
        }
        const std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^
                                    (utf8.size() * 0x165667B19E3779F9ull);
        return static_cast<std::size_t>(mixed >> 32);
    }

    std::array<Slot, SLOTS> m_slots;
};

QString recent_text(const std::string &utf8) {
    thread_local RecentTexts texts;
    return texts.get(utf8);
}

} // namespace

std::optional<QString> recurring_text(const Json &value) {
    if (value.is_string())
        return recent_text(value.get_ref<const std::string &>());
    return std::nullopt;
}

QString recurring_text_or(const Json &value, const QString &fallback) {
    return value.is_string() ? recent_text(value.get_ref<const std::string &>()) : fallback;
}

QString recurring_key(const std::string &key) {
    return recent_text(key);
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
