// Every picture and sound the screens ask for is in the resource, at its
// size, and the families that must be told apart are.

#include "map/WorldTerrain.h"
#include "rules/GameData.h"
#include "rules/VillageLayout.h"

#include <QAudioOutput>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QMediaPlayer>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>

// Lets the test tables hold a TerrainType in a column. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(TerrainType)

namespace {

// One expected picture. The family groups pictures for the comparisons further down; the path is
// relative and goes through resource() before it is opened.
struct Picture {
    QString family;
    QString path; // under :/Assets/
    QSize size;
    bool transparent;          // its corners show what lies behind
    bool filled_middle = true; // a layer worn on the portrait may lie anywhere on its canvas
};

// Width and height shared by the portrait and every layer worn on it, so a layer can be drawn at
// the portrait's origin without an offset.
const QSize PORTRAIT_CANVAS(400, 600);

// The one list that the size, twin and seam tests draw on. Much of it is built from GameData, so a
// new unit, research node or commander item is expected in the resource without a change here.
QList<Picture> every_picture() {
    const GameData data;
    QList<Picture> pictures;
    // Leaves filled_middle at its default of true; the worn layers below are appended directly
    // because they need false.
    const auto add = [&](const QString &family, const QString &path, QSize size, bool transparent) {
        pictures.append({family, path, size, transparent});
    };
    // The town hall has no picture under its own key: it is listed below with one picture for each
    // of its four stages.
    for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
        if (it->first != u"town_hall")
            add(QStringLiteral("building"), QStringLiteral("Images/Buildings/%1.png").arg(it->first),
                {256, 256}, true);
    for (int stage = 1; stage <= 4; ++stage)
        add(QStringLiteral("town hall"), QStringLiteral("Images/Buildings/TownHall_0%1.png").arg(stage),
            {280, 280}, true);
    // The village grounds reach past the content, over the land around it.
    const QSize ground = village_layout::PICTURE_EXTENT.size().toSize();
    // Both grounds take their size from the layout's extent, so a change of that extent calls for
    // pictures of the new size.
    add(QStringLiteral("village"), QStringLiteral("Images/Village/ResourceBackground.png"), ground, false);
    add(QStringLiteral("village"), QStringLiteral("Images/Village/CityBackground.png"), ground, false);
    add(QStringLiteral("village"), QStringLiteral("Images/Village/VillageCenter.png"), {320, 320}, true);
    add(QStringLiteral("village"), QStringLiteral("Images/Village/EmptyPlot.png"), {150, 150}, true);
    for (const char *resource : {"Wood", "Clay", "Iron", "Food"})
        add(QStringLiteral("resource"),
            QStringLiteral("Images/Map/Resources/%1.png").arg(QLatin1String(resource)), {128, 128}, true);
    for (const char *nav : {"City", "Map", "Military", "Clan", "Ranking", "Letters", "Commander"})
        add(QStringLiteral("nav"), QStringLiteral("UI/%1.png").arg(QLatin1String(nav)), {256, 256}, true);
    add(QStringLiteral("mark"), QStringLiteral("UI/XP_Logo.png"), {256, 256}, true);
    add(QStringLiteral("mark"), QStringLiteral("UI/Event.png"), {256, 256}, true);
    add(QStringLiteral("loading"), QStringLiteral("Images/Loading_Screen.png"), {1920, 1080}, false);
    for (int avatar = 1; avatar <= 8; ++avatar)
        add(QStringLiteral("avatar"), QStringLiteral("Images/Avatars/%1.png").arg(avatar), {256, 256}, false);
    // GameData's paths begin with this prefix while Picture::path does not, so its seven
    // characters are cut off: "Assets/UI/a.png" becomes "UI/a.png".
    const QString package_root = QStringLiteral("Assets/");
    for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
        add(QStringLiteral("unit"), GameData::unit_icon_path(it->first).mid(package_root.size()), {256, 256},
            true);
    for (auto category = data.RESEARCH_TREE().begin(); category != data.RESEARCH_TREE().end(); ++category)
        for (const ResearchNode &node : category->second)
            add(QStringLiteral("research"), QStringLiteral("Images/Research/%1.png").arg(node.id), {512, 384},
                false);
    // Each kind is a family of its own, such as "terrain grass", so tiles are compared and joined
    // only within their kind.
    for (const char *kind : {"grass", "desert", "mountain", "water"})
        for (int variant = 1; variant <= 9; ++variant)
            add(QStringLiteral("terrain %1").arg(QLatin1String(kind)),
                QStringLiteral("Images/Map/Terrain/%1_0%2.png").arg(QLatin1String(kind)).arg(variant),
                {128, 128}, false);
    // These two share a family but are different surfaces, so the seam test groups them by path
    // instead.
    add(QStringLiteral("ground"), QStringLiteral("Images/Map/Terrain/sand_01.png"), {128, 128}, false);
    add(QStringLiteral("ground"), QStringLiteral("Images/Map/water.png"), {128, 128}, false);
    for (const char *entity :
         {"village_player", "village_enemy", "Rebels", "Isometric/entities/alliance_camp"})
        add(QStringLiteral("map entity"), QStringLiteral("Images/Map/%1.png").arg(QLatin1String(entity)),
            {256, 256}, true);
    for (int flag = 1; flag <= 20; ++flag)
        add(QStringLiteral("flag"), QStringLiteral("Images/Flags/%1.png").arg(flag), {256, 256}, true);
    add(QStringLiteral("portrait"), QStringLiteral("Images/Commander/Commander_Portrait.png"),
        PORTRAIT_CANVAS, true);
    for (auto it = data.COMMANDER_ITEMS().begin(); it != data.COMMANDER_ITEMS().end(); ++it) {
        // Each item brings two pictures: an icon for lists, and a layer as large as the portrait,
        // which may leave the middle of its canvas empty.
        add(QStringLiteral("item icon"), it->second.image.mid(package_root.size()), {256, 256}, true);
        pictures.append({QStringLiteral("overlay"), it->second.overlay.mid(package_root.size()),
                         PORTRAIT_CANVAS, true, false});
    }
    // The number of tiers differs by family, so the cards are counted from the data and not from
    // one fixed number.
    for (const StoreFamilyTiers &family : GameData::STORE_ITEM_FAMILIES())
        for (int tier = 1; tier <= family.tiers; ++tier)
            add(QStringLiteral("store card"),
                GameData::item_icon_path(QLatin1String(family.family), tier).mid(package_root.size()),
                {384, 384}, false);
    for (auto it = data.RES_INFO().begin(); it != data.RES_INFO().end(); ++it)
        for (int tier = 1; tier <= GameData::resource_package_tier_count(); ++tier)
            add(QStringLiteral("resource pack"),
                GameData::resource_pack_icon_path(it->first, tier).mid(package_root.size()), {384, 384},
                false);
    for (const qint64 gold : GameData::GOLD_PACK_AMOUNTS())
        add(QStringLiteral("gold pack"), GameData::gold_pack_icon_path(gold).mid(package_root.size()),
            {384, 384}, false);
    for (const char *chest : {"wood", "silver", "gold"})
        add(QStringLiteral("chest"),
            QStringLiteral("UI/Chests/persian_chest_%1.jpg").arg(QLatin1String(chest)), {256, 256}, false);
    for (const char *banner :
         {"event_hero_griffin", "event_banner_war", "event_banner_palace", "event_banner_rebel"})
        add(QStringLiteral("banner"), QStringLiteral("UI/Banners/%1.jpg").arg(QLatin1String(banner)),
            {1600, 600}, false);
    return pictures;
}

// Where each worn layer belongs on the portrait's canvas: the helmet about
// the head (rising above it), the armour over the torso, the bracers on
// both forearms, the boots at the feet, the weapon at the figure's right
// hand (the viewer's left), the shield on its left arm; the horse behind.
struct SlotRegion {
    const char *slot;
    QRect region;
    bool on_figure; // mostly over the figure's own pixels
};

// Rectangles are x, y, width, height, so the helmet may cover columns 130 to 269 and rows 40 to
// 215. The horse's region is the whole canvas and rules nothing out; its own check in the test
// does that work.
constexpr SlotRegion SLOT_REGIONS[] = {
    {"helmet", QRect(130, 40, 140, 176), false}, {"armor", QRect(110, 200, 180, 256), true},
    {"bracer", QRect(90, 315, 230, 95), true},   {"boots", QRect(130, 470, 140, 125), true},
    {"weapon", QRect(0, 110, 170, 352), false},  {"shield", QRect(215, 265, 170, 170), false},
    {"horse", QRect(0, 0, 400, 600), false},
};

// The portrait's two hands: the weapon is held in the one, the shield
// covers the other.
constexpr QPoint RIGHT_HAND(118, 408);
// Each hand lies inside its slot's region above, so the hand check and the region check can both
// hold for one layer.
constexpr QPoint LEFT_HAND(292, 392);

// The smallest rectangle around every pixel that is not fully transparent, faint edge pixels
// included; an empty rectangle when nothing is drawn.
QRect opaque_bounds(const QImage &image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The prefix takes in all four "terrain ..." families.
bool is_tile(const Picture &picture) {
    return picture.family.startsWith(u"terrain") || picture.family == u"ground";
}

QString resource(const QString &path) {
    return QStringLiteral(":/Assets/") + path;
}

// An SVG of the resource drawn at `size` px on transparency; null when it
// is missing or does not parse.
QImage render_svg(const QString &path, int size) {
    QSvgRenderer renderer(QStringLiteral(":/Assets/") + path);
    // Returned before a painter is opened, so callers can test for a null image.
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Painting has to be finished before the image is read. The conversion that follows undoes the
    // premultiplied colours used for drawing.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Brings the pixels to one format first, so that equal pictures hash alike even if one file
// decodes with an alpha channel and the other without. At four bytes a pixel the rows have no
// padding that could disturb the hash. Images that failed to load are all hashed as zero bytes, so
// two of them in one family count as twins.
QByteArray pixel_hash(const QImage &image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes()),
        QCryptographicHash::Sha256);
}

// The little-endian header fields of a PCM WAV file.
struct WavFormat {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    qint64 data_bytes = 0;
};

// Reads fixed offsets, so it expects the plain 44-byte header with the data chunk straight after
// the format chunk. A file that is too short or has another signature returns all zeros, which the
// caller's channel check turns into a failure.
WavFormat read_wav(const QByteArray &bytes) {
    WavFormat format;
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return format;
    // The cast to quint8 keeps bytes above 127 from turning negative. The bytes 44 AC read as 0x44
    // + (0xAC << 8) = 44100.
    const auto u16 = [&](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
    // Widened to 64 bits before the shift, so a size with its top bit set stays positive.
    const auto u32 = [&](int at) { return qint64(u16(at)) | qint64(u16(at + 2)) << 16; };
    format.channels = u16(22);
    format.rate = int(u32(24));
    format.bits = u16(34);
    // With another chunk at this place the length stays 0, and the sound then fails as too short.
    format.data_bytes = bytes.mid(36, 4) == "data" ? u32(40) : 0;
    return format;
}

// The length of an MP3 (Layer III) by walking its frames; 0 when a frame
// header is broken, so a damaged file never passes.
double mp3_seconds(const QByteArray &bytes) {
    static constexpr int MPEG1_KBPS[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int MPEG2_KBPS[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int RATES[] = {44100, 48000, 32000};
    // Samples are added up as whole numbers and divided once at the end, so no rounding error
    // builds up from frame to frame.
    qint64 samples = 0;
    int rate = 0;
    qsizetype at = 0;
    while (at + 4 <= bytes.size()) {
        const quint8 b1 = quint8(bytes[at + 1]);
        const quint8 b2 = quint8(bytes[at + 2]);
        // A frame starts with eleven set bits, and layer bits of 01 mean Layer III. The walk must
        // land exactly on such a header each time, so a tag before or between the frames also
        // gives 0.
        if (quint8(bytes[at]) != 0xFF || (b1 & 0xE0) != 0xE0 || ((b1 >> 1) & 3) != 1)
            return 0;
        const int version = (b1 >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int bitrate_index = b2 >> 4;
        const int rate_index = (b2 >> 2) & 3;
        // Version 1, rate 3 and bitrate 15 are reserved values, and bitrate 0 states no rate, so
        // no frame length could be worked out. Ruling them out also keeps the table look-ups in
        // range.
        if (version == 1 || rate_index == 3 || bitrate_index == 0 || bitrate_index == 15)
            return 0;
        const bool mpeg1 = version == 3;
        // The table holds the MPEG-1 rates; MPEG-2 halves them and MPEG-2.5 quarters them, so
        // 44100 becomes 22050 or 11025.
        rate = RATES[rate_index] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
        const int kbps = mpeg1 ? MPEG1_KBPS[bitrate_index] : MPEG2_KBPS[bitrate_index];
        // Jumps to the next header. An MPEG-1 frame of 128 kbps at 44100 Hz takes 144 * 128 * 1000
        // / 44100 = 417 bytes, rounded down, or 418 with the padding bit set.
        at += (mpeg1 ? 144 : 72) * kbps * 1000 / rate + ((b2 >> 1) & 1);
        samples += mpeg1 ? 1152 : 576;
    }
    // The rate is still 0 when the file was too short for a single header, so this also avoids a
    // division by zero.
    return rate ? double(samples) / rate : 0;
}

} // namespace

// Each private slot is a test. Where a slot of the same name ending in _data exists, Qt Test runs
// it first and then runs the test once for each row; the QFETCH names and types have to match the
// columns.
class PackedAssets : public QObject {
    Q_OBJECT

  private slots:
    void picture_is_packed_at_its_size_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("filled_middle");
        // The path is also the row's name, so a failure says which picture is at fault and the
        // other rows still run.
        for (const Picture &picture : every_picture())
            QTest::newRow(qPrintable(picture.path))
                << picture.path << picture.size << picture.transparent << picture.filled_middle;
    }

    void picture_is_packed_at_its_size() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, transparent);
        QFETCH(bool, filled_middle);
        QVERIFY2(QFile::exists(resource(path)), qPrintable(path));
        const QImage image(resource(path));
        QVERIFY2(!image.isNull(), "does not decode");
        // A failed comparison leaves the test here, which matters because the pixel positions
        // below are worked out from the expected size.
        QCOMPARE(image.size(), size);
        // Only the two top corners are sampled, so a transparent picture may reach its bottom
        // edge, corners included.
        const QList<QPoint> corners = {{0, 0}, {size.width() - 1, 0}};
        for (const QPoint corner : corners) {
            const int alpha = qAlpha(image.pixel(corner));
            if (transparent)
                QCOMPARE(alpha, 0);
            else
                QCOMPARE(alpha, 255);
        }
        // Never an empty picture: its middle third holds something opaque
        // (a worn layer anywhere on its canvas).
        const QRect middle =
            filled_middle ? QRect(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 3)
                          : QRect(QPoint(0, 0), size);
        // Every fourth pixel each way is enough to find something drawn. For a 256 px picture the
        // middle runs from 85 to 169, which is 22 samples a side or 484 in all, and one fully
        // opaque sample passes.
        int opaque = 0;
        for (int y = middle.top(); y <= middle.bottom(); y += 4)
            for (int x = middle.left(); x <= middle.right(); x += 4)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        QVERIFY2(opaque > 0, "nothing drawn");
    }

    // Pictures shown side by side, where two alike would be a fault.
    void families_are_pairwise_different() {
        // For each family, the pixel hashes met so far and the path that first had each. Equal
        // pictures in different families are allowed.
        QHash<QString, QHash<QByteArray, QString>> seen;
        for (const Picture &picture : every_picture()) {
            static const QSet<QString> SIDE_BY_SIDE = {
                QStringLiteral("nav"),     QStringLiteral("avatar"),        QStringLiteral("research"),
                QStringLiteral("unit"),    QStringLiteral("town hall"),     QStringLiteral("map entity"),
                QStringLiteral("flag"),    QStringLiteral("item icon"),     QStringLiteral("store card"),
                QStringLiteral("overlay"), QStringLiteral("resource pack"), QStringLiteral("gold pack"),
                QStringLiteral("chest"),   QStringLiteral("banner")};
            // Families such as the buildings, the village and the two grounds are not compared at
            // all.
            if (!SIDE_BY_SIDE.contains(picture.family) && !picture.family.startsWith(u"terrain"))
                continue;
            const QByteArray hash = pixel_hash(QImage(resource(picture.path)));
            // Empty when the hash is new to the family; otherwise the path of the earlier picture,
            // which the message names.
            const QString twin = seen[picture.family].value(hash);
            QVERIFY2(twin.isEmpty(), qPrintable(picture.path + QStringLiteral(" looks like ") + twin));
            seen[picture.family].insert(hash, picture.path);
        }
        // The sizes count distinct pictures. They also guard the list itself: if GameData lost
        // entries, fewer pictures would be compared and the loop above would still pass. Adding
        // items, tiers or research nodes means raising the number here.
        QCOMPARE(seen.value(QStringLiteral("research")).size(), 40);
        QCOMPARE(seen.value(QStringLiteral("nav")).size(), 7);
        QCOMPARE(seen.value(QStringLiteral("map entity")).size(), 4);
        for (const char *kind : {"grass", "desert", "mountain", "water"})
            QCOMPARE(seen.value(QStringLiteral("terrain %1").arg(QLatin1String(kind))).size(), 9);
        QCOMPARE(seen.value(QStringLiteral("flag")).size(), 20);
        QCOMPARE(seen.value(QStringLiteral("store card")).size(), 39);
        QCOMPARE(seen.value(QStringLiteral("item icon")).size(), 63);
        QCOMPARE(seen.value(QStringLiteral("overlay")).size(), 63);
        QCOMPARE(seen.value(QStringLiteral("resource pack")).size(), 20);
        QCOMPARE(seen.value(QStringLiteral("gold pack")).size(), 7);
    }

    // Every layer worn on the portrait lands where its slot is on the
    // figure: the commander tab stacks them unmoved over the portrait.
    void overlay_lands_on_its_slot_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("slot");
        const GameData data;
        const QString package_root = QStringLiteral("Assets/");
        // The slot comes from the item's own data, so an item moved to another slot is measured
        // against the new region.
        for (auto it = data.COMMANDER_ITEMS().begin(); it != data.COMMANDER_ITEMS().end(); ++it)
            QTest::newRow(qPrintable(it->first))
                << it->second.overlay.mid(package_root.size()) << it->second.slot;
    }

