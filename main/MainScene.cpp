// The fixed part of the main screen: every node the other screens find by
// name, under the names they look for. Controls that later screens make in
// code are not here.
#include "main/Main.h"

#include "kit/Overlay.h"
#include "kit/PictureButton.h"
#include "kit/PictureCache.h"
#include "kit/TabContainer.h"
#include "kit/Theme.h"
#include "kit/WrapLabel.h"
#include "military/ArmySubtabs.h"
#include "military/BattleSimulator.h"
#include "rules/VillageLayout.h"
#include "social/AllianceUI.h"
#include "social/RankingUI.h"
#include "village/BuildingButton.h"
#include "village/VillageContent.h"
#include "village/VillageView.h"
#include "worldmap/WorldMap.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Builds the widget tree of the main screen: the top bar, the tab container with its first six
// pages, and the two modals. _build_scene works from the outside in and hands each larger page to
// its own builder, which stores the widgets in members and gives them object names. Most controls
// start without text or handlers. The order of add_page calls sets the tab indexes, so it must
// agree with constants such as VILLAGE_TAB and with the navigation buttons. The army subtabs and
// the battle simulator must exist before _build_scene runs, because the army page uses both.
const QString Main::VILLAGE_PAGE = QStringLiteral("Village");
const QString Main::WORLD_MAP_PAGE = QStringLiteral("نقشه جهان");
const QString Main::ARMY_PAGE = QStringLiteral("ارتش");
const QString Main::ALLIANCE_PAGE = QStringLiteral("اتحاد");
const QString Main::RANKING_PAGE = QStringLiteral("رده\u200cبندی");
const QString Main::MAIL_PAGE = QStringLiteral("نامه\u200cها");

// The first field of a kind has no number and the others count from 2. _build_village_page names
// its buttons from village_layout::RESOURCE_FIELDS, so a name listed here finds a button only if
// that table holds it too.
const std::array<QString, 16> Main::RESOURCE_FIELD_NODES{
    QStringLiteral("LumberMill"),  QStringLiteral("LumberMill2"), QStringLiteral("LumberMill3"),
    QStringLiteral("LumberMill4"), QStringLiteral("ClayPit"),     QStringLiteral("ClayPit2"),
    QStringLiteral("ClayPit3"),    QStringLiteral("ClayPit4"),    QStringLiteral("IronMine"),
    QStringLiteral("IronMine2"),   QStringLiteral("IronMine3"),   QStringLiteral("IronMine4"),
    QStringLiteral("Farm"),        QStringLiteral("Farm2"),       QStringLiteral("Farm3"),
    QStringLiteral("Farm4"),
};

