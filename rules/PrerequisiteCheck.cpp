/*
 * Decides whether a building level's prerequisite sentence is fulfilled and lists what is missing.
 * The sentence comes from the level table, is parsed once and kept in the cache, and its checks
 * are then compared with building levels. Those levels come from a given record or, when that
 * record is empty, from the running game. Both public status methods end in the same evaluation;
 * only the one for the player's own buildings can be short-cut by the test switch.
 */
#include "rules/GameFormulas.h"

#include "rules/BuildingTuning.h"
#include "rules/FormulaHost.h"

#include <algorithm>

namespace {

// Found anywhere in a sentence, this phrase makes the whole sentence count as met, whatever else
// it names.
constexpr QStringView START_OF_GAME = u"شروع بازی";
constexpr QStringView ITEM_SEPARATOR = u"، ";

QString building_item(const QString &display_name, int level) {
    // Both arguments go into one `arg` call, so a percent sign in the name can't be taken for a
    // place marker.
    return QStringLiteral("%1 سطح %2").arg(display_name, QString::number(level));
}

QString production_item(int level) {
    return QStringLiteral("حداقل یک تولیدکننده از هر منبع سطح %1").arg(level);
}

PrerequisiteStatus met_status(const QString &sentence) {
    PrerequisiteStatus status;
    status.met = true;
    status.all_text = sentence;
    return status;
}

} // namespace

QString GameFormulas::building_prerequisite_text(const QString &building_id, int target_level) const {
    const BuildingLevelRow *row = BuildingTuning::level_row(building_id, target_level);
    return row ? row->prerequisite.trimmed() : QString();
}

PrerequisiteStatus GameFormulas::building_prerequisite_status(const QString &building_id,
                                                              int target_level) const {
    const QString sentence = building_prerequisite_text(building_id, target_level);
    if (gm.building_prerequisites_ignored()) {
        PrerequisiteStatus status = met_status(sentence);
        status.test_bypass = true;
        return status;
    }
    // The empty record makes every level lookup below read the player's own buildings.
    return evaluate_prerequisite(sentence, {});
}

PrerequisiteStatus GameFormulas::building_prerequisite_status_for(const BuildingLevels &buildings,
                                                                  const QString &building_id,
                                                                  int target_level) const {
    return evaluate_prerequisite(building_prerequisite_text(building_id, target_level), buildings);
}

int GameFormulas::level_in(const QString &building_id, const BuildingLevels &buildings) const {
    if (buildings.empty())
        return building_level(building_id);
    // Once the record holds anything, an id it lacks is level 0; the player's own level is never
    // mixed in.
    const auto entry = buildings.find(building_id);
    return entry == buildings.end() ? 0 : entry->second;
}

int GameFormulas::_highest_building_level(const QStringList &ids, const BuildingLevels &buildings) const {
    int highest = 0;
    for (const QString &id : ids)
        highest = std::max(highest, level_in(id, buildings));
    return highest;
}

int GameFormulas::highest_level_of(const PrerequisiteDisplayName &group,
                                   const BuildingLevels &buildings) const {
    int highest = 0;
    for (const QStringView id : group.building_ids) {
        // The ids are constants of the name table, so a view of them is safe.
        const QString key = QString::fromRawData(id.data(), id.size());
        highest = std::max(highest, level_in(key, buildings));
    }
    return highest;
}

// The reference points into the hash, and a later insert may move its entries, so finish with one
// sentence before asking for the next.
const ParsedPrerequisite &GameFormulas::parsed_prerequisite(const QString &sentence) const {
    auto cached = _prerequisite_parse_cache.constFind(sentence);
    if (cached == _prerequisite_parse_cache.constEnd())
        cached = _prerequisite_parse_cache.insert(sentence, parse_prerequisite(sentence));
    return *cached;
}

PrerequisiteStatus GameFormulas::evaluate_prerequisite(const QString &sentence,
                                                       const BuildingLevels &buildings) const {
    if (sentence.isEmpty() || sentence.contains(START_OF_GAME))
        return met_status(sentence);

    // The reference stays valid: nothing is added to the cache below.
    const ParsedPrerequisite &parsed = parsed_prerequisite(sentence);
    QStringList missing;
    if (parsed.production_level > 0) {
        for (const PrerequisiteDisplayName &group : prerequisite_production_groups()) {
            // One field per kind is enough: farms at 2 and 7 count as 7. The item text names no
            // resource, so the first kind that falls short settles the clause and the loop stops.
            if (highest_level_of(group, buildings) < parsed.production_level) {
                missing.append(production_item(parsed.production_level));
                break;
            }
        }
    }
    const auto names = prerequisite_display_names();
    for (const ParsedPrerequisite::Check &check : parsed.checks) {
        if (highest_level_of(names[static_cast<std::size_t>(check.display_index)], buildings) >= check.level)
            continue;
        const QString item = building_item(check.name, check.level);
        // A sentence may name the same building and level twice; the player should see the item
        // once.
        if (!missing.contains(item))
            missing.append(item);
    }

    PrerequisiteStatus status;
    // `met` and `text` are read from the list before it is moved into the status.
    status.met = missing.isEmpty();
    status.text = missing.join(ITEM_SEPARATOR);
    status.all_text = sentence;
    status.missing = std::move(missing);
    return status;
}
