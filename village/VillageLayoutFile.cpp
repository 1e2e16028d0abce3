/*
 * Moves village buttons to the points the player's JSON file gives. Control runs from apply, which
 * reads and parses, to apply_layout, which moves the resource view's buttons, then the city's, and
 * restacks both views last because the depth order depends on where the buttons ended up. Bad
 * input is dropped at the smallest level it spoils: a bad file changes nothing, while a bad
 * section or point leaves just its own buttons where they stand. The pixel work is left to
 * village_placement; here points stay fractions.
 */
#include "village/VillageLayoutFile.h"

#include "kit/MainContext.h"
#include "kit/PictureButton.h"
#include "state/core/GameEnvironment.h"
#include "state/core/SmallFile.h"
#include "state/core/StateLog.h"
#include "village/CityPlots.h"
#include "village/VillagePlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace VillageLayoutFile {

using Json = nlohmann::ordered_json;

QString path_in(const GameEnvironment &environment) {
    // absolutePath drops the file name: "/data/app/prefs.json" gives "/data/app".
    const QString folder = QFileInfo(environment.preferences_file_path).absolutePath();
    return QDir(folder).filePath(QLatin1StringView(FILE_NAME));
}

std::optional<QPointF> read_point(const Json &value) {
    if (!value.is_array() || value.size() < 2)
        return std::nullopt;
    // A point is made only after both numbers pass, so [0.5, "x"] gives none rather than half a
    // point.
    double coordinates[2] = {0.0, 0.0};
    for (std::size_t i = 0; i < 2; ++i) {
        const Json &element = value[i];
        if (!element.is_number())
            return std::nullopt;
        const double number = element.get<double>();
        // A huge or non-finite number would overflow the content's pixels.
        if (!std::isfinite(number))
            return std::nullopt;
        // [1.7, -0.2] becomes (1, 0), the top right corner. The finite check has to come first,
        // since clamp hands a NaN back unchanged.
        coordinates[i] = std::clamp(number, 0.0, 1.0);
    }
    return QPointF(coordinates[0], coordinates[1]);
}

namespace {

// The pointer leads into `layout`, so it holds only as long as that value lives unchanged.
const Json *member_object(const Json &layout, const char *key) {
    const auto found = layout.find(key);
    // The file's form always has objects here; anything else is skipped.
    return found != layout.end() && found->is_object() ? &*found : nullptr;
}

void apply_resource_layout(MainContext &context, const Json &members) {
    for (auto it = members.begin(); it != members.end(); ++it) {
        const std::optional<QPointF> point = read_point(it.value());
        if (!point)
            continue;
        const QString name = QString::fromStdString(it.key());
        // The member's key is the object name, searched at any depth under the view; a name that
        // matches nothing is skipped.
        QWidget *node = context.resource_view ? context.resource_view->findChild<QWidget *>(name) : nullptr;
        // The village centre is also reached through the context, for when the search fails or
        // there is no resource view.
        if (!node && name == u"VillageCenter")
            node = context.village_center_btn;
        if (node)
            village_placement::move_anchor(node, *point);
    }
}

void apply_city_layout(MainContext &context, const Json &city) {
    if (!context.city_view)
        return;
    if (const auto hall = city.find("TownHall"); hall != city.end()) {
        if (const std::optional<QPointF> point = read_point(*hall)) {
            if (auto *town_hall = context.city_view->findChild<QWidget *>(QStringLiteral("TownHall")))
                village_placement::move_anchor(town_hall, *point);
        }
    }
    // The "plots" array is the fallback for plots without a member of their own; anything but an
    // array counts as absent.
    const auto listed = city.find("plots");
    const Json *plots = listed != city.end() && listed->is_array() ? &*listed : nullptr;
    const QList<PictureButton *> sorted = CityPlots(context).city_plots();
    // Entry i belongs to the i-th button in the order city_plots gives. With three entries and
    // five plots, the last two keep their places unless they are named themselves.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        PictureButton *plot = sorted[i];
        std::optional<QPointF> point;
        // A plot's own member wins; when it is malformed the plot stays put.
        if (const auto own = city.find(plot->objectName().toStdString()); own != city.end())
            point = read_point(*own);
        else if (plots && std::size_t(i) < plots->size())
            point = read_point((*plots)[std::size_t(i)]);
        if (point)
            village_placement::move_anchor(plot, *point);
    }
}

} // namespace

// Can be called without apply, so it checks for an object itself. The restacking at the end runs
// even when neither section is there.
void apply_layout(MainContext &context, const Json &layout) {
    if (!layout.is_object())
        return;
    if (const Json *resource = member_object(layout, "resource_layout"))
        apply_resource_layout(context, *resource);
    if (const Json *city = member_object(layout, "city_layout"))
        apply_city_layout(context, *city);
    // A moved button may now stand in front of another, or behind it.
    village_placement::stack_by_depth(context.resource_background);
    village_placement::stack_by_depth(context.city_background);
}

void apply(MainContext &context, const QString &path) {
    const SmallFile::ReadResult file = SmallFile::read(path);
    // Having no file is the ordinary case, so it ends without a log line.
    if (file.status == SmallFile::Status::Missing)
        return;
    if (file.status == SmallFile::Status::Refused) {
        qCWarning(kohandezh_state_log).noquote()
            << QStringLiteral("The village layout file %1 is %2: the built-in layout stands.")
                   .arg(path, file.reason);
        return;
    }
    // The last argument turns exceptions off: broken text comes back as a discarded value, tested
    // next. Text such as [1, 2] parses but is turned down for not being an object.
    const Json layout = Json::parse(file.bytes.constBegin(), file.bytes.constEnd(), nullptr, false);
    if (layout.is_discarded() || !layout.is_object()) {
        qCWarning(kohandezh_state_log).noquote()
            << QStringLiteral("The village layout file %1 is %2: the built-in layout stands.")
                   .arg(path, layout.is_discarded() ? QStringLiteral("not JSON")
                                                    : QStringLiteral("no JSON object"));
        return;
    }
    apply_layout(context, layout);
}

} // namespace VillageLayoutFile
