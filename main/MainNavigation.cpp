// The column of seven page buttons along the right edge: the only way to
// change the page by hand, and the one place every change of page passes.
#include "main/FirstPictures.h"
#include "main/Main.h"

#include "kit/LayerHost.h"
#include "kit/PictureCache.h"
#include "kit/TabContainer.h"
#include "kit/style/ThemeRecord.h"
#include "mail/MailTab.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

// Builds the column of page buttons and keeps the checked button in step with the page that shows.
// A click sets the tab in main_tabs; the container's tab_changed signal then runs
// _sync_navigation_selection, which also resets mail when its page is left and refreshes the
// ranking or the world when their page opens. A button's place in NAVIGATION_PAGES is also its
// group id, its index in navigation_buttons and the tab it opens, so these must keep one order.
// main_tabs and m_mail_tab must exist before the column is built.
constexpr int GUTTER_WIDTH = Main::NAVIGATION_WIDTH + 12;

struct NavigationPage {
    const char16_t *title;
    const char *icon;
};

// The first six entries follow the order in which _build_scene adds its pages. The first title
// lasts only until the sync at the end of the build puts _update_village_navigation_title's text
// in its place.
const std::array<NavigationPage, 7> NAVIGATION_PAGES{{
    {u"دهکده", "Assets/UI/City.png"},
    {u"نقشه جهان", "Assets/UI/Map.png"},
    {u"ارتش", "Assets/UI/Military.png"},
    {u"اتحاد", "Assets/UI/Clan.png"},
    {u"رده\u200cبندی", "Assets/UI/Ranking.png"},
    {u"نامه\u200cها", "Assets/UI/Letters.png"},
    {u"فرمانده", "Assets/UI/Commander.png"},
}};

} // namespace

QStringList navigation_icon_paths() {
    QStringList paths;
    for (const NavigationPage &page : NAVIGATION_PAGES)
        paths.append(QLatin1StringView(page.icon));
    return paths;
}

namespace {

// An icon button scales its picture to itself, centred both ways.
class NavigationButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    // The buttons grow with the column, so the icon is sized again here: a 76 by 70 button gets 70
    // - 16 = 54. The floor of 1 keeps the size positive on a tiny button.
    void resizeEvent(QResizeEvent *event) override {
        QPushButton::resizeEvent(event);
        const int side = std::max(1, std::min(width(), height()) - 16);
        setIconSize(QSize(side, side));
    }
};

} // namespace

