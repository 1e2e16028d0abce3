// The personal statistics view: the category buttons, the rows of the shown
// category in a scrolling card, and the player's identity beside them.
#include "social/PersonalProfile.h"

#include "kit/MainContext.h"
#include "kit/PersianNumerals.h"
#include "kit/ProfileRows.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "state/GameManager.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor PARCHMENT = Theme::rgb(0.98, 0.93, 0.8, 0.55);
const QColor CARD_EDGE = Theme::rgb(0.45, 0.28, 0.08);
const QColor BRIGHT_GOLD = Theme::rgb(1.0, 0.84, 0.35);
const QColor DARK_EDGE = Theme::rgb(0.25, 0.15, 0.04);
const QColor TICK_GREEN = Theme::rgb(0.1, 0.5, 0.1);
// Compared with the screen root's width, not the body's: 860 gives the wide layout, 859 the narrow
// one.
constexpr int WIDE_BODY = 860;

// Player and village names pass through here, so the format is fixed to plain text: a name holding
// markup shows its characters instead of being rendered. `align` need only carry the horizontal
// part, as vertical centring is added. The label has no parent until the caller adds it to a
// widget's layout.
QLabel *text(const QString &content, const QColor &colour, int size, Qt::Alignment align = Qt::AlignRight) {
    auto *label = new QLabel(content);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    Theme::set_text_colour(label, colour);
    Typography::set_text_size(label, size);
    return label;
}

// The shown category's button: the same bright look in every state.
void highlight(QPushButton *button) {
    // Shown as a toggle that is on, so the night theme gives it its own
    // brighter box too instead of the one every category has there.
    button->setCheckable(true);
    // Takes effect only because the button was made checkable first. A click turns the toggle off,
    // but the click handler builds the view anew and the new button starts on again.
    button->setChecked(true);
    const StyleBox box = StyleBox::flat(BRIGHT_GOLD, DARK_EDGE, 3, 8);
    for (auto role :
         {ThemeRecord::StyleRole::normal, ThemeRecord::StyleRole::hover, ThemeRecord::StyleRole::pressed,
          ThemeRecord::StyleRole::focus, ThemeRecord::StyleRole::checked})
        ControlTheme::set_style(button, role, box);
    for (auto role : {ThemeRecord::ColourRole::font_color, ThemeRecord::ColourRole::font_hover_color,
                      ThemeRecord::ColourRole::font_pressed_color, ThemeRecord::ColourRole::font_focus_color})
        ControlTheme::set_colour(button, role, DARK_EDGE);
}

// The layout is made as a horizontal box and then turned to `direction`; `box` fetches it again
// for adding children. The row has no parent until the caller puts it in a layout.
QWidget *row_of(QBoxLayout::Direction direction, int least_height, int spacing) {
    auto *row = new QWidget;
    row->setMinimumHeight(least_height);
    auto *layout = new QHBoxLayout(row);
    layout->setDirection(direction);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return row;
}

// For widgets made by `row_of`. A widget without a box layout gives null, and the callers use the
// result unchecked.
QBoxLayout *box(QWidget *row) {
    return qobject_cast<QBoxLayout *>(row->layout());
}

} // namespace

