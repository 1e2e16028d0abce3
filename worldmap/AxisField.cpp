/*
 * Builds the spin box for one map coordinate and styles the line edit inside it. The box is
 * returned without a parent, so the caller has to put it under a widget or delete it.
 */
#include "worldmap/AxisField.h"

#include "kit/Theme.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "map/WorldTerrain.h"

#include <QLineEdit>
#include <QSpinBox>

QSpinBox *make_axis_field(const QString &axis, const QString &object_name, int least_height) {
    auto *field = new QSpinBox;
    field->setObjectName(object_name);
    // The range is even about 0, so negative cells can be typed and the starting value fits.
    field->setRange(-WorldTerrain::WORLD_LIMIT, WorldTerrain::WORLD_LIMIT);
    field->setSingleStep(1);
    field->setValue(0);
    field->setPrefix(axis + QStringLiteral(": "));
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setMinimumHeight(least_height);
    // The on-screen keyboard opens on its numbers for it.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // The text is shown by the spin box's inner line edit, so direction and look are set there.
    if (QLineEdit *edit = field->findChild<QLineEdit *>()) {
        // Keeps the minus of a number like -12 in front of its digits in a right-to-left
        // interface.
        set_text_direction(edit, Qt::LeftToRight);
        using S = ThemeRecord::StyleRole;
        using C = ThemeRecord::ColourRole;
        const QColor parchment = Theme::colour(Theme::Role::parchment);
        const QColor ink = Theme::colour(Theme::Role::ink);
        const QMargins room(10, 4, 10, 4);
        ThemeRecord look;
        look.set_style(S::normal, StyleBox::flat(parchment, Theme::rgb(0.45, 0.28, 0.1), 2, 10, room));
        look.set_style(S::focus, StyleBox::flat(parchment, Theme::rgb(0.95, 0.55, 0.1), 3, 10, room));
        look.set_colour(C::font_color, ink);
        look.set_colour(C::caret_color, ink);
        ControlTheme::set_record(edit, look);
    }
    return field;
}
