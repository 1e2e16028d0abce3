#include "state/codec/JsonRead.h"

#include "state/core/JsonWhole.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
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

// A tree's form: each value as its kind, then its content; texts and
// containers with their lengths first, so no two trees share a form. The
// walk goes item by item (a value with the key it stands under); each
// item's bytes are known before it is put, so an item is checked against
// the room left once and then written, or compared, piece by piece without
// further checks.
struct FormItem {
    const std::string *key; // null for a list's element or the root
    const Json *value;
};

constexpr std::size_t LENGTH_BYTES = sizeof(std::uint64_t);

std::size_t item_bytes(const FormItem &item) {
    const Json &node = *item.value;
    std::size_t size = (item.key ? LENGTH_BYTES + item.key->size() : 0) + 1;
    switch (node.type()) {
    case Json::value_t::object:
    case Json::value_t::array:
        return size + LENGTH_BYTES;
    case Json::value_t::string:
        return size + LENGTH_BYTES + node.get_ref<const Json::string_t &>().size();
    case Json::value_t::boolean:
        return size + 1;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return size + 8;
    case Json::value_t::binary:
        return size + 2 * LENGTH_BYTES + 1 + node.get_ref<const Json::binary_t &>().size();
    case Json::value_t::null:
    case Json::value_t::discarded:
        break;
    }
    return size;
}

// Puts pieces at a place known to have room: copies them there, or
// compares them with what is there.
template <bool Compare> class Pieces {
    using Place = std::conditional_t<Compare, const char *, char *>;

  public:
    explicit Pieces(Place at) : m_at(at) {}
    bool same() const { return m_same; }

    template <class Number> void number(Number value) {
        if constexpr (Compare) {
            Number held;
            std::memcpy(&held, m_at, sizeof(Number));
            m_same = m_same && std::memcmp(&held, &value, sizeof(Number)) == 0;
        } else {
            std::memcpy(m_at, &value, sizeof(Number));
        }
        m_at += sizeof(Number);
    }
    void bytes(const void *data, std::size_t size) {
        if constexpr (Compare) {
            m_same =
                m_same && (size > 16 ? std::memcmp(m_at, data, size) == 0
                                     : same_key(std::string_view(m_at, size),
                                                std::string_view(static_cast<const char *>(data), size)));
        } else if (size) {
            std::memcpy(m_at, data, size);
        }
        m_at += size;
    }
    void text(const std::string &value) {
        number(static_cast<std::uint64_t>(value.size()));
        bytes(value.data(), value.size());
    }

  private:
    Place m_at;
    bool m_same = true;
};

// One item's pieces; its children go on the stack, last first.
template <class Sink> void put_item(const FormItem &item, Sink &sink, std::vector<FormItem> &pending) {
    const Json &node = *item.value;
    if (item.key)
        sink.text(*item.key);
    sink.number(static_cast<char>(node.type()));
    switch (node.type()) {
    case Json::value_t::object: {
        const Json::object_t &entries = node.get_ref<const Json::object_t &>();
        sink.number(static_cast<std::uint64_t>(entries.size()));
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            pending.push_back({&it->first, &it->second});
        break;
    }
    case Json::value_t::array: {
        const Json::array_t &elements = node.get_ref<const Json::array_t &>();
        sink.number(static_cast<std::uint64_t>(elements.size()));
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            pending.push_back({nullptr, &*it});
        break;
    }
    case Json::value_t::string:
        sink.text(node.get_ref<const Json::string_t &>());
        break;
    case Json::value_t::boolean:
        sink.number(static_cast<char>(node.get_ref<const Json::boolean_t &>() ? 1 : 0));
        break;
    case Json::value_t::number_integer:
        sink.number(node.get_ref<const Json::number_integer_t &>());
        break;
    case Json::value_t::number_unsigned:
        sink.number(node.get_ref<const Json::number_unsigned_t &>());
        break;
    case Json::value_t::number_float:
        sink.number(node.get_ref<const Json::number_float_t &>());
        break;
    case Json::value_t::binary: {
        const Json::binary_t &data = node.get_ref<const Json::binary_t &>();
        sink.number(static_cast<std::uint64_t>(data.size()));
        sink.bytes(data.data(), data.size());
        sink.number(static_cast<char>(data.has_subtype() ? 1 : 0));
        sink.number(static_cast<std::uint64_t>(data.subtype()));
        break;
    }
    case Json::value_t::null:
    case Json::value_t::discarded:
        break;
    }
}