// Builds the whole view anew on each call. The category buttons and the entry toggles both end up
// here, so whatever must outlast a click, such as which entries are open, is kept in members and
// not in the widgets.
void PersonalProfile::_show_personal_stats_view(const QString &category) {
    if (!m_body)
        return;
    m_title->setText(QStringLiteral("آمار بازیکن"));
    m_back->show();
    QVBoxLayout *layout = clear_body();
    // Settled here and not left to `rows`, which has the same fallback: the button loop compares
    // ids with `shown`, so an unknown category still lights the general button.
    const QString shown =
        PersonalStats::category_ids().contains(category) ? category : QStringLiteral("general");
    // Measured once per build, and a missing screen root counts as narrow. `m_narrow_view` has to
    // be set before `_populate_category_stats` runs, because the rows choose their layout by it.
    const bool wide = m_main.screen_root() && m_main.screen_root()->width() >= WIDE_BODY;
    m_narrow_view = !wide;

    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("PersonalStatsView"));
    // The order of adding is categories, card, identity. On a wide screen they run from the right
    // under a left-to-right layout direction; on a narrow one they stack from the top.
    auto *columns = new QBoxLayout(wide ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, view);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(16);

    // The categories: a column on a wide screen, three to a line on a phone.
    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("StatsCategories"));
    auto *button_grid = new QGridLayout(buttons);
    button_grid->setContentsMargins(0, 0, 0, 0);
    button_grid->setSpacing(wide ? 10 : 6);
    if (wide)
        buttons->setMinimumWidth(150);
    int placed = 0;
    for (const QString &id : PersonalStats::category_ids()) {
        auto *button = new QPushButton(PersonalStats::category_title(id));
        button->setObjectName(QStringLiteral("StatsCategory_") + id);
        button->setMinimumHeight(44);
        MainContext::_apply_gold_button_theme(button);
        // Follows the gold theme so that the bright boxes and colours are the last ones set on the
        // button.
        if (id == shown)
            highlight(button);
        // `id` is captured by value: the loop variable refers into a temporary list that is gone
        // by the time of the click.
        connect(button, &QPushButton::clicked, this, [this, id] { _show_personal_stats_view(id); });
        // The narrow grid fills each line from column 2 down to column 0, so the first category
        // sits in the rightmost column. The fifth has `placed` 4, which gives row 4 / 3 = 1 and
        // column 2 - 1 = 1.
        if (wide)
            button_grid->addWidget(button, placed, 0);
        else
            button_grid->addWidget(button, placed / 3, 2 - placed % 3);
        ++placed;
    }
    // `placed` is now the index of the row after the last button. That empty row takes the spare
    // height, which keeps the buttons together at the top.
    if (wide)
        button_grid->setRowStretch(placed, 1);
    columns->addWidget(buttons);

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("StatsContentCard"));
    ControlTheme::set_style(card, ThemeRecord::StyleRole::panel, StyleBox::flat(PARCHMENT, CARD_EDGE, 2, 10));
    auto *list = new QVBoxLayout(card);
    list->setContentsMargins(14, 12, 14, 12);
    list->setSpacing(10);
    _populate_category_stats(list, shown);
    // Keeps a short category's rows at the top of the card instead of spread over its height.
    list->addStretch(1);
    // The stretch of 1 gives the card the room left by the buttons and the identity panel, which
    // are added without one.
    columns->addWidget(see_through_scroll(card, QStringLiteral("StatsContentScroll")), 1);

    // A narrow screen leaves the identity panel out altogether.
    if (wide)
        columns->addWidget(identity_panel());
    layout->addWidget(view);
    // Comes last, when the buttons, rows and identity panel are all in the branch it is given.
    m_main._apply_typography_to_branch(view);
}

// Reads the game directly, apart from the gathered figures. Without a game state the names are
// empty and the level is 1; an empty name, whether from there or from the state itself, is
// replaced by a general title.
QWidget *PersonalProfile::identity_panel() {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("StatsIdentity"));
    panel->setMinimumWidth(170);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const GameManager &gm = m_main.game_manager();
    layout->addWidget(avatar_picture(90), 0, Qt::AlignHCenter);
    QString player = gm.state ? gm.state->account.name : QString();
    QString village = gm.state ? gm.state->village.name : QString();
    const int level = gm.state ? gm.state->village.commander.level : 1;
    QLabel *name = text(player.isEmpty() ? QStringLiteral("بازیکن") : player,
                        Theme::colour(Theme::Role::text_dark_brown), 22, Qt::AlignHCenter);
    m_main._apply_heading_font(name);
    layout->addWidget(name);
    layout->addWidget(text(village.isEmpty() ? QStringLiteral("دهکده من") : village,
                           Theme::colour(Theme::Role::text_near_black), 19, Qt::AlignHCenter));
    layout->addWidget(
        text(QStringLiteral("فرمانده: سطح %1").arg(PersianNumerals::_persian_digits(QString::number(level))),
             Theme::colour(Theme::Role::text_brown), 17, Qt::AlignHCenter));
    layout->addStretch(1);
    return panel;
}

