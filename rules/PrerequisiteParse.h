#pragma once

#include <QString>
#include <QStringView>

#include <span>
#include <vector>

// The display names the prerequisite sentences use for buildings. They are
// written with plain spaces and no half spaces, exactly as in the sentences,
// and a few differ from the buildings' own names.
struct PrerequisiteDisplayName {
    QStringView name;
    // The building ids the name stands for; its level is the best of them.
    std::span<const QStringView> building_ids;
};

// The 25 display names in their fixed order.
std::span<const PrerequisiteDisplayName> prerequisite_display_names();

// The four field kinds, in the order the "every resource" clause walks them:
// farms, lumber mills, iron mines, clay pits.
std::span<const PrerequisiteDisplayName> prerequisite_production_groups();

// What the check reads out of one sentence.
struct ParsedPrerequisite {
    struct Check {
        QString name; // display name as written
        int level = 0;
        int display_index = 0; // into prerequisite_display_names()

        friend bool operator==(const Check &, const Check &) = default;
    };

    // The level every field kind must reach; 0 when the sentence has no
    // such clause.
    int production_level = 0;
    std::vector<Check> checks;

    friend bool operator==(const ParsedPrerequisite &, const ParsedPrerequisite &) = default;
};

// Reads a sentence. Only a display name followed directly by a number (after
// optional white space) is a check; every other word is for the player.
// Longer names are read first, so "انبار غذا 2" is never read as "انبار".
ParsedPrerequisite parse_prerequisite(QStringView sentence);
