// Draws every picture of the game from the art table and the SVG motifs.
//
//   artgen --table FILE --motifs DIR --out DIR
//   artgen --table FILE --motifs DIR --contact-sheet FILE
//
// The output depends only on the sources: no clock, no random seed, and
// rows are drawn independently, so the worker count changes nothing.

#include "rules/GameData.h"
#include "tools/artgen/ArtTable.h"
#include "tools/artgen/ContactSheet.h"
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Templates.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMutex>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

void complain(const QString &message) {
    std::fprintf(stderr, "artgen: %s\n", qPrintable(message));
}

// Every picture the rules tables imply: no building, unit, research,
// commander item or store card may go without one.
QStringList pictures_the_rules_need() {
    const GameData data;
    QStringList paths;
    // The town hall is left out here because its picture depends on its stage; the loop below asks
    // for its four files, TownHall_01.png to TownHall_04.png.
    for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
        if (it->first != u"town_hall")
            paths << QStringLiteral("Images/Buildings/%1.png").arg(it->first);
    for (int stage = 1; stage <= 4; ++stage)
        paths << QStringLiteral("Images/Buildings/TownHall_%1.png").arg(stage, 2, 10, QLatin1Char('0'));
    // Table paths are relative to this folder, while the GameData paths start with it. mid() drops
    // the first seven characters without comparing them, so every path passed through it has to
    // begin with "Assets/".
    const QString package_root = QStringLiteral("Assets/");
    for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
        paths << GameData::unit_icon_path(it->first).mid(package_root.size());
    for (auto category = data.RESEARCH_TREE().begin(); category != data.RESEARCH_TREE().end(); ++category)
        for (const ResearchNode &node : category->second)
            paths << QStringLiteral("Images/Research/%1.png").arg(node.id);
    for (auto it = data.COMMANDER_ITEMS().begin(); it != data.COMMANDER_ITEMS().end(); ++it)
        paths << it->second.image.mid(package_root.size()) << it->second.overlay.mid(package_root.size());
    for (const StoreFamilyTiers &family : GameData::STORE_ITEM_FAMILIES())
        for (int tier = 1; tier <= family.tiers; ++tier)
            paths << GameData::item_icon_path(QLatin1String(family.family), tier).mid(package_root.size());
    for (auto it = data.RES_INFO().begin(); it != data.RES_INFO().end(); ++it)
        for (int tier = 1; tier <= GameData::resource_package_tier_count(); ++tier)
            paths << GameData::resource_pack_icon_path(it->first, tier).mid(package_root.size());
    for (const qint64 gold : GameData::GOLD_PACK_AMOUNTS())
        paths << GameData::gold_pack_icon_path(gold).mid(package_root.size());
    return paths;
}

// The suffix alone, matched case-sensitively, picks the pixel format, the writer and its quality,
// and decides whether main insists on the JPEG plugin.
bool is_jpeg(const ArtRow &row) {
    return row.path.endsWith(u".jpg");
}