    void overlay_lands_on_its_slot() {
        QFETCH(QString, path);
        QFETCH(QString, slot);
        // An item whose slot has no entry in the table fails below and is not passed over, so a
        // new slot needs a region first.
        const SlotRegion *found = nullptr;
        for (const SlotRegion &region : SLOT_REGIONS)
            if (slot == QLatin1String(region.slot))
                found = &region;
        QVERIFY2(found, qPrintable(QStringLiteral("no region for the slot ") + slot));
        const QImage layer = QImage(resource(path)).convertToFormat(QImage::Format_ARGB32);
        const QImage figure = QImage(resource(QStringLiteral("Images/Commander/Commander_Portrait.png")))
                                  .convertToFormat(QImage::Format_ARGB32);
        // Both images are read at the same x and y in the loop, so their sizes have to agree
        // before it starts.
        QCOMPARE(layer.size(), PORTRAIT_CANVAS);
        QCOMPARE(figure.size(), PORTRAIT_CANVAS);
        // drawn counts the layer's visible pixels, faint ones included; over_figure counts those
        // lying on a fully opaque pixel of the portrait.
        int drawn = 0;
        int over_figure = 0;
        for (int y = 0; y < layer.height(); ++y) {
            for (int x = 0; x < layer.width(); ++x) {
                if (qAlpha(layer.pixel(x, y)) == 0)
                    continue;
                // One visible pixel outside the region is enough to fail, even a nearly
                // transparent one.
                QVERIFY2(found->region.contains(x, y),
                         qPrintable(QStringLiteral("drawn at %1, %2, outside its slot").arg(x).arg(y)));
                ++drawn;
                over_figure += qAlpha(figure.pixel(x, y)) == 255;
            }
        }
        // The canvas has 240,000 pixels, so this asks for a little under one percent of it.
        QVERIFY2(drawn > 2000, "hardly anything drawn");
        // Armour, bracers and boots have to lie mostly on the body: of 5000 drawn pixels more than
        // 3000 must be over the figure. The other slots reach past it and are checked by single
        // points or by width.
        if (found->on_figure)
            QVERIFY2(
                over_figure > drawn * 6 / 10,
                qPrintable(QStringLiteral("only %1 of %2 pixels on the figure").arg(over_figure).arg(drawn)));
        if (slot == u"helmet") {
            // It sits on the head: the crown of the head is under it.
            const QRect head = opaque_bounds(figure);
            // The bounds are those of the whole figure, so this point is halfway across its full
            // width and four pixels below its highest visible one. It stands for the crown only
            // while the head is the top of the portrait and near its middle.
            QCOMPARE(qAlpha(layer.pixel(head.center().x(), head.top() + 4)), 255);
        }
        // One opaque pixel at the hand shows that the weapon passes through the grip and does not
        // merely lie somewhere in its region.
        if (slot == u"weapon")
            QCOMPARE(qAlpha(layer.pixel(RIGHT_HAND)), 255);
        if (slot == u"shield")
            QCOMPARE(qAlpha(layer.pixel(LEFT_HAND)), 255);
        if (slot == u"horse") {
            // Behind the rider, it shows on both sides of the figure.
            const QRect horse = opaque_bounds(layer);
            const QRect rider = opaque_bounds(figure);
            // More than 20 px must show on each side, so a horse hidden behind the rider fails
            // although its region allows any place.
            QVERIFY2(horse.left() < rider.left() - 20 && horse.right() > rider.right() + 20,
                     qPrintable(QStringLiteral("horse %1..%2, rider %3..%4")
                                    .arg(horse.left())
                                    .arg(horse.right())
                                    .arg(rider.left())
                                    .arg(rider.right())));
        }
    }

