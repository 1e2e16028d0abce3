/*
 * Builds a table of force figures: a heading row of unit pictures, then one row per spec with a
 * title and a value for each unit, and optionally a commander column at the far left. Small
 * builders make the text and icon cells, and _create_force_status_table places them in a grid
 * inside a sideways scroll area. The table is a snapshot: values are turned into text while it is
 * built, so new figures need a new table.
 */
#include "kit/ForceStatusTable.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/UnitPicture.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "rules/GameData.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

// An icon cell is wider than a value cell, so the heading sets a unit column's width and the 82 px
// values sit centred in its 103 px.
constexpr int TITLE_WIDTH = 132;
constexpr int VALUE_WIDTH = 82;
constexpr int ICON_CELL_WIDTH = 103;
constexpr int ICON_CELL_HEIGHT = 108;
constexpr int PICTURE_SIDE = 56;

void set_cell_box(QWidget *cell) {
    ControlTheme::set_style(cell, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(Theme::rgb(0.95, 0.89, 0.74), Theme::rgb(0.6, 0.46, 0.26), 1, 6,
                                           QMargins(4, 2, 4, 2)));
}

} // namespace

// Fractions are dropped towards zero, so 12.9 gives 12 and -3.7 gives -3.
QString force_value_text(double value) {
    // A figure nobody knows is left blank.
    if (std::isnan(value))
        return QString();
    // The bound lies just under the largest qint64, about 9.22e18; converting a double beyond that
    // range is undefined, so such figures and infinities become 0 before the cast.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

// The cell is returned without a parent; adding it to a layout that belongs to a widget gives it
// an owner.
QFrame *_create_force_text_cell(const QString &text, int width, bool align_right, const QColor &text_colour) {
    auto *cell = new QFrame;
    cell->setObjectName(QStringLiteral("ForceTextCell"));
    set_cell_box(cell);
    cell->setFixedWidth(width);
    cell->setMinimumHeight(40);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, cell);
    label->setObjectName(QStringLiteral("ForceCellText"));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // AlignAbsolute keeps the text on the physical right; without it Qt mirrors AlignRight in a
    // right-to-left widget and the title would move left.
    label->setAlignment(align_right ? (Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter)
                                    : Qt::AlignCenter);
    Theme::set_text_colour(label, text_colour);
    layout->addWidget(label);
    return cell;
}

