#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class BuildMenu;
class MainContext;
class QLabel;
class QPushButton;
class QWidget;

// What a tap does on the village and on the top bar's resource labels: the
// production details of a resource, the build list of an empty plot, and
// the action menu of a building with its upgrade and its own page.
class BuildingTaps : public QObject {
    Q_OBJECT
  public:
    static constexpr int DETAILS_WIDTH = 225;
    static constexpr int DETAILS_HEIGHT = 82;
    static constexpr int FOOD_DETAILS_HEIGHT = 108;
    static constexpr int DETAILS_SCREEN_INSET = 4;
    static constexpr int ACTION_BUTTON_WIDTH = 132;
    static constexpr int ACTION_BUTTON_HEIGHT = 50;
    static constexpr int ACTION_MENU_SCREEN_INSET = 8;
    static constexpr int CLOSE_TOUCH_BLOCK_MSEC = 260;

    BuildingTaps(MainContext &context, BuildMenu &build_menu, QObject *parent = nullptr);

    // The production per hour (and for food the upkeep) under a top-bar label.
    void _show_resource_details_popup(QLabel *source, const QString &resource_id);

    void _on_plot_pressed(QWidget *plot);
    void _on_building_pressed(const QString &building_id, QWidget *node);

    // The second action's label of a building; "" for none.
    static QString _building_secondary_action_label(const QString &building_id);
    void _show_building_action_menu(const QString &building_id, QWidget *building_node);
    // Beside the building in the free part of the screen (see
    // ActionMenuPlacement.h), placed once when the menu opens.
    void _reposition_building_action_menu(QWidget *building_node);
    QPushButton *_create_building_action_button(const QString &text);
    void _close_building_action_menu();

    QPointer<QWidget> building_action_menu;
    QPointer<QPushButton> building_action_menu_upgrade_button;
    QPointer<QPushButton> building_action_menu_secondary_button;
    QPointer<QLabel> building_action_menu_name_label;

  private:
    // The part of the screen the menu's buttons may take: the building's view
    // (below the header) between the drawer's toggle and the navigation
    // column, 8 px inside.
    QRect _free_menu_area(QWidget *building_node) const;
    // The page the second button opens, by the building's id.
    void _open_secondary_page(const QString &building_id, QWidget *building_node);

    MainContext &m_context;
    BuildMenu &m_build_menu;
};
