// The emblem picker: a window-wide layer over the main screen with the
// packed flags in a grid of four, and the choice applied to the records at
// once and then, signed in, sent to the server.
#include "social/AllianceUI.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/PictureCache.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace {

using S = ThemeRecord::StyleRole;

// Used for placing the tiles and for computing the panel's size, so both follow a change.
constexpr int COLUMNS = 4;
constexpr int TILE = 86;
constexpr int COMPACT_TILE = 68;
constexpr int PANEL_INSET = 16;
constexpr int PANEL_MAX_WIDTH = 520;
constexpr int PANEL_MAX_HEIGHT = 620;
const QColor GOLD = Theme::rgb(0.95, 0.75, 0.25);

void style_tile(QPushButton *tile, bool current) {
    // The current flag on a gold tint inside a thick gold frame; the others dark and thinly edged.
    const StyleBox box =
        current ? StyleBox::flat(Theme::rgb(0.95, 0.75, 0.25, 0.35), GOLD, 4, 10, QMargins(6, 6, 6, 6))
                : StyleBox::flat(Theme::rgb(0.0, 0.0, 0.0, 0.35), Theme::rgb(0.55, 0.36, 0.15), 1, 10,
                                 QMargins(6, 6, 6, 6));
    // Copied from the resting box, so a press changes only the fill; frame and padding stay, and
    // the flag doesn't move.
    StyleBox pressed = box;
    pressed.bg_color = Theme::rgb(0.95, 0.75, 0.25, 0.55);
    ThemeRecord record;
    for (const S role : {S::normal, S::hover, S::focus})
        record.set_style(role, box);
    record.set_style(S::pressed, pressed);
    ControlTheme::set_record(tile, record);
}

} // namespace

QWidget *AllianceUI::flag_picker() const {
    return m_flag_picker.data();
}

