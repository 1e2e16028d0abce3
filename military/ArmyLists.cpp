/*
 * Fills the five lists of the army tab with cards and keeps their countdowns running. A refresh
 * empties the lists, stores the state's signature and marks them all stale; build_when_stale then
 * builds the visible one at once and each other one when its sub-tab is shown. The makers of cards
 * take their texts and order from ArmyListRules and register their countdown labels in
 * m_countdowns, which _update_army_countdown_labels goes through. Whether an army's details are
 * open is kept by key outside the widgets, so it outlasts a rebuild.
 */
#include "military/ArmyLists.h"

#include "kit/ForceStatusTable.h"
#include "kit/ListLabels.h"
#include "kit/MainContext.h"
#include "kit/QuietFill.h"
#include "kit/RetiredControls.h"
#include "kit/TabContainer.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "military/ArmyCountdownLabel.h"
#include "military/ArmyListRules.h"
#include "military/ArmySubtabs.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using ArmyListRules::UnitCount;

namespace {

// Ties a row's value to its column: unit_rows stores counts under this key and force_table names
// it for the column, so both must use the same one.
const QString COUNT_KEY = QStringLiteral("count");

// The lists in the order they are filled, by their sub-tab ids.
const QStringList &list_ids() {
    // These ids have to match the sections of ArmySubtabs and the branches in build_when_stale.
    // One without a section is skipped, and one without a branch would only ever get the empty
    // label.
    static const QStringList ids{"home", "outgoing", "allied", "hostile", "returning"};
    return ids;
}

struct PanelLook {
    QColor fill;
    QColor border;
};
const PanelLook ARMY_LOOK{Theme::rgb(0.86, 0.93, 0.79), Theme::rgb(0.43, 0.58, 0.32)};
const PanelLook CAMP_LOOK{Theme::rgb(0.90, 0.93, 0.80), Theme::rgb(0.50, 0.56, 0.34)};
const PanelLook INCOMING_LOOK{Theme::rgb(0.96, 0.83, 0.79), Theme::rgb(0.70, 0.28, 0.22)};
const PanelLook SUPPORT_LOOK{Theme::rgb(0.76, 0.91, 0.74), Theme::rgb(0.24, 0.55, 0.26)};

// The panel has no parent yet; add_to gives it one. Callers fetch its column through layout() and
// add their lines to it.
QFrame *item_panel(const PanelLook &look, const QString &name) {
    auto *panel = new QFrame;
    panel->setObjectName(name);
    ControlTheme::set_style(panel, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(look.fill, look.border, 2, 10, QMargins(12, 10, 12, 10)));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    return panel;
}

WrapLabel *line(const QString &text, int size, const QColor &colour) {
    auto *label = new WrapLabel(text);
    // Titles contain names taken from the records, and plain text keeps tags in them from being
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setWordWrap(true);
    apply_rtl_text(label);
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, colour);
    return label;
}

// A flat button whose title wraps rather than being cut on a narrow screen:
// the title is a label inside it that lets the presses through to it.
class TitleButton : public QPushButton {
  public:
    explicit TitleButton(const QString &title) {
        setObjectName(QStringLiteral("ArmyItemTitle"));
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Fully transparent at rest, so the card's colour shows through; hover and press only lay
        // a thin white or black tint over it.
        ControlTheme::set_style(this, ThemeRecord::StyleRole::normal,
                                StyleBox::flat(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0, 0));
        ControlTheme::set_style(this, ThemeRecord::StyleRole::hover,
                                StyleBox::flat(QColor(255, 255, 255, 60), QColor(0, 0, 0, 0), 0, 6));
        ControlTheme::set_style(this, ThemeRecord::StyleRole::pressed,
                                StyleBox::flat(QColor(0, 0, 0, 30), QColor(0, 0, 0, 0), 0, 6));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 2, 4, 2);
        m_label = line(title, 22, Theme::colour(Theme::Role::text_dark_brown));
        m_label->setObjectName(QStringLiteral("ArmyItemTitleText"));
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_label);
    }
    QString title() const { return m_label->text(); }
    // The button has no text of its own, so its sizes have to come from the layout that holds the
    // label.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
    // With the function below this lets the surrounding layout ask for the height at a given
    // width, so a title that wraps onto a second line gets the room for it.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

  private:
    WrapLabel *m_label = nullptr;
};

QList<ForceUnitRow> unit_rows(const std::vector<UnitCount> &units) {
    QList<ForceUnitRow> rows;
    rows.reserve(qsizetype(units.size()));
    for (const UnitCount &unit : units)
        rows.append({unit.unit_id, {{COUNT_KEY, double(unit.count)}}});
    return rows;
}

