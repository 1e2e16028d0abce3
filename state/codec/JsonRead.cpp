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

namespace {

// The children of a record or list, walked on the containers themselves:
// the tree's own iterators cost a kind check on every step.
template <class Visit> bool each_child(const Json &node, Visit &&visit) {
    if (node.is_object()) {
        for (const auto &entry : node.get_ref<const Json::object_t &>())
            if (!visit(entry.second))
                return false;
    } else {
        for (const Json &child : node.get_ref<const Json::array_t &>())
            if (!visit(child))
                return false;
    }
    return true;
}

} // namespace

int depth(const Json &value, int limit) {
    int deepest = 1;
    if (!value.is_structured())
        return deepest;
    // Only records and lists wait on the stack; a leaf counts where it is met.
    std::vector<std::pair<const Json *, int>> pending;
    pending.reserve(64);
    pending.emplace_back(&value, 1);
    while (!pending.empty()) {
        // Named copies, not a structured binding: clang 14 cannot capture one.
        const Json *node = pending.back().first;
        const int level = pending.back().second;
        pending.pop_back();
        deepest = std::max(deepest, level);
        if (deepest > limit)
            return deepest;
        const bool within = each_child(*node, [&pending, &deepest, level, limit](const Json &child) {
            if (child.is_structured()) {
                pending.emplace_back(&child, level + 1);
            } else if (level + 1 > deepest) {
                deepest = level + 1;
                if (deepest > limit)
                    return false;
            }
            return true;
        });
        if (!within)
            return deepest;
    }
    return deepest;
}

