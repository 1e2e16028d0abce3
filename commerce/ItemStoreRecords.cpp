/*
 * Reads the item store's JSON through small typed views and builds the catalog the store can show
 * without a server. A view made from a nested record shares ownership of the whole document and
 * points at its own node, so it stays valid after the view it came from is gone. Families and
 * owned items keep the document's order, while tiers and packages are sorted by key. The built-in
 * catalog is written in the same JSON shape, so the same readers serve both.
 */
#include "commerce/ItemStoreRecords.h"

#include "online/ApiResult.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Null, text and booleans give none, as do infinity and NaN; a whole number such as 1 is accepted
// as 1.0. Callers can pass the result of a failed lookup straight in.
std::optional<double> finite_number(const Json *value) {
    if (!value || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// The record's members whose values are records, keys sorted as text.
template <class View>
std::vector<std::pair<QString, View>> sorted_records(const JsonView &owner, const Json *map) {
    // Each view gets an aliasing shared_ptr: it points at the nested record but shares the owner's
    // count, so nothing is copied and the document lives as long as a view does.
    std::vector<std::pair<QString, View>> found;
    if (!map || !map->is_object())
        return found;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (it.value().is_object())
            found.emplace_back(QString::fromStdString(it.key()),
                               View(std::shared_ptr<const Json>(owner.shared_node(), &it.value())));
    }
    // Keys compare as text, so "1", "10", "2" is the resulting order. Single-digit tiers, as in
    // the built-in catalog, therefore come out in numeric order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return found;
}

// Gives a pointer into `record`, not a copy, so it must not outlive the document. A value that is
// no object counts as lacking the key, which lets callers chain lookups without checking types
// first.
const Json *member_of(const Json &record, std::string_view key) {
    if (!record.is_object())
        return nullptr;
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// The built-in catalog: each tier's bonus (0: none), duration (0: none) and
// price; a relocation tier names its mode instead.
struct TierRow {
    double bonus;
    int duration;
    int gold;
    const char *mode;
};
// `tiers` has room for five rows whatever the family has; `tier_count` says how many are real, and
// the empty `{}` rows after them are padding. The count must not exceed five.
struct FamilyRow {
    const char *id;
    const char16_t *label;
    std::array<TierRow, 5> tiers;
    int tier_count;
};

// The order here is the order `families()` returns for the built-in catalog, because ordered_json
// keeps insertion order.
const std::array<FamilyRow, 9> DEFAULT_FAMILIES{{
    {"build_speed",
     u"شتاب ساخت",
     {{{0.1, 3600, 12, nullptr},
       {0.2, 7200, 30, nullptr},
       {0.3, 14400, 65, nullptr},
       {0.4, 28800, 110, nullptr},
       {0.5, 43200, 170, nullptr}}},
     5},
    {"training_speed",
     u"شتاب آموزش نیرو",
     {{{0.1, 3600, 12, nullptr},
       {0.2, 7200, 30, nullptr},
       {0.3, 14400, 65, nullptr},
       {0.4, 28800, 115, nullptr},
       {0.5, 43200, 180, nullptr}}},
     5},
    {"research_speed",
     u"شتاب پژوهش",
     {{{0.1, 3600, 15, nullptr},
       {0.2, 7200, 35, nullptr},
       {0.3, 14400, 75, nullptr},
       {0.4, 28800, 130, nullptr},
       {0.5, 43200, 200, nullptr}}},
     5},
    {"production_speed",
     u"افزایش تولید",
     {{{0.1, 3600, 10, nullptr},
       {0.2, 7200, 25, nullptr},
       {0.3, 14400, 55, nullptr},
       {0.4, 28800, 95, nullptr},
       {0.5, 43200, 150, nullptr}}},
     5},
    // The first healing tier gives more than the other families' first.
    {"healing_speed",
     u"شتاب درمان",
     {{{0.15, 3600, 8, nullptr},
       {0.2, 7200, 18, nullptr},
       {0.3, 14400, 40, nullptr},
       {0.4, 28800, 70, nullptr},
       {0.5, 43200, 110, nullptr}}},
     5},
    {"march_speed",
     u"شتاب حرکت لشکر",
     {{{0.1, 0, 8, nullptr},
       {0.15, 0, 16, nullptr},
       {0.25, 0, 30, nullptr},
       {0.35, 0, 50, nullptr},
       {0.5, 0, 80, nullptr}}},
     5},
    {"shield",
     u"سپر دفاعی",
     {{{0, 7200, 35, nullptr},
       {0, 14400, 60, nullptr},
       {0, 28800, 105, nullptr},
       {0, 43200, 150, nullptr},
       {0, 86400, 250, nullptr}}},
     5},
    {"relocation",
     u"جابه‌جایی نقشه",
     {{{0, 0, 60, "random"}, {0, 0, 140, "hunter"}, {0, 0, 320, "precision"}, {}, {}}},
     3},
    {"extra_worker", u"کارگر اضافه", {{{0, 0, 200, nullptr}, {}, {}, {}, {}}}, 1},
}};

struct PackageRow {
    int amount;
    int gold;
};
// Position gives the key: the first row becomes package "1", the last "5". Reordering rows changes
// which package a tier number buys in this catalog.
const std::array<PackageRow, 5> DEFAULT_PACKAGES{{
    {2000, 5},
    {10000, 15},
    {50000, 45},
    {150000, 120},
    {500000, 300},
}};
// Must have at least as many entries as DEFAULT_PACKAGES, since one loop indexes both.
const std::array<const char *, 5> DEFAULT_TIER_LABELS{"I", "II", "III", "IV", "V"};

} // namespace

std::optional<double> StoreItemTier::bonus() const {
    return finite_number(member("bonus"));
}

std::optional<double> StoreItemTier::duration() const {
    return finite_number(member("duration"));
}

std::vector<std::pair<QString, StoreItemTier>> StoreItemFamily::tiers() const {
    return sorted_records<StoreItemTier>(*this, member("tiers"));
}

// Has its own loop because `sorted_records` would reorder the families by id.
std::vector<std::pair<QString, StoreItemFamily>> ShopCatalog::families() const {
    std::vector<std::pair<QString, StoreItemFamily>> found;
    const Json *map = member("families");
    if (!map || !map->is_object())
        return found;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (it.value().is_object())
            found.emplace_back(QString::fromStdString(it.key()),
                               StoreItemFamily(std::shared_ptr<const Json>(shared_node(), &it.value())));
    }
    return found;
}

