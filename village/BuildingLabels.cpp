/*
 * Makes, fills and places the level and name labels of a building button. setup finds or creates
 * both, writes their texts and has resize place them again, because a new text changes the size a
 * label needs. The chosen edge is stored on the label as a property, so a later resize needs
 * nothing but the label itself. All sizes here are in unzoomed units, and village_placement::place
 * receives them that way.
 */
#include "village/BuildingLabels.h"

#include "kit/MainContext.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/BuildingButton.h"
#include "village/OutlinedLabel.h"
#include "village/VillageContent.h"
#include "village/VillagePlacement.h"

#include "kit/style/ThemeRecord.h"

#include <QLabel>
#include <QVariant>

#include <algorithm>

namespace building_labels {

namespace {

// The label ignores the mouse so that a press reaches the button below it. Its refit callback runs
// resize, which keeps it centred on its edge when its size changes later.
OutlinedLabel *make_label(QWidget *button, const char *name, int text_size, bool at_top) {
    auto *label = new OutlinedLabel(button);
    label->setObjectName(QLatin1StringView(name));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->set_text_size(text_size);
    label->set_text_colour(Qt::white);
    label->set_outline(Qt::black, OUTLINE_SIZE);
    apply_readability_bg(label);
    apply_anchor(label, at_top);
    label->set_refit([label] { resize(label); });
    label->show();
    return label;
}

QSizeF label_size(QLabel *label, double button_width) {
    if (auto *outlined = qobject_cast<OutlinedLabel *>(label)) {
        outlined->fit_to_width(button_width);
        return QSizeF(outlined->natural_size());
    }
    // A plain label's hint is at the zoom it was laid out for.
    const VillageContent *content = village_placement::content_of(label);
    // A hint of 80 by 40 laid out at zoom 2 gives 40 by 20 here; the floor of 0.01 keeps the
    // division away from zero.
    const double zoom = content ? std::max(0.01, content->laid_zoom()) : 1.0;
    return QSizeF(label->minimumSizeHint()) / zoom;
}

} // namespace

void apply_anchor(QLabel *label, bool at_top) {
    if (!label)
        return;
    label->setProperty(AT_TOP_MARK, at_top);
    resize(label);
}

// For a label of 60 by 40 on a button of 200 by 150, x is 70, and y is 2 at the top or 150 - 2 -
// 40 = 108 at the bottom. A label without a parent is left alone.
void resize(QLabel *label) {
    if (!label || !label->parentWidget())
        return;
    const QSizeF button = village_placement::unscaled_size(label->parentWidget());
    const QSizeF size = label_size(label, button.width() - 2.0 * EDGE_GAP);
    const QVariant mark = label->property(AT_TOP_MARK);
    const bool at_top = !mark.isValid() || mark.toBool();
    const double x = (button.width() - size.width()) / 2.0;
    const double y = at_top ? EDGE_GAP : button.height() - EDGE_GAP - size.height();
    village_placement::place(label, QRectF(QPointF(x, y), size));
}

// An outlined label paints its own backing, while a plain one gets it as a panel style. A null
// label fails the cast and the check after it, so nothing happens.
void apply_readability_bg(QLabel *label) {
    const QColor backing(0, 0, 0, qRound(255 * 0.32));
    const QMargins margins(4, 1, 4, 1);
    if (auto *outlined = qobject_cast<OutlinedLabel *>(label)) {
        outlined->set_backing(backing, 6, margins);
        return;
    }
    if (label) {
        ControlTheme::set_style(label, ThemeRecord::StyleRole::panel,
                                StyleBox::flat(backing, QColor(0, 0, 0, 0), 0, 6, margins));
    }
}

void setup(MainContext &context, QWidget *plot_node, const QString &building_id) {
    if (!plot_node)
        return;
    auto *level = plot_node->findChild<QLabel *>(QLatin1StringView(BuildingButton::LEVEL_LABEL_NODE),
                                                 Qt::FindDirectChildrenOnly);
    if (!level)
        level = make_label(plot_node, BuildingButton::LEVEL_LABEL_NODE, LEVEL_TEXT_SIZE, true);
    auto *name = plot_node->findChild<QLabel *>(QLatin1StringView(BuildingButton::TIME_LABEL_NODE),
                                                Qt::FindDirectChildrenOnly);
    if (!name) {
        name = make_label(plot_node, BuildingButton::TIME_LABEL_NODE, NAME_TEXT_SIZE, false);
        // Only a newly made name label is hidden; one that already exists keeps its state, so
        // calling setup again does not hide a name on show.
        name->hide();
    }
    const GameManager &gm = context.game_manager();
    int shown_level = 1;
    if (gm.state) {
        const auto entry = gm.state->village.buildings.find(building_id);
        if (entry != gm.state->village.buildings.end())
            shown_level = entry->second.level;
    }
    level->setText(QString::number(shown_level));
    const BuildingDefinition *building = context.game_data().find_building(building_id);
    name->setText(building ? building->name : QString());
    resize(level);
    resize(name);
}

} // namespace building_labels
