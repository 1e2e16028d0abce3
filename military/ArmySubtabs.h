#pragma once

#include "military/ArmyAlertGroups.h"

#include <QAbstractButton>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class BattleSimulator;
class QVBoxLayout;
class MainContext;
class QWidget;

// The army tab's row of sub-tabs and the sections it switches between:
// troops at home, allied troops, outgoing, returning and support, hostile
// armies coming in, and the battle simulator. One section shows at a time.
class ArmySubtabs : public QObject {
    Q_OBJECT
  public:
    explicit ArmySubtabs(MainContext &main, QObject *parent = nullptr);

    // The ids in the row's order, the first at its right end.
    static const QStringList &subtab_ids();
    static QString subtab_text(const QString &subtab_id);

    // Makes the hostile list in `sections` when it is not there yet.
    void _ensure_incoming_army_section(QWidget *sections);
    // The row as the first child of `army_layout`, the returning list and
    // the simulator in `sections`; then "home" shows.
    void _build_army_subtabs(QWidget *army_layout, QWidget *sections, BattleSimulator &simulator);
    // An unknown id shows "home".
    void _set_army_subtab(const QString &subtab_id);
    const QString &current_army_subtab() const { return m_current; }
    // Told the sub-tab that has just been shown, on every switch.
    std::function<void(const QString &subtab_id)> on_shown;

    QWidget *section(const QString &subtab_id) const { return m_sections.value(subtab_id); }
    QAbstractButton *button(const QString &subtab_id) const { return m_buttons.value(subtab_id); }

    // Flows the buttons in as few lines as their titles allow, clear of
    // what lies over the page (the movement alerts, the events button; in
    // the screen's coordinates), so all of them can be pressed.
    void keep_clear_of(const std::vector<QRect> &covers);

  private:
    MainContext &m_main;
    QString m_current = QStringLiteral("home");
    QMap<QString, QPointer<QWidget>> m_sections;
    QMap<QString, QPointer<QAbstractButton>> m_buttons;
    void flow(const std::vector<ArmyAlertGroups::FlowLine> &lines);

    static constexpr int LINE_HEIGHT = 44;
    static constexpr int LINE_SPACING = 6;
    QPointer<QWidget> m_row;
    QVBoxLayout *m_rows = nullptr;
    std::vector<ArmyAlertGroups::FlowLine> m_flow;
};
