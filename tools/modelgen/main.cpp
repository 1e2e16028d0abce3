// Writes the six entity models of the 3D map (.glb) and their albedo,
// roughness and normal textures (.jpg) into the folder given on the command
// line. The buildings are their substitutes' pieces merged into one mesh and
// coloured through a palette texture; the two units are small figures of our
// own. Each model is scaled so that it spans -height..height in y, which the
// game's lift puts just above the ground. The output depends only on this
// program, so every build makes the same files.
//
// Every model is closed, so its material is single-sided. Each building also
// brings a stand-in for far away, where it is some twenty pixels across: the
// few pieces that still read from there, with four or six sides, pointed
// tips, and no faces that look down or are too small to see.

#include "map/3d/EntityPieces.h"
#include "map/3d/GltfWriter.h"
#include "map/3d/Primitives.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuaternion>

#include <cstdio>
#include <map>
#include <numbers>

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

std::map<QString, QColor> material_colours() {
    std::map<QString, QColor> colours;
    for (const auto &m : make_primitive_materials())
        colours[m->name] = material_colour(*m);
    return colours;
}

std::vector<ColouredPiece> building_pieces(EntityKind kind) {
    const std::map<QString, QColor> colours = material_colours();
    std::vector<ColouredPiece> out;
    for (const EntityPiece &piece : substitute_pieces(kind))
        out.push_back({piece, colours.at(QString::fromLatin1(piece.material))});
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

// A piece of a stand-in: a box, or a prism or pyramid of few sides (a
// pyramid comes to a true point), open at its ends when they are hidden.
struct FarPiece {
    enum class Shape { box, prism, pyramid };
    Shape shape;
    // Box: width, height, depth. Prism: top radius, bottom radius, height.
    // Pyramid: radius, height.
    QVector3D size;
    int sides;
    const char *material;
    QVector3D centre;
    float turn_deg = 0.0f;
    bool open = false;

    std::shared_ptr<Mesh> build_mesh() const {
        switch (shape) {
        case Shape::box:
            return primitives::box(size);
        case Shape::prism:
            return primitives::cylinder(size.x(), size.y(), size.z(), sides, 1,
                                        open ? primitives::Caps::open : primitives::Caps::closed);
        case Shape::pyramid:
            return primitives::cylinder(0.0f, size.x(), size.y(), sides);
        }
        return primitives::box(size);
    }
};

FarPiece far_box(QVector3D size, const char *material, QVector3D centre) {
    return {FarPiece::Shape::box, size, 4, material, centre};
}
FarPiece far_prism(float top, float bottom, float height, int sides, const char *material, QVector3D centre,
                   bool open = false) {
    return {FarPiece::Shape::prism, {top, bottom, height}, sides, material, centre, 0.0f, open};
}
FarPiece far_pyramid(float radius, float height, int sides, const char *material, QVector3D centre,
                     float turn_deg = 0.0f) {
    return {FarPiece::Shape::pyramid, {radius, height, 0.0f}, sides, material, centre, turn_deg};
}

// The stand-ins, laid out as the substitutes are (the same centres and
// materials), with what does not read from afar left out: poles, spires,
// gates, trims, the walls as one block.
std::vector<FarPiece> stand_in_pieces(EntityKind kind) {
    switch (kind) {
    case EntityKind::player_citadel: {
        std::vector<FarPiece> p = {
            far_prism(2.1f, 2.3f, 0.3f, 6, "mat_stone_trim", {0, 0.15f, 0}),
            far_box({2.82f, 0.95f, 2.82f}, "mat_stone_light", {0, 0.65f, 0}),
            far_box({2.18f, 0.02f, 2.18f}, "mat_stone_trim", {0, 1.13f, 0}),
            far_box({1.6f, 1.7f, 1.6f}, "mat_stone_light", {0, 1.15f, 0}),
            far_box({1.3f, 0.6f, 1.3f}, "mat_stone_trim", {0, 2.3f, 0}),
            far_box({0.75f, 1.1f, 0.15f}, "mat_turquoise", {0, 0.85f, 0.82f}),
            far_prism(0.72f, 0.72f, 0.35f, 6, "mat_turquoise", {0, 2.75f, 0}, true),
            far_pyramid(0.78f, 0.9f, 6, "mat_gold_dome", {0, 3.35f, 0}),
            far_box({0.55f, 0.35f, 0.04f}, "mat_gold_dome", {0.95f, 3.8f, 0.65f}),
        };
        for (const QVector3D c : {QVector3D(-1.3f, 0, -1.3f), QVector3D(1.3f, 0, -1.3f),
                                  QVector3D(-1.3f, 0, 1.3f), QVector3D(1.3f, 0, 1.3f)}) {
            p.push_back(
                far_prism(0.46f, 0.46f, 2.35f, 4, "mat_stone_light", c + QVector3D(0, 1.17f, 0), true));
            p.push_back(far_pyramid(0.5f, 0.75f, 4, "mat_turquoise", c + QVector3D(0, 2.7f, 0)));
        }
        return p;
    }
    case EntityKind::enemy_village:
        return {
            far_box({3.2f, 0.28f, 3.2f}, "mat_stone_trim", {0, 0.14f, 0}),
            far_box({2.7f, 0.85f, 2.7f}, "mat_stone_light", {0, 0.65f, 0}),
            // The yard inside the walls, as a thin slab on the block.
            far_box({2.1f, 0.02f, 2.1f}, "mat_stone_trim", {0, 1.08f, 0}),
            far_box({0.65f, 0.75f, 0.35f}, "mat_wood_dark", {0, 0.6f, 1.22f}),
            far_box({1.5f, 1.4f, 1.5f}, "mat_stone_light", {0, 1.0f, 0}),
            far_box({1.1f, 0.8f, 1.1f}, "mat_stone_trim", {0, 2.0f, 0}),
            far_pyramid(1.0f, 0.95f, 4, "mat_red_roof", {0, 2.85f, 0}, 45.0f),
            far_prism(0.42f, 0.48f, 2.0f, 4, "mat_stone_light", {-1.25f, 1.05f, -1.25f}, true),
            far_prism(0.42f, 0.48f, 2.0f, 4, "mat_stone_light", {1.25f, 1.05f, 1.25f}, true),
            far_pyramid(0.58f, 0.85f, 4, "mat_red_roof", {-1.25f, 2.4f, -1.25f}),
            far_pyramid(0.58f, 0.85f, 4, "mat_red_roof", {1.25f, 2.4f, 1.25f}),
            far_box({0.5f, 0.32f, 0.03f}, "mat_fabric_red", {0.28f, 3.7f, 0}),
        };
    case EntityKind::rebel_stronghold: {
        std::vector<FarPiece> p = {
            far_prism(1.9f, 2.2f, 0.45f, 5, "mat_stone_dark", {0, 0.22f, 0}),
            far_box({1.7f, 1.8f, 1.7f}, "mat_stone_dark", {0, 1.35f, 0}),
            far_box({1.95f, 0.45f, 1.95f}, "mat_stone_dark", {0, 2.45f, 0}),
            far_pyramid(0.22f, 0.4f, 3, "mat_fire", {-0.85f, 2.85f, 0.85f}),
            far_pyramid(0.22f, 0.4f, 3, "mat_fire", {0.85f, 2.85f, -0.85f}),
        };
        for (int i = 0; i < 10; ++i) {
            const double a = double(i) * 36.0 * std::numbers::pi / 180.0;
            p.push_back(far_pyramid(0.2f, 0.95f, 3, "mat_wood_dark",
                                    {float(1.55 * std::cos(a)), 0.8f, float(1.55 * std::sin(a))},
                                    float(i) * 36.0f));
        }
        return p;
    }
    case EntityKind::alliance_camp:
        return {
            far_box({2.6f, 0.06f, 2.6f}, "mat_fabric_blue", {0, 0.03f, 0}),
            far_box({2.8f, 0.04f, 2.8f}, "mat_fabric_white", {0, 0.02f, 0}),
            far_pyramid(1.15f, 1.6f, 6, "mat_fabric_white", {-0.25f, 0.85f, -0.25f}),
            far_pyramid(0.75f, 1.05f, 4, "mat_fabric_blue", {0.85f, 0.55f, 0.75f}),
            far_pyramid(0.25f, 0.35f, 3, "mat_fire", {-0.45f, 0.25f, 0.75f}),
            far_box({0.5f, 0.32f, 0.03f}, "mat_fabric_blue", {1.02f, 1.65f, -0.65f}),
        };
    case EntityKind::army_unit:
    case EntityKind::merchant_unit:
        break;
    }
    return {};
}

// The piece's mesh turned and moved into place, coloured through the palette.
void gather(Mesh &merged, const Mesh &mesh, float turn_deg, QVector3D centre, QVector2D uv) {
    const QQuaternion turn = QQuaternion::fromAxisAndAngle(0, 1, 0, turn_deg);
    const quint32 base = quint32(merged.vertices.size());
    for (MeshVertex v : mesh.vertices) {
        v.position = turn.rotatedVector(v.position) + centre;
        v.normal = turn.rotatedVector(v.normal);
        v.uv = uv;
        merged.vertices.push_back(v);
    }
    for (quint32 index : mesh.indices)
        merged.indices.push_back(base + index);
}

// All pieces in one mesh, coloured through the palette.
Mesh merge(const std::vector<ColouredPiece> &pieces, Palette &palette) {
    Mesh merged;
    for (const ColouredPiece &cp : pieces)
        gather(merged, *cp.piece.build_mesh(), cp.piece.turn_deg, cp.piece.centre, palette.add(cp.colour));
    return merged;
}

// What the far camera never sees goes: faces that look down (it looks from
// above), faces too small for a pixel, and the points of pyramids' flat
// sides; then the corners no face uses.
void drop_unseen(Mesh &mesh) {
    constexpr float SMALLEST_AREA = 0.05f; // in the pieces' own units
    std::vector<quint32> kept;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const QVector3D a = mesh.vertices[mesh.indices[i]].position;
        const QVector3D b = mesh.vertices[mesh.indices[i + 1]].position;
        const QVector3D c = mesh.vertices[mesh.indices[i + 2]].position;
        const QVector3D cross = QVector3D::crossProduct(b - a, c - a);
        const float area = cross.length() / 2.0f;
        if (area < SMALLEST_AREA || cross.normalized().y() < -0.5f)
            continue;
        kept.insert(kept.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    std::vector<qint64> renumbered(mesh.vertices.size(), -1);
    std::vector<MeshVertex> vertices;
    for (quint32 &index : kept) {
        if (renumbered[index] < 0) {
            renumbered[index] = qint64(vertices.size());
            vertices.push_back(mesh.vertices[index]);
        }
        index = quint32(renumbered[index]);
    }
    mesh.vertices = std::move(vertices);
    mesh.indices = std::move(kept);
}

Mesh merge_stand_in(EntityKind kind, const std::map<QString, QColor> &colours, Palette &palette) {
    Mesh merged;
    for (const FarPiece &piece : stand_in_pieces(kind))
        gather(merged, *piece.build_mesh(), piece.turn_deg, piece.centre,
               palette.add(colours.at(QString::fromLatin1(piece.material))));
    drop_unseen(merged);
    return merged;
}

// Scaled to span -height..height in y by `reference`'s extent, the same for
// a model and its stand-in.
void normalise(Mesh &mesh, const Mesh &reference, float height) {
    const QVector3D low = reference.bounds_min(), high = reference.bounds_max();
    const float factor = high.y() > low.y() ? 2.0f * height / (high.y() - low.y()) : 1.0f;
    const float middle = (low.y() + high.y()) / 2.0f;
    for (MeshVertex &v : mesh.vertices)
        v.position =
            QVector3D(v.position.x() * factor, (v.position.y() - middle) * factor, v.position.z() * factor);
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
        Mesh mesh = merge(pieces, palette);
        Mesh stand_in;
        if (info.is_building())
            stand_in = merge_stand_in(info.kind, material_colours(), palette);
        normalise(stand_in, mesh, info.height);
        normalise(mesh, mesh, info.height);
        const QString base = out.filePath(QString::fromLatin1(info.base_name));
        QImage roughness(16, 16, QImage::Format_RGB32);
        roughness.fill(QColor(255, 255, 255));
        QImage normal(16, 16, QImage::Format_RGB32);
        normal.fill(QColor(128, 128, 255));
        const GltfMeshEntry entry{QString::fromLatin1(info.base_name), &mesh,
                                  stand_in.indices.empty() ? nullptr : &stand_in, false};
        if (!write_file(base + ".glb", write_gltf_binary({entry})) ||
            !write_jpeg(palette.image, base + "_0.jpg") || !write_jpeg(roughness, base + "_1.jpg") ||
            !write_jpeg(normal, base + "_2.jpg"))
            return 1;
    }
    return 0;
}