// Looks up the one record without building the whole list. A member that is present but no object
// counts as absent, so `family_label` then falls back to the id.
std::optional<StoreItemFamily> ShopCatalog::family(const QString &family_id) const {
    const Json *map = member("families");
    const Json *record = map ? member_of(*map, family_id.toStdString()) : nullptr;
    if (!record || !record->is_object())
        return std::nullopt;
    return StoreItemFamily(std::shared_ptr<const Json>(shared_node(), record));
}

std::vector<std::pair<QString, ResourcePackage>> ShopCatalog::resource_packages() const {
    return sorted_records<ResourcePackage>(*this, member("resource_packages"));
}

// A label that is not text is passed over like a missing one, so a tier "7" without a usable label
// is shown as "7".
QString ShopCatalog::tier_label(const QString &tier_key) const {
    const Json *labels = member("tier_labels");
    const Json *label = labels ? member_of(*labels, tier_key.toStdString()) : nullptr;
    return label && label->is_string() ? json_to_qstring(*label) : tier_key;
}

QString ShopCatalog::family_label(const QString &family_id) const {
    const std::optional<StoreItemFamily> found = family(family_id);
    return found ? found->label(family_id) : family_id;
}

// "build_speed_t3" gives build_speed and 3; "shield_tx" gives shield and 0; "shield" alone gives
// none. Family ids must not contain "_t" themselves, since the first two segments are the ones
// taken; the built-in ids do not.
std::optional<std::pair<QString, qint64>> split_owned_item_key(const QString &key) {
    const QStringList segments = key.split(QStringLiteral("_t"));
    if (segments.size() < 2)
        return std::nullopt;
    bool whole = false;
    const qint64 tier = segments.at(1).toLongLong(&whole);
    return std::make_pair(segments.at(0), whole ? tier : 0);
}

std::vector<OwnedItem> InventoryState::consumables() const {
    std::vector<OwnedItem> owned;
    const Json *map = member("consumables");
    if (!map || !map->is_object())
        return owned;
    for (auto it = map->begin(); it != map->end(); ++it) {
        const auto split = split_owned_item_key(QString::fromStdString(it.key()));
        if (!split)
            continue;
        // A count that cannot be read as a whole number becomes 0, and the item stays in the list.
        owned.push_back({split->first, split->second, json_integer(it.value()).value_or(0)});
    }
    return owned;
}

