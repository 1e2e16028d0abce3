#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

class MainContext;

// The one way a player's profile opens, from every screen: the record shows
// at once in the shared details modal; signed in, the server's fresh figures
// replace it when they come, unless another player was asked for meanwhile
// or the modal was closed.
class PlayerProfileOpener : public QObject {
    Q_OBJECT
  public:
    explicit PlayerProfileOpener(MainContext &main, QObject *parent = nullptr);

    // Callers do not wait; signed in it waits for one answer meanwhile.
    QCoro::Task<> show_player_profile(nlohmann::ordered_json player_data);
    // Knowing only the id: signed in the server's profile, else (or when the
    // server fails) the local game's, else nothing.
    QCoro::Task<> _open_player_profile_by_id(QString player_id);

    // The player whose fresh figures were asked for last.
    QString _profile_refresh_request_id;

  private:
    void show_record(nlohmann::ordered_json record);
    MainContext &m_main;
};
