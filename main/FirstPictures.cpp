/*
 * Builds two lists of picture paths, one for the first frame and one for soon after it, in the
 * order they should load; it names the pictures and decodes none of them.
 */
#include "main/FirstPictures.h"

#include "commerce/CommanderTab.h"
#include "kit/MainContext.h"
#include "rules/VillageLayout.h"
#include "state/records/AccountState.h"
#include "village/BuildingButton.h"

QStringList first_frame_pictures() {
    // The largest first, so it never waits behind the small ones.
    QStringList pictures{QStringLiteral("Assets/Images/Village/ResourceBackground.png"),
                         QStringLiteral("Assets/Images/Village/VillageCenter.png")};
    // Goes by field, not by building: fields that share a building id put the same path into the
    // list more than once.
    for (const village_layout::FieldNode &field : village_layout::RESOURCE_FIELDS)
        pictures.append(building_picture::path_of(QLatin1StringView(field.building_id)));
    pictures.append(QStringLiteral("Assets/Images/Village/EmptyPlot.png"));
    for (const auto &[resource, path] : MainContext::RESOURCE_ICON_PATHS)
        pictures.append(QLatin1StringView(path));
    pictures.append(QLatin1StringView(CommanderTab::PORTRAIT_PATH));
    pictures.append(QLatin1StringView(MainContext::XP_ICON_PATH));
    pictures.append(navigation_icon_paths());
    pictures.append(QLatin1StringView(DEFAULT_AVATAR_PATH));
    return pictures;
}

QStringList later_pictures() {
    return {QStringLiteral("Assets/Images/Village/CityBackground.png")};
}