// Looks at the raw map and does not split its keys, so it is cheaper than building the list.
bool InventoryState::has_consumables() const {
    const Json *map = member("consumables");
    return map && map->is_object() && !map->empty();
}

// Gives one entry per key of the map. A key whose value is no list, or an empty list, still gives
// an entry, with bonus 0 and count 0.
std::vector<ActiveBoost> InventoryState::active_buffs() const {
    std::vector<ActiveBoost> boosts;
    const Json *map = member("active_buffs");
    if (!map || !map->is_object())
        return boosts;
    for (auto it = map->begin(); it != map->end(); ++it) {
        ActiveBoost boost{QString::fromStdString(it.key())};
        if (it.value().is_array()) {
            for (const Json &entry : it.value()) {
                // An entry without a usable bonus adds nothing to the sum but is still counted:
                // 0.1 beside such an entry gives 0.1 with a count of 2.
                boost.bonus += finite_number(member_of(entry, "bonus")).value_or(0.0);
                ++boost.count;
            }
        }
        boosts.push_back(boost);
    }
    return boosts;
}

// Only a real JSON true counts; 1 or "true" reads as no shield, as does a missing record.
bool InventoryState::shield_active() const {
    const std::optional<JsonView> shield = record<JsonView>("shield");
    const Json *flag = shield ? member_of(shield->json(), "is_active") : nullptr;
    return flag && flag->is_boolean() && flag->get<bool>();
}

// Read independently of `is_active`, so both can be true at once; the caller decides which one to
// show.
bool InventoryState::shield_on_cooldown() const {
    const std::optional<JsonView> shield = record<JsonView>("shield");
    const Json *flag = shield ? member_of(shield->json(), "on_cooldown") : nullptr;
    return flag && flag->is_boolean() && flag->get<bool>();
}

qint64 InventoryState::stored_resource(const QString &resource_id) const {
    const Json *map = member("resource_inventory");
    const Json *amount = map ? member_of(*map, resource_id.toStdString()) : nullptr;
    return amount ? json_integer(*amount).value_or(0) : 0;
}

qint64 whole_percent(double fraction) {
    constexpr double LIMIT = 1e9;
    // Tested first because clamp lets NaN through, and rounding NaN to an integer has no defined
    // value.
    if (std::isnan(fraction))
        return 0;
    // Clamped before rounding so the result fits the integer; infinity ends at the limit. Rounding
    // matters too: 0.29 times 100 is slightly under 29 in binary, and truncation would show 28.
    return std::llround(std::clamp(fraction * 100.0, -LIMIT, LIMIT));
}

ShopCatalog default_item_catalog() {
    Json families = Json::object();
    for (const FamilyRow &row : DEFAULT_FAMILIES) {
        Json tiers = Json::object();
        for (int index = 0; index < row.tier_count; ++index) {
            const TierRow &tier = row.tiers.at(static_cast<std::size_t>(index));
            Json record = Json::object();
            // A zero is left out rather than written, so `bonus()` and `duration()` return none
            // instead of 0. The first shield tier becomes {"duration": 7200, "gold": 35} under key
            // "1".
            if (tier.bonus > 0)
                record["bonus"] = tier.bonus;
            if (tier.duration > 0)
                record["duration"] = tier.duration;
            if (tier.mode)
                record["mode"] = tier.mode;
            record["gold"] = tier.gold;
            tiers[std::to_string(index + 1)] = std::move(record);
        }
        // The label is stored as UTF-8, the encoding nlohmann's JSON strings use.
        families[row.id] =
            Json{{"label", QString::fromUtf16(row.label).toStdString()}, {"tiers", std::move(tiers)}};
    }
    Json packages = Json::object();
    Json labels = Json::object();
    // Packages and tier labels share the keys "1" to "5", so one label lookup serves a package and
    // an item tier alike.
    for (std::size_t index = 0; index < DEFAULT_PACKAGES.size(); ++index) {
        const std::string key = std::to_string(index + 1);
        packages[key] =
            Json{{"amount", DEFAULT_PACKAGES.at(index).amount}, {"gold", DEFAULT_PACKAGES.at(index).gold}};
        labels[key] = DEFAULT_TIER_LABELS.at(index);
    }
    return ShopCatalog(Json{{"families", std::move(families)},
                            {"resource_packages", std::move(packages)},
                            {"tier_labels", std::move(labels)}});
}
