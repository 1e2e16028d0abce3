// The dialogs over the personal profile: the avatar picker with the choice
// it spreads, and the village rename, which signed in waits for the server.
#include "social/PersonalProfile.h"

#include "kit/CircularPortrait.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/ModalBackdrop.h"
#include "kit/PictureCache.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor DIALOG_DIM = Theme::rgb(0.0, 0.0, 0.0, 0.72);
// This bounds the numbers tried, not the options shown: the picker tries 1 to 8 and skips a number
// whose picture is missing.
constexpr int AVATAR_COUNT = 8;
constexpr int PICKER_COLUMNS = 4;
// A phone's width holds three 100 px options to a line, not four.
constexpr int NARROW_PICKER_COLUMNS = 3;
constexpr int NARROW_SCREEN = 480;

// The string built here is also what a choice stores as the account's avatar, so the number 3 is
// kept as "Assets/Images/Avatars/3.png" and a renamed picture no longer matches a stored choice.
QString avatar_path(int number) {
    return QStringLiteral("Assets/Images/Avatars/%1.png").arg(number);
}

// A light box with a gold edge, brighter while typing: a record of its own,
// so the night theme gives it a night box rather than the bare field that
// vanishes into the dark dialog.
void style_name_field(QLineEdit *field) {
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    // Both states take the same fill, edge width, corner and margins and differ only in the edge's
    // colour, so the text does not shift when the field gains focus.
    const QMargins room(10, 6, 10, 6);
    const QColor fill = Theme::rgb(0.98, 0.95, 0.88);
    ThemeRecord record;
    record.set_style(S::normal, StyleBox::flat(fill, Theme::colour(Theme::Role::gold_dark), 2, 8, room));
    record.set_style(S::focus, StyleBox::flat(fill, Theme::colour(Theme::Role::gold), 2, 8, room));
    record.set_colour(C::font_color, Theme::colour(Theme::Role::ink));
    record.set_colour(C::caret_color, Theme::colour(Theme::Role::ink));
    ControlTheme::set_record(field, record);
}

} // namespace

// Builds the dimmed backdrop and its empty card. The caller fills the card through `panel` and
// then hands the returned backdrop to add_overlay. Closing the previous dialog first keeps to one
// dialog at a time, which m_dialog relies on, as it tracks a single widget.
QWidget *PersonalProfile::open_dialog(const QString &name, QSize least, QWidget **panel) {
    close_dialog();
    auto *backdrop = new ModalBackdrop(m_main.screen_root(), DIALOG_DIM);
    backdrop->setObjectName(name);
    auto *card = new QFrame(backdrop);
    card->setObjectName(name + QStringLiteral("Panel"));
    MainContext::_apply_gold_panel_theme(card);
    backdrop->place_centred(card, least, QSize(16, 16));
    m_dialog = backdrop;
    *panel = card;
    return backdrop;
}

// Called from clicks on buttons inside the dialog itself, so the widget is hidden at once but
// deleted only when control is back in the event loop. Deleting it here would destroy the button
// whose click is still being handled. m_dialog is emptied by hand because a QPointer clears itself
// only at the real deletion. With no dialog open this does nothing.
void PersonalProfile::close_dialog() {
    if (QWidget *dialog = m_dialog) {
        dialog->hide();
        dialog->deleteLater();
    }
    m_dialog = nullptr;
}

