#pragma once

#include "military/BattleSimulation.h"

#include <QColor>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class MainContext;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QEvent;
class QFrame;
class QPushButton;
class QSlider;
class QWidget;

// The army tab's battle simulator: two forces made of any units, a few
// options and a number of repeats, fought by the combat engine. Nothing real
// is spent and nothing reaches the server. Chosen units, counts and options
// stay as the player left them while the screen lives.
class BattleSimulator : public QObject {
    Q_OBJECT
  public:
    explicit BattleSimulator(MainContext &main, QObject *parent = nullptr);

    // Builds the section at the end of `sections`' layout; once.
    void _build_battle_simulator(QWidget *sections);
    QWidget *battle_simulator_container() const { return m_container; }

    // Controls by key: "home_defense", "attacker_attack", "defender_defense",
    // "repeats", and per side "<side>_unit_picker", "<side>_add_button",
    // "<side>_units".
    QWidget *control(const QString &key) const { return m_controls.value(key); }
    // Per side ("attacker" or "defender"), unit id to its count slider.
    QMap<QString, QSlider *> unit_sliders(const QString &side) const { return m_unit_sliders.value(side); }
    QWidget *battle_simulator_result() const { return m_result; }

    void _refresh_simulator_unit_picker(const QString &side);
    void _add_simulator_selected_unit(const QString &side);
    void _remove_simulator_selected_unit(const QString &side, const QString &unit_id, QWidget *row);
    TroopCounts _simulator_selected_troops(const QString &side) const;
    BattleSimulation::SimulatorOptions options() const;
    void _run_battle_simulation();
    void _clear_battle_simulator_result();
    void _render_simulator_notice(const QString &message, const QColor &colour);
    void _render_battle_simulator_result(const BattleSimulation::SimulationSummary &summary);

    // Dark text for labels without a colour of their own (or a near white
    // one) and for every state of a button's text, through the whole branch.
    static void _apply_battle_simulator_dark_text(QWidget *control);

    static QColor notice_colour() { return QColor::fromRgbF(0.82f, 0.2f, 0.16f); }
    static QColor dark_text_colour() { return QColor::fromRgbF(0.08f, 0.06f, 0.04f); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    static constexpr int SIDE_BY_SIDE_WIDTH = 640;
    QCheckBox *_add_simulator_check(QWidget *parent, const QString &text, bool checked);
    QSlider *_add_simulator_option_slider(QWidget *parent, const QString &title, int minimum, int maximum,
                                          int value, QString (*format)(int));
    QFrame *_create_simulator_force_builder(const QString &side, const QString &heading);
    QWidget *_create_simulator_selected_unit_row(const QString &side, const QString &unit_id);
    int slider_value(const QString &key) const;

    MainContext &m_main;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_result;
    QBoxLayout *m_forces = nullptr;
    QMap<QString, QWidget *> m_controls;
    QMap<QString, QMap<QString, QSlider *>> m_unit_sliders;
};
