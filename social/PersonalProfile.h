#pragma once

#include "social/PersonalStats.h"

#include <QColor>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class MainContext;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The player's own profile behind the header's avatar: one modal whose body
// shows the profile view or the statistics, the avatar picker and the
// village rename over it. Made on first use, then shown and hidden.
class PersonalProfile : public QObject {
    Q_OBJECT
  public:
    PersonalProfile(MainContext &main, QObject *parent);
    // Made once by the main screen; fills `hooks.open_personal_profile` and
    // `hooks.open_personal_settings`.
    static PersonalProfile *install(MainContext &main);

    void _open_personal_profile();
    void _create_personal_profile_modal();
    void _show_personal_profile_view();
    void _show_personal_stats_view(const QString &category = QStringLiteral("general"));
    void _populate_category_stats(QVBoxLayout *list, const QString &category);

    QWidget *_create_profile_value_row(const QString &label, const QString &value);
    QWidget *_create_profile_action_row(const QString &label, const QString &value,
                                        const QString &button_text, const std::function<void()> &action);
    QWidget *_create_profile_sub_detail_row(const QString &title, const QString &value,
                                            const QColor &colour = QColor::fromRgbF(0.15f, 0.1f, 0.04f));
    QWidget *_create_commander_preview_stage(QSize stage = QSize(230, 345));

    // The settings view: the day or night theme, the music and, signed in,
    // the sign-out (PersonalSettings.cpp).
    void _open_personal_settings();
    void _show_personal_settings_view();
    void _update_music_mute_button_text(QAbstractButton *button);
    void _on_music_mute_toggled(bool muted, QAbstractButton *button);
    // Uploads the state when it may, ends the session and hands the screen
    // to the sign-in; a press while one runs does nothing.
    QCoro::Task<> _logout_online();
    bool signing_out() const { return m_signing_out; }

    void _open_avatar_picker_dialog();
    void _select_account_avatar(const QString &avatar_path);
    void _refresh_header_avatar();
    void _open_rename_village_dialog();

    // The open dialog (avatar picker or rename) while one shows.
    QWidget *dialog() const { return m_dialog; }
    QWidget *body() const { return m_body; }
    QLabel *title_label() const { return m_title; }
    QPushButton *back_button() const { return m_back; }

    // Kept for the run: which resource entries and research branches show
    // their details, through category switches and reopening.
    PersonalStats::OpenState profile_resources_expanded;
    PersonalStats::OpenState profile_research_expanded;

  private:
    QVBoxLayout *clear_body();
    static QScrollArea *see_through_scroll(QWidget *content, const QString &name);
    QWidget *realm_card();
    QWidget *commander_card();
    QWidget *avatar_column();
    QWidget *identity_panel();
    QWidget *parchment_card(const QString &name);
    QLabel *avatar_picture(int side);
    // An overlay over the profile with a centred gold panel; the caller fills it.
    QWidget *open_dialog(const QString &name, QSize least, QWidget **panel);
    void close_dialog();
    void go_to_alliance();
    QCoro::Task<> confirm_rename(QString name, QPointer<QPushButton> confirm);
    void apply_rename(const QString &name);

    MainContext &m_main;
    QPointer<QLabel> m_title;
    QPointer<QPushButton> m_back;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_dialog;
    bool m_renaming = false;
    // From the first press of the sign-out to the end of the screen.
    bool m_signing_out = false;
    // The view as built last stands on a phone's width.
    bool m_narrow_view = false;
    // The statistics' rows, whose labels are long, while they are made.
    bool m_even_value_rows = false;
};