// Returns the finished file's bytes; an empty result is how main recognises a failed row, with the
// reason in *error. An "svg" row is recoloured text and never becomes pixels, so it leaves
// *image_out untouched. Several workers run this at once with the same motifs, so anything written
// here must belong to the one row.
QByteArray encode(const ArtRow &row, const Motifs &motifs, QImage *image_out, QString *error) {
    if (row.template_name == u"svg") {
        if (!motifs.has(row.glyph)) {
            *error = QStringLiteral("no motif %1").arg(row.glyph);
            return {};
        }
        return motifs.text(row.glyph, row.colours);
    }
    QImage image(row.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill undrawn pixels would differ
    // from run to run.
    image.fill(Qt::transparent);
    if (!draw_row(DrawContext{row, motifs, error}, image))
        return {};
    // A JPEG has no alpha: what the template left open shows black.
    image = image.convertToFormat(is_jpeg(row) ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    // No resolution chunk and no text chunks: the bytes depend on the pixels only.
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, is_jpeg(row) ? "jpeg" : "png");
    if (is_jpeg(row))
        writer.setQuality(90);
    if (!writer.write(image)) {
        *error = writer.errorString();
        return {};
    }
    if (image_out)
        *image_out = image;
    return bytes;
}

// Creates the row's subfolders first, since opening a file for writing does not. A short write
// counts as a failure too.
bool write_file(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QString table_file;
    QString motif_dir;
    QString out_dir;
    QString sheet_file;
    const QStringList args = app.arguments();
    // Options come in pairs, hence the step of two. The bound i + 1 keeps args[i + 1] valid: a
    // last option without a value is ignored, and an unknown one is skipped along with its value.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--table")
            table_file = args[i + 1];
        else if (args[i] == u"--motifs")
            motif_dir = args[i + 1];
        else if (args[i] == u"--out")
            out_dir = args[i + 1];
        else if (args[i] == u"--contact-sheet")
            sheet_file = args[i + 1];
    }
    // Either output will do, and both may be asked for in one run. Wrong usage exits with 2, every
    // later failure with 1.
    if (table_file.isEmpty() || motif_dir.isEmpty() || (out_dir.isEmpty() && sheet_file.isEmpty())) {
        complain(
            QStringLiteral("usage: artgen --table FILE --motifs DIR (--out DIR | --contact-sheet FILE)"));
        return 2;
    }
    QString error;
    const QList<ArtRow> rows = read_art_table(table_file, &error);
    if (rows.isEmpty()) {
        complain(error);
        return 1;
    }
    const Motifs motifs(motif_dir);
    if (!motifs.error().isEmpty()) {
        complain(motifs.error());
        return 1;
    }
    // The JPEG writer is a plugin: without it the pictures would be
    // missing, so the build stops here rather than packing fewer files.
    bool wants_jpeg = false;
    for (const ArtRow &row : rows)
        wants_jpeg = wants_jpeg || is_jpeg(row);
    if (wants_jpeg && !QImageWriter::supportedImageFormats().contains("jpeg")) {
        complain(QStringLiteral("no JPEG writer: Qt's JPEG image plugin (imageformats/libqjpeg) is not "
                                "installed, and the table asks for .jpg pictures"));
        return 1;
    }
    // The check runs one way: the table may list more pictures than the rules need, but not fewer.
    // Paths must match exactly, and all gaps are gathered so that one run names them all.
    QStringList missing;
    for (const QString &path : pictures_the_rules_need()) {
        bool listed = false;
        for (const ArtRow &row : rows)
            listed = listed || row.path == path;
        if (!listed)
            missing << path;
    }
    if (!missing.isEmpty()) {
        complain(QStringLiteral("the table lacks %1").arg(missing.join(u' ')));
        return 1;
    }

    // One slot per row, sized before the threads start. A worker writes only to the slots it has
    // claimed, so the vectors need no lock, and they must not grow while the pool runs.
    std::vector<QByteArray> encoded(size_t(rows.size()));
    std::vector<QImage> images(size_t(rows.size()));
    std::vector<QString> errors(size_t(rows.size()));
    std::atomic<qsizetype> next{0};
    const bool keep_images = !sheet_file.isEmpty();
    const auto work = [&] {
        // next++ hands out each index once. With two rows and two workers, the claims are 0 and 1,
        // then 2 and 3, which are past the end and stop the loops.
        for (qsizetype i = next++; i < rows.size(); i = next++)
            encoded[size_t(i)] =
                encode(rows[i], motifs, keep_images ? &images[size_t(i)] : nullptr, &errors[size_t(i)]);
    };
    // hardware_concurrency() may return 0 when the count is unknown, which becomes one worker; 16
    // becomes 8.
    const unsigned workers = qBound(1u, std::thread::hardware_concurrency(), 8u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back(work);
    // The slots may be read only after every join, which also makes the workers' writes visible
    // here.
    for (std::thread &thread : pool)
        thread.join();

    int failures = 0;
    // Reporting after the pool, in table order, keeps the messages the same whichever worker
    // finished first. A failed row does not stop the loop, so the other pictures are still
    // written.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ArtRow &row = rows[i];
        if (encoded[size_t(i)].isEmpty()) {
            complain(QStringLiteral("%1 (line %2): %3").arg(row.path).arg(row.line).arg(errors[size_t(i)]));
            ++failures;
            continue;
        }
        if (!out_dir.isEmpty() && !write_file(QDir(out_dir).filePath(row.path), encoded[size_t(i)])) {
            complain(QStringLiteral("cannot write %1").arg(row.path));
            ++failures;
        }
    }
    if (failures)
        return 1;
    // Reached only when no row failed. The images run parallel to the rows, and those of "svg"
    // rows are null.
    if (keep_images && !write_contact_sheet(sheet_file, rows, images)) {
        complain(QStringLiteral("cannot write %1").arg(sheet_file));
        return 1;
    }
    return 0;
}
