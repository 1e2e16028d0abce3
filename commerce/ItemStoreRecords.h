#pragma once

#include "commerce/JsonView.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

// The item store's records, read as the server sends them. Every reader
// gives a default for an absent or wrongly typed key, so a broken catalog
// or inventory shows as an empty one and never breaks the store.

// One tier of a store item: only `gold` is always shown.
class StoreItemTier : public JsonView {
  public:
    using JsonView::JsonView;
    qint64 gold() const { return whole("gold", 0); }
    // A fraction: 0.1 is ten percent.
    std::optional<double> bonus() const;
    std::optional<double> duration() const;
};

class StoreItemFamily : public JsonView {
  public:
    using JsonView::JsonView;
    // The label, or `fallback` (the family id) when it has none.
    QString label(const QString &fallback) const { return text("label", fallback); }
    // The tiers by key, the keys in ascending text order ("10" before "2").
    std::vector<std::pair<QString, StoreItemTier>> tiers() const;
};

class ResourcePackage : public JsonView {
  public:
    using JsonView::JsonView;
    qint64 amount() const { return whole("amount", 0); }
    qint64 gold() const { return whole("gold", 0); }
};

class ShopCatalog : public JsonView {
  public:
    using JsonView::JsonView;
    // Whether it has nothing to show: no record, or an empty one.
    bool empty() const { return !json().is_object() || json().empty(); }
    // The families in the server's order; members that are no record are
    // left out.
    std::vector<std::pair<QString, StoreItemFamily>> families() const;
    std::optional<StoreItemFamily> family(const QString &family_id) const;
    // The packages by key, in ascending text order.
    std::vector<std::pair<QString, ResourcePackage>> resource_packages() const;
    // The display label of a tier key, or the key itself.
    QString tier_label(const QString &tier_key) const;
    // The family's label, or its id when the catalog lacks it.
    QString family_label(const QString &family_id) const;
};

// The running boosts of one family, summed.
struct ActiveBoost {
    QString family_id;
    double bonus = 0.0;
    int count = 0;
};

// One owned item, from its key (family id, "_t", tier).
struct OwnedItem {
    QString family_id;
    qint64 tier = 0;
    qint64 count = 0;
};

class InventoryState : public JsonView {
  public:
    using JsonView::JsonView;
    // The owned items in the server's order; a key that does not split into
    // a family and a tier is skipped, whatever its count.
    std::vector<OwnedItem> consumables() const;
    bool has_consumables() const;
    std::vector<ActiveBoost> active_buffs() const;
    bool shield_active() const;
    bool shield_on_cooldown() const;
    qint64 extra_worker_charges() const { return whole("extra_worker_charges", 0); }
    // What the spoils warehouse holds of a resource; 0 when absent.
    qint64 stored_resource(const QString &resource_id) const;
};

// An owned item's key split at "_t": the first segment is the family, the
// second, read as a whole number (0 when it is none), the tier. None when
// the key gives fewer than two segments.
std::optional<std::pair<QString, qint64>> split_owned_item_key(const QString &key);

// A fraction as a whole percent, rounded (0.15 gives 15); a server's
// absurd figure is held within a billion either way.
qint64 whole_percent(double fraction);

// The store's built-in catalog, a fresh copy on every call.
ShopCatalog default_item_catalog();

// The resources the store sells and keeps, in display order.
inline constexpr const char *STORE_RESOURCES[] = {"wood", "clay", "iron", "food"};