namespace {

// Keys and short texts are compared inline: most are a few bytes long, too
// short to be worth a library call each.
bool same_text(const std::string &a, const std::string &b) {
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    if (size > 16)
        return std::memcmp(a.data(), b.data(), size) == 0;
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Two leaves of one kind, compared as that kind (no conversion between
// number kinds: the callers have checked the kinds already).
bool same_leaf(const Json &a, const Json &b) {
    switch (a.type()) {
    case Json::value_t::null:
        return true;
    case Json::value_t::boolean:
        return a.get_ref<const Json::boolean_t &>() == b.get_ref<const Json::boolean_t &>();
    case Json::value_t::number_integer:
        return a.get_ref<const Json::number_integer_t &>() == b.get_ref<const Json::number_integer_t &>();
    case Json::value_t::number_unsigned:
        return a.get_ref<const Json::number_unsigned_t &>() == b.get_ref<const Json::number_unsigned_t &>();
    case Json::value_t::number_float: {
        // A NaN is the same as a NaN: a row holding one is the same row.
        const double x = a.get_ref<const Json::number_float_t &>();
        const double y = b.get_ref<const Json::number_float_t &>();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Json::value_t::string:
        return same_text(a.get_ref<const Json::string_t &>(), b.get_ref<const Json::string_t &>());
    default:
        return a == b;
    }
}

bool is_container(const Json &value) {
    return value.is_object() || value.is_array();
}

// The pairs still to compare; the first few without an allocation, since
// a row holds only a handful of nested values.
class PendingPairs {
  public:
    struct Pair {
        const Json *first;
        const Json *second;
    };
    void push(const Json &a, const Json &b) {
        if (m_inline_size < std::size(m_inline))
            m_inline[m_inline_size++] = {&a, &b};
        else
            m_overflow.push_back({&a, &b});
    }
    bool pop(Pair &pair) {
        if (!m_overflow.empty()) {
            pair = m_overflow.back();
            m_overflow.pop_back();
            return true;
        }
        if (m_inline_size == 0)
            return false;
        pair = m_inline[--m_inline_size];
        return true;
    }

  private:
    Pair m_inline[32]; // only the first m_inline_size are set
    std::size_t m_inline_size = 0;
    std::vector<Pair> m_overflow;
};

// Leaves are settled at once; only nested values wait for their turn.
bool same_child(const Json &a, const Json &b, PendingPairs &pending) {
    if (a.type() != b.type())
        return false;
    if (is_container(a)) {
        pending.push(a, b);
        return true;
    }
    return same_leaf(a, b);
}

} // namespace

namespace {

// Writes into a string grown ahead of need, so each piece of a row is a
// plain copy rather than an append with its own checks.
class FormWriter {
  public:
    explicit FormWriter(std::string &out) : m_out(out) {}
    ~FormWriter() { m_out.resize(m_size); }
    FormWriter(const FormWriter &) = delete;
    FormWriter &operator=(const FormWriter &) = delete;

    // Room for `bytes` more before the next pieces are put.
    void reserve(std::size_t bytes) {
        if (m_size + bytes > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_size + bytes + 256));
    }
    template <class Number> void number(Number value) {
        std::memcpy(m_out.data() + m_size, &value, sizeof(Number));
        m_size += sizeof(Number);
    }
    void byte(char value) { m_out[m_size++] = value; }
    void bytes(const void *data, std::size_t size) {
        if (size)
            std::memcpy(m_out.data() + m_size, data, size);
        m_size += size;
    }
    void text(const std::string &value) {
        number(static_cast<std::uint64_t>(value.size()));
        bytes(value.data(), value.size());
    }

  private:
    std::string &m_out;
    std::size_t m_size = 0;
};

constexpr std::size_t LENGTH_BYTES = sizeof(std::uint64_t);

} // namespace

void write_byte_form(const Json &value, std::string &out) {
    // Each value as its kind, then its content; texts and containers with
    // their lengths first, so no two trees share a form.
    struct Item {
        const std::string *key; // null for a list's element or the root
        const Json *value;
    };
    // Kept between calls: the memo writes a form for every row of an answer.
    thread_local std::vector<Item> pending;
    pending.clear();
    pending.push_back({nullptr, &value});
    FormWriter writer(out);
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        const Json &node = *item.value;
        const std::size_t text_size = node.is_string() ? node.get_ref<const Json::string_t &>().size() : 0;
        writer.reserve((item.key ? LENGTH_BYTES + item.key->size() : 0) + 1 + LENGTH_BYTES + text_size);
        if (item.key)
            writer.text(*item.key);
        writer.byte(static_cast<char>(node.type()));
        switch (node.type()) {
        case Json::value_t::object: {
            const Json::object_t &entries = node.get_ref<const Json::object_t &>();
            writer.number(static_cast<std::uint64_t>(entries.size()));
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                pending.push_back({&it->first, &it->second});
            break;
        }
        case Json::value_t::array: {
            const Json::array_t &elements = node.get_ref<const Json::array_t &>();
            writer.number(static_cast<std::uint64_t>(elements.size()));
            for (auto it = elements.rbegin(); it != elements.rend(); ++it)
                pending.push_back({nullptr, &*it});
            break;
        }
        case Json::value_t::string:
            writer.text(node.get_ref<const Json::string_t &>());
            break;
        case Json::value_t::boolean:
            writer.byte(node.get_ref<const Json::boolean_t &>() ? 1 : 0);
            break;
        case Json::value_t::number_integer:
            writer.number(node.get_ref<const Json::number_integer_t &>());
            break;
        case Json::value_t::number_unsigned:
            writer.number(node.get_ref<const Json::number_unsigned_t &>());
            break;
        case Json::value_t::number_float:
            writer.number(node.get_ref<const Json::number_float_t &>());
            break;
        case Json::value_t::binary: {
            const Json::binary_t &data = node.get_ref<const Json::binary_t &>();
            writer.reserve(data.size() + 1 + 2 * LENGTH_BYTES);
            writer.number(static_cast<std::uint64_t>(data.size()));
            writer.bytes(data.data(), data.size());
            writer.byte(data.has_subtype() ? 1 : 0);
            writer.number(static_cast<std::uint64_t>(data.subtype()));
            break;
        }
        case Json::value_t::null:
        case Json::value_t::discarded:
            break;
        }
    }
}

bool identical(const Json &a, const Json &b) {
    PendingPairs pending;
    if (!same_child(a, b, pending))
        return false;
    PendingPairs::Pair pair;
    while (pending.pop(pair)) {
        const Json &left = *pair.first;
        const Json &right = *pair.second;
        if (left.size() != right.size())
            return false;
        if (left.is_object()) {
            const Json::object_t &l = left.get_ref<const Json::object_t &>();
            const Json::object_t &r = right.get_ref<const Json::object_t &>();
            for (auto li = l.begin(), ri = r.begin(); li != l.end(); ++li, ++ri)
                if (!same_text(li->first, ri->first) || !same_child(li->second, ri->second, pending))
                    return false;
        } else {
            const Json::array_t &l = left.get_ref<const Json::array_t &>();
            const Json::array_t &r = right.get_ref<const Json::array_t &>();
            for (std::size_t i = 0; i < l.size(); ++i)
                if (!same_child(l[i], r[i], pending))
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
