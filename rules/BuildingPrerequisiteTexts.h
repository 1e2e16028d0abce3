#pragma once

#include <QString>
#include <QStringView>

// The prerequisite sentence of one level of a canonical building id, exactly
// as the player reads it; empty for an id the level table does not hold.
// `level` is 1 to the building's last level.
QString building_prerequisite_sentence(QStringView building_id, int level);
