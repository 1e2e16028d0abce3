#pragma once

#include "online/ApiResult.h"
#include "online/ui/KeyboardLift.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class HostPage;
class OnlineClient;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class VirtualKeyboard;

// What the sign-in screen works with; the application (or a test) owns them
// and they outlive the screen. The keyboard may be absent.
struct LoginServices {
    OnlineClient &online_client;
    HostPage &host_page;
    const VirtualKeyboard *keyboard = nullptr;
};

struct LoginOptions {
    // The screen's own frame tick (the lift above the keyboard). Tests leave
    // it off and call _update_keyboard_layout() themselves.
    bool frame_timer = true;
};

// The sign-in screen. It brings the player into a server session, by a
// messenger's mini-app login data on the web build, by the token kept from an
// earlier run, or by the form (log in, or register with a village name), and
// then asks to be replaced by the main screen: it emits game_entered() and
// touches nothing after. The account fetch that precedes it fills the
// client's caches the main screen starts from.
class Login final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int CONTAINER_INSET = 18;
    static constexpr double KEYBOARD_MARGIN = 24.0;
    static constexpr double MAX_SHIFT_FRACTION = KeyboardLift::MAX_SHIFT_FRACTION;
    static constexpr double SHIFT_EASING = KeyboardLift::SHIFT_EASING;
    static constexpr double SHIFT_SNAP = KeyboardLift::SHIFT_SNAP;

    static const QColor STATUS_START_COLOR;
    static const QColor ERROR_COLOR;
    static const QColor SUCCESS_COLOR;

    explicit Login(LoginServices services, LoginOptions options = {}, QWidget *parent = nullptr);
    ~Login() override;

    // ---- what the screen shows, for tests ----
    bool register_mode() const { return m_register_mode; }
    bool is_busy() const { return m_busy; }
    // True until the start-up (mini-app, stored token) has run its course.
    bool is_starting() const { return m_starting; }
    QString status_text() const;
    QColor status_color() const { return m_status_color; }
    double keyboard_shift() const { return m_keyboard_shift; }
    QLineEdit *username_field() const { return m_username; }
    QLineEdit *password_field() const { return m_password; }
    QLineEdit *village_field() const { return m_village; }
    QToolButton *password_toggle() const { return m_eye; }
    QPushButton *submit_button() const { return m_submit; }
    QPushButton *switch_button() const { return m_switch; }
    QWidget *center_container() const { return m_center; }

    static QString _friendly_error(const QString &error);

    QCoro::Task<void> _submit();
    void _switch_mode();
    void _toggle_password_visible();
    // One frame of the lift above the on-screen keyboard.
    void _update_keyboard_layout();

  signals:
    // The account is fetched; the application replaces this screen now.
    void game_entered();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // The controls and their look (LoginView.cpp).
    void _build();
    void _apply_typography();
    // The sign-in screen's own colours and boxes, through theme records.
    void _apply_looks(QWidget *divider);
    // The status line in its colour, on a light strip where the dark panel
    // would leave that colour hard to read.
    void _apply_status_look();
    void _apply_mode_texts();
    void _update_eye_icon();
    void _place_center_container();

    QCoro::Task<void> _start_up();
    QCoro::Task<bool> _try_mini_app_login();
    QCoro::Task<void> _finish_mini_app_login();
    void _enter_game();
    void _set_busy(bool busy);
    void _show_status(const QString &text);
    void _show_error(const QString &text);

    OnlineClient &m_client;
    HostPage &m_host_page;
    QPointer<const VirtualKeyboard> m_keyboard;
    LoginOptions m_options;

    bool m_register_mode = false;
    bool m_busy = false;
    bool m_starting = true;
    bool m_password_shown = false;
    double m_keyboard_shift = 0.0;
    QColor m_status_color = STATUS_START_COLOR;
    QPixmap m_background;

    QWidget *m_center = nullptr;
    QWidget *m_panel = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_village = nullptr;
    QToolButton *m_eye = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_switch = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_frame_timer = nullptr;
};
