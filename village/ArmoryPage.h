#pragma once

#include "kit/MainContext.h"
#include "state/records/VillageJobs.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QStringList>

#include <optional>

class BuildingPageFrame;
class MainContext;

class QWidget;

// The armory page: one card per troop kind whose weapon the Armory can
// raise, each with its level, the next level's cost and time, or the running
// upgrade's countdown and bar. Only one upgrade runs in the village at a
// time, and no kind's weapon passes the Armory's own level. Signed in the
// server starts the upgrade; signed out the local simulation does.
class ArmoryPage : public QObject {
    Q_OBJECT
  public:
    explicit ArmoryPage(MainContext &context, QObject *parent = nullptr);

    void _open_weapon_upgrade_page();
    void _close_weapon_upgrade_page();
    void _rebuild_weapon_upgrade_list();
    QWidget *_create_weapon_upgrade_card(const QString &unit_id);
    QCoro::Task<void> _start_weapon_upgrade_request(QString unit_id);
    QString _get_weapon_upgrade_ui_signature() const;
    // The frame loop's step: a changed signature rebuilds the list at the
    // end of the frame, else the running upgrade's countdown and bar move.
    void _update_weapon_upgrade_ui();

    // The kinds that get a card, in order: the trained kinds; signed in also
    // every other kind the village holds troops or a weapon level of (the
    // server's records never fill the trained list). Spies and ids the unit
    // table lacks get none.
    QStringList listed_unit_ids() const;

    bool is_open() const;
    QWidget *weapon_upgrade_list() const;
    QLabel *weapon_upgrade_timer_label() const { return m_timer_label; }
    QProgressBar *weapon_upgrade_progress() const { return m_progress; }
    const QString &weapon_upgrade_ui_signature() const { return m_signature; }
    // A signed-in start waits for the server; the cards' buttons stay off.
    bool request_in_flight() const { return m_in_flight; }

  private:
    // What one card shows, and the shape of its controls.
    struct CardFacts {
        int level = 0;
        int armory_level = 0;
        std::optional<WeaponUpgradeJob> job;
        bool upgrading = false;
        bool at_cap = false;
        bool offered = false;
        bool compact = false;
        ResourceCosts cost;
        QString level_text;
        QString time_text;
        QString button_text;
        QString shape;
    };
    CardFacts card_facts(const QString &unit_id) const;
    // When the page shows exactly these kinds' cards, each is brought up to
    // date: in place, or made anew when its shape changed (an upgrade
    // began or ended on it, its level or cost moved). False otherwise.
    bool update_cards_in_place(const QStringList &ids);
    BuildingPageFrame *frame() const;
    // Where a card stands in the list's view: the card pressed last, else
    // the first one in view. A rebuild puts it back there.
    struct ViewAnchor {
        QString card_name;
        int offset = 0;
    };
    std::optional<ViewAnchor> view_anchor() const;
    void keep_in_view(const ViewAnchor &anchor);
    // The buttons of every card, as the table of states says (and all off
    // while a start is in flight).
    void _refresh_card_buttons();

    MainContext &m_context;
    QPointer<QLabel> m_timer_label;
    QPointer<QProgressBar> m_progress;
    QString m_signature;
    bool m_in_flight = false;
    // The kind whose button started the upgrade the next rebuild shows.
    QString m_pressed_unit;
};
