#pragma once

#include "state/core/SmallFile.h"

#include <nlohmann/json.hpp>

#include <QPointF>
#include <QString>

#include <optional>

class MainContext;
struct GameEnvironment;

// The player's own village layout, "custom_village_layout.json" in the
// per-user data folder: new points for the buttons of both village views.
// It is read once at start-up and never written. Only the points move; every
// button keeps its size, picture, press and mark. A file that is missing,
// unreadable, not JSON or not an object changes nothing; each but a missing
// one writes a line saying why to the log (kohandezh.state). It is read as
// the preferences file is: only a regular file of at most 1 MiB, or a link
// to one, through one descriptor opened without blocking.
namespace VillageLayoutFile {

inline constexpr const char *FILE_NAME = "custom_village_layout.json";
// Larger files are not read.
inline constexpr qint64 MAX_FILE_BYTES = SmallFile::MAX_BYTES;

// The file in the data folder, the folder that holds the preferences file.
QString path_in(const GameEnvironment &environment);
// A point: an array whose first two elements are finite numbers, each held
// within [0, 1]; further elements are ignored. None for anything else.
std::optional<QPointF> read_point(const nlohmann::ordered_json &value);
// Reads the file at `path` and moves the buttons it names.
void apply(MainContext &context, const QString &path);
// The same with the file's parsed text.
void apply_layout(MainContext &context, const nlohmann::ordered_json &layout);

} // namespace VillageLayoutFile