// Builds a table with a single column of counts. With has_commander set it is worth showing even
// when there are no units.
QFrame *force_table(MainContext &main, const std::vector<UnitCount> &units, const QString &row_title,
                    bool has_commander) {
    return _create_force_status_table(main, unit_rows(units),
                                      {{row_title, COUNT_KEY, Theme::colour(Theme::Role::text_near_black)}},
                                      has_commander, {{COUNT_KEY, 1.0}});
}

// The list must already have a layout; build_when_stale checks that before it adds anything.
void add_to(QWidget *list, QWidget *item) {
    item->setParent(list);
    list->layout()->addWidget(item);
}

} // namespace

ArmyLists::ArmyLists(MainContext &main, ArmySubtabs &subtabs, QObject *parent)
    : QObject(parent), m_main(main), m_subtabs(subtabs) {
    // Builds a waiting list the moment its sub-tab is shown. The callback keeps a plain pointer to
    // this object, so it may run only while the object lives.
    subtabs.on_shown = [this](const QString &subtab_id) { build_when_stale(subtab_id); };
}

QString ArmyLists::_get_army_list_signature() {
    GameManager &gm = m_main.game_manager();
    // Without a game state this passes null, and the signature is then empty.
    return ArmyListRules::signature(gm.state ? &*gm.state : nullptr);
}

void ArmyLists::_refresh_army_list_if_needed() {
    if (!m_main.army_list_container)
        return;
    // Rebuilding is costly and the comparison is not, so this can be called often and does work
    // only after a change the signature covers.
    if (_get_army_list_signature() != army_list_signature)
        _refresh_army_list();
}

void ArmyLists::_refresh_army_list() {
    if (!m_main.army_list_container)
        return;
    // Hidden lists are emptied as well, since their cards show the old state and are not rebuilt
    // until they are opened.
    for (const QString &id : list_ids()) {
        if (QWidget *list = m_subtabs.section(id); list && list->layout())
            empty_layout(list->layout());
    }
    // The labels belonged to the cards just removed. Without this the list of countdowns would
    // grow with each refresh.
    m_countdowns.clear();
    // Stored before anything is built, so a later change to a covered field differs from it and
    // brings another refresh.
    army_list_signature = _get_army_list_signature();
    // The list that shows is built now; the others when they are shown, so
    // a change of the state builds one list rather than five.
    m_stale = QSet<QString>(list_ids().cbegin(), list_ids().cend());
    build_when_stale(m_subtabs.current_army_subtab());
}

void ArmyLists::build_when_stale(const QString &list_id) {
    // remove() answers false for a list already built or an unknown id, so showing the same
    // sub-tab again costs nothing. The mark is gone even if the checks below fail; the list is
    // tried again once a refresh has marked it anew.
    if (!m_stale.remove(list_id))
        return;
    QWidget *list = m_subtabs.section(list_id);
    GameManager &gm = m_main.game_manager();
    if (!list || !list->layout() || !gm.state)
        return;
    // Out of sight while it fills, laid out once when it shows again.
    QuietFill quiet(m_main, list);
    // Labels before this index belong to lists built earlier and are already up to date.
    const size_t first_countdown = m_countdowns.size();
    const GameState &state = *gm.state;
    const VillageState &village = state.village;
    bool any = false;
    // Notes that the list has a card, which decides below whether the empty text is needed. That
    // text goes in through add_to directly.
    const auto add = [list, &any](QWidget *item) {
        add_to(list, item);
        any = true;
    };
    if (list_id == u"home") {
        const std::vector<UnitCount> units =
            ArmyListRules::stationed_units(village.troops, m_main.game_data());
        // A commander at home is enough for the table to appear, even with no troops beside him.
        const bool commander_home = gm.commander_is_alive() && village.commander.status == u"home";
        if (!units.empty() || commander_home)
            add(force_table(m_main, units, QStringLiteral("مستقر در دهکده"), commander_home));
    } else if (list_id == u"allied") {
        const std::vector<UnitCount> units =
            ArmyListRules::stationed_units(village.allied_troops, m_main.game_data());
        if (!units.empty())
            add(force_table(m_main, units, QStringLiteral("نیروی متحد"), false));
    } else if (list_id == u"outgoing" || list_id == u"returning") {
        const bool returning = list_id == u"returning";
        for (const std::shared_ptr<ArmyMovement> &army : std::as_const(village.armies)) {
            // One test serves both lists: comparing the answer with the list being built puts each
            // army in one of the two.
            if (army && ArmyListRules::in_returning_list(*army) == returning)
                add(_create_dispatched_army_item(army));
        }
        // After the armies, the returning list goes on with the incoming supports and the outgoing
        // list with the player's own camps.
        if (returning) {
            for (const IncomingMovement &support : state.incoming_supports)
                add(_create_incoming_support_item(support));
        } else {
            // own_camps returns a new vector, which the loop keeps alive until it ends, so the
            // references to its camps stay good.
            for (const std::shared_ptr<WorldCamp> &camp : ArmyListRules::own_camps(state.world_camps))
                add(_create_world_camp_status_item(*camp));
        }
    } else if (list_id == u"hostile") {
        for (const IncomingMovement &attack : state.incoming_attacks)
            add(_create_incoming_army_item(attack));
    }
    if (!any)
        add_to(list, _create_empty_army_label(ArmyListRules::empty_text(list_id)));
    // The lines read right at once, not a frame late.
    const bool signed_in = m_main.is_authenticated();
    const qint64 now = gm.game_now_msec();
    for (size_t i = first_countdown; i < m_countdowns.size(); ++i)
        m_countdowns[i]->update_countdown(signed_in, now);
}

