#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Read-only typed access to one record of a payload the game only shows
// (live events, daily missions). The record is shared, never copied: a view
// of a nested record keeps the whole payload alive, so a view stays valid
// whatever happens to the list or the service it came from.
//
// Every reader gives its default for an absent key, for null and for a
// value of another type; whole numbers are integers as they are and reals
// cut toward zero (JsonWhole), so bad server data becomes a default.
class JsonView {
  public:
    using Json = nlohmann::ordered_json;

    // An empty record.
    JsonView();
    // Takes the value; anything that is not a record reads as an empty one
    // through the readers, though json() keeps it as it came.
    explicit JsonView(Json value);
    // A node inside a shared payload (its owner stays alive with the view).
    explicit JsonView(std::shared_ptr<const Json> node);

    const Json &json() const { return *m_node; }
    // The record with its owner, for a view of another kind over it.
    const std::shared_ptr<const Json> &shared_node() const { return m_node; }
    // Present and not null.
    bool has(std::string_view key) const;

  protected:
    // The member, or null when the record lacks it or is no record.
    const Json *member(std::string_view key) const;
    QString text(std::string_view key, const QString &fallback = QString()) const;
    qint64 whole(std::string_view key, qint64 fallback = 0) const;
    std::optional<qint64> optional_whole(std::string_view key) const;
    bool flag(std::string_view key, bool fallback) const;
    // The texts of a list member, in order; other elements are skipped.
    QStringList texts(std::string_view key) const;
    // The records of a list member, in order; a member that is not a list
    // gives none, and an element that is not a record reads as empty.
    template <class View> std::vector<View> list(std::string_view key) const {
        std::vector<View> views;
        const Json *values = member(key);
        if (!values || !values->is_array())
            return views;
        views.reserve(values->size());
        for (const Json &value : *values)
            views.push_back(View(std::shared_ptr<const Json>(m_node, &value)));
        return views;
    }
    // A record member as its view; none when absent, null or not a record.
    template <class View> std::optional<View> record(std::string_view key) const {
        const Json *value = member(key);
        if (!value || !value->is_object())
            return std::nullopt;
        return View(std::shared_ptr<const Json>(m_node, value));
    }

  private:
    std::shared_ptr<const Json> m_node;
};
