#pragma once

#include <QString>

class MainContext;
class QLabel;
class QWidget;

// The two labels of a building button: "LevelLabel" on its top edge (the
// level, or the target level and "^" while a construction runs) and
// "TimeLabel" on its bottom edge (the building's name, shown only while
// the building's action menu is open).
namespace building_labels {

inline constexpr const char *AT_TOP_MARK = "label_at_top";
inline constexpr int LEVEL_TEXT_SIZE = 33;
inline constexpr int NAME_TEXT_SIZE = 32;
inline constexpr int OUTLINE_SIZE = 6;
// A label keeps this far inside the button's edge.
inline constexpr int EDGE_GAP = 2;

// Puts the label at the middle of the button's top or bottom edge.
void apply_anchor(QLabel *label, bool at_top);
// The label's minimum size (its text and backing), centred on its anchor;
// a label without the mark counts as a top label.
void resize(QLabel *label);
// Black at 32 % behind the text, rounded, with small margins.
void apply_readability_bg(QLabel *label);
// Makes sure the button has both labels, then sets them to the building's
// level (1 when the village has no entry for it) and name.
void setup(MainContext &context, QWidget *plot_node, const QString &building_id);

} // namespace building_labels
