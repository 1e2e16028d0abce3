/*
 * Lays a small bar of buttons over the world map page, for switching to the 3D map and working its
 * view. Only the toggle shows at first. The buttons are kept in world_map_3d, where other code of
 * the screen reaches them, and the stored toggle also marks the bar as built.
 */
#include "main/Main.h"

#include "kit/TabContainer.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The parent given here owns the button; the caller only has to store the pointer and place it in
// the row.
QPushButton *toolbar_button(QWidget *toolbar, const QString &name, const QString &text, QSize size) {
    auto *button = new QPushButton(text, toolbar);
    button->setObjectName(name);
    button->setMinimumSize(size); // grows to its text
    MainContext::_apply_gold_button_theme(button);
    return button;
}

} // namespace

void Main::_build_world_map_3d_toggle_ui() {
    QWidget *page = main_tabs ? main_tabs->page_named(WORLD_MAP_PAGE) : nullptr;
    // Does nothing until the tabs hold the map page, and a second call would otherwise stack
    // another bar on the first.
    if (!page || world_map_3d.world_map_3d_toggle_btn)
        return;

    auto *toolbar = new QWidget(page);
    toolbar->setObjectName(QStringLiteral("WorldMap3DToolbar"));
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The bar keeps fitting its buttons as the 3D-only ones show and hide.
    row->setSizeConstraint(QLayout::SetFixedSize);

    world_map_3d.world_map_3d_toggle_btn = toolbar_button(
        toolbar, QStringLiteral("Toggle3DBtn"), QStringLiteral("🌐 نقشه سه\u200cبعدی"), QSize(130, 38));
    world_map_3d.world_map_3d_pitch_btn =
        toolbar_button(toolbar, QStringLiteral("Pitch3DBtn"), QStringLiteral("📐 زاویه"), QSize(80, 38));
    world_map_3d.world_map_3d_north_btn =
        toolbar_button(toolbar, QStringLiteral("North3DBtn"), QStringLiteral("🧭 شمال"), QSize(80, 38));
    for (QPushButton *button :
         {world_map_3d.world_map_3d_toggle_btn.data(), world_map_3d.world_map_3d_pitch_btn.data(),
          world_map_3d.world_map_3d_north_btn.data()})
        row->addWidget(button);
    // The 3D-only buttons show with the 3D map; without a 3D map they do
    // nothing.
    world_map_3d.world_map_3d_pitch_btn->hide();
    world_map_3d.world_map_3d_north_btn->hide();
    connect(world_map_3d.world_map_3d_toggle_btn, &QPushButton::clicked, this,
            &Main::_toggle_world_map_3d_mode);

    // Top-left, above the maps.
    toolbar->move(18, 18);
    // Raises the bar over the siblings that exist now; one raised later would cover it.
    toolbar->raise();
    _apply_typography_to_branch(toolbar);

    pitch_btn_connect();
    _init_world_map_3d_hud();
}
