#pragma once

#include "kit/TextureRect.h"
#include "kit/style/ThemeRecord.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <qcorotask.h>

#include <array>
#include <functional>
#include <optional>

class CommanderStore;
class MainContext;

// The commander page: the portrait dressed in what is worn, the level, XP,
// health and stats with one item's modifiers beside them, the level-up, and
// the inventory of items with their cards and information popup.
class CommanderTab : public QObject {
    Q_OBJECT
  public:
    static constexpr const char *PAGE_NAME = "فرمانده";
    // The worn layers bottom to top, the portrait between horse and helmet.
    static constexpr std::array<const char *, 7> SLOTS{"horse", "helmet", "armor", "bracer",
                                                       "boots", "weapon", "shield"};
    static constexpr const char *PORTRAIT_PATH = "Assets/Images/Commander/Commander_Portrait.png";

    explicit CommanderTab(MainContext &context, QObject *parent = nullptr);

    void _build_commander_tab();
    void _refresh_commander_ui();
    void _refresh_commander_portrait();
    void _refresh_commander_stats();
    void _refresh_commander_inventory();
    void _preview_commander_item_stats(const QString &item_id);
    QCoro::Task<void> _upgrade_commander();
    QCoro::Task<void> _equip_commander_item(QString item_id);
    void _buy_commander_item(const QString &item_id);
    void _show_commander_item_info(const QString &item_id);
    QWidget *_create_commander_item_card(const QString &item_id, bool shop_item);

    // Every frame, whatever page shows; each only sets values.
    void _update_commander_upgrade_pulse();
    void _update_commander_health_ui();
    void _update_commander_xp_ui();

    // The equipment store and market the page's store button opens.
    CommanderStore &store() const { return *m_store; }

    // ---- read by tests and the store ----
    const QString &preview_item_id() const { return m_preview_item_id; }
    QWidget *page() const { return m_page; }
    QProgressBar *xp_bar() const { return m_xp_bar; }
    QLabel *xp_label() const { return m_xp_label; }
    QPushButton *upgrade_button() const { return m_upgrade_btn; }
    QProgressBar *health_bar() const { return m_health_bar; }
    QLabel *health_label() const { return m_health_label; }
    QLabel *revive_label() const { return m_revive_label; }
    QWidget *stats_list() const { return m_stats_list; }
    QWidget *inventory_list() const { return m_inventory_list; }
    TextureRect *layer(const QString &slot) const;
    QWidget *item_info_popup() const { return m_item_info; }
    QPushButton *store_button() const { return m_store_btn; }
    QColor health_fill() const { return m_health_fill; }
    QColor upgrade_tint() const { return m_upgrade_tint; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLabel *_commander_section_title(const QString &title);
    void _add_commander_stat_row(const QString &stat_name, qint64 current_value, qint64 preview_delta,
                                 bool is_percent = false);
    static constexpr int NARROW_WIDTH = 900;
    static constexpr int NARROW_LIST_HEIGHT = 420;
    void fit_columns();
    // The header's events button floats over the page's top right corner:
    // the column standing there starts below it.
    void clear_events_button();
    QWidget *build_portrait_column();
    QWidget *build_stats_column();
    QWidget *build_management_column();
    bool on_card_input(QWidget *card, QEvent *event);
    bool on_info_input(QWidget *dim, QEvent *event);

    MainContext &m_context;
    QString m_preview_item_id;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_stage;
    QPointer<TextureRect> m_portrait;
    std::array<QPointer<TextureRect>, 7> m_layers;
    QPointer<QProgressBar> m_xp_bar;
    QPointer<QLabel> m_xp_label;
    QPointer<QPushButton> m_upgrade_btn;
    StyleBox m_upgrade_normal_box;
    QColor m_upgrade_tint = Qt::white;
    QPointer<QProgressBar> m_health_bar;
    QPointer<QLabel> m_health_label;
    QColor m_health_fill;
    QPointer<QLabel> m_revive_label;
    QPointer<QWidget> m_stats_list;
    QPointer<QBoxLayout> m_columns;
    QPointer<QWidget> m_management;
    QPointer<QScrollArea> m_stats_scroll;
    QPointer<QScrollArea> m_inventory_scroll;
    QPointer<QWidget> m_inventory_list;
    QPointer<QPushButton> m_store_btn;
    QPointer<QWidget> m_item_info;
    bool m_upgrade_in_flight = false;
    bool m_equip_in_flight = false;
    CommanderStore *m_store = nullptr;
};
