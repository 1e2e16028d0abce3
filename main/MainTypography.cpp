/*
 * Loads the typefaces and styles the whole screen, and carries a music volume change into the
 * account, the title and the player.
 */
#include "main/Main.h"

#include "kit/Typography.h"
#include "kit/style/GameStyle.h"
#include "state/GameManager.h"

#include <QLabel>

#include <cmath>

void Main::_initialize_typography() {
    ensure_game_style();
    static_cast<GameTypefaces &>(*this) = Typography::load_typefaces();
    if (!bold_loaded)
        qWarning("The heading face did not load; headings keep the normal face.");
    Typography::apply_theme(this, *this);
    _apply_typography_to_branch(this);
}

void Main::_on_music_volume_changed(double value, QLabel *title) {
    GameManager &gm = game_manager();
    if (!gm.state)
        return;
    gm.state->account.music_volume = value;
    // Written on every step of a drag, as the slider moves.
    gm.save_account_preferences();
    if (title) {
        // The fraction is dropped, so 49.9 shows as 49. NaN and infinity show as 0, because
        // converting them to an integer is undefined.
        const qint64 whole = std::isfinite(value) ? static_cast<qint64>(std::trunc(value)) : 0;
        title->setText(QStringLiteral("میزان صدای موسیقی: %1\u066A").arg(whole));
    }
    _apply_soundtrack_settings();
}
