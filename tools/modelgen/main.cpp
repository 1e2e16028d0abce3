// Writes the six entity models of the 3D map (.glb) and their albedo,
// roughness and normal textures (.jpg) into the folder given on the command
// line. The buildings are their substitutes' pieces merged into one mesh and
// coloured through a palette texture; the two units are small figures of our
// own. Each model is scaled so that it spans -height..height in y, which the
// game's lift puts just above the ground. The output depends only on this
// program, so every build makes the same files.

#include "map/3d/EntityPieces.h"
#include "map/3d/GltfWriter.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuaternion>

#include <cstdio>
#include <map>

namespace {

constexpr int PALETTE_CELLS = 4;
constexpr int CELL_PIXELS = 16;

struct ColouredPiece {
    EntityPiece piece;
    QColor colour;
};

QColor material_colour(const Material &m) {
    // A little of the glow baked in, so gold and fire stay bright without
    // the substitute's emission.
    const QVector3D c = m.albedo.toVector3D() + m.emission * std::min(m.emission_energy, 1.0f) * 0.3f;
    return QColor::fromRgbF(std::min(c.x(), 1.0f), std::min(c.y(), 1.0f), std::min(c.z(), 1.0f));
}

std::vector<ColouredPiece> building_pieces(EntityKind kind) {
    std::map<QString, QColor> colours;
    for (const auto &m : make_primitive_materials())
        colours[m->name] = material_colour(*m);
    std::vector<ColouredPiece> out;
    for (const EntityPiece &piece : substitute_pieces(kind))
        out.push_back({piece, colours[QString::fromLatin1(piece.material)]});
    return out;
}

EntityPiece part(const char *name, EntityPiece::Shape shape, QVector3D size, int segments, QVector3D centre,
                 float turn = 0.0f, int rings = 4) {
    return {QString::fromLatin1(name), shape, size, segments, rings, turn, "", centre};
}

// A foot soldier with a round shield and a spear.
std::vector<ColouredPiece> army_pieces() {
    using S = EntityPiece::Shape;
    const QColor cloth(170, 40, 36), iron(92, 98, 110), skin(214, 170, 128), wood(120, 80, 45),
        leather(90, 60, 36);
    return {
        {part("leg_left", S::box, {0.16f, 0.55f, 0.18f}, 0, {-0.11f, 0.275f, 0}), leather},
        {part("leg_right", S::box, {0.16f, 0.55f, 0.18f}, 0, {0.11f, 0.275f, 0}), leather},
        {part("tunic", S::cylinder, {0.2f, 0.3f, 0.7f}, 8, {0, 0.9f, 0}), cloth},
        {part("belt", S::cylinder, {0.26f, 0.26f, 0.07f}, 8, {0, 0.72f, 0}), leather},
        {part("head", S::sphere, {0.16f, 0.32f, 0}, 8, {0, 1.42f, 0}), skin},
        {part("helmet", S::cone, {0.19f, 0.28f, 0}, 8, {0, 1.62f, 0}), iron},
        {part("shield", S::cylinder, {0.32f, 0.32f, 0.06f}, 8, {-0.33f, 0.95f, 0.05f}), iron},
        {part("spear", S::cylinder, {0.025f, 0.025f, 1.9f}, 6, {0.32f, 1.0f, 0.08f}), wood},
        {part("spear_tip", S::cone, {0.06f, 0.22f, 0}, 6, {0.32f, 2.05f, 0.08f}), iron},
    };
}

// A pack camel led along the road.
std::vector<ColouredPiece> merchant_pieces() {
    using S = EntityPiece::Shape;
    const QColor hide(196, 150, 92), dark(120, 86, 50), pack_red(160, 52, 40), pack_blue(40, 86, 150);
    std::vector<ColouredPiece> p = {
        {part("body", S::sphere, {0.42f, 0.55f, 0}, 8, {0, 0.95f, 0}, 0.0f, 6), hide},
        {part("hump", S::sphere, {0.24f, 0.32f, 0}, 8, {0, 1.25f, 0}), hide},
        {part("neck", S::box, {0.16f, 0.5f, 0.16f}, 0, {0, 1.15f, 0.42f}), hide},
        {part("head", S::box, {0.18f, 0.16f, 0.32f}, 0, {0, 1.42f, 0.55f}), hide},
        {part("pack_left", S::box, {0.18f, 0.3f, 0.4f}, 0, {-0.38f, 1.0f, -0.05f}), pack_red},
        {part("pack_right", S::box, {0.18f, 0.3f, 0.4f}, 0, {0.38f, 1.0f, -0.05f}), pack_blue},
    };
    const QVector3D legs[] = {
        {-0.18f, 0.36f, 0.22f}, {0.18f, 0.36f, 0.22f}, {-0.18f, 0.36f, -0.22f}, {0.18f, 0.36f, -0.22f}};
    for (const QVector3D &leg : legs)
        p.push_back({part("leg", S::box, {0.1f, 0.72f, 0.1f}, 0, leg), dark});
    return p;
}

struct Palette {
    QImage image{PALETTE_CELLS * CELL_PIXELS, PALETTE_CELLS *CELL_PIXELS, QImage::Format_RGB32};
    std::vector<QColor> colours;