void PersonalProfile::_open_avatar_picker_dialog() {
    if (!m_main.modals.personal_profile_modal)
        return;
    QWidget *panel = nullptr;
    QWidget *dialog = open_dialog(QStringLiteral("AvatarPickerDialog"), QSize(560, 420), &panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);

    auto *top = new QWidget;
    auto *top_row = new QHBoxLayout(top);
    top_row->setDirection(QBoxLayout::RightToLeft);
    top_row->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("انتخاب آواتار بازیکن"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Theme::set_text_colour(title, Theme::colour(Theme::Role::text_dark_brown));
    Typography::set_text_size(title, 24);
    m_main._apply_heading_font(title);
    top_row->addWidget(title, 1);
    auto *close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("AvatarPickerClose"));
    close->setFixedSize(40, 36);
    MainContext::_apply_gold_button_theme(close);
    connect(close, &QPushButton::clicked, this, &PersonalProfile::close_dialog);
    top_row->addWidget(close);
    column->addWidget(top);

    auto *grid_widget = new QWidget;
    grid_widget->setObjectName(QStringLiteral("AvatarGrid"));
    auto *grid = new QGridLayout(grid_widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    // Four options with their gaps take 4 * 100 + 3 * 12 = 436 px, three take 324. The width is
    // read once, so an open picker keeps its columns when the window changes size.
    const int columns =
        m_main.screen_root()->width() >= NARROW_SCREEN ? PICKER_COLUMNS : NARROW_PICKER_COLUMNS;
    // Counts the options placed rather than the numbers tried, so a missing picture leaves no hole
    // in the grid. With four columns, the option placed when `shown` is 5 goes to row 5 / 4 = 1
    // and column 4 - 1 - 5 % 4 = 2, the second from the right.
    int shown = 0;
    for (int number = 1; number <= AVATAR_COUNT; ++number) {
        const QString path = avatar_path(number);
        if (!m_main.asset_exists(path))
            continue;
        auto *option = new QPushButton;
        option->setObjectName(QStringLiteral("AvatarOption_%1").arg(number));
        option->setFixedSize(100, 100);
        option->setIconSize(QSize(100, 100));
        option->setFlat(true);
        option->setIcon(QIcon(circular_portrait(PictureCache::load(path), 100)));
        option->setToolTip(QStringLiteral("انتخاب این آواتار"));
        // `path` is captured by value because the handler outlives the loop. It stays valid after
        // close_dialog, which only schedules the deletion of the button that holds this lambda.
        connect(option, &QPushButton::clicked, this, [this, path] {
            close_dialog();
            _select_account_avatar(path);
        });
        // Right to left: the first avatar stands at the right.
        grid->addWidget(option, shown / columns, columns - 1 - shown % columns);
        ++shown;
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("AvatarPickerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(260);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(grid_widget);
    // Must follow setWidget, which switches the content's background filling on. With both fills
    // off, the gold panel shows behind the avatars.
    scroll->viewport()->setAutoFillBackground(false);
    grid_widget->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    m_main.add_overlay(dialog, LayerHost::PERSONAL_PROFILE_DIALOGS);
    m_main._apply_typography_to_branch(dialog);
}

// Stores the choice before anything else, since _refresh_header_avatar reads the path back from
// the account. The preferences are written whether or not the player is signed in; the upload is
// added only for a signed-in player, and its answer is not waited for.
void PersonalProfile::_select_account_avatar(const QString &path) {
    GameManager &gm = m_main.game_manager();
    if (!gm.state)
        return;
    gm.state->account.avatar = path;
    gm.save_account_preferences();
    if (m_main.is_authenticated())
        m_main.online_client().save_village_state(gm.online_village_snapshot());
    _refresh_header_avatar();
    // The profile view is rebuilt only while the modal is on screen; a hidden modal is left as it
    // is.
    if (QWidget *modal = m_main.modals.personal_profile_modal; modal && !modal->isHidden())
        _show_personal_profile_view();
}

// Without a header button, a game state or a picture at the stored path, the button keeps the icon
// it has.
void PersonalProfile::_refresh_header_avatar() {
    QAbstractButton *button = m_main.header.player_avatar_button;
    const GameManager &gm = m_main.game_manager();
    if (!button || !gm.state)
        return;
    const QString &path = gm.state->account.avatar;
    if (!m_main.asset_exists(path))
        return;
    // The portrait is cut to the button's own icon width, so the header's layout decides the size.
    button->setIcon(QIcon(circular_portrait(PictureCache::load(path), button->iconSize().width())));
}

void PersonalProfile::_open_rename_village_dialog() {
    if (!m_main.modals.personal_profile_modal)
        return;
    QWidget *panel = nullptr;
    QWidget *dialog = open_dialog(QStringLiteral("RenameVillageDialog"), QSize(460, 240), &panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(18, 14, 18, 16);
    column->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("تغییر نام شهر"));
    title->setAlignment(Qt::AlignCenter);
    Theme::set_text_colour(title, Theme::colour(Theme::Role::text_dark_brown));
    Typography::set_text_size(title, 24);
    m_main._apply_heading_font(title);
    column->addWidget(title);

    const GameManager &gm = m_main.game_manager();
    // An unnamed village, or no state at all, starts the field with a default name, which is an
    // ordinary text the player can confirm as it stands.
    const QString current =
        gm.state && !gm.state->village.name.isEmpty() ? gm.state->village.name : QStringLiteral("دهکده من");
    auto *field = new QLineEdit(current);
    field->setObjectName(QStringLiteral("RenameVillageField"));
    field->setPlaceholderText(QStringLiteral("نام جدید شهر را وارد کنید"));
    field->setMinimumHeight(46);
    style_name_field(field);
    field->setAlignment(Qt::AlignRight);
    field->setLayoutDirection(Qt::RightToLeft);
    column->addWidget(field);

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    auto *confirm = new QPushButton(QStringLiteral("تایید و ذخیره"));
    confirm->setObjectName(QStringLiteral("RenameVillageConfirm"));
    auto *cancel = new QPushButton(QStringLiteral("انصراف"));
    cancel->setObjectName(QStringLiteral("RenameVillageCancel"));
    for (QPushButton *button : {confirm, cancel}) {
        button->setMinimumHeight(44);
        MainContext::_apply_gold_button_theme(button);
        row->addWidget(button, 1);
    }
    column->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, &PersonalProfile::close_dialog);
    // The dialog can be cancelled while the server is still answering. The guard then turns null,
    // and confirm_rename skips the button instead of touching a deleted one.
    QPointer<QPushButton> confirm_guard(confirm);
    connect(confirm, &QPushButton::clicked, this, [this, field, confirm_guard] {
        const QString name = field->text().trimmed();
        // A name of spaces alone trims to nothing and is ignored with the dialog left open. The
        // flag is needed besides the disabled button: a dialog closed and opened again during a
        // request has a new, enabled button.
        if (name.isEmpty() || m_renaming)
            return;
        confirm_rename(name, confirm_guard);
    });

    m_main.add_overlay(dialog, LayerHost::PERSONAL_PROFILE_DIALOGS);
    m_main._apply_typography_to_branch(dialog);
}

// The common end of the offline and the signed-in rename. The name is set before the top bar and
// the profile view are refreshed, so neither is redrawn ahead of the change.
void PersonalProfile::apply_rename(const QString &name) {
    GameManager &gm = m_main.game_manager();
    if (gm.state)
        gm.state->village.name = name;
    m_main._update_top_bar();
    close_dialog();
    _show_personal_profile_view();
}

// Both parameters are taken by value so that they live in the coroutine's frame: the caller's
// lambda has returned, and its `name` is gone, long before the server answers.
QCoro::Task<> PersonalProfile::confirm_rename(QString name, QPointer<QPushButton> confirm) {
    if (!m_main.is_authenticated()) {
        apply_rename(name);
        co_return;
    }
    // Signed in the server decides: the name changes only once it agrees,
    // and a refusal leaves the dialog open with its reason.
    QPointer<PersonalProfile> self(this);
    // Set before the wait begins, so a press that arrives while the coroutine is suspended already
    // finds it.
    m_renaming = true;
    if (confirm)
        confirm->setEnabled(false);
    MainContext &main = m_main;
    const ApiResult answer = co_await main.online_client().rename_village(name);
    // The profile may have been destroyed during the wait, so no member may be touched before this
    // test. `self` is a local of the coroutine and survives the suspension.
    if (!self)
        co_return;
    // Released before the answer is judged, so the player can try again after a refusal as well as
    // after a success.
    m_renaming = false;
    if (confirm)
        confirm->setEnabled(true);
    if (!answer.ok) {
        m_main._show_simple_message(answer.error.isEmpty() ? QStringLiteral("تغییر نام انجام نشد")
                                                           : answer.error);
        co_return;
    }
    apply_rename(name);
}