// Kept between calls: the memo puts a form for every row of an answer.
std::vector<FormItem> &form_stack() {
    thread_local std::vector<FormItem> pending;
    pending.clear();
    return pending;
}

// Writes the items left on the stack after the first `size` bytes of `out`.
void write_items(std::vector<FormItem> &pending, std::string &out, std::size_t size) {
    while (!pending.empty()) {
        const FormItem item = pending.back();
        pending.pop_back();
        const std::size_t bytes = item_bytes(item);
        if (size + bytes > out.size())
            out.resize(std::max(out.size() * 2, size + bytes + 256));
        Pieces<false> pieces(out.data() + size);
        put_item(item, pieces, pending);
        size += bytes;
    }
    out.resize(size);
}

} // namespace

void write_byte_form(const Json &value, std::string &out) {
    std::vector<FormItem> &pending = form_stack();
    pending.push_back({nullptr, &value});
    write_items(pending, out, 0);
}

FormComparison same_byte_form_or_write(const Json &value, const std::string &earlier, std::string &out) {
    std::vector<FormItem> &pending = form_stack();
    pending.push_back({nullptr, &value});
    std::size_t offset = 0;
    int same_items = 0;
    while (!pending.empty()) {
        const FormItem item = pending.back();
        const std::size_t bytes = item_bytes(item);
        if (offset + bytes <= earlier.size()) {
            pending.pop_back();
            const std::size_t waiting = pending.size();
            Pieces<true> pieces(earlier.data() + offset);
            put_item(item, pieces, pending);
            if (pieces.same()) {
                offset += bytes;
                ++same_items;
                continue;
            }
            pending.resize(waiting);
            pending.push_back(item);
        }
        // From the first item that differs on, the form is written: what
        // came before it is the earlier form's.
        if (out.size() < offset)
            out.resize(offset + 256);
        std::memcpy(out.data(), earlier.data(), offset);
        write_items(pending, out, offset);
        return {false, same_items};
    }
    if (offset == earlier.size())
        return {true, same_items};
    out.assign(earlier, 0, offset);
    return {false, same_items};
}

namespace {

// Takes the form's pieces as the writer would put them, folded into the
// hash a word at a time; the tail of a text is one word padded with zeros
// (its length came before it, so padding cannot pass for bytes).
class DigestPieces {
  public:
    FormDigest digest() const { return {m_size, finish(m_hash)}; }

    template <class Number> void number(Number value) {
        std::uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(Number));
        fold(word);
        m_size += sizeof(Number);
    }
    void bytes(const void *data, std::size_t size) {
        const char *at = static_cast<const char *>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, at + i, 8);
            fold(word);
        }
        if (i < size) {
            std::uint64_t word = 0;
            std::memcpy(&word, at + i, size - i);
            fold(word);
        }
        m_size += size;
    }
    void text(const std::string &value) {
        number(static_cast<std::uint64_t>(value.size()));
        bytes(value.data(), value.size());
    }

  private:
    // Each step is a bijection of the running hash for a given word (xor,
    // then an odd multiplier, then a shift folded back), so one word changed
    // leaves every later state different; the shift carries the high bits,
    // which a product never moves down, into the low ones.
    void fold(std::uint64_t word) {
        m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15ULL;
        m_hash ^= m_hash >> 29;
    }
    static std::uint64_t finish(std::uint64_t hash) {
        hash ^= hash >> 32;
        hash *= 0xD6E8FEB86659FD93ULL;
        return hash ^ (hash >> 32);
    }

    std::uint64_t m_hash = 0x243F6A8885A308D3ULL;
    std::uint64_t m_size = 0;
};

