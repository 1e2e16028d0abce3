#pragma once

#include "kit/Theme.h"

#include <QColor>

// The live events' own colours, dark wood and gold whatever the village's
// theme: every live-events screen takes them from here.
struct LiveOpsPalette {
    static inline const QColor COLOR_OVERLAY = Theme::rgb(0.02, 0.03, 0.05, 0.9);
    static inline const QColor COLOR_PANEL_BG = Theme::rgb(0.11, 0.09, 0.07, 0.98);
    static inline const QColor COLOR_PANEL_BORDER = Theme::rgb(0.72, 0.54, 0.22, 1.0);
    static inline const QColor COLOR_CARD_BG = Theme::rgb(0.16, 0.13, 0.1, 0.95);
    static inline const QColor COLOR_CARD_BORDER = Theme::rgb(0.48, 0.38, 0.18, 0.9);
    // A running countdown, the leaderboard badge, progress fills.
    static inline const QColor COLOR_GOLD_ACCENT = Theme::rgb(0.92, 0.78, 0.36, 1.0);
    // Titles, stages reached or ready to claim.
    static inline const QColor COLOR_GOLD_BRIGHT = Theme::rgb(1.0, 0.88, 0.45, 1.0);
    static inline const QColor COLOR_TEXT_LIGHT = Theme::rgb(0.96, 0.93, 0.86, 1.0);
    static inline const QColor COLOR_TEXT_MUTED = Theme::rgb(0.7, 0.64, 0.54, 1.0);
    // A running event, done, claimed, the player's own row.
    static inline const QColor COLOR_SUCCESS = Theme::rgb(0.22, 0.75, 0.38, 1.0);
    static inline const QColor COLOR_DANGER = Theme::rgb(0.88, 0.28, 0.24, 1.0);
    // The missions' category pills.
    static inline const QColor COLOR_TAG_MILITARY = Theme::rgb(0.78, 0.22, 0.18, 1.0);
    static inline const QColor COLOR_TAG_CONSTRUCTION = Theme::rgb(0.82, 0.52, 0.16, 1.0);
    static inline const QColor COLOR_TAG_ALLIANCE = Theme::rgb(0.2, 0.48, 0.82, 1.0);
    static inline const QColor COLOR_TAG_RESOURCES = Theme::rgb(0.24, 0.68, 0.32, 1.0);
    static inline const QColor COLOR_TAG_RESEARCH = Theme::rgb(0.58, 0.3, 0.78, 1.0);
    // An event that has not started: its badge and pill, and its countdown text.
    static inline const QColor COLOR_UPCOMING = Theme::rgb(0.95, 0.65, 0.15, 1.0);
    static inline const QColor COLOR_UPCOMING_TEXT = Theme::rgb(0.95, 0.75, 0.35, 1.0);
    // An ended event's badge and countdown text.
    static inline const QColor COLOR_ENDED = Theme::rgb(0.55, 0.55, 0.55, 1.0);
};
