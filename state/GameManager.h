#pragma once

#include "state/Calendar.h"
#include "state/CommanderRules.h"
#include "state/GameClock.h"
#include "state/GameEnvironment.h"
#include "state/XpLedger.h"
#include "state/records/GameState.h"

#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

class GameData;
struct ResearchNode;

// The game-state singleton: owns the one state of the game and its clock, and
// offers every rule and offline action to the screens. It is a facade; each
// concern lives in its own piece under state/.
class GameManager : public QObject {
    Q_OBJECT

  public:
    GameManager(const GameData &data, GameEnvironment environment, QObject *parent = nullptr);
    ~GameManager() override;

    // The whole game; none until init_game has run.
    std::optional<GameState> state;

    const GameData &data() const { return m_data; }
    const GameEnvironment &environment() const { return m_environment; }

    // A fresh game; replaces any earlier one whole.
    void init_game();

    // Clock and test switches.
    void advance_game_time(double delta_seconds) { m_clock.advance_game_time(delta_seconds); }
    qint64 game_now_msec() { return m_clock.game_now_msec(); }
    double time_scale() const { return m_clock.time_scale; }
    void set_test_speed_enabled(bool enabled) { m_clock.set_test_speed_enabled(enabled); }
    bool is_test_speed_enabled() const { return m_clock.is_test_speed_enabled(); }
    void set_test_ignore_building_prerequisites(bool enabled) {
        test_ignore_building_prerequisites = enabled;
    }
    bool is_test_ignore_building_prerequisites_enabled() const { return test_ignore_building_prerequisites; }
    GameClock &clock() { return m_clock; }

    bool test_ignore_building_prerequisites = false;

    // Preferences of the signed-in (or offline) account.
    void save_account_preferences();
    void load_account_preferences();

    int building_max_level(const QString &building_id) const;
    bool has_research(const QString &research_id) const;

    // XP and gold.
    void add_xp(qint64 amount, const QString &source_type = QString::fromLatin1(XpLedger::DEFAULT_SOURCE),
                const QString &source_id = {},
                const nlohmann::ordered_json &metadata = nlohmann::ordered_json::object());
    bool spend_xp(qint64 amount, const QString &source_type = QString::fromLatin1(XpLedger::DEFAULT_SOURCE),
                  const QString &source_id = {},
                  const nlohmann::ordered_json &metadata = nlohmann::ordered_json::object());
    void add_gold(qint64 amount);
    bool spend_gold(qint64 amount);
    qint64 unit_training_xp_value(const QString &unit_id) const;

    // Dates and clock times for the mail, report and chat screens.
    static constexpr const auto &PERSIAN_MONTH_NAMES = Calendar::PERSIAN_MONTH_NAMES;
    static constexpr qint64 IRAN_UTC_OFFSET_SECONDS = Calendar::IRAN_UTC_OFFSET_SECONDS;
    static std::optional<JalaliDate> gregorian_to_jalali(int gy, int gm, int gd) {
        return Calendar::gregorian_to_jalali(gy, gm, gd);
    }
    static QString format_jalali_date(QStringView iso_like) { return Calendar::format_jalali_date(iso_like); }
    static QString format_clock_from_iso(QStringView iso_like) {
        return Calendar::format_clock_from_iso(iso_like);
    }

    // XP prices of researches.
    static int research_xp_tier(const ResearchNode &research);
    qint64 research_xp_cost(const QString &research_id) const;
    static qint64 research_xp_cost_of(const ResearchNode &research);

    // The commander.
    bool update_commander_status();
    bool commander_is_alive();
    CommanderStats commander_effective_stats() const;
    CommanderRules::Damage _damage_commander(double loss_ratio);
    qint64 commander_xp_cost(int level) const;

    // Mastery stars of troop kinds.
    int unit_training_stars(const QString &unit_id) const;
    qint64 unit_training_experience(const QString &unit_id) const;
    qint64 unit_training_experience_required(const QString &unit_id) const;
    bool upgrade_unit_training_star(const QString &unit_id);

  signals:
    // After every local battle against a rebel; the world map replaces it.
    void rebel_consumed(const QString &rebel_id);

  private:
    const GameData &m_data;
    GameEnvironment m_environment;
    GameClock m_clock;
    XpLedger m_ledger;
};