void Main::_build_custom_navigation() {
    if (findChild<QWidget *>(QStringLiteral("CustomNavigation"), Qt::FindDirectChildrenOnly) || !main_tabs)
        return;
    // The tab container shows no headers of its own.

    // The pages keep clear of the column: a gutter as wide as it, and a little more.
    QWidget *tabs_parent = main_tabs->parentWidget();
    auto *holder = qobject_cast<QBoxLayout *>(tabs_parent ? tabs_parent->layout() : nullptr);
    if (holder) {
        const int index = holder->indexOf(main_tabs);
        // Place and stretch are read before removeWidget forgets them, so the new row takes over
        // both.
        const int stretch = index >= 0 ? holder->stretch(index) : 1;
        auto *content_row = new QWidget(tabs_parent);
        content_row->setObjectName(QStringLiteral("ContentRow"));
        // A right-to-left application would mirror the row and put the gutter on the left. Pinned
        // here, it stays on the right.
        content_row->setLayoutDirection(Qt::LeftToRight);
        auto *row = new QHBoxLayout(content_row);
        row->setDirection(QBoxLayout::LeftToRight);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        holder->removeWidget(main_tabs);
        holder->insertWidget(std::max(0, index), content_row, stretch);
        main_tabs->setParent(content_row);
        row->addWidget(main_tabs, 1);
        // setParent hides a widget, so the tabs must be shown again.
        main_tabs->show();
        auto *gutter = new QWidget(content_row);
        gutter->setObjectName(QStringLiteral("NavigationGutter"));
        gutter->setFixedWidth(GUTTER_WIDTH);
        gutter->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(gutter);
    }

    auto *column_panel = new QFrame(this);
    column_panel->setObjectName(QStringLiteral("CustomNavigation"));
    _apply_compact_gold_bar_theme(column_panel);
    // The bar's frame and padding leave the buttons 84 - 8 wide.
    if (auto box = ControlTheme::record(column_panel).style(ThemeRecord::StyleRole::panel)) {
        // Border and margin together make 4 on each side: a border of 1 leaves a margin of 3, and
        // one of 6 leaves 0.
        const int side = std::max(0, 4 - box->border_width.left());
        box->content_margin = QMargins(side, 4, side, 4);
        ControlTheme::set_style(column_panel, ThemeRecord::StyleRole::panel, *box);
    }
    auto *column = new QVBoxLayout(column_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    auto *group = new QButtonGroup(column_panel);
    group->setExclusive(true);
    navigation_buttons.clear();
    for (int index = 0; index < static_cast<int>(NAVIGATION_PAGES.size()); ++index) {
        const NavigationPage &page = NAVIGATION_PAGES[static_cast<size_t>(index)];
        auto *button = new NavigationButton(column_panel);
        button->setObjectName(QStringLiteral("NavigationButton%1").arg(index));
        button->setCheckable(true);
        button->setMinimumSize(NAVIGATION_WIDTH - 8, 70);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setToolTip(QString::fromUtf16(page.title));
        const QString icon = QLatin1StringView(page.icon);
        if (asset_exists(icon))
            button->setIcon(QIcon(PictureCache::load(icon)));
        _apply_gold_button_theme(button);
        group->addButton(button, index);
        column->addWidget(button, 1);
        // clicked is not emitted by setChecked, so the sync cannot come back here as a press.
        connect(button, &QPushButton::clicked, this, [this, index] { _on_navigation_button_pressed(index); });
        navigation_buttons.append(button);
        if (index == MAIL_TAB)
            m_mail_tab->_create_mail_unread_badge(button);
    }
    add_overlay(column_panel, LayerHost::NAVIGATION);
    _place_floating_controls();

    connect(main_tabs, &TabContainer::tab_changed, this, &Main::_sync_navigation_selection);
    _sync_navigation_selection(main_tabs->current_tab());
}

void Main::_swap_village_view() {
    // isHidden still answers rightly while another page shows; isVisible would then be false for
    // either view.
    if (city_view && !city_view->isHidden()) {
        _show_resource_view();
    } else {
        _on_village_center_pressed();
    }
}

void Main::_on_navigation_button_pressed(int tab_index) {
    if (tab_index == VILLAGE_TAB)
        _swap_village_view();
    // Read before the tab is set, since afterwards the two would be equal.
    const bool changes = main_tabs->current_tab() != tab_index;
    main_tabs->set_current_tab(tab_index);
    // A page that changed has run the selection through the change notice.
    if (!changes)
        _sync_navigation_selection(tab_index);
}

void Main::_sync_navigation_selection(int tab_index) {
    if (_previous_main_tab_index == MAIL_TAB && tab_index != MAIL_TAB) {
        mail.mail_mode = QStringLiteral("reports");
        mail.active_chat_player_id.clear();
        mail.mail_signature.clear();
        m_mail_tab->_update_mail_mode_buttons_style();
    }
    _previous_main_tab_index = tab_index;
    for (int index = 0; index < navigation_buttons.size(); ++index) {
        if (QAbstractButton *button = navigation_buttons[index].data()) {
            const QSignalBlocker quiet(button);
            // The exclusive group ignores unchecking its checked button; checking the new one
            // releases the old. Going from 0 to 3, button 0 lets go only when the loop reaches 3.
            button->setChecked(index == tab_index);
        }
    }
    _update_village_navigation_title();
    if (tab_index == RANKING_TAB) {
        if (hooks.refresh_rankings)
            hooks.refresh_rankings();
    } else if (tab_index == WORLD_MAP_TAB) {
        // Starting the count again keeps the timed refresh from following right behind this one.
        refresh.online_world_refresh_elapsed = 0.0;
        _refresh_online_world();
    }
}

void Main::_update_village_navigation_title() {
    if (navigation_buttons.isEmpty() || !navigation_buttons.first())
        return;
    const bool city_shows = city_view && !city_view->isHidden();
    navigation_buttons.first()->setToolTip(city_shows ? QStringLiteral("به خارج شهر")
                                                      : QStringLiteral("به مرکز شهر"));
}
