#include "military/ArmySubtabs.h"

#include "kit/MainContext.h"
#include "kit/style/ThemeRecord.h"
#include "military/ArmyAlertGroups.h"
#include "military/BattleSimulator.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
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
    if (box)
        box->insertWidget(std::max(0, box->count() - 1), list);
    return list;
}

} // namespace

ArmySubtabs::ArmySubtabs(MainContext &main, QObject *parent) : QObject(parent), m_main(main) {}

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
        box->removeWidget(section);
        box->insertWidget(std::max(0, box->count() - 1), section);
    }
    m_sections.insert(QStringLiteral("simulator"), simulator.battle_simulator_container());

    auto *row = new QWidget(army_layout);
    row->setObjectName(QStringLiteral("ArmySubtabs"));
    // Six buttons do not fit a phone's width in one line: they flow in as
    // many lines as their titles need (keep_clear_of), two per line at first.
    // The buttons never widen the screen.
    m_grid = new QGridLayout(row);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(LINE_SPACING);
    auto *group = new QButtonGroup(row);
    group->setExclusive(true);
    for (int i = 0; i < subtab_ids().size(); ++i) {
        const QString id = subtab_ids().at(i);
        auto *button = new QPushButton(subtab_text(id));
        button->setObjectName(QStringLiteral("ArmySubtab_%1").arg(id));
        button->setCheckable(true);
        button->setMinimumHeight(LINE_HEIGHT);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        MainContext::_apply_gold_button_theme(button);
        group->addButton(button);
        connect(button, &QPushButton::clicked, this, [this, id] { _set_army_subtab(id); });
        m_buttons.insert(id, button);
    }
    flow({2, 0});
    if (auto *box = qobject_cast<QBoxLayout *>(army_layout->layout()))
        box->insertWidget(0, row);
    m_row = row;
    _set_army_subtab(QStringLiteral("home"));
}

void ArmySubtabs::flow(const ArmyAlertGroups::SubtabFlow &flow) {
    if (!m_grid)
        return;
    m_flow = flow;
    for (QAbstractButton *button : std::as_const(m_buttons)) {
        if (button)
            m_grid->removeWidget(button);
    }
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setColumnStretch(column, 0);
    const int per_line = std::max(1, flow.per_line);
    for (int i = 0; i < subtab_ids().size(); ++i) {
        // The first of each line at its right end.
        if (QAbstractButton *button = m_buttons.value(subtab_ids().at(i)))
            m_grid->addWidget(button, i / per_line, per_line - 1 - i % per_line);
    }
    for (int column = 0; column < per_line; ++column)
        m_grid->setColumnStretch(column, 1);
    m_grid->setContentsMargins(flow.inset, 0, 0, 0);
}

void ArmySubtabs::keep_clear_of(const QRect &cover) {
    QWidget *row = m_row;
    QWidget *root = m_main.screen_root();
    // Before its first layout the row has no width to flow in.
    if (!row || !root || !row->isVisibleTo(root) || row->width() < LINE_HEIGHT)
        return;
    int widest = 0;
    for (QAbstractButton *button : std::as_const(m_buttons)) {
        if (button)
            widest = std::max(widest, button->sizeHint().width());
    }
    const QRect on_screen(row->mapTo(root, QPoint()), row->size());
    const ArmyAlertGroups::SubtabFlow wanted = ArmyAlertGroups::subtab_flow(
        on_screen, cover, int(subtab_ids().size()), widest, LINE_HEIGHT, LINE_SPACING);
    if (wanted != m_flow)
        flow(wanted);
}

void ArmySubtabs::_set_army_subtab(const QString &subtab_id) {
    m_current = subtab_ids().contains(subtab_id) ? subtab_id : QStringLiteral("home");
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        if (QWidget *section = it.value())
            section->setVisible(it.key() == m_current);
    }
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (QAbstractButton *button = it.value())
            button->setChecked(it.key() == m_current);
    }
}
