#pragma once

#include "kit/WrapLabel.h"
#include "state/records/ArmyMovement.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// A countdown line of the army lists, rewritten every frame from what it was
// built from. An outgoing line holds the army record itself, so what the
// game does to it (a signed-out march moving its progress) shows without a
// rebuild. An incoming or support line holds the figures it shows: every
// one of them that can change is in the lists' signature, so a change
// rebuilds the line anyway.
class ArmyCountdownLabel : public WrapLabel {
    Q_OBJECT
  public:
    enum class Kind { outgoing, incoming, support };

    static ArmyCountdownLabel *outgoing(std::shared_ptr<const ArmyMovement> army);
    static ArmyCountdownLabel *incoming(qint64 arrival_time, double distance, double slowest_speed);
    static ArmyCountdownLabel *support(qint64 arrival_time);

    Kind kind() const { return m_kind; }
    // The line's text at `now_msec` on the game clock; a line without a
    // record is left as it stands.
    void update_countdown(bool signed_in, qint64 now_msec);

  private:
    explicit ArmyCountdownLabel(Kind kind);

    Kind m_kind;
    std::shared_ptr<const ArmyMovement> m_army;
    qint64 m_arrival_time = 0;
    double m_distance = 0.0;
    double m_slowest_speed = 1.0;
    // What the text was last written from.
    struct Shown {
        qint64 remaining = 0;
        double distance = 0.0;
        double slowest_speed = 0.0;
        bool operator==(const Shown &) const = default;
    };
    std::optional<Shown> m_shown;
};