namespace {

// Hands back the same pointer with its own type, so a widget can be made, named and stored in one
// expression. Ownership stays with the widget's parent.
template <class T> T *named(T *widget, const QString &name) {
    widget->setObjectName(name);
    return widget;
}

// The layout installs itself on the widget, which can hold only one, so call this once per widget.
// The zero defaults replace the margins and spacing the platform style would give.
QVBoxLayout *column(QWidget *widget, int margin = 0, int spacing = 0) {
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QLabel *bar_label(QWidget *bar, const QString &name) {
    auto *label = named(new QLabel(bar), name);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps Qt from guessing at markup in what the label is given.
    label->setTextFormat(Qt::PlainText);
    Theme::set_text_colour(label, Theme::Role::bar_text);
    return label;
}

// A scroll container whose content follows its width.
QScrollArea *scroll_container(QWidget *parent, const QString &name, QWidget *content) {
    auto *scroll = named(new QScrollArea(parent), name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership here, so callers may pass content that has no parent yet.
    // The content should have its layout by now; Qt does not show one that is added after this
    // call without further help.
    scroll->setWidget(content);
    // The panel behind shows through, by day and by night; a filled
    // viewport stays the platform's near-white in either look.
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which switches the content's background filling on.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

void Main::_build_scene() {
    Theme::apply_screen_ground(this);
    auto *root_layout = column(this);

    margin_container = named(new QWidget(this), QStringLiteral("MarginContainer"));
    root_layout->addWidget(margin_container);
    auto *margins = column(margin_container);

    main_vbox = named(new QWidget(margin_container), QStringLiteral("MainVBox"));
    margins->addWidget(main_vbox);
    auto *vbox = column(main_vbox);

    top_bar = _build_top_bar(main_vbox);
    vbox->addWidget(top_bar);

    main_tabs = named(new TabContainer(main_vbox), QStringLiteral("MainTabs"));
    // The stretch gives the tabs the height the top bar leaves. _build_custom_navigation later
    // reads this same stretch when it puts its row in their place.
    vbox->addWidget(main_tabs, 1);

    auto *village = new QWidget(main_tabs);
    main_tabs->add_page(village, VILLAGE_PAGE);
    _build_village_page(village);

    auto *world = new QWidget(main_tabs);
    main_tabs->add_page(world, WORLD_MAP_PAGE);
    _build_world_map_page(world);

    auto *army = new QWidget(main_tabs);
    main_tabs->add_page(army, ARMY_PAGE);
    _build_army_page(army);

    // These two screens are pages themselves, so they need no plain widget around them as the
    // village, map and army pages do.
    m_alliance_ui = new AllianceUI(*this, main_tabs);
    main_tabs->add_page(m_alliance_ui, ALLIANCE_PAGE);
    m_ranking_ui = new RankingUI(*this, main_tabs);
    main_tabs->add_page(m_ranking_ui, RANKING_PAGE);
    // The mail view is an empty control the mail screen fills.
    mail_view = new QWidget(main_tabs);
    main_tabs->add_page(mail_view, MAIL_PAGE);

    main_tabs->set_current_tab(VILLAGE_TAB);
    // Built last, the modal is a later child of the screen than margin_container and so starts
    // above it in the stacking order.
    _build_upgrade_modal();
}

QWidget *Main::_build_top_bar(QWidget *parent) {
    auto *bar = named(new QWidget(parent), QStringLiteral("TopBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 6, 12, 8);
    row->setSpacing(8);
    wood_label = bar_label(bar, QStringLiteral("WoodLabel"));
    clay_label = bar_label(bar, QStringLiteral("ClayLabel"));
    // A search by object name has to use exactly this spelling.
    iron_label = bar_label(bar, QStringLiteral("IronLable"));
    food_label = bar_label(bar, QStringLiteral("FoodLabel"));
    power_label = bar_label(bar, QStringLiteral("PowerLabel"));
    // Equal stretch shares the bar evenly, whatever the length of the numbers.
    for (QLabel *label : {wood_label, clay_label, iron_label, food_label, power_label})
        row->addWidget(label, 1);
    Theme::apply_wood_bar(bar);
    return bar;
}

// Fills the page with the resource view, the city view and the city's build modal. Neither view is
// hidden here, so whoever shows the village must hide one of them.
void Main::_build_village_page(QWidget *page) {
    // The grounds are the largest pictures of the start. The shown one
    // decodes on a worker thread while the rest of the screen is built (the
    // application may have started it sooner); the hidden city's is left
    // for after the first frame (later_pictures). Each is waited for only
    // when first drawn.
    const QString resource_ground = QStringLiteral("Assets/Images/Village/ResourceBackground.png");
    const QString city_ground = QStringLiteral("Assets/Images/Village/CityBackground.png");
    PictureCache::prefetch(resource_ground);
    auto *views = new QGridLayout(page);
    views->setContentsMargins(0, 0, 0, 0);

    // Both views fill the page; one shows at a time.
    m_resource_view = named(new VillageView(page), QStringLiteral("ResourceView"));
    // resource_view and m_resource_view point to one widget, as do the other such pairs in this
    // method. Replacing one means replacing both.
    resource_view = m_resource_view;
    views->addWidget(resource_view, 0, 0);
    Theme::apply_ground(resource_view, Theme::Role::parchment_shade);
    m_resource_content = named(new VillageContent(VillageViewState::RESOURCE_FOCAL_POINT, resource_view),
                               QStringLiteral("Background"));
    m_resource_content->set_picture_source(resource_ground, village_layout::PICTURE_EXTENT);
    resource_background = m_resource_content;
    // Each button starts with its own picture; the village screens place
    // them and move the pictures into their picture children.
    village_center_btn = named(new BuildingButton(resource_background), QStringLiteral("VillageCenter"));
    village_center_btn->set_texture(
        building_picture::load(QStringLiteral("Assets/Images/Village/VillageCenter.png")));
    // The node names the button while the building id picks its picture, so several fields of one
    // kind can share a picture.
    for (const village_layout::FieldNode &field : village_layout::RESOURCE_FIELDS) {
        auto *button = named(new BuildingButton(resource_background), QLatin1StringView(field.node));
        button->set_texture(
            building_picture::load(building_picture::path_of(QLatin1StringView(field.building_id))));
    }

    m_city_view = named(new VillageView(page), QStringLiteral("CityView"));
    city_view = m_city_view;
    views->addWidget(city_view, 0, 0);
    Theme::apply_ground(city_view, Theme::Role::parchment_shade);
    m_city_content = named(new VillageContent(VillageViewState::CITY_FOCAL_POINT, city_view),
                           QStringLiteral("CityBackground"));
    m_city_content->set_picture_source(city_ground, village_layout::PICTURE_EXTENT);
    city_background = m_city_content;
    auto *town_hall = named(new BuildingButton(city_background), QStringLiteral("TownHall"));
    // The town hall is the one button placed here, at the origin of the content's coordinates.
    m_city_content->place_child(town_hall, QRectF(0, 0, TOWN_HALL_SIZE, TOWN_HALL_SIZE));
    // Loaded once before the loop; QPixmap shares its data, so the plots do not hold a copy each.
    const QPixmap empty_plot = building_picture::load(QStringLiteral("Assets/Images/Village/EmptyPlot.png"));
    for (int plot = 1; plot <= CITY_PLOT_COUNT; ++plot) {
        // Numbered like the resource fields: plot 1 is EmptyPlot, plot 2 is EmptyPlot2, up to and
        // including CITY_PLOT_COUNT.
        const QString name =
            plot == 1 ? QStringLiteral("EmptyPlot") : QStringLiteral("EmptyPlot%1").arg(plot);
        named(new BuildingButton(city_background), name)->set_texture(empty_plot);
    }

    // As a child of the city view, the modal disappears with it when the resource view takes over.
    build_modal = named(new Overlay(city_view), QStringLiteral("BuildModal"));
    auto *modal_layout = column(build_modal, 24);
    build_panel = named(new QFrame(build_modal), QStringLiteral("Panel"));
    modal_layout->addWidget(build_panel);
    auto *panel_layout = column(build_panel, 12, 8);
    build_list = named(new QWidget, QStringLiteral("BuildList"));
    // The stretch at the end keeps the rows packed at the top. A row has to be inserted before it;
    // one appended after it would sink to the bottom.
    column(build_list, 0, 8)->addStretch(1);
    panel_layout->addWidget(scroll_container(build_panel, QStringLiteral("ScrollContainer"), build_list), 1);
    close_modal_btn = named(new QPushButton(build_panel), QStringLiteral("CloseModalBtn"));
    panel_layout->addWidget(close_modal_btn, 0, Qt::AlignCenter);
}

void Main::_build_world_map_page(QWidget *page) {
    auto *layout = column(page);
    m_world_map = new WorldMap(*this, page);
    layout->addWidget(m_world_map);
}

void Main::_build_army_page(QWidget *page) {
    auto *page_layout = column(page);
    auto *army_layout = named(new QWidget(page), QStringLiteral("ArmyLayout"));
    page_layout->addWidget(army_layout);
    auto *layout = column(army_layout, 12, 8);

    // Has no parent until scroll_container takes it over below, once its layout and its three
    // lists are in place.
    auto *lists = new QWidget;
    auto *lists_layout = column(lists, 0, 12);
    army_list_container = named(new QWidget(lists), QStringLiteral("ArmyListContainer"));
    dispatched_army_list_container = named(new QWidget(lists), QStringLiteral("DispatchedArmyListContainer"));
    allied_army_list_container = named(new QWidget(lists), QStringLiteral("AlliedArmyListContainer"));
    for (QWidget *list : {army_list_container, dispatched_army_list_container, allied_army_list_container}) {
        // Each list gets an empty layout of its own, so its rows can be refilled without touching
        // the other two.
        column(list, 0, 6);
        lists_layout->addWidget(list);
    }
    lists_layout->addStretch(1);
    army_list_scroll = scroll_container(army_layout, QStringLiteral("ArmyListScroll"), lists);
    layout->addWidget(army_list_scroll, 1);
    // Comes last because it is given the finished lists widget, which by now belongs to the scroll
    // area.
    m_army_subtabs->_build_army_subtabs(army_layout, lists, *m_battle_simulator);
}

void Main::_build_upgrade_modal() {
    // The parent is the whole screen rather than one page, so a change of page does not hide this
    // modal.
    upgrade_modal = named(new Overlay(this), QStringLiteral("UpgradeModal"));
    auto *modal_layout = column(upgrade_modal, 24);
    // The build modal's frame is also named Panel. A search by that name should start from the
    // modal it means, not from the screen.
    upgrade_panel = named(new QFrame(upgrade_modal), QStringLiteral("Panel"));
    modal_layout->addWidget(upgrade_panel);
    auto *panel_layout = column(upgrade_panel, 12, 8);

    upgrade_content = named(new QWidget(upgrade_panel), QStringLiteral("UpgradeContent"));
    panel_layout->addWidget(upgrade_content, 1);
    auto *content = column(upgrade_content, 0, 6);
    upgrade_icon = named(new QLabel(upgrade_content), QStringLiteral("UpgradeIcon"));
    upgrade_name = named(new QLabel(upgrade_content), QStringLiteral("UpgradeName"));
    upgrade_level = named(new QLabel(upgrade_content), QStringLiteral("UpgradeLevel"));
    upgrade_desc = named(new WrapLabel(upgrade_content), QStringLiteral("UpgradeDesc"));
    upgrade_cost = named(new QLabel(upgrade_content), QStringLiteral("UpgradeCost"));
    for (QLabel *label : {upgrade_icon, upgrade_name, upgrade_level, upgrade_desc, upgrade_cost})
        content->addWidget(label);
    upgrade_desc->setWordWrap(true);

    unit_list_container = named(new QWidget, QStringLiteral("UnitListContainer"));
    column(unit_list_container, 0, 6);
    unit_list_scroll =
        scroll_container(upgrade_content, QStringLiteral("UnitListScroll"), unit_list_container);
    // The unit list takes the height that is left, and the labels above keep what they need. With
    // many units the list scrolls instead of pushing the buttons out of the panel.
    content->addWidget(unit_list_scroll, 1);

    auto *buttons = new QHBoxLayout;
    do_upgrade_btn = named(new QPushButton(upgrade_panel), QStringLiteral("DoUpgradeBtn"));
    close_upgrade_btn = named(new QPushButton(upgrade_panel), QStringLiteral("CloseUpgradeBtn"));
    buttons->addWidget(do_upgrade_btn);
    buttons->addWidget(close_upgrade_btn);
    // The buttons sit beside upgrade_content, not inside it, so they keep their place at the
    // bottom when the content changes.
    panel_layout->addLayout(buttons);
}
