/*
 * Works out what the daily missions view shows from plain values: a chest's state and picture, an
 * item's label, a mission's pill and whether a swap is offered. The functions keep no state and
 * call no service; labels, words and colours sit in constant tables read from the top, where the
 * first match wins. offers_swap alone takes a mission record; for the others the caller reads the
 * fields first.
 */
#include "commerce/DailyMissionsRules.h"

#include "commerce/LiveOpsUI.h"

#include <array>
#include <initializer_list>

namespace DailyMissionsRules {

ChestState chest_state(bool claimed, bool claimable) {
    if (claimed)
        return ChestState::claimed;
    return claimable ? ChestState::claimable : ChestState::locked;
}

QString chest_picture(int position) {
    if (position <= 1)
        return QString::fromLatin1(LiveOpsUI::PATH_CHEST_WOOD);
    if (position == 2)
        return QString::fromLatin1(LiveOpsUI::PATH_CHEST_SILVER);
    return QString::fromLatin1(LiveOpsUI::PATH_CHEST_GOLD);
}

QString item_family_label(const QString &family) {
    static const std::array<std::pair<const char16_t *, const char16_t *>, 6> LABELS{{
        {u"speedup_building", u"شتاب‌دهنده ساخت"},
        {u"speedup_training", u"شتاب‌دهنده آموزش"},
        {u"shield", u"سپر صلح"},
        {u"wood_chest", u"بسته چوب"},
        {u"iron_chest", u"بسته آهن"},
        {u"gold_chest", u"کیسه طلا"},
    }};
    // The key is lowered before the search, so an id in the table must be written in lower case to
    // be found.
    const QString key = family.toLower();
    for (const auto &[id, label] : LABELS)
        if (key == QStringView(id))
            return QString::fromUtf16(label);
    return family;
}

namespace {

struct CategoryRow {
    const char *id_prefix; // null: no id test
    std::initializer_list<const char16_t *> words;
    const char16_t *name;
    QColor color;
    const char16_t *glyph;
};

bool contains_any(const QString &label, std::initializer_list<const char16_t *> words) {
    for (const char16_t *word : words)
        if (label.contains(QStringView(word)))
            return true;
    return false;
}

} // namespace

Category mission_category(const QString &mission_id, const QString &label) {
    using P = LiveOpsPalette;
    static const std::array<CategoryRow, 6> ROWS{{
        {"D1", {u"برداشت", u"منبع"}, u"منابع", P::COLOR_TAG_RESOURCES, u"🌾"},
        {"D2", {u"ساخت", u"آبادانی", u"ارتقا"}, u"ساخت و ساز", P::COLOR_TAG_CONSTRUCTION, u"🔨"},
        {"D3", {u"آموزش", u"نیرو"}, u"نظامی", P::COLOR_TAG_MILITARY, u"\u2694\uFE0F"},
        {"D4", {u"اتحاد", u"همیاری"}, u"اتحاد", P::COLOR_TAG_ALLIANCE, u"👥"},
        {nullptr, {u"پژوهش", u"دانش"}, u"پژوهش", P::COLOR_TAG_RESEARCH, u"📜"},
        {"H", {}, u"ماموریت ویژه", P::COLOR_DANGER, u"👑"},
    }};
    const QString id = mission_id.toUpper();
    // Each row tests its id prefix and its words before the next row is tried, so row order
    // matters: id "H1" with a label holding "ساخت" takes the "D2" row, not the "H" row. An empty
    // word list never matches, which leaves "H" to its id alone.
    for (const CategoryRow &row : ROWS) {
        if ((row.id_prefix && id.startsWith(QLatin1StringView(row.id_prefix))) ||
            contains_any(label, row.words))
            return {QString::fromUtf16(row.name), row.color, QString::fromUtf16(row.glyph)};
    }
    return {QStringLiteral("ماموریت روزانه"), P::COLOR_GOLD_ACCENT, QStringLiteral("🎯")};
}

bool offers_swap(const DailyMission &mission, bool reroll_used) {
    return mission.id().startsWith(u'R') && !mission.done() && !reroll_used;
}

} // namespace DailyMissionsRules