QWidget *ArmyLists::_create_dispatched_army_item(const std::shared_ptr<ArmyMovement> &army) {
    QFrame *panel = item_panel(ARMY_LOOK, QStringLiteral("DispatchedArmyItem"));
    QLayout *column = panel->layout();

    auto *title = new TitleButton(ArmyListRules::army_title(*army));
    // The target's id is copied into the handler, so a press does not depend on the record. The
    // profile callback is looked up at the press, so it may be set after the card was made.
    connect(title, &QPushButton::clicked, this, [this, target = army->target_id] {
        // A target the record does not name has no profile to show.
        if (open_player_profile_by_id && !target.isEmpty())
            open_player_profile_by_id(target);
    });
    column->addWidget(title);

    const QString key = ArmyListRules::army_key(*army);
    // An army whose details were never opened has no entry and starts closed.
    const bool expanded = expanded_dispatched_armies.value(key, false);
    auto *details = new QPushButton(ArmyListRules::details_button_text(expanded));
    details->setObjectName(QStringLiteral("ArmyDetailsButton"));
    details->setMinimumHeight(44);
    MainContext::_apply_gold_button_theme(details);
    column->addWidget(details);

    auto *drawer = new QWidget;
    drawer->setObjectName(QStringLiteral("ArmyDetailsDrawer"));
    auto *drawer_column = new QVBoxLayout(drawer);
    drawer_column->setContentsMargins(0, 0, 0, 0);
    drawer_column->setSpacing(6);
    drawer->setVisible(expanded);
    // The table is built only for an open drawer; for a closed one that waits until the first
    // press.
    if (expanded)
        fill_details(drawer, *army);
    column->addWidget(drawer);
    // The record outlives this item only as long as a line needs it.
    std::weak_ptr<const ArmyMovement> record = army;
    connect(details, &QPushButton::clicked, this, [this, key, drawer, details, record] {
        // Has to be read before fill_details, which puts widgets into the layout and would turn
        // the answer to false. It also decides below whether the new controls need their look at
        // once.
        const bool fill = drawer->layout()->isEmpty();
        if (fill) {
            // The countdown line further down holds a share of the record, so this succeeds while
            // that line exists. If the record is gone, the drawer opens without content.
            if (const std::shared_ptr<const ArmyMovement> held = record.lock())
                fill_details(drawer, *held);
        }
        // Comes after the filling, so the drawer is never shown empty first when the record is
        // there.
        _toggle_dispatched_army_details(key, drawer, details);
        // The table gets its look now, not at the end of the frame after a
        // first drawing in the plain one.
        if (fill)
            m_main._flush_new_controls();
    });

    auto *countdown = ArmyCountdownLabel::outgoing(army);
    column->addWidget(countdown);
    // The card owns the label through its layout; this list only refers to it so that it can be
    // updated.
    m_countdowns.push_back(countdown);
    return panel;
}

// Adds to the drawer without clearing it, so it must be called only on an empty one, as both
// callers see to.
void ArmyLists::fill_details(QWidget *drawer, const ArmyMovement &army) {
    QLayout *column = drawer->layout();
    column->addWidget(line(ArmyListRules::army_total_text(ArmyListRules::army_total(army.troops)), 18,
                           Theme::colour(Theme::Role::ink)));
    column->addWidget(force_table(m_main, ArmyListRules::army_units(army.troops),
                                  QStringLiteral("تعداد اعزام‌شده"), army.has_commander));
}

