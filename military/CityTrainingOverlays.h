#pragma once

#include "military/TrainingProgress.h"

#include <QObject>

class MainContext;
class QWidget;

// The small overlays on the city's buildings: the unit in training (its
// portrait, bar and countdown) on every building whose queue runs, and the
// weapon job on the Armory. Kept every frame, in both modes.
class CityTrainingOverlays : public QObject {
    Q_OBJECT
  public:
    static constexpr const char *TRAINING_OVERLAY = "UnitTrainingOverlay";
    static constexpr const char *WEAPON_OVERLAY = "WeaponUpgradeOverlay";

    explicit CityTrainingOverlays(MainContext &main, QObject *parent = nullptr);

    void _sync_city_training_overlays();
    // A new overlay on the button, its portrait the record's unit; it lets
    // every press through to the button.
    QWidget *_create_city_training_overlay(QWidget *button, const TrainingProgressRecord &record);
    void _sync_armory_weapon_overlay(QWidget *button);

  private:
    void fill(QWidget *overlay, const TrainingProgressRecord &record, qint64 now);
    MainContext &m_main;
};
