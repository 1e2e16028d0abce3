// The village's building buttons as the main screen offers them to the other
// screens: pictures, labels, construction sites and the city's plots. The
// work is done in village/.
#include "main/Main.h"

#include "state/GameManager.h"
#include "village/BuildSite.h"
#include "village/BuildingLabels.h"
#include "village/CityPlots.h"
#include "village/CostBadges.h"
#include "village/VillageLayoutFile.h"

// These methods hold no logic or state of their own: each passes its arguments to a village helper
// or to an object Main holds, so a change in behaviour belongs there.
void Main::_set_city_building_visual(QWidget *button, const QString &picture_path, double visual_scale) {
    build_site::set_visual(button, picture_path, visual_scale);
}

void Main::_ensure_city_build_progress_overlay(QWidget *plot) {
    build_site::ensure_overlay(plot);
}

void Main::_setup_building_labels(QWidget *plot_node, const QString &building_id) {
    building_labels::setup(*this, plot_node, building_id);
}

void Main::_apply_building_label_anchor(QLabel *label, bool at_top) {
    building_labels::apply_anchor(label, at_top);
}

void Main::_apply_building_label_readability_bg(QLabel *label) {
    building_labels::apply_readability_bg(label);
}

// The build progress code calls this after each setText on a name or level label.
void Main::_resize_building_label(QLabel *label) {
    building_labels::resize(label);
}

// Nothing is returned: _process_primary_build reads active_node afterwards, and if it is still
// null, remembers the build so the search is not repeated every frame.
void Main::_recover_active_build_node(const BuildQueueEntry &q) {
    build_site::recover(*this, q);
}

// Used for a build that carries a plot name; the caller checks the result for null.
PictureButton *Main::_find_city_plot_by_name(const QString &plot_name) {
    return m_city_plots->_find_city_plot_by_name(plot_name);
}

PictureButton *Main::_find_city_plot_by_building_id(const QString &building_id) {
    return m_city_plots->_find_city_plot_by_building_id(building_id);
}

// Same lookup as _find_city_plot_by_building_id, so both names give the same button.
PictureButton *Main::_find_city_building_node(const QString &building_id) {
    return m_city_plots->_find_city_plot_by_building_id(building_id);
}

// The building is not checked here; _show_building_level calls this for "town_hall" alone.
void Main::_set_town_hall_level_texture(QWidget *town_hall, int level) {
    m_city_plots->_set_town_hall_level_texture(town_hall, level);
}

void Main::_show_cost_notification(const ResourceAmounts &cost) {
    m_cost_badges->_show_cost_notification(cost);
}

void Main::_load_custom_layout_from_disk() {
    VillageLayoutFile::apply(*this, VillageLayoutFile::path_in(game_manager().environment()));
}
