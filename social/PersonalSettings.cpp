// The personal profile's settings view: the day or night theme, the music's
// mute and volume, and the sign-out of the online account. Each change is
// stored in the account and written to the preferences file at once.
#include "social/PersonalProfile.h"

#include "kit/GoldSlider.h"
#include "kit/MainContext.h"
#include "kit/ProfileRows.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor PARCHMENT = Theme::rgb(0.98, 0.93, 0.8, 0.55);
const QColor CARD_EDGE = Theme::rgb(0.45, 0.28, 0.08);
// Wider than this the card's rows stretch into long empty bars.
constexpr int CARD_WIDEST = 760;
constexpr int TOGGLE_HEIGHT = 48;
constexpr int SLIDER_HEIGHT = 54;

QPushButton *gold_toggle(const QString &caption, bool pressed) {
    auto *button = new QPushButton(caption);
    MainContext::_apply_gold_button_theme(button);
    button->setCheckable(true);
    button->setChecked(pressed);
    button->setMinimumHeight(TOGGLE_HEIGHT);
    Typography::set_text_size(button, 20);
    return button;
}

// The stored volume as the slider can show it: a whole step within 0 to 100.
int slider_position(double stored) {
    if (!std::isfinite(stored))
        return 70;
    return static_cast<int>(std::clamp(std::trunc(stored), 0.0, 100.0));
}

QString volume_title(double stored) {
    const qint64 whole = std::isfinite(stored) ? static_cast<qint64>(std::trunc(stored)) : 70;
    return QStringLiteral("میزان صدای موسیقی: %1\u066A").arg(whole);
}

} // namespace

void PersonalProfile::_open_personal_settings() {
    _create_personal_profile_modal();
    QWidget *modal = m_main.modals.personal_profile_modal;
    if (!modal)
        return;
    modal->show();
    modal->raise();
    _show_personal_settings_view();
}

void PersonalProfile::_show_personal_settings_view() {
    if (!m_body)
        return;
    m_title->setText(QStringLiteral("تنظیمات بازی"));
    m_back->show();
    QVBoxLayout *layout = clear_body();

    GameManager &gm = m_main.game_manager();
    const AccountState *account = gm.state ? &gm.state->account : nullptr;
    const QString theme =
        account && account->theme_mode == u"night" ? QStringLiteral("night") : QStringLiteral("day");
    const bool muted = account && account->music_muted;
    const double volume = account ? account->music_volume : 70.0;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PersonalSettingsView"));
    auto *centred = new QHBoxLayout(content);
    centred->setContentsMargins(0, 0, 0, 0);

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("PersonalSettingsCard"));
    card->setMaximumWidth(CARD_WIDEST);
    ControlTheme::set_style(card, ThemeRecord::StyleRole::panel, StyleBox::flat(PARCHMENT, CARD_EDGE, 2, 10));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(14);
    centred->addWidget(card);

    rows->addWidget(_create_profile_section_title(m_main, QStringLiteral("ظاهر بازی")));
    auto *theme_row = new QWidget;
    theme_row->setObjectName(QStringLiteral("ThemeButtons"));
    auto *theme_buttons = new QHBoxLayout(theme_row);
    theme_buttons->setDirection(QBoxLayout::RightToLeft);
    theme_buttons->setContentsMargins(0, 0, 0, 0);
    theme_buttons->setSpacing(12);
    for (const auto &[id, caption] : {std::pair{QStringLiteral("day"), QStringLiteral("تم روز")},
                                      std::pair{QStringLiteral("night"), QStringLiteral("تم شب")}}) {
        QPushButton *button = gold_toggle(caption, theme == id);
        button->setObjectName(id == u"day" ? QStringLiteral("ThemeDayButton")
                                           : QStringLiteral("ThemeNightButton"));
        // The theme change builds this view again, the pair pressed as stored.
        connect(button, &QPushButton::clicked, this, [this, id = id] { m_main._set_game_theme(id); });
        theme_buttons->addWidget(button, 1);
    }
    rows->addWidget(theme_row);

    rows->addWidget(_create_profile_section_title(m_main, QStringLiteral("موسیقی متن")));
    QPushButton *mute = gold_toggle(QString(), muted);
    mute->setObjectName(QStringLiteral("MusicMuteButton"));
    _update_music_mute_button_text(mute);
    connect(mute, &QPushButton::toggled, this,
            [this, mute](bool pressed) { _on_music_mute_toggled(pressed, mute); });
    rows->addWidget(mute);

    auto *title = new QLabel(volume_title(volume));
    title->setObjectName(QStringLiteral("MusicVolumeTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    title->setLayoutDirection(Qt::RightToLeft);
    // On a phone's width the line at 27 is wider than the card.
    title->setWordWrap(true);
    Theme::set_text_colour(title, Theme::colour(Theme::Role::text_dark_brown));
    Typography::set_text_size(title, 27);
    rows->addWidget(title);

    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("MusicVolumeSlider"));
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setMinimumHeight(SLIDER_HEIGHT);
    _apply_gold_slider_theme(slider);
    // Placed before it is connected: showing a stored value the slider must
    // clamp never stores the clamped one.
    slider->setValue(slider_position(volume));
    connect(slider, &QSlider::valueChanged, this,
            [this, title](int value) { m_main._on_music_volume_changed(value, title); });
    rows->addWidget(slider);

    if (m_main.is_authenticated()) {
        QLabel *account_title = _create_profile_section_title(m_main, QStringLiteral("حساب آنلاین"));
        account_title->setObjectName(QStringLiteral("OnlineAccountTitle"));
        rows->addWidget(account_title);
        auto *logout = new QPushButton(QStringLiteral("خروج از حساب"));
        logout->setObjectName(QStringLiteral("LogoutButton"));
        MainContext::_apply_gold_button_theme(logout);
        logout->setMinimumHeight(TOGGLE_HEIGHT);
        Typography::set_text_size(logout, 20);
        // A view built again while the sign-out runs keeps it closed.
        logout->setEnabled(!m_signing_out);
        connect(logout, &QPushButton::clicked, this, [this, logout] {
            logout->setEnabled(false);
            _logout_online();
        });
        rows->addWidget(logout);
    }
    rows->addStretch(1);

    layout->addWidget(see_through_scroll(content, QStringLiteral("PersonalSettingsScroll")));
    m_main._apply_typography_to_branch(content);
}

void PersonalProfile::_update_music_mute_button_text(QAbstractButton *button) {
    if (!button)
        return;
    button->setText(button->isChecked() ? QStringLiteral("موسیقی متن: بی‌صدا")
                                        : QStringLiteral("موسیقی متن: فعال"));
}

void PersonalProfile::_on_music_mute_toggled(bool muted, QAbstractButton *button) {
    GameManager &gm = m_main.game_manager();
    if (gm.state) {
        gm.state->account.music_muted = muted;
        gm.save_account_preferences();
    }
    _update_music_mute_button_text(button);
    m_main._apply_soundtrack_settings();
}

QCoro::Task<> PersonalProfile::_logout_online() {
    // One sign-out per screen: a second press while the upload runs would
    // upload again and switch a screen that is already gone.
    if (m_signing_out)
        co_return;
    m_signing_out = true;
    const QPointer<PersonalProfile> self(this);
    const QPointer<QWidget> screen(m_main.screen_root());
    if (m_main._online_state_upload_allowed()) {
        // The answer is not read: a failed upload does not keep the player in.
        co_await m_main.online_client().save_village_state(m_main.game_manager().online_village_snapshot());
        if (!self || !screen)
            co_return;
    }
    m_main.online_client().logout();
    m_main._return_to_sign_in();
}
