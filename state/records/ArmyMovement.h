#pragma once

#include "rules/ResourceAmounts.h"
#include "rules/RevisedVector.h"
#include "rules/TroopCounts.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

// An army's leg: "marching", "returning" or "done". Whether an army is done
// decides whether it counts in the header's power, so every change of it
// moves the army revision, whoever makes it.
class MarchState {
  public:
    MarchState() = default;
    MarchState(const QString &text) : m_text(text) {}
    MarchState(const MarchState &) = default;
    MarchState &operator=(const MarchState &other) {
        m_text = other.m_text;
        ArmyRevision::bump();
        return *this;
    }
    MarchState &operator=(const QString &text) {
        m_text = text;
        ArmyRevision::bump();
        return *this;
    }

    const QString &text() const { return m_text; }
    operator const QString &() const { return m_text; }

    friend bool operator==(const MarchState &state, QStringView text) {
        return state.m_text.size() == text.size() && state.m_text == text;
    }
    friend bool operator!=(const MarchState &state, QStringView text) { return !(state == text); }
    friend bool operator==(const MarchState &state, const QString &text) {
        return state == QStringView(text);
    }
    friend bool operator!=(const MarchState &state, const QString &text) { return !(state == text); }

  private:
    QString m_text = QStringLiteral("marching");
};

// An allied army joined to one of the player's attacks; it fights beside the
// army and takes its share of the survivors home.
struct AlliedArmy {
    std::optional<TroopCounts> troops; // absent or empty: nothing to join
};

// One of the player's own armies on the move.
struct ArmyMovement {
    // Server rows only: the movement's id and the camp it left from.
    std::optional<QString> id;
    std::optional<QString> origin_camp_id;

    QString target_id; // "" when the target had none
    QPointF target_pos;
    QString target_name;
    // The units on the march; at the target the survivors replace them.
    TroopCounts troops;
    // "attack", "spy", "camp", "camp_support", "camp_attack", "camp_spy" or "camp_recall".
    QString mission;
    MarchState state;
    double progress = 0.0;      // game seconds travelled on this leg
    double duration = 0.0;      // game seconds of one leg, out or back
    double distance = 0.0;      // cells from the village to the target
    double slowest_speed = 1.0; // cells per hour
    bool has_commander = false;
    std::optional<QString> formation; // none on a camp recall
    std::vector<AlliedArmy> allied_armies;
    std::optional<qint64> max_allied_armies; // none on a camp recall
    // What a won battle carries home, whole numbers; none until then.
    std::optional<ResourceAmounts> loot;
    qint64 departure_time = 0; // game clock, ms: start of this leg
    qint64 arrival_time = 0;   // game clock, ms: end of this leg
    TroopCounts wounded_units; // own wounded, for the hospital
    TroopCounts captive_units; // enemy troops taken, for the temple
};

// The village's armies in order of dispatch. Map markers and the army lists
// hold the records themselves, so they are shared. Behind the army revision:
// a change of an army's troops moves it through the troops themselves, one
// of its state through the code that sets the state.
using ArmyList = RevisedVector<std::shared_ptr<ArmyMovement>>;
