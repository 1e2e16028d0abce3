/*
 * Switches the army tab between six sections, one visible at a time, and lays out the buttons that
 * choose them. Building registers the sections and buttons under their ids, and from then on a
 * click or a call from code goes through the same setter. The buttons are spread over lines that
 * can be flowed anew around rectangles covering part of the row, without making the buttons again.
 */
#include "military/ArmySubtabs.h"

#include "kit/MainContext.h"
#include "kit/style/ThemeRecord.h"
#include "military/ArmyAlertGroups.h"
#include "military/BattleSimulator.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPushButton>

namespace {

QWidget *list_section(QWidget *sections, const QString &name) {
    auto *list = new QWidget(sections);
    list->setObjectName(name);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Ahead of the sections box's closing stretch, when it has one.
    auto *box = qobject_cast<QBoxLayout *>(sections->layout());
    // With three lists and a stretch the count is 4, so the new list goes in at 3 and the stretch
    // stays last. The max keeps an empty box at index 0.
    if (box)
        box->insertWidget(std::max(0, box->count() - 1), list);
    return list;
}

} // namespace

ArmySubtabs::ArmySubtabs(MainContext &main, QObject *parent) : QObject(parent), m_main(main) {}

// The order here is the order in which flow hands out the buttons. Each id is also the key of its
// text, section and button.
const QStringList &ArmySubtabs::subtab_ids() {
    static const QStringList ids{"home", "allied", "outgoing", "returning", "hostile", "simulator"};
    return ids;
}

QString ArmySubtabs::subtab_text(const QString &subtab_id) {
    static const QMap<QString, QString> texts{{"home", QStringLiteral("نیروهای دهکده")},
                                              {"allied", QStringLiteral("نیروهای متحد")},
                                              {"outgoing", QStringLiteral("اعزامی‌ها")},
                                              {"returning", QStringLiteral("بازگشتی و کمکی")},
                                              {"hostile", QStringLiteral("تهدیدهای ورودی")},
                                              {"simulator", QStringLiteral("شبیه‌ساز جنگ")}};
    return texts.value(subtab_id);
}

void ArmySubtabs::_ensure_incoming_army_section(QWidget *sections) {
    // Does nothing when the section exists, so repeated calls do not add a second list.
    if (!m_sections.value(QStringLiteral("hostile")))
        m_sections.insert(QStringLiteral("hostile"),
                          list_section(sections, QStringLiteral("IncomingArmyListContainer")));
}

void ArmySubtabs::_build_army_subtabs(QWidget *army_layout, QWidget *sections, BattleSimulator &simulator) {
    m_sections.insert(QStringLiteral("home"), m_main.army_list_container);
    m_sections.insert(QStringLiteral("allied"), m_main.allied_army_list_container);
    m_sections.insert(QStringLiteral("outgoing"), m_main.dispatched_army_list_container);
    m_sections.insert(QStringLiteral("returning"),
                      list_section(sections, QStringLiteral("ReturningArmyListContainer")));
    _ensure_incoming_army_section(sections);
    simulator._build_battle_simulator(sections);
    // The simulator goes ahead of the closing stretch like the lists.
    if (auto *box = qobject_cast<QBoxLayout *>(sections->layout())) {
        QWidget *section = simulator.battle_simulator_container();
        // Taken out before counting, so the index does not include the section itself: six items
        // become five, and it goes in at 4, just before the stretch. Removing it from the box does
        // not delete it.
        box->removeWidget(section);
        box->insertWidget(std::max(0, box->count() - 1), section);
    }
    m_sections.insert(QStringLiteral("simulator"), simulator.battle_simulator_container());

    auto *row = new QWidget(army_layout);
    row->setObjectName(QStringLiteral("ArmySubtabs"));
    // Six buttons do not fit a phone's width in one line: they flow in as
    // many lines as their titles need (keep_clear_of), two per line at first.
    // The buttons never widen the screen.
    m_rows = new QVBoxLayout(row);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(LINE_SPACING);
    auto *group = new QButtonGroup(row);
    group->setExclusive(true);
    for (int i = 0; i < subtab_ids().size(); ++i) {
        const QString id = subtab_ids().at(i);
        auto *button = new QPushButton(subtab_text(id));
        button->setObjectName(QStringLiteral("ArmySubtab_%1").arg(id));
        button->setCheckable(true);
        button->setMinimumHeight(LINE_HEIGHT);
        // Ignored drops the title's width as a minimum, and the equal stretch given in flow then
        // shares out each line.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        MainContext::_apply_gold_button_theme(button);
        group->addButton(button);
        connect(button, &QPushButton::clicked, this, [this, id] { _set_army_subtab(id); });
        m_buttons.insert(id, button);
    }
    // Needs m_buttons filled, since flow looks the buttons up by id.
    flow(std::vector<ArmyAlertGroups::FlowLine>(3, {2, 0, 0}));
    if (auto *box = qobject_cast<QBoxLayout *>(army_layout->layout()))
        box->insertWidget(0, row);
    m_row = row;
    // Comes last, as it shows and checks only what is already registered.
    _set_army_subtab(QStringLiteral("home"));
}

