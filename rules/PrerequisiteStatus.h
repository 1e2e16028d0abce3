#pragma once

#include <QString>
#include <QStringList>

// Whether a building may be raised to a level, and what is still missing.
struct PrerequisiteStatus {
    bool met = false;
    // The missing items joined by "، "; empty when met.
    QString text;
    // The whole prerequisite sentence, trimmed.
    QString all_text;
    // The missing items, each once, in the order the check found them.
    QStringList missing;
    // Set only when the prerequisite test switch let the status through; a
    // status that was really evaluated never carries it.
    bool test_bypass = false;

    friend bool operator==(const PrerequisiteStatus &, const PrerequisiteStatus &) = default;
};
