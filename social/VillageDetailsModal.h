#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>

class MainContext;
class QLabel;
class QWidget;

// The one modal every screen shows a village, a player or an alliance in:
// made once, its views (player, alliance, members) replacing one another in
// one scrolling list. What lies outside the social screens (the dispatch
// modal, the profile opener, the 2D map) it reaches through the calls the
// main screen gives it.
class VillageDetailsModal : public QObject {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    struct Calls {
        // The dispatch modal on the target with "attack" or "spy".
        std::function<void(const Json &target, const QString &mission)> open_dispatch;
        // A player's profile knowing only the id.
        std::function<void(const QString &player_id)> open_player_by_id;
        // Centres the 2D map on the record's village.
        std::function<void(const Json &record)> focus_village;
    };

    VillageDetailsModal(MainContext &main, Calls calls, QObject *parent = nullptr);

    // Fills MainContext's hooks of the modal.
    void attach_hooks();

    void _create_village_details_modal();
    void show_village_details(const Json &record);
    void show_alliance_profile(const Json &alliance);
    void _show_alliance_members(const Json &alliance);
    void _show_village_on_world_map(const Json &record);
    void _open_attack_from_profile(const Json &target, const QString &mission);
    bool is_visible() const;
    void hide();

    QLabel *village_details_heading() const { return m_heading; }
    QWidget *village_details_content() const { return m_content; }

  private:
    void begin_view(const QString &heading);
    void show_modal();
    QWidget *stat_row(const QString &name, const QString &value);
    QWidget *gold_button(const QString &text, int least_height, int text_size, const char *name,
                         std::function<void()> on_press);

    MainContext &m_main;
    Calls m_calls;
    QPointer<QLabel> m_heading;
    QPointer<QWidget> m_content;
    QString m_shown_player_id;
};