void ArmySubtabs::flow(const std::vector<ArmyAlertGroups::FlowLine> &lines) {
    if (!m_rows)
        return;
    m_flow = lines;
    // The buttons stay the row's children while their lines are made anew.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // Each line is emptied before it is deleted. Deleting a cell frees the layout item and not
        // the button it holds.
        if (QLayout *line = item->layout()) {
            while (QLayoutItem *cell = line->takeAt(0))
                delete cell;
        }
        delete item;
    }
    // Runs on across the lines: counts of 2, 3 and 1 take ids 0 to 1, 2 to 4 and 5. A count beyond
    // the remaining ids simply stops.
    int next = 0;
    for (const ArmyAlertGroups::FlowLine &flow : lines) {
        auto *line = new QHBoxLayout;
        line->setDirection(QBoxLayout::RightToLeft);
        line->setSpacing(LINE_SPACING);
        line->setContentsMargins(flow.left, 0, flow.right, 0);
        // A line with no room keeps its height, so the next starts below what covers it.
        line->addStrut(LINE_HEIGHT);
        m_rows->addLayout(line);
        for (int i = 0; i < flow.count && next < subtab_ids().size(); ++i) {
            if (QAbstractButton *button = m_buttons.value(subtab_ids().at(next++)))
                line->addWidget(button, 1);
        }
    }
}

void ArmySubtabs::keep_clear_of(const std::vector<QRect> &covers) {
    QWidget *row = m_row;
    QWidget *root = m_main.screen_root();
    // Before its first layout the row has no width to flow in.
    if (!row || !root || !row->isVisibleTo(root) || row->width() < LINE_HEIGHT)
        return;
    int widest = 0;
    // The size hint still gives the width a title needs, although the size policy ignores it.
    for (QAbstractButton *button : std::as_const(m_buttons)) {
        if (button)
            widest = std::max(widest, button->sizeHint().width());
    }
    // The row is mapped to the screen root, so the covers must be in the root's coordinates as
    // well.
    const QRect on_screen(row->mapTo(root, QPoint()), row->size());
    const std::vector<ArmyAlertGroups::FlowLine> wanted = ArmyAlertGroups::flow_lines(
        on_screen, covers, int(subtab_ids().size()), widest, LINE_HEIGHT, LINE_SPACING);
    // Unchanged lines are left alone, which spares a new layout pass when this is called
    // repeatedly.
    if (wanted != m_flow)
        flow(wanted);
}

void ArmySubtabs::_set_army_subtab(const QString &subtab_id) {
    // An unknown id falls back to the home troops, so one section is still chosen.
    m_current = subtab_ids().contains(subtab_id) ? subtab_id : QStringLiteral("home");
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        if (QWidget *section = it.value())
            section->setVisible(it.key() == m_current);
    }
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        // An exclusive group refuses to uncheck its checked button, but checking the new one
        // releases the old, so the order of this loop does not matter.
        if (QAbstractButton *button = it.value())
            button->setChecked(it.key() == m_current);
    }
    // Called after the switch, so the handler finds the chosen section already set visible. It
    // also runs when the same subtab is chosen again.
    if (on_shown)
        on_shown(m_current);
}
