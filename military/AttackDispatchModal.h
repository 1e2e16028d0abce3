#pragma once

#include "military/DispatchMissions.h"
#include "military/DispatchTarget.h"
#include "military/TroopHold.h"
#include "military/TroopSelection.h"
#include "state/records/WorldCamp.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MainContext;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QWidget;

// The modal that sends an army: to attack, raid or spy on a village or rebel,
// to found a camp on empty land, or to support, attack or spy on a camp.
// One object for the life of the main screen; each opening builds the
// controls anew under the screen's root and closing frees them, while the
// target, mission, origin and selection stay with the object.
//
// The troop picker (the tray of chosen troops, the grid of what the origin
// holds, and the holds that repeat a tap) lives here too, in
// DispatchPicker.cpp; sending is in DispatchSend.cpp.
class AttackDispatchModal : public QObject {
    Q_OBJECT
  public:
    static constexpr int TOP_STRIP = 78;
    static constexpr int BACKDROP_ALPHA_PERCENT = 70;
    static constexpr int CLOSE_TOUCH_BLOCK_MSEC = 260;
    static constexpr int GRID_CARD_WIDTH = 168;
    static constexpr int GRID_CARD_HEIGHT = 208;
    static constexpr int GRID_PICTURE_SIZE = 160;
    static constexpr int GRID_GAP = 10;
    static constexpr int TRAY_CARD_SIZE = 96;

    explicit AttackDispatchModal(MainContext &main, QObject *parent = nullptr);
    ~AttackDispatchModal() override;

    // Opens on the target for the mission, or builds an open modal anew.
    // Refused, with the reason, while no CampGround stands at level 1.
    // `preserve_origin` (the origin drop-down's own reopening) keeps the
    // origin and the selection, the latter held within the new origin.
    void open(const DispatchTarget &target, const QString &mission, bool preserve_origin = false);
    // Empty land: a cell without its camp tile's id and name (the 3D map's
    // pick) gets them here, as the 2D map makes them.
    void open_camp(const CampTileTarget &tile);
    void open_camp_support(const WorldCamp &camp);
    void close();
    bool is_open() const { return !modal_bg.isNull(); }

    // Each frame while open: the origin's troops, then the holds.
    void process(double delta);
    // The commander box, the figures and the send button, from the state now.
    void update_availability();

    // ---- what stays with the object ----
    MainContext &main;
    QPointer<QWidget> modal_bg;
    DispatchTarget target_village;
    QString mission_type;
    // The own camp the army leaves from, as chosen; none: the village.
    std::optional<WorldCamp> origin_camp;
    TroopSelection selected_troops;
    QString selected_formation = QStringLiteral("balanced");
    TroopHold add_hold{TroopHold::ADD};
    TroopHold minus_hold{TroopHold::REMOVE};
    QString _last_origin_troops_sig;
    // Whether the primary pointer button (or a finger) is down; the holds
    // end on the first frame it is not. Tests put their own in.
    std::function<bool()> primary_button_held;

    // ---- the open modal's controls (null while closed) ----
    QPointer<QLabel> title_label;
    QPointer<QComboBox> origin_option;
    QPointer<QCheckBox> commander_toggle;
    QPointer<QSlider> retreat_slider;
    QPointer<QLabel> retreat_label;
    QPointer<QComboBox> formation_option;
    QPointer<QLabel> capacity_label;
    QPointer<QLabel> power_label;
    QPointer<QPushButton> send_button;
    QPointer<QWidget> selected_tray_container;
    QPointer<QWidget> available_grid;
    QPointer<QScrollArea> available_scroll_ref;

    // ---- the picker (DispatchPicker.cpp) ----
    // The origin camp's troops as the state holds that camp now (none when
    // it is gone), else the village's.
    TroopCounts _origin_troops() const;
    QString _get_origin_troops_signature() const;
    void _refresh_all_ui();
    void _refresh_selected_tray();
    void _refresh_available_grid();
    int _grid_columns() const;
    void _on_troop_down(const QString &unit_id);
    void _on_troop_up();
    void _on_minus_down(const QString &unit_id);
    void _on_minus_up();
    bool _try_add_unit(const QString &unit_id, qint64 count = 1, bool show_popup_on_fail = false);
    void _decrement_selected_troop(const QString &unit_id, qint64 count = 1);
    void _open_unit_info(const QString &unit_id);

    // ---- sending (DispatchSend.cpp) ----
    // The send button's press; signed in it waits for the server.
    QCoro::Task<> _on_send_pressed();
    // While a signed-in send of this opening waits, the button stays off.
    bool send_pending() const { return m_pending_send_token != 0 && m_pending_send_token == m_open_token; }
    // Whether any signed-in send still waits for its answer.
    bool send_in_flight() const { return m_pending_send_token != 0; }

    // Own camps holding troops, in the state's order.
    std::vector<std::shared_ptr<WorldCamp>> _own_camps_with_troops() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void build();
    QWidget *build_header();
    QWidget *build_options();
    void fit_root();
    void end_holds();
    void on_origin_chosen(int index);
    void on_title_pressed();
    bool commander_available() const;
    // Every grid card and tray minus still looking pressed plays its release.
    void release_pressed_looks();

    DispatchMission m_mission;
    // Each opening takes a new token; a send's answer closes the modal only
    // while the opening it was sent from is the one showing.
    quint64 m_open_token = 0;
    quint64 m_pending_send_token = 0;
    std::vector<std::shared_ptr<WorldCamp>> m_origin_entries;
    // The screen the modal hangs under, watched for its size.
    QPointer<QWidget> m_screen;
    const QObject *m_grid_viewport = nullptr;
    const QObject *m_title_watch = nullptr;
    // A card or minus may look pressed while no release reached it (it was
    // rebuilt under the finger).
    bool m_looks_pressed = false;
};