// Opens the picker for the leader only; others get a status message. Each tile keeps its own copy
// of the alliance, so a choice doesn't depend on the caller's object still existing.
void AllianceUI::_open_flag_picker_dialog(const Json &alliance) {
    if (m_context.game_manager().get_player_alliance_role() != u"leader") {
        _show_status(
            QStringLiteral("فقط رهبر اتحاد می‌تواند نماد را تغییر دهد."),
            false);
        return;
    }
    QWidget *root = m_context.screen_root();
    // With no screen to stand on, or with a picker already open, the call does nothing, so two
    // pickers can't be stacked.
    if (!root || m_flag_picker)
        return;
    flag_picker_open = true;
    // The window's, not the tab's: the tab's rebuilds leave it standing.
    auto *picker = new ModalBackdrop(root, Theme::rgb(0.0, 0.0, 0.0, 0.72));
    picker->setObjectName(QStringLiteral("AllianceEmblemPicker"));
    m_flag_picker = picker;
    // Tied to the picker's destruction, so the flag is cleared whichever way it goes. With this as
    // the context object, the connection ends if the tab is destroyed first.
    connect(picker, &QObject::destroyed, this, [this] { flag_picker_open = false; });

    auto *panel = new QFrame(picker);
    panel->setObjectName(QStringLiteral("Panel"));
    _style_panel(panel);
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->setDirection(QBoxLayout::RightToLeft);
    QLabel *title = _title(QStringLiteral("انتخاب نماد اتحاد"));
    title->setObjectName(QStringLiteral("AllianceEmblemPickerTitle"));
    // The title gives way instead of forcing the panel wider; its stretch gives it the width the
    // close button leaves.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(title, 1);
    auto *close = new QPushButton(QStringLiteral("✕"), panel);
    close->setObjectName(QStringLiteral("AllianceEmblemPickerClose"));
    close->setFixedSize(48, 48);
    _style_button(close);
    top->addWidget(close);
    column->addLayout(top);

    // Measured on the screen root, which the picker covers, not on the tab.
    const bool compact = root->width() < COMPACT_WIDTH;
    const int tile_side = compact ? COMPACT_TILE : TILE;
    auto *grid_body = new QWidget;
    grid_body->setObjectName(QStringLiteral("AllianceEmblemGrid"));
    auto *grid = new QGridLayout(grid_body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const QString current = AllianceRules::emblem_file(AllianceViews::settings(alliance).emblem);
    const std::vector<int> flags =
        AllianceRules::packed_flags([this](const QString &path) { return m_context.asset_exists(path); });
    for (int index = 0; index < int(flags.size()); ++index) {
        // The position in the list decides the place in the grid, the number decides the file.
        // They are kept apart, so gaps in the numbering leave no empty tiles: 7 always means
        // "7.png".
        const int number = flags[std::size_t(index)];
        const QString file = QString::number(number) + QStringLiteral(".png");
        auto *tile = new QPushButton(grid_body);
        tile->setObjectName(QStringLiteral("AllianceEmblemTile"));
        tile->setProperty("emblem", file);
        tile->setProperty("current", file == current);
        tile->setToolTip(QStringLiteral("انتخاب نماد شماره %1").arg(number));
        tile->setFixedSize(tile_side, tile_side);
        tile->setIcon(QIcon(PictureCache::load(QLatin1StringView(AllianceRules::FLAG_DIRECTORY) + file)));
        // The icon is 18 smaller than the tile, 68 on a tile of 86 and 50 on one of 68, which
        // leaves 9 on each side for frame and padding.
        tile->setIconSize(QSize(tile_side - 18, tile_side - 18));
        style_tile(tile, file == current);
        // The flags run in reading order, right to left.
        grid->addWidget(tile, index / COLUMNS, COLUMNS - 1 - index % COLUMNS);
        // The picker is retired before the choice is applied, so it is already on its way out when
        // the tab is rebuilt and the request is sent.
        connect(tile, &QPushButton::clicked, this, [this, picker, alliance, file] {
            retire_control(picker);
            _select_alliance_emblem(alliance, file);
        });
    }
    // rowCount is the index just past the last row of tiles. That empty row takes the spare height
    // and keeps the tiles together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    QScrollArea *scroll =
        MobileScroll::new_see_through_list(grid_body, QStringLiteral("AllianceEmblemScroll"), LIST_DEAD_ZONE);
    column->addWidget(scroll, 1);
    // The picker itself is the context object here, so closing works without the tab. Nothing is
    // chosen.
    connect(close, &QPushButton::clicked, picker, [picker] { retire_control(picker); });

    // The 8 repeats the grid's spacing and must change with it. Four tiles of 86 with three gaps
    // make 368, four of 68 make 296.
    const int grid_width = COLUMNS * tile_side + (COLUMNS - 1) * 8;
    // Rounds up, so a part-filled row counts: 10 flags give 13 / 4 = 3 rows.
    const int rows = (int(flags.size()) + COLUMNS - 1) / COLUMNS;
    // Three rows of 86 with two gaps make 274. The max keeps the gap count from going negative
    // when there are no flags.
    const int grid_height = rows * tile_side + std::max(0, rows - 1) * 8;
    const QMargins room = panel->contentsMargins();
    // The height adds the close button's 48 and the column's spacing of 10 to the grid. Forty
    // flags need 10 rows, 932 high before the margins, so the panel stops at 620 and the grid
    // scrolls.
    const QSize wanted(std::min(PANEL_MAX_WIDTH, grid_width + room.left() + room.right() + 24),
                       std::min(PANEL_MAX_HEIGHT, grid_height + 48 + 10 + room.top() + room.bottom() + 24));
    m_context.add_overlay(picker, LayerHost::EMBLEM_PICKER);
    picker->place_centred(panel, wanted, QSize(2 * PANEL_INSET, 2 * PANEL_INSET));
    picker->raise();
}

// Applies the choice to the client's state and to the local record, shows it, and only then sends
// it, so the new flag appears without waiting for the server.
QCoro::Task<> AllianceUI::_select_alliance_emblem(Json alliance, QString file_name) {
    QPointer<AllianceUI> self(this);
    alliance["emblem"] = file_name.toStdString();
    OnlineClient &client = m_context.online_client();
    // An empty state is left empty; writing to it would create an alliance that consists of an
    // emblem only.
    if (!client.alliance_state().empty()) {
        Json state = client.alliance_state();
        state["emblem"] = file_name.toStdString();
        client.set_alliance_state(std::move(state));
    }
    // The record is shared with GameManager, so the change is seen by everyone who holds it.
    if (const std::shared_ptr<AllianceRecord> local = m_context.game_manager().get_player_alliance())
        local->emblem = file_name;
    _refresh();
    if (!m_context.is_authenticated()) {
        _show_status(QStringLiteral("نماد اتحاد با موفقیت تغییر کرد."), true);
        co_return;
    }
    // Only the emblem is passed; the other three arguments stay unset.
    const ApiResult answer =
        co_await client.update_alliance(std::nullopt, std::nullopt, std::nullopt, file_name);
    if (!self)
        co_return;
    _apply_alliance_response(answer, QStringLiteral("نماد اتحاد با موفقیت تغییر کرد."));
}