void ArmyLists::_toggle_dispatched_army_details(const QString &army_key, QWidget *drawer,
                                                QAbstractButton *button) {
    if (!drawer)
        return;
    // Asks whether the drawer would show if its parent did. Plain isVisible() would be false
    // whenever a sub-tab or tab above it is hidden, and the toggle would then open a drawer that
    // is already open.
    const bool open = !drawer->isVisibleTo(drawer->parentWidget());
    drawer->setVisible(open);
    // Remembered under the army's key, which is how the next rebuild opens the same drawer again.
    expanded_dispatched_armies.insert(army_key, open);
    if (button)
        button->setText(ArmyListRules::details_button_text(open));
}

// A camp that stands has no arrival, so its card gets no countdown and nothing is added to
// m_countdowns.
QWidget *ArmyLists::_create_world_camp_status_item(const WorldCamp &camp) {
    QFrame *panel = item_panel(CAMP_LOOK, QStringLiteral("WorldCampItem"));
    QLayout *column = panel->layout();
    WrapLabel *heading =
        line(ArmyListRules::camp_heading(camp), 22, Theme::colour(Theme::Role::text_dark_brown));
    heading->setObjectName(QStringLiteral("ArmyItemTitleText"));
    column->addWidget(heading);
    column->addWidget(force_table(m_main, ArmyListRules::camp_units(camp), QStringLiteral("مستقر در کمپ"),
                                  camp.has_commander));
    return panel;
}

QWidget *ArmyLists::_create_incoming_army_item(const IncomingMovement &attack) {
    QFrame *panel = item_panel(INCOMING_LOOK, QStringLiteral("IncomingArmyItem"));
    QLayout *column = panel->layout();
    auto *title = new TitleButton(ArmyListRules::incoming_title(attack));
    // As with an army's title, the id is copied, and an attacker without an id leads to no
    // profile.
    connect(title, &QPushButton::clicked, this, [this, attacker = attack.attacker_id] {
        if (open_player_profile_by_id && !attacker.isEmpty())
            open_player_profile_by_id(attacker);
    });
    column->addWidget(title);
    column->addWidget(line(QStringLiteral("ترکیب و تعداد نیروهای مهاجم نامشخص است"), 18,
                           Theme::colour(Theme::Role::text_brown)));
    // An absent distance or speed becomes 0 or 1, the same values the label falls back to for a
    // figure that is not finite.
    auto *countdown = ArmyCountdownLabel::incoming(attack.arrival_time, attack.distance.value_or(0.0),
                                                   attack.slowest_speed.value_or(1.0));
    column->addWidget(countdown);
    m_countdowns.push_back(countdown);
    return panel;
}

QWidget *ArmyLists::_create_incoming_support_item(const IncomingMovement &support) {
    QFrame *panel = item_panel(SUPPORT_LOOK, QStringLiteral("IncomingSupportItem"));
    // A card to read, not to press: a tap on it scrolls the list like the ground.
    QLayout *column = panel->layout();
    WrapLabel *title =
        line(ArmyListRules::support_title(support), 22, Theme::colour(Theme::Role::text_dark_brown));
    title->setObjectName(QStringLiteral("ArmyItemTitleText"));
    column->addWidget(title);
    // A support line shows only the time until arrival, so no distance or speed is handed over.
    auto *countdown = ArmyCountdownLabel::support(support.arrival_time);
    column->addWidget(countdown);
    m_countdowns.push_back(countdown);
    return panel;
}

void ArmyLists::_update_army_countdown_labels() {
    // Nothing is updated while another tab is open, which spares the work for lines nobody sees.
    if (!m_main.main_tabs || m_main.main_tabs->current_tab() != ARMY_TAB || !m_main.army_list_scroll)
        return;
    GameManager &gm = m_main.game_manager();
    const bool signed_in = m_main.is_authenticated();
    // The clock is read once before the loop, so all lines count from the same moment.
    const qint64 now = gm.game_now_msec();
    // Hidden sections too: a sub-tab switched to shows the right time at once.
    for (const QPointer<ArmyCountdownLabel> &label : m_countdowns) {
        // A QPointer turns null when its label is deleted, so a card that has gone away is simply
        // passed over.
        if (label)
            label->update_countdown(signed_in, now);
    }
}