// Turns the flat list of rows into nested widgets. An open header makes a panel and leaves its
// layout in `details`; the breakdown, note and research rows that follow go into it. With the wood
// entry open, its breakdown lines land in wood's panel until the next header comes.
void PersonalProfile::_populate_category_stats(QVBoxLayout *list, const QString &category) {
    using PersonalStats::Row;
    const PersonalStats::Figures figures = PersonalStats::gather(m_main.game_manager());
    const std::vector<Row> rows =
        PersonalStats::rows(category, figures, profile_resources_expanded, profile_research_expanded);
    QVBoxLayout *details = nullptr; // the open entry's panel, while its rows come
    // Holds for this loop only and is cleared after it, so an early return added in between would
    // have to clear it as well.
    m_even_value_rows = true;
    for (const Row &row : rows) {
        // Any row that is not part of an entry ends the open panel. A new kind meant to sit inside
        // an entry must be named here, or it would cut the panel short.
        if (row.kind != Row::Kind::sub_detail && row.kind != Row::Kind::research_item &&
            row.kind != Row::Kind::note)
            details = nullptr;
        switch (row.kind) {
        case Row::Kind::section: {
            QLabel *title = _create_profile_section_title(m_main, row.label);
            title->setWordWrap(true);
            list->addWidget(title);
            break;
        }
        case Row::Kind::value:
            list->addWidget(_create_profile_value_row(row.label, row.value));
            break;
        case Row::Kind::resource_header:
        case Row::Kind::research_header: {
            // Both header kinds share this branch; the flag picks sizes, object name, caption and,
            // in the click handler, the map and the category to show.
            const bool resource = row.kind == Row::Kind::resource_header;
            QWidget *header = row_of(QBoxLayout::RightToLeft, resource ? 44 : 42, 10);
            header->setObjectName(
                (resource ? QStringLiteral("ResourceEntry_") : QStringLiteral("ResearchEntry_")) + row.key);
            // A phone has no room for the name beside the figure and the
            // button: the icon and the name take the line above them.
            QWidget *name_line = header;
            if (m_narrow_view) {
                name_line = row_of(QBoxLayout::RightToLeft, 0, 10);
                list->addWidget(name_line);
            }
            // Research entries carry no icon, and a resource whose picture is not among the assets
            // shows its name alone. `name_line` is the header itself on a wide screen, so the icon
            // then shares the line with the figure.
            if (resource && m_main.asset_exists(row.icon)) {
                auto *icon = new TextureRect;
                icon->setFixedSize(36, 36);
                icon->load(row.icon);
                box(name_line)->addWidget(icon);
            }
            QLabel *name = text(row.label, Theme::colour(Theme::Role::text_dark_brown), resource ? 20 : 21);
            m_main._apply_heading_font(name);
            if (m_narrow_view) {
                name->setWordWrap(true);
                box(name_line)->addWidget(name, 1);
            } else {
                // A common least width makes the figures of successive entries start at the same
                // place.
                name->setMinimumWidth(resource ? 105 : 240);
                box(header)->addWidget(name);
            }
            QLabel *figure = text(row.value, Theme::colour(Theme::Role::text_near_black), resource ? 20 : 21);
            figure->setWordWrap(true);
            box(header)->addWidget(figure, 1);
            const QString caption = row.open
                                        ? QStringLiteral("▲ بستن")
                                        : (resource ? QStringLiteral("▼ جزئیات")
                                                    : QStringLiteral("▼ لیست فناوری‌ها"));
            auto *toggle = new QPushButton(caption);
            toggle->setObjectName(QStringLiteral("EntryToggle"));
            toggle->setMinimumSize(resource ? 85 : 130, 34);
            toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            MainContext::_apply_gold_button_theme(toggle);
            // Copied for the handler, since `row` belongs to a local vector that ends with this
            // method.
            const QString key = row.key;
            connect(toggle, &QPushButton::clicked, this, [this, resource, key] {
                PersonalStats::OpenState &open =
                    resource ? profile_resources_expanded : profile_research_expanded;
                // A key not yet in the map reads as closed, so the first click stores true and
                // opens the entry. The rebuild that follows reads the changed map through `rows`.
                open[key] = !open.value(key, false);
                _show_personal_stats_view(resource ? QStringLiteral("resources")
                                                   : QStringLiteral("research"));
            });
            box(header)->addWidget(toggle);
            list->addWidget(header);
            // A closed entry gets no panel, so `details` stays null and any inner rows that follow
            // it are dropped.
            if (row.open) {
                auto *panel = new QWidget;
                panel->setObjectName(QStringLiteral("EntryDetails_") + row.key);
                details = new QVBoxLayout(panel);
                details->setContentsMargins(12, 0, 12, 6);
                details->setSpacing(6);
                list->addWidget(panel);
            }
            break;
        }
        case Row::Kind::sub_detail:
            if (details)
                details->addWidget(_create_profile_sub_detail_row(row.label, row.value, row.colour));
            break;
        case Row::Kind::note:
            if (details) {
                QLabel *note = text(row.label, Theme::colour(Theme::Role::text_brown), 18);
                note->setWordWrap(true);
                details->addWidget(note);
            }
            break;
        case Row::Kind::research_item:
            if (details) {
                QWidget *item = row_of(QBoxLayout::RightToLeft, 0, 8);
                box(item)->addWidget(text(QStringLiteral("✔"), TICK_GREEN, 19));
                QLabel *name = text(row.label, Theme::colour(Theme::Role::text_dark_brown), 19);
                // On a wide screen the least width lines up the effects beside the names; on a
                // narrow one the name gives up that width and wraps.
                name->setMinimumWidth(m_narrow_view ? 0 : 170);
                name->setWordWrap(m_narrow_view);
                m_main._apply_heading_font(name);
                box(item)->addWidget(name);
                QLabel *effect = text(row.value, Theme::colour(Theme::Role::text_near_black), 18);
                effect->setWordWrap(true);
                box(item)->addWidget(effect, 1);
                details->addWidget(item);
            }
            break;
        }
    }
    m_even_value_rows = false;
}
