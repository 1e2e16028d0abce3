/*
 * Turns the game state into the rows of the statistics view in two steps. gather() reads the
 * GameManager once into a plain Figures, and rows() turns those figures into a list of Row for one
 * category without asking the game again or touching a widget. The resource and branch tables
 * drive both steps, so the ids gathered are the ids looked up when the rows are made. The
 * OpenState arguments, keyed by the same ids, decide whether a resource or research header is
 * followed by its details.
 */
#include "social/PersonalStats.h"

#include "kit/PersianNumerals.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace PersonalStats {

namespace {

// Ties a resource to the building and the researches that raise it. `id` is compared with what a
// building produces and is also the key of the open state, so changing it detaches both. The
// displayed names are read as UTF-8, the ids and paths as Latin-1.
struct ResourceLine {
    const char *id;
    const char *name;
    const char *icon;
    const char *booster;
    const char *booster_name;
    // Grows linearly with the level of `booster`: a Mill at level 4 gives 4 * 1.5 = 6 percent.
    double percent_per_level;
    // Researches that raise this resource, with their percents.
    std::vector<std::pair<const char *, double>> researches;
};

// Built on the first call and then shared. Its order is the order of the resources on screen, and
// the percents here serve only the breakdown; the hourly rate itself comes from the GameManager.
const std::vector<ResourceLine> &resource_table() {
    static const std::vector<ResourceLine> table{
        {"food",
         "گندم (غذا)",
         "Assets/Images/Map/Resources/Food.png",
         "Mill",
         "آسیاب",
         1.5,
         {{"E1", 3.0}, {"E5", 5.0}}},
        {"wood", "چوب", "Assets/Images/Map/Resources/Wood.png", "Carpentry", "نجاری", 1.0, {{"E1", 3.0}}},
        {"clay",
         "خاک رس (خشت)",
         "Assets/Images/Map/Resources/Clay.png",
         "Bricklaying",
         "آجرپزی",
         1.0,
         {{"E1", 3.0}}},
        {"iron",
         "آهن",
         "Assets/Images/Map/Resources/Iron.png",
         "Smelter",
         "ریخته‌گری و ذوب‌آهن",
         1.0,
         {{"E1", 3.0}}},
    };
    return table;
}

// `prefix` selects completed researches by the start of their id and is the key of both the
// gathered branches and the open state. `category` is the name under which the game data lists the
// same branch.
struct BranchLine {
    const char *prefix;
    const char *title;
    const char *category;
};

const std::vector<BranchLine> &branch_table() {
    static const std::vector<BranchLine> table{
        {"P", "پژوهش‌های پیشرفت (کد P)", "progress"},
        {"E", "پژوهش‌های اقتصادی (کد E)", "economy"},
        {"M", "پژوهش‌های نظامی (کد M)", "military"},
        {"I", "پژوهش‌های اطلاعات و جاسوسی (کد I)", "intelligence"},
    };
    return table;
}

QString fa(qint64 value) {
    return PersianNumerals::_persian_digits(QString::number(value));
}
QString amount(double value) {
    return PersianNumerals::_format_persian_amount(value);
}
QString compact(double value) {
    return PersianNumerals::_format_persian_amount_compact(value);
}

// Stored positions are shown relative to 500 on each axis: 512 and 480 become 12 and -20.
QString coordinates(const Figures &f) {
    return QStringLiteral("( %1 , %2 )").arg(fa(f.map_x - 500), fa(f.map_y - 500));
}

Row section(const QString &title) {
    Row r;
    r.kind = Row::Kind::section;
    r.label = title;
    return r;
}

Row value(const QString &label, const QString &text) {
    Row r;
    r.kind = Row::Kind::value;
    r.label = label;
    r.value = text;
    return r;
}

// Left out, the colour is an invalid QColor, which marks a row that asks for none of its own.
Row sub(const QString &label, const QString &text, const QColor &colour = {}) {
    Row r;
    r.kind = Row::Kind::sub_detail;
    r.label = label;
    r.value = text;
    r.colour = colour;
    return r;
}

// A share written with its percent in Latin digits and its amount in Persian ones.
QString share(double percent, double amount_per_hour) {
    return QStringLiteral("+%1٪ (+%2 در ساعت)")
        .arg(QString::number(percent, 'f', 1), amount(amount_per_hour));
}

void general(std::vector<Row> &out, const Figures &f) {
    out.push_back(section(QStringLiteral("اطلاعات عمومی دهکده و بازیکن")));
    out.push_back(value(QStringLiteral("نام شهر:"), f.village_name));
    out.push_back(value(QStringLiteral("مختصات:"), coordinates(f)));
    out.push_back(value(QStringLiteral("اتحاد:"), f.alliance_name));
    out.push_back(value(QStringLiteral("قدرت کل:"), fa(f.power)));
    out.push_back(value(QStringLiteral("مجموع تجربه:"), fa(f.xp_total)));
    out.push_back(value(QStringLiteral("سکه و طلا:"), fa(f.gold)));
}

void military(std::vector<Row> &out, const Figures &f) {
    out.push_back(section(QStringLiteral("آمار نظامی و توان دفاعی")));
    out.push_back(value(QStringLiteral("قدرت نظامی:"), fa(f.power)));
    out.push_back(value(QStringLiteral("کشته‌ها (تلفات دشمن):"),
                        QStringLiteral("%1 نفر").arg(fa(f.kills))));
    // A multiplier of 1.25 becomes a bonus of 25 percent. One that is not finite counts as no
    // bonus, since llround has no defined result for it.
    const double bonus = std::isfinite(f.wall_multiplier) ? (f.wall_multiplier - 1.0) * 100.0 : 0.0;
    const auto rounded = static_cast<qint64>(std::llround(bonus));
    // The sign comes from the rounded number and the digits from its absolute value, so a minus is
    // never written twice. A multiplier of 0.9 gives "-10", and a bonus of -0.4 rounds to zero and
    // shows "+0".
    out.push_back(value(QStringLiteral("بونس دفاعی دیوار:"),
                        QStringLiteral("%1%2٪")
                            .arg(rounded < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                            .arg(std::llabs(rounded))));
    out.push_back(value(QStringLiteral("سطح دیوار دهکده:"), QStringLiteral("سطح %1").arg(fa(f.wall_level))));
    out.push_back(value(QStringLiteral("سطح فرمانده:"), QStringLiteral("سطح %1").arg(fa(f.commander_level))));
    out.push_back(value(QStringLiteral("تعداد کل نیروها:"), QStringLiteral("%1 نفر").arg(fa(f.troop_total))));
}

// Writes a header for each resource in the table and, under an open one, splits its rate into
// base, building, research and a remainder. The storage section at the end does not depend on what
// is open.
void resources(std::vector<Row> &out, const Figures &f, const OpenState &open) {
    out.push_back(section(QStringLiteral("تولیدات ساعتی منابع (جهت مشاهده ریز آمار روی فلش بزنید)")));
    for (const ResourceLine &line : resource_table()) {
        const QString id = QString::fromLatin1(line.id);
        // A resource without gathered figures keeps the fresh entry made below, so its header
        // still appears.
        const auto found = std::find_if(f.resources.begin(), f.resources.end(),
                                        [&](const ResourceFigures &r) { return r.id == id; });
        ResourceFigures figures;
        figures.id = id;
        if (found != f.resources.end())
            figures = *found;
        const bool food = id == u"food";
        Row header;
        header.kind = Row::Kind::resource_header;
        header.key = id;
        header.icon = QString::fromLatin1(line.icon);
        header.label = QString::fromUtf8(line.name) + u':';
        header.value = QStringLiteral("%1 در ساعت").arg(amount(figures.rate));
        // Food alone carries a net figure beside its rate: 1200 produced and 450 eaten show 750.
        // The net is not clamped, so an army that eats more than the fields give shows a negative
        // number.
        if (food)
            header.value += QStringLiteral("  (خالص: %1)").arg(amount(figures.rate - figures.consumption));
        // An id not yet in the map counts as closed.
        header.open = open.value(id, false);
        out.push_back(header);
        if (!header.open)
            continue;

        // Both percents are taken from this base and do not compound. With a base of 1000, a Mill
        // at level 4 adds 60, and E1 with E5, 8 percent together, adds 80.
        const double base = figures.base;
        out.push_back(sub(QStringLiteral("🌱 تولید پایه مزارع و معادن دهکده:"),
                          QStringLiteral("+%1 در ساعت").arg(amount(base))));
        // A level of zero or less is shown as not built, with no share.
        const int level = std::max(0, figures.booster_level);
        const double building_percent = level * line.percent_per_level;
        const double building_amount = base * building_percent / 100.0;
        out.push_back(
            sub(QStringLiteral("🏛 افزایش به واسطه ساختمان ") +
                    QStringLiteral("%1 (سطح %2):").arg(QString::fromUtf8(line.booster_name), fa(level)),
                level > 0 ? share(building_percent, building_amount) : QStringLiteral("احداث نشده (+۰٪)")));
        const double research_amount = base * figures.research_percent / 100.0;
        const QString research_title =
            figures.held_researches.isEmpty()
                ? QStringLiteral("افزایش به واسطه پژوهش‌های اقتصادی:")
                : QStringLiteral("افزایش به واسطه پژوهش‌های فعال (%1):")
                      .arg(figures.held_researches.join(u", "));
        out.push_back(sub(research_title, figures.research_percent > 0.0
                                              ? share(figures.research_percent, research_amount)
                                              : QStringLiteral("غیرفعال (+۰٪)")));
        // Whatever part of the rate the three shares do not explain lands here. With 1000 + 60 +
        // 80 explained, a rate of 1300 leaves 160. A rate below the sum gives zero instead of a
        // negative bonus, and the 0.01 threshold below keeps tiny floating-point remainders from
        // showing as a booster.
        const double rest = std::max(0.0, figures.rate - (base + building_amount + research_amount));
        out.push_back(sub(
            QStringLiteral("افزایش به واسطه بوسترها و آیتم‌های مصرفی:"),
            rest > 0.01 ? QStringLiteral("+%1 در ساعت").arg(amount(rest))
                        : QStringLiteral("بدون بوستر فعال (+۰)")));
        if (food) {
            // The minus is part of the text, as the consumption is held as an amount to subtract.
            out.push_back(sub(QStringLiteral("مصرف غذا توسط ارتش و لشکریان:"),
                              QStringLiteral("-%1 در ساعت").arg(amount(figures.consumption)),
                              QColor::fromRgbF(0.65f, 0.15f, 0.15f)));
            out.push_back(sub(QStringLiteral("تولید خالص نهایی پس از کسر مصرف ارتش:"),
                              QStringLiteral("%1 در ساعت").arg(amount(figures.rate - figures.consumption)),
                              QColor::fromRgbF(0.1f, 0.45f, 0.1f)));
        }
    }
    out.push_back(section(QStringLiteral("ظرفیت انبارهای دهکده")));
    // The figure is the wood cap from gather(); the label gives it for clay and iron as well.
    out.push_back(value(QStringLiteral("ظرفیت انبار (چوب، رس، آهن):"),
                        QStringLiteral("%1 واحد").arg(compact(static_cast<double>(f.wood_cap)))));
    out.push_back(value(QStringLiteral("ظرفیت انبار غذا (سیلو):"),
                        QStringLiteral("%1 واحد").arg(compact(static_cast<double>(f.food_cap)))));
}

void research(std::vector<Row> &out, const Figures &f, const OpenState &open) {
    out.push_back(section(QStringLiteral(
        "وضعیت پژوهش‌های علمی (جهت مشاهده اسامی روی فلش "
        "بزنید)")));
    for (const BranchLine &line : branch_table()) {
        const QString prefix = QString::fromLatin1(line.prefix);
        // value() returns an empty list for a branch that was not gathered, so the header then
        // counts zero.
        const std::vector<ResearchEntry> entries = f.branches.value(prefix);
        Row header;
        header.kind = Row::Kind::research_header;
        header.key = prefix;
        header.label = QString::fromUtf8(line.title) + u':';
        header.value = QStringLiteral("%1 فناوری تکمیل‌شده")
                           .arg(fa(static_cast<qint64>(entries.size())));
        header.open = open.value(prefix, false);
        out.push_back(header);
        if (!header.open)
            continue;
        // An open branch with nothing completed gets a note, so that opening it has a visible
        // effect.
        if (entries.empty()) {
            Row note;
            note.kind = Row::Kind::note;
            note.label = QStringLiteral("(هنوز هیچ پژوهشی در این شاخه تکمیل نشده است)");
            out.push_back(note);
            continue;
        }
        for (const ResearchEntry &entry : entries) {
            Row item;
            item.kind = Row::Kind::research_item;
            item.key = entry.id;
            // Both texts go in through one arg call, so a percent sign followed by a digit in a
            // research name is not taken for a placeholder.
            item.label = QStringLiteral("[%1] %2").arg(entry.id, entry.name);
            item.value = QStringLiteral("◄  ") + entry.effect;
            out.push_back(item);
        }
    }
    out.push_back(section(QStringLiteral("مجموع دانش قلمرو")));
    out.push_back(value(QStringLiteral("مجموع فناوری‌های تکمیل‌شده:"),
                        QStringLiteral("%1 فناوری").arg(fa(f.completed_total))));
    out.push_back(value(QStringLiteral("ظرفیت صف پژوهش دارالفنون:"),
                        QStringLiteral("%1 صف همزمان").arg(fa(f.research_queue_capacity))));
}

void economy(std::vector<Row> &out, const Figures &f) {
    out.push_back(section(QStringLiteral("آمار اقتصادی و بازرگانی")));
    // Clamped so that more busy merchants than the total, or more builders than slots, read as
    // none free. Five merchants with two busy give three.
    const qint64 free_merchants = std::max<qint64>(0, f.merchants - f.busy_merchants);
    const qint64 free_builders = std::max<qint64>(0, f.builder_slots - f.working_builders);
    out.push_back(value(QStringLiteral("تعداد بازرگانان دهکده:"),
                        QStringLiteral("%1 در دسترس (از کل %2)").arg(fa(free_merchants), fa(f.merchants))));
    out.push_back(
        value(QStringLiteral("ظرفیت حمل هر بازرگان:"),
              QStringLiteral("%1 واحد بار").arg(compact(static_cast<double>(f.merchant_capacity)))));
    // Counts the busy merchants too: it is the capacity of them all, not what can leave now. The
    // factors become doubles before the product, which keeps it clear of integer overflow.
    out.push_back(value(
        QStringLiteral("مجموع توان حمل تجاری:"),
        QStringLiteral("%1 واحد بار")
            .arg(compact(static_cast<double>(f.merchants) * static_cast<double>(f.merchant_capacity)))));
    out.push_back(
        value(QStringLiteral("سطح بازار دهکده:"), QStringLiteral("سطح %1").arg(fa(f.market_level))));
    out.push_back(value(QStringLiteral("وضعیت کارگران ساختمانی:"),
                        QStringLiteral("%1 کارگر آزاد / %2 مشغول ساخت (از %3)")
                            .arg(fa(free_builders), fa(f.working_builders), fa(f.builder_slots))));
}

} // namespace

// These ids are what category_title() and rows() compare against. A new category needs a branch in
// both, because an unknown id falls back to the general one without a warning.
QStringList category_ids() {
    return {QStringLiteral("general"), QStringLiteral("military"), QStringLiteral("resources"),
            QStringLiteral("research"), QStringLiteral("economy")};
}

QString category_title(const QString &category) {
    if (category == u"military")
        return QStringLiteral("نظامی");
    if (category == u"resources")
        return QStringLiteral("منابع");
    if (category == u"research")
        return QStringLiteral("پژوهش");
    if (category == u"economy")
        return QStringLiteral("اقتصادی");
    return QStringLiteral("عمومی");
}

// A nonzero total wins outright; the two partial counts are added only when it is zero, each with
// negatives taken as none. So (40, 12, 5) gives 40 and (0, 12, -3) gives 12.
qint64 kill_count(qint64 troops_killed, qint64 attack_kills, qint64 defense_kills) {
    if (troops_killed != 0)
        return troops_killed;
    return std::max<qint64>(0, attack_kills) + std::max<qint64>(0, defense_kills);
}

// Takes a snapshot, so later changes in the game show only after another call. Without a state the
// figures come back with their initial values, and rows() can still be called on them.
Figures gather(const GameManager &gm) {
    Figures f;
    if (!gm.state)
        return f;
    const VillageState &v = gm.state->village;
    // An empty village name, like a missing or empty alliance name below, leaves the initial text
    // of the Figures in place.
    if (!v.name.isEmpty())
        f.village_name = v.name;
    if (v.alliance_name && !v.alliance_name->isEmpty())
        f.alliance_name = *v.alliance_name;
    f.map_x = v.mapX;
    f.map_y = v.mapY;
    f.power = gm.calc_player_power();
    f.xp_total = v.xp_total;
    f.gold = v.gold;
    f.kills = kill_count(v.stats.troops_killed, v.stats.attack_kills, v.stats.defense_kills);
    f.wall_multiplier = gm.wall_defense_multiplier();
    f.wall_level = gm.building_level(QStringLiteral("Wall"));
    f.commander_level = v.commander.level;
    // A negative count adds nothing, so it cannot hide troops of another kind.
    for (auto it = v.troops.begin(); it != v.troops.end(); ++it)
        f.troop_total += std::max<qint64>(0, it->second);

    const BuildingTable &table = gm.data().BUILDINGS();
    for (const ResourceLine &line : resource_table()) {
        ResourceFigures r;
        r.id = QString::fromLatin1(line.id);
        r.rate = gm.resource_production_per_hour_display(r.id);
        // The base is the sum over the buildings that produce this resource, each at its own level
        // and before any bonus. A building with no entry in the table, or one that produces
        // nothing, is passed over.
        for (auto it = v.buildings.begin(); it != v.buildings.end(); ++it) {
            const auto def = table.find(it->first);
            if (def != table.end() && def->second.produces && *def->second.produces == r.id)
                r.base += gm.formulas.building_production_per_hour(it->first, it->second.level);
        }
        r.booster_level = gm.building_level(QString::fromLatin1(line.booster));
        // Percents of held researches add up: E1 and E5 give food 3 + 5 = 8. The ids are kept in
        // table order for the row's title.
        for (const auto &[research_id, percent] : line.researches) {
            if (gm.has_research(QString::fromLatin1(research_id))) {
                r.held_researches.append(QString::fromLatin1(research_id));
                r.research_percent += percent;
            }
        }
        if (r.id == u"food")
            r.consumption = gm.food_consumption_per_hour();
        f.resources.push_back(r);
    }
    f.wood_cap = gm.resource_storage_cap_display(QStringLiteral("wood"));
    f.food_cap = gm.resource_storage_cap_display(QStringLiteral("food"));

    for (const BranchLine &line : branch_table()) {
        const QString prefix = QString::fromLatin1(line.prefix);
        // The list may be null. The completed researches are then still listed, by id, with empty
        // name and effect.
        const QList<ResearchNode> *nodes = gm.data().research_category(QString::fromLatin1(line.category));
        // Indexing creates the branch even when nothing in it is completed. The reference stays
        // good through the loop because no other branch is added meanwhile.
        std::vector<ResearchEntry> &entries = f.branches[prefix];
        for (const QString &id : v.completed_researches) {
            // The id's prefix alone decides the branch, and entries keep the order of the
            // completed list.
            if (!id.startsWith(prefix))
                continue;
            ResearchEntry entry{id, {}, {}};
            if (nodes) {
                const auto node = std::find_if(nodes->begin(), nodes->end(),
                                               [&](const ResearchNode &n) { return n.id == id; });
                if (node != nodes->end()) {
                    entry.name = node->name;
                    entry.effect = node->effect;
                }
            }
            entries.push_back(entry);
        }
    }
    // Counts the whole list, so an id that starts with none of the branch prefixes is in this
    // total but under no header.
    f.completed_total = v.completed_researches.size();
    f.research_queue_capacity = gm.research_queue_capacity();

    f.merchants = gm.market_merchant_count();
    f.busy_merchants = static_cast<qint64>(gm.market_busy_merchant_ids().size());
    f.merchant_capacity = gm.market_merchant_capacity();
    f.working_builders = static_cast<qint64>(gm.active_build_queues().size());
    f.builder_slots = gm.max_build_queues_capacity();
    f.market_level = gm.building_level(QStringLiteral("Marketplace"));
    return f;
}

// Each open state reaches only the category that can unfold. The rows are built anew on each call,
// so a toggled header takes effect when the caller changes the state and asks again.
std::vector<Row> rows(const QString &category, const Figures &figures, const OpenState &resources_open,
                      const OpenState &research_open) {
    std::vector<Row> out;
    if (category == u"military")
        military(out, figures);
    else if (category == u"resources")
        resources(out, figures, resources_open);
    else if (category == u"research")
        research(out, figures, research_open);
    else if (category == u"economy")
        economy(out, figures);
    else
        general(out, figures);
    return out;
}

} // namespace PersonalStats