    Palette() { image.fill(Qt::white); }
    // The texture coordinate of the colour's cell centre.
    QVector2D add(const QColor &colour) {
        size_t index = 0;
        while (index < colours.size() && colours[index] != colour)
            ++index;
        if (index == colours.size()) {
            colours.push_back(colour);
            const int cx = int(index) % PALETTE_CELLS, cy = int(index) / PALETTE_CELLS;
            QPainter painter(&image);
            painter.fillRect(cx * CELL_PIXELS, cy * CELL_PIXELS, CELL_PIXELS, CELL_PIXELS, colour);
        }
        const int cx = int(index) % PALETTE_CELLS, cy = int(index) / PALETTE_CELLS;
        return {(float(cx) + 0.5f) / PALETTE_CELLS, (float(cy) + 0.5f) / PALETTE_CELLS};
    }
};

// All pieces in one mesh, coloured through the palette, scaled to span
// -height..height in y.
Mesh merge(const std::vector<ColouredPiece> &pieces, float height, Palette &palette) {
    Mesh merged;
    for (const ColouredPiece &cp : pieces) {
        const QVector2D uv = palette.add(cp.colour);
        const auto mesh = cp.piece.build_mesh();
        const QQuaternion turn = QQuaternion::fromAxisAndAngle(0, 1, 0, cp.piece.turn_deg);
        const quint32 base = quint32(merged.vertices.size());
        for (MeshVertex v : mesh->vertices) {
            v.position = turn.rotatedVector(v.position) + cp.piece.centre;
            v.normal = turn.rotatedVector(v.normal);
            v.uv = uv;
            merged.vertices.push_back(v);
        }
        for (quint32 index : mesh->indices)
            merged.indices.push_back(base + index);
    }
    const QVector3D low = merged.bounds_min(), high = merged.bounds_max();
    const float factor = high.y() > low.y() ? 2.0f * height / (high.y() - low.y()) : 1.0f;
    const float middle = (low.y() + high.y()) / 2.0f;
    for (MeshVertex &v : merged.vertices)
        v.position =
            QVector3D(v.position.x() * factor, (v.position.y() - middle) * factor, v.position.z() * factor);
    return merged;
}

bool write_file(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool write_jpeg(const QImage &image, const QString &path) {
    if (!image.save(path, "JPG", 95)) {
        std::fprintf(stderr, "modelgen: cannot write %s (is the JPEG plugin installed?)\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: modelgen <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "modelgen: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const EntityKindInfo &info : entity_kinds()) {
        std::vector<ColouredPiece> pieces = info.kind == EntityKind::army_unit ? army_pieces()
                                            : info.kind == EntityKind::merchant_unit
                                                ? merchant_pieces()
                                                : building_pieces(info.kind);
        Palette palette;
        const Mesh mesh = merge(pieces, info.height, palette);
        const QString base = out.filePath(QString::fromLatin1(info.base_name));
        QImage roughness(16, 16, QImage::Format_RGB32);
        roughness.fill(QColor(255, 255, 255));
        QImage normal(16, 16, QImage::Format_RGB32);
        normal.fill(QColor(128, 128, 255));
        if (!write_file(base + ".glb", write_gltf_binary({{QString::fromLatin1(info.base_name), &mesh}})) ||
            !write_jpeg(palette.image, base + "_0.jpg") || !write_jpeg(roughness, base + "_1.jpg") ||
            !write_jpeg(normal, base + "_2.jpg"))
            return 1;
    }
    return 0;
}