void fetch_children(const Json &value, bool contents) {
    const auto fetch = [contents](const Json &child) {
        if (contents)
            fetch_contents(child);
        else
            fetch_block(child);
    };
    if (value.is_object())
        for (const auto &entry : value.get_ref<const Json::object_t &>())
            fetch(entry.second);
    else if (value.is_array())
        for (const Json &element : value.get_ref<const Json::array_t &>())
            fetch(element);
}

// As the readers fetch rows ahead, a level deeper: a walk reads every
// child of a row, not a few of its keys. Each level two rows nearer than
// the one before, so its addresses have arrived by the time the next level
// is fetched from them.
void fetch_tree_ahead(const Json::array_t &rows, std::size_t i) {
    if (i + 8 < rows.size())
        fetch_block(rows[i + 8]);
    if (i + 6 < rows.size())
        fetch_contents(rows[i + 6]);
    if (i + 4 < rows.size())
        fetch_children(rows[i + 4], false);
    if (i + 2 < rows.size())
        fetch_children(rows[i + 2], true);
}

} // namespace

FormDigest byte_form_digest(const Json &value) {
    std::vector<FormItem> &pending = form_stack();
    DigestPieces pieces;
    const auto walk = [&pending, &pieces](const Json &root) {
        pending.push_back({nullptr, &root});
        while (!pending.empty()) {
            const FormItem item = pending.back();
            pending.pop_back();
            put_item(item, pieces, pending);
        }
    };
    if (!value.is_array()) {
        walk(value);
        return pieces.digest();
    }
    // A long list is mostly waiting on its rows, which lie all over the
    // heap: it is walked row by row, the rows ahead fetched meanwhile. Its
    // own pieces are those the item of a list puts.
    const Json::array_t &rows = value.get_ref<const Json::array_t &>();
    pieces.number(static_cast<char>(value.type()));
    pieces.number(static_cast<std::uint64_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        fetch_tree_ahead(rows, i);
        walk(rows[i]);
    }
    return pieces.digest();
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

bool copy_within_depth(const Json &value, Json &out, int max_depth) {
    out = Json();
    if (!value.is_structured()) {
        out = value;
        return max_depth >= 1;
    }
    // Each container is filled with its elements at once (the leaves copied,
    // the nested ones left null for their turn), room made beforehand, so
    // the slots waiting on the stack never move.
    struct Item {
        const Json *from;
        Json *to;
        int level;
    };
    // Kept between calls: every row's unknown keys are copied through here.
    thread_local std::vector<Item> pending;
    pending.clear();
    pending.push_back({&value, &out, 1});
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        const Json &from = *item.from;
        const bool room = from.empty() || item.level < max_depth;
        if (!room) {
            pending.clear();
            out = Json();
            return false;
        }
        const auto take = [&](const Json &child, Json &slot) {
            if (child.is_structured())
                pending.push_back({&child, &slot, item.level + 1});
            else
                slot = child;
        };
        if (from.is_object()) {
            *item.to = Json::object();
            const Json::object_t &source = from.get_ref<const Json::object_t &>();
            // The copy's keys are the source's, unique already: appended to
            // the underlying list rather than looked up one by one.
            auto &entries =
                static_cast<std::vector<Json::object_t::value_type> &>(item.to->get_ref<Json::object_t &>());
            entries.reserve(source.size());
            for (const auto &[key, child] : source) {
                entries.emplace_back(key, Json());
                take(child, entries.back().second);
            }
        } else {
            *item.to = Json::array();
            const Json::array_t &source = from.get_ref<const Json::array_t &>();
            Json::array_t &elements = item.to->get_ref<Json::array_t &>();
            elements.resize(source.size());
            for (std::size_t i = 0; i < source.size(); ++i)
                take(source[i], elements[i]);
        }
    }
    return true;
}

Json bounded_copy(const Json &value) {
    Json copy;
    copy_within_depth(value, copy);
    return copy;
}

Json unknown_keys(const Json &record, std::initializer_list<std::string_view> known) {
    Json extra = Json::object();
    if (!record.is_object())
        return extra;
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string &key = it.key();
        if (std::find(known.begin(), known.end(), std::string_view(key)) != known.end())
            continue;
        Json copy;
        if (copy_within_depth(*it, copy))
            extra[key] = std::move(copy);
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