QFrame *_create_force_icon_cell(MainContext &context, const QString &unit_id, bool is_commander) {
    auto *cell = new QFrame;
    cell->setObjectName(QStringLiteral("ForceIconCell"));
    set_cell_box(cell);
    cell->setFixedSize(ICON_CELL_WIDTH, ICON_CELL_HEIGHT);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    // Each branch below must set picture, since it is named and placed after them without a null
    // check.
    QWidget *picture = nullptr;
    QString name;
    if (is_commander) {
        auto *portrait = new TextureRect(cell);
        portrait->setFixedSize(PICTURE_SIDE, PICTURE_SIDE);
        const QString path = QStringLiteral("Assets/Images/Commander/Commander_Portrait.png");
        // If the asset is missing the portrait stays unloaded but keeps its fixed size, so the
        // name below does not shift.
        if (context.asset_exists(path))
            portrait->load(path);
        portrait->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture = portrait;
        name = QStringLiteral("فرمانده");
    } else {
        const UnitDefinition *unit = context.game_data().find_unit(unit_id);
        // A unit that is not found, or has no name, shows its id instead.
        name = unit && !unit->name.isEmpty() ? unit->name : unit_id;
        // An empty id gets a picture-sized blank, which keeps this cell's layout the same as the
        // others.
        if (unit_id.isEmpty()) {
            auto *blank = new TextureRect(cell);
            blank->setFixedSize(PICTURE_SIDE, PICTURE_SIDE);
            blank->setAttribute(Qt::WA_TransparentForMouseEvents);
            picture = blank;
        } else {
            picture = new UnitPicture(context, unit_id, PICTURE_SIDE, cell);
        }
    }
    picture->setObjectName(QStringLiteral("ForceIconPicture"));
    column->addWidget(picture, 0, Qt::AlignHCenter);

    auto *label = new WrapLabel(name, cell);
    label->setObjectName(QStringLiteral("ForceIconName"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Typography::set_text_size(label, 14);
    Theme::set_text_colour(label, Theme::colour(Theme::Role::text_dark_brown));
    column->addWidget(label, 1);
    return cell;
}

QFrame *_create_force_status_table(MainContext &context, const QList<ForceUnitRow> &unit_rows,
                                   const QList<ForceRowSpec> &row_specs, bool has_commander,
                                   const ForceValues &commander_values) {
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("ForceStatusTable"));
    MainContext::_apply_compact_gold_bar_theme(panel);
    // Each row adds 43 px, matching a text cell's minimum height of 40 plus the grid spacing of 3;
    // three rows give 92 + 129 = 221.
    panel->setMinimumHeight(92 + 43 * static_cast<int>(row_specs.size()));
    auto *panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(0, 0, 0, 0);

    auto *scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("ForceStatusScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only sideways scrolling is offered, so the height has to come from the panel, whose minimum
    // grows with the rows.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    MobileScroll::set_scroll_deadzone(scroll, MobileScroll::DEAD_ZONE);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ForceStatusContent"));
    auto *content_row = new QHBoxLayout(content);
    content_row->setContentsMargins(0, 0, 0, 0);
    // A narrow grid keeps to the right edge.
    content_row->addStretch(1);
    auto *grid_holder = new QWidget(content);
    grid_holder->setObjectName(QStringLiteral("ForceStatusGrid"));
    auto *grid = new QGridLayout(grid_holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    content_row->addWidget(grid_holder, 0, Qt::AlignTop);

    // Units, the title column and perhaps the commander. With three units and a commander this is
    // 5: at(0) is grid column 4 for titles, units take 3, 2 and 1, and the commander at(4) takes
    // column 0.
    const int columns = static_cast<int>(unit_rows.size()) + (has_commander ? 1 : 0) + 1;
    // Column 0 is the rightmost: the grid itself is laid out left to right.
    const auto at = [columns](int from_right) { return columns - 1 - from_right; };

    grid->addWidget(_create_force_text_cell(QStringLiteral("نیرو"), TITLE_WIDTH, true), 0, at(0),
                    Qt::AlignCenter);
    for (int unit = 0; unit < unit_rows.size(); ++unit)
        grid->addWidget(_create_force_icon_cell(context, unit_rows[unit].unit_id, false), 0, at(unit + 1),
                        Qt::AlignCenter);
    if (has_commander)
        grid->addWidget(_create_force_icon_cell(context, QString(), true), 0, at(columns - 1),
                        Qt::AlignCenter);

    for (int spec_index = 0; spec_index < row_specs.size(); ++spec_index) {
        const ForceRowSpec &spec = row_specs[spec_index];
        // Grid row 0 holds the headings, so the first spec goes to row 1.
        const int grid_row = spec_index + 1;
        grid->addWidget(_create_force_text_cell(spec.title, TITLE_WIDTH, true), grid_row, at(0),
                        Qt::AlignCenter);
        for (int unit = 0; unit < unit_rows.size(); ++unit) {
            // A key absent from the values shows as 0, whereas a stored NaN shows as a blank cell.
            const double value = unit_rows[unit].values.value(spec.key, 0.0);
            grid->addWidget(_create_force_text_cell(force_value_text(value), VALUE_WIDTH, false, spec.colour),
                            grid_row, at(unit + 1), Qt::AlignCenter);
        }
        if (has_commander)
            grid->addWidget(_create_force_text_cell(force_value_text(commander_values.value(spec.key, 0.0)),
                                                    VALUE_WIDTH, false, spec.colour),
                            grid_row, at(columns - 1), Qt::AlignCenter);
    }
    // Read from the right: a grid wider than the panel first shows its
    // titles, and stays at that end whenever its width changes.
    QScrollBar *sideways = scroll->horizontalScrollBar();
    // The bar is also the connection's context object, so the captured pointer cannot be used
    // after the bar is destroyed.
    QObject::connect(sideways, &QScrollBar::rangeChanged, sideways,
                     [sideways](int, int maximum) { sideways->setValue(maximum); });
    // Set after the connection, so range changes caused by the new content already move the bar to
    // its right end. The scroll area takes ownership of the content.
    scroll->setWidget(content);
    // This must follow setWidget, which turns background filling on; left on, the content would
    // paint over the panel's own look.
    content->setAutoFillBackground(false);
    panel_layout->addWidget(scroll);
    return panel;
}
