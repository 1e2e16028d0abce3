#pragma once

#include <QLoggingCategory>

// The game state's console lines (an army home again, a refused build) and
// its start-up checks, under "kohandezh.state": a headless run or a test
// silences them with the rule "kohandezh.state.info=false" (QT_LOGGING_RULES
// or QLoggingCategory::setFilterRules) and keeps every other line.
Q_DECLARE_LOGGING_CATEGORY(kohandezh_state_log)