    // The flag picker shows the flags at 40 px: there two flags must still
    // differ plainly, not in a few pixels.
    void flags_are_told_apart_at_40_px() {
        QList<QImage> small;
        // Smooth scaling blends neighbouring pixels, so fine details that set two flags apart at
        // full size may fade here, as they do for the player.
        for (int flag = 1; flag <= 20; ++flag)
            small << QImage(resource(QStringLiteral("Images/Flags/%1.png").arg(flag)))
                         .scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32);
        // Each pair is compared once, 20 * 19 / 2 = 190 pairs in all; the index plus one is the
        // flag's number.
        for (qsizetype a = 0; a < small.size(); ++a) {
            for (qsizetype b = a + 1; b < small.size(); ++b) {
                double difference = 0;
                for (int y = 0; y < 40; ++y) {
                    for (int x = 0; x < 40; ++x) {
                        const QRgb p = small[a].pixel(x, y);
                        const QRgb q = small[b].pixel(x, y);
                        difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                      std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
                    }
                }
                // The mean over 1600 pixels and four channels. To pass 8, the differences must add
                // up to more than 51,200: two flags that differ by the full 255 in one channel
                // need at least 201 such pixels, about an eighth of the flag.
                const double mean = difference / (40.0 * 40.0 * 4.0);
                QVERIFY2(
                    mean > 8.0,
                    qPrintable(
                        QStringLiteral("flags %1 and %2 differ by %3 only").arg(a + 1).arg(b + 1).arg(mean)));
            }
        }
    }

    // The map looks for numbered tiles until the first gap; it must find
    // all nine of each kind (the variant hash picks among nine), no more.
    void terrain_search_finds_nine_tiles_data() {
        // The word is the one used in the file names, and it is not always the name of the type:
        // rocky tiles are stored as "mountain".
        QTest::addColumn<TerrainType>("type");
        QTest::addColumn<QString>("word");
        QTest::newRow("grass") << TerrainType::grass << QStringLiteral("grass");
        QTest::newRow("desert") << TerrainType::desert << QStringLiteral("desert");
        QTest::newRow("rocky") << TerrainType::rocky << QStringLiteral("mountain");
        QTest::newRow("water") << TerrainType::water << QStringLiteral("water");
    }

    void terrain_search_finds_nine_tiles() {
        QFETCH(TerrainType, type);
        QFETCH(QString, word);
        // Stands in for the map's own file check. The paths it gets already begin with "Assets/",
        // so only ":/" is added, and resource() would double the folder.
        const auto packed = [](const QString &path) { return QFile::exists(QStringLiteral(":/") + path); };
        const QStringList found = WorldTerrain::terrain_picture_paths(type, packed);
        // Checked before the loop, which reads nine entries by index. The loop then requires them
        // in the order of their numbers.
        QCOMPARE(found.size(), 9);
        for (int variant = 1; variant <= 9; ++variant)
            QCOMPARE(found[variant - 1],
                     QStringLiteral("Assets/Images/Map/Terrain/%1_0%2.png").arg(word).arg(variant));
        // Shows that nine is the full count in the resource, not merely the point where the search
        // came to an end.
        QVERIFY(!packed(QStringLiteral("Assets/Images/Map/Terrain/%1_10.png").arg(word)));
    }

    // Neighbouring cells show any two variants of a kind side by side, and
    // the 3D ground repeats its textures: every tile's last column must
    // meet every variant's first column (and likewise the rows).
    void tiles_meet_seamlessly() {
        // Tiles that may lie next to each other share a key: the family for terrain, the single
        // path for each ground picture.
        QHash<QString, QList<QImage>> kinds;
        for (const Picture &picture : every_picture())
            if (is_tile(picture))
                kinds[picture.family == u"ground" ? picture.path : picture.family].append(
                    QImage(resource(picture.path)).convertToFormat(QImage::Format_ARGB32));
        // Four kinds of terrain and two ground pictures.
        QCOMPARE(kinds.size(), 6);
        // Walks along two edges of 128 pixels together and returns the largest difference found in
        // any one colour channel. A step of {0, 1} runs down a column and {1, 0} along a row.
        // Taking the worst pixel and not the mean keeps one visible notch from being averaged
        // away.
        const auto worst_step = [](const QImage &a, QPoint a_from, const QImage &b, QPoint b_from,
                                   QPoint step) {
            int worst = 0;
            for (int i = 0; i < 128; ++i) {
                const QRgb p = a.pixel(a_from + step * i);
                const QRgb q = b.pixel(b_from + step * i);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
            }
            return worst;
        };
        // The comparison is strict: a step of 5 passes and a step of 6 fails.
        constexpr int TOLERANCE = 6;
        for (auto kind = kinds.begin(); kind != kinds.end(); ++kind) {
            // Goes through both orders and each tile against itself, 81 pairs for a terrain kind,
            // because a tile may lie on either side of any variant, its own copy included. A
            // ground picture has the one pair with itself, which is what repeating it needs.
            for (qsizetype a = 0; a < kind->size(); ++a) {
                for (qsizetype b = 0; b < kind->size(); ++b) {
                    const QImage &left = kind->at(a);
                    const QImage &right = kind->at(b);
                    const QString where =
                        QStringLiteral("%1: %2 then %3").arg(kind.key()).arg(a + 1).arg(b + 1);
                    QVERIFY2(worst_step(left, {127, 0}, right, {0, 0}, {0, 1}) < TOLERANCE,
                             qPrintable(where));
                    // The same pair taken as upper and lower neighbour: the last row of the one
                    // against the first row of the other.
                    QVERIFY2(worst_step(left, {0, 127}, right, {0, 0}, {1, 0}) < TOLERANCE,
                             qPrintable(where));
                }
            }
        }
    }

    void vector_icons_render_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("one_colour");
        // The coin is the one icon here that may use several colours; the others have to stay
        // tintable.
        QTest::newRow("gold coin") << QStringLiteral("UI/gold_slider_handle.svg") << 22 << false;
        QTest::newRow("eye shown") << QStringLiteral("Icons/eye_show.svg") << 24 << true;
        QTest::newRow("eye hidden") << QStringLiteral("Icons/eye_hide.svg") << 24 << true;
        QTest::newRow("crossed swords") << QStringLiteral("Icons/swords.svg") << 24 << true;
        QTest::newRow("round shield") << QStringLiteral("Icons/shield.svg") << 24 << true;
        QTest::newRow("closed envelope") << QStringLiteral("Icons/mail_closed.svg") << 32 << true;
        QTest::newRow("open envelope") << QStringLiteral("Icons/mail_open.svg") << 32 << true;
    }

    void vector_icons_render() {
        QFETCH(QString, path);
        QFETCH(int, size);
        QFETCH(bool, one_colour);
        // The file is read as bytes and not only drawn, because the colour check below searches
        // the SVG's text.
        QFile file(resource(path));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray svg = file.readAll();
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        // The corner has to stay clear, so an icon drawn on a filled square fails.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        int drawn = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                drawn += qAlpha(image.pixel(x, y)) > 128;
        // For a 24 px icon more than 48 of its 576 pixels must be over half opaque.
        QVERIFY2(drawn > size * 2, "hardly anything drawn");
        if (one_colour) {
            // A tinted icon: a single colour, so the screen can recolour it.
            static const QRegularExpression COLOUR(QStringLiteral("#[0-9A-Fa-f]{6}"));
            // Upper case makes "#ffcc00" and "#FFCC00" one colour. Only six-digit codes are found,
            // so an icon that names its colour in another way ends with none and fails as well.
            QSet<QString> colours;
            for (const QRegularExpressionMatch &match : COLOUR.globalMatch(QString::fromUtf8(svg)))
                colours.insert(match.captured().toUpper());
            QCOMPARE(colours.size(), 1);
        }
    }

    // Two states of one icon shown in the same place (a password shown or
    // hidden, a letter read or not) must not look alike at their size.
    void icon_states_look_different_data() {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("size");
        QTest::newRow("eye") << QStringLiteral("Icons/eye_show.svg") << QStringLiteral("Icons/eye_hide.svg")
                             << 24;
        QTest::newRow("envelope") << QStringLiteral("Icons/mail_closed.svg")
                                  << QStringLiteral("Icons/mail_open.svg") << 32;
    }

    void icon_states_look_different() {
        QFETCH(QString, one);
        QFETCH(QString, other);
        QFETCH(int, size);
        const QImage a = render_svg(one, size);
        const QImage b = render_svg(other, size);
        // Two missing icons would otherwise go on to the pixel comparison as null images.
        QVERIFY(!a.isNull() && !b.isNull());
        // Only opacity is compared, since the screen may recolour these icons: two states that
        // differ in colour alone count as alike. At 24 px, more than 24 pixels have to change
        // clearly between drawn and clear.
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differing += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 128;
        QVERIFY2(differing > size, qPrintable(QString::number(differing)));
    }

    void key_sound_loads_data() {
        QTest::addColumn<QString>("path");
        for (const char *key : {"tap", "space", "delete", "enter"}) {
            const QString base = QStringLiteral("Audio/keyboard_%1").arg(QLatin1String(key));
            QTest::newRow(qPrintable(base)) << base + QStringLiteral(".wav");
            // The plain sound and nine variants for each of the four keys, 40 rows in all.
            for (int percent = 96; percent <= 104; ++percent) {
                // The number is padded to three digits, so 96 gives "_p096.wav" and 104 gives
                // "_p104.wav".
                const QString variant =
                    base + QStringLiteral("_p%1.wav").arg(percent, 3, 10, QLatin1Char('0'));
                QTest::newRow(qPrintable(variant)) << variant;
            }
        }
    }

    void key_sound_loads() {
        QFETCH(QString, path);
        QFile file(resource(path));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const WavFormat format = read_wav(file.readAll());
        // Also catches a file that read_wav did not recognise, because its channel count is then
        // 0.
        QCOMPARE(format.channels, 1);
        QCOMPARE(format.bits, 16);
        QVERIFY(format.rate > 0);
        // With one channel of 16 bits, checked just above, a sample takes two bytes: 4410 data
        // bytes at 44100 Hz last 4410 / 88200 = 0.05 s.
        const double seconds = double(format.data_bytes) / (format.rate * 2);
        QVERIFY2(seconds > 0.02 && seconds < 0.12, qPrintable(QString::number(seconds)));
        QSoundEffect effect;
        // The resource path already begins with a colon, so the prefix "qrc" completes the URL as
        // "qrc:/Assets/...".
        effect.setSource(QUrl(QStringLiteral("qrc") + resource(path)));
        // The effect loads in the background, so the status is polled with the event loop running,
        // for ten seconds at most.
        QTRY_COMPARE_WITH_TIMEOUT(effect.status(), QSoundEffect::Ready, 10000);
    }

    void pitch_variants_differ_from_each_other() {
        // Whole files are compared, so a variant that is merely a copy of another under a new name
        // leaves fewer than nine entries.
        QSet<QByteArray> seen;
        for (int percent = 96; percent <= 104; ++percent) {
            QFile file(
                resource(QStringLiteral("Audio/keyboard_tap_p%1.wav").arg(percent, 3, 10, QLatin1Char('0'))));
            QVERIFY(file.open(QIODevice::ReadOnly));
            seen.insert(file.readAll());
        }
        QCOMPARE(seen.size(), 9);
    }

    // The player gets no audio output and is never started, so the test covers opening and
    // recognising the track, not hearing it.
    void music_loop_loads_without_a_sound_device() {
        QMediaPlayer player;
        player.setSource(QUrl(QStringLiteral("qrc:/Assets/Audio/SoundTrack/Track_01.mp3")));
        QTRY_COMPARE_WITH_TIMEOUT(player.mediaStatus(), QMediaPlayer::LoadedMedia, 20000);
        QVERIFY(player.error() == QMediaPlayer::NoError);
        QFile file(QStringLiteral(":/Assets/Audio/SoundTrack/Track_01.mp3"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Measured from the file's own frames, independently of the player. A broken header gives
        // 0, which falls below the lower limit.
        const double seconds = mp3_seconds(file.readAll());
        QVERIFY2(seconds >= 60 && seconds <= 90, qPrintable(QString::number(seconds)));
    }
};

// Supplies main() with the application object the tests run in. The moc file has to be included
// after the class, because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(PackedAssets)
#include "test_packed_assets.moc"
