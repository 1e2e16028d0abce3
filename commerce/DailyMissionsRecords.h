#pragma once

#include "commerce/JsonView.h"

#include <QStringList>

#include <vector>

// The day's missions as the server last reported them, read through views
// that give each field the default the missions view uses.

// One mission of the day.
class DailyMission : public JsonView {
  public:
    using JsonView::JsonView;
    // "R…" may be swapped by the free reroll; "D1"…"D4" and "H" pick its pill.
    QString id() const { return text("id"); }
    QString label() const { return text("label", id()); }
    bool done() const { return flag("done", false); }
    bool hard() const { return flag("hard", false); }
    qint64 points() const { return whole("points", 0); }
    qint64 progress() const { return whole("progress", 0); }
    qint64 target() const { return whole("target", 1); }
};

// One score chest; its default id depends on its place in the track.
class DailyChest : public JsonView {
  public:
    DailyChest() = default;
    DailyChest(std::shared_ptr<const Json> node, int position)
        : JsonView(std::move(node)), m_position(position) {}
    // "chest" and the position counted from 1 when the server names none.
    QString id() const { return text("id", QStringLiteral("chest%1").arg(m_position)); }
    qint64 score() const { return whole("score", 0); }
    bool claimable() const { return flag("claimable", false); }

  private:
    int m_position = 1;
};

// One item the chest "chest3" offers; its place in the list is the
// `choice_index` of the claim.
class DailyChestChoice : public JsonView {
  public:
    using JsonView::JsonView;
    QString family() const { return text("family"); }
};

// The `data` of the missions request and of a successful reroll.
class DailyMissionsState : public JsonView {
  public:
    using JsonView::JsonView;
    std::vector<DailyMission> missions() const { return list<DailyMission>("missions"); }
    bool reroll_used() const { return flag("reroll_used", false); }
    qint64 score() const { return whole("score", 0); }
    std::vector<DailyChest> chests() const;
    QStringList claimed_chests() const { return texts("claimed_chests"); }
    std::vector<DailyChestChoice> chest3_options() const { return list<DailyChestChoice>("chest3_options"); }
};
