#pragma once

#include "rules/ResourceAmounts.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class MainContext;
class QBoxLayout;
class QWidget;

// The building upgrade modal: a building's picture, name, level and effect,
// the cost of the next level with its XP, the build time, the missing
// prerequisites, and one button whose text says whether the upgrade can
// start and, if not, why. It serves every building and the button it
// stands on. Signed in the server starts the upgrade; signed out the local
// rules do. The modal is a fixed node of the main screen, shown and hidden.
class UpgradeModal : public QObject {
    Q_OBJECT
  public:
    static constexpr const char *LIVE_SIGNATURE_MARK = "live_signature";
    static constexpr int HEADER_ICON_SIZE = 194;
    static constexpr int UPGRADE_ICON_SIZE = 207;
    static constexpr int INFO_COLUMN_MIN_WIDTH = 390;
    static constexpr int HEADER_SPACING = 18;
    static constexpr int COST_ICON_SIZE = 37;
    // The widest the panel grows on a large screen.
    static constexpr int MAX_PANEL_WIDTH = 900;

    explicit UpgradeModal(MainContext &context, QObject *parent = nullptr);

    // Start-up: hidden, its header and theme built once, its two buttons and
    // its outside press bound.
    void setup();

    // ---- the openers of a building's panels ----
    void _open_building_panel(const QString &building_id, QWidget *plot_node = nullptr);
    void _remove_training_page_title();
    void _open_training_panel(const QString &building_id, QWidget *plot_node = nullptr);

    // ---- the modal ----
    void _build_upgrade_header_layout();
    void _apply_upgrade_modal_theme();
    void _configure_upgrade_layout(bool is_military);
    void _update_upgrade_ui();
    void _force_upgrade_text_alignment();
    QCoro::Task<> _on_do_upgrade_pressed();
    void _on_close_upgrade();

    // Whether a start began or ended since the modal was last filled: the
    // frame loop then fills it again, so the button follows the pending start.
    bool start_pending_changed() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // What the press captured: the answer dresses these, whatever the modal
    // shows by then.
    struct UpgradeStart {
        QString building_id;
        QPointer<QWidget> plot;
        int level = 0;
        ResourceAmounts cost;
    };
    void _finish_upgrade_start(const UpgradeStart &start);
    void _dress_upgrade_site(const UpgradeStart &start);
    void _show_upgrade_picture(const QString &building_id, int level);
    void _fill_cost_row(const QString &building_id, int level, bool at_max);
    void _fill_prerequisite_box(const QString &text);
    // The header side by side while the panel is wide enough, else stacked.
    void _fit_to_screen();
    void _configure_icon_size();
    void _place_panel();

    MainContext &m_context;
    QWidget *m_modal = nullptr;
    QWidget *m_panel = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_info_column;
    QBoxLayout *m_header_layout = nullptr;
    bool m_drawn_pending = false;
    bool m_narrow = false;
    // Pictures by path and side, each scaled once.
    QHash<QString, QPixmap> m_pictures;
};
