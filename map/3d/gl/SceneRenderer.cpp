/*
 * Draws a scene graph with OpenGL, doing as little as it can each frame. render() walks the tree
 * through collect(), which groups visible copies into instanced batches and gathers labels, then
 * sorts the batches and compares them with the record of the last frame. From that it keeps the
 * old picture, redraws one rectangle, draws over a stored layer, or draws everything. Each batch's
 * sent data mirrors its GL buffer, and these comparisons rest on that. initialise() must succeed
 * first, and the GL context must be current whenever GL objects are made, used or deleted.
 */
#include "map/3d/gl/SceneRenderer.h"

#include "map/3d/Projection.h"

#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A copy: its model matrix, its opacity and its share of a cross-fade.
constexpr int FLOATS_PER_INSTANCE = 18;
// A label: anchor, size and offset in pixels, atlas rectangle, opacity.
constexpr int FLOATS_PER_LABEL = 12;
// Counted in calls of render(), not in time: the frame number goes up even for a frame that is
// reused.
constexpr qint64 KEEP_UNUSED_FRAMES = 240;
const QVector3D SUN_DIRECTION = QVector3D(0.45f, 1.0f, 0.3f).normalized();

// One shared object for all nodes without an override. Batches are keyed by the material's
// address, so a fresh default for each node would put every copy in a batch of its own.
const std::shared_ptr<const Material> &default_material() {
    static const std::shared_ptr<const Material> material = std::make_shared<Material>();
    return material;
}

// Size, format and mip count must be set before allocateStorage(), which fixes them. RGBA8888 has
// four bytes a pixel, so its rows carry no padding and constBits() can go up in one piece.
std::unique_ptr<QOpenGLTexture> make_texture(const QImage &image, bool repeat) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    auto texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
    texture->setSize(rgba.width(), rgba.height());
    texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
    texture->setMipLevels(texture->maximumMipLevels());
    texture->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    // Rows go up top first: texture coordinate v = 0 is the picture's top,
    // as glTF expects.
    texture->setData(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, rgba.constBits());
    texture->generateMipMaps();
    texture->setMinMagFilters(QOpenGLTexture::LinearMipMapLinear, QOpenGLTexture::Linear);
    texture->setWrapMode(repeat ? QOpenGLTexture::Repeat : QOpenGLTexture::ClampToEdge);
    return texture;
}

// The six planes of the view volume (left, right, bottom, top, near, far),
// each as (normal, offset) with the inside where the sum is not negative.
std::array<QVector4D, 6> view_planes(const QMatrix4x4 &m) {
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The left side
    // reads w + x >= 0, which is row 3 plus row 0 applied to the point; the other five planes
    // follow the same way.
    const QVector4D r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
    std::array<QVector4D, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (QVector4D &plane : planes) {
        // Dividing by the normal's length turns the sum into a true distance, which in_view()
        // compares with a radius. A plane without a normal is left alone rather than divided by
        // zero.
        const float length = plane.toVector3D().length();
        if (length > 0.0f)
            plane /= length;
    }
    return planes;
}

// The largest stretch a model matrix gives any direction.
float largest_scale(const QMatrix4x4 &m) {
    // Each column is where one unit axis lands, so the longest gives the scale: stretches of 2, 3
    // and 1 give 3. Squared lengths are compared so that one root is enough.
    return std::sqrt(
        std::max({m.column(0).toVector3D().lengthSquared(), m.column(1).toVector3D().lengthSquared(),
                  m.column(2).toVector3D().lengthSquared()}));
}

// A copy's model matrix from its first 16 floats (columns first).
QMatrix4x4 copy_matrix(const float *columns) {
    QMatrix4x4 model;
    // QMatrix4x4 stores its columns first, the same order add_copy() wrote. Asking for data() on a
    // non-const matrix also drops Qt's note that it is an identity, so map() uses the copied
    // numbers.
    std::memcpy(model.data(), columns, 16 * sizeof(float));
    return model;
}

} // namespace

// The data is one flat run of floats: 36 of them are 2 copies.
int SceneRenderer::Batch::count() const {
    return int(data.size() / FLOATS_PER_INSTANCE);
}

SceneRenderer::SceneRenderer() = default;

// GL names can be deleted only while their context is current, so the owner makes it current
// before it destroys the renderer. Without a context no GL call is made here.
SceneRenderer::~SceneRenderer() {
    if (!QOpenGLContext::currentContext())
        return;
    for (auto &[key, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertex_buffer);
        glDeleteBuffers(1, &mesh.index_buffer);
    }
    for (auto &[key, batch] : batches_)
        glDeleteBuffers(1, &batch.buffer);
    if (label_vao_)
        glDeleteVertexArrays(1, &label_vao_);
    for (unsigned buffer : {label_corner_buffer_, label_buffer_, subset_buffer_})
        if (buffer)
            glDeleteBuffers(1, &buffer);
}

// Compiles and links one program, and on failure leaves the reason in error_ and returns false.
// The #version line has to come before all other code, and the defines stand ahead of the shared
// code so that they reach it too.
bool SceneRenderer::build_program(QOpenGLShaderProgram &program, const QString &vertex,
                                  const QString &fragment, const QByteArray &defines, const QString &shared) {
    // The shader files carry no #version line: GL 3.3 core or GLSL ES 3.00
    // is put in front here, as the context asks, then the code both stages
    // share.
    QByteArray header = (es_ ? QByteArrayLiteral("#version 300 es\nprecision highp float;\n")
                             : QByteArrayLiteral("#version 330 core\n")) +
                        defines;
    if (!shared.isEmpty()) {
        QFile file(QStringLiteral(":/") + shared);
        if (!file.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("shader %1 is missing").arg(shared);
            return false;
        }
        header += file.readAll();
    }
    for (const auto &[path, type] :
         {std::pair{vertex, QOpenGLShader::Vertex}, std::pair{fragment, QOpenGLShader::Fragment}}) {
        QFile file(QStringLiteral(":/") + path);
        if (!file.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("shader %1 is missing").arg(path);
            return false;
        }
        if (!program.addShaderFromSourceCode(type, header + file.readAll())) {
            error_ = QStringLiteral("shader %1 does not compile: %2").arg(path, program.log());
            return false;
        }
    }
    if (!program.link()) {
        error_ = QStringLiteral("shaders %1 do not link: %2").arg(vertex, program.log());
        return false;
    }
    return true;
}

// Call once with the context current, before the first render(). On failure ready_ stays false and
// render() just clears to the sky colour.
bool SceneRenderer::initialise() {
    initializeOpenGLFunctions();
    es_ = QOpenGLContext::currentContext()->isOpenGLES();
    const QString surface_vertex = QStringLiteral("Assets/Shaders/Surface3D.vert");
    const QString surface_fragment = QStringLiteral("Assets/Shaders/Surface3D.frag");
    const QString lighting = QStringLiteral("Assets/Shaders/Lighting3D.glsl");
    // The chain stops at the first program that fails, so error_ names that one. The four surface
    // programs come from the same two files and differ in their defines alone; draw_batch() picks
    // among them.
    ready_ = build_program(surface_, surface_vertex, surface_fragment, {}, lighting) &&
             build_program(dithered_surface_, surface_vertex, surface_fragment,
                           QByteArrayLiteral("#define DITHERED\n"), lighting) &&
             build_program(corner_lit_surface_, surface_vertex, surface_fragment,
                           QByteArrayLiteral("#define CORNER_LIT\n"), lighting) &&
             build_program(corner_lit_dithered_surface_, surface_vertex, surface_fragment,
                           QByteArrayLiteral("#define CORNER_LIT\n#define DITHERED\n"), lighting) &&
             build_program(terrain_, QStringLiteral("Assets/FlatTerrain3D.vert"),
                           QStringLiteral("Assets/FlatTerrain3D.frag")) &&
             build_program(label_, QStringLiteral("Assets/Shaders/Label3D.vert"),
                           QStringLiteral("Assets/Shaders/Label3D.frag"));
    if (!ready_) {
        qWarning().noquote() << "3D map renderer:" << error_;
        return false;
    }
    QImage white(1, 1, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    white_ = make_texture(white, true);
    // Stands in for a missing normal map. Mapped from 0..1 to -1..1 the texel is about (0, 0, 1),
    // a normal that points straight out of the surface.
    QImage flat(1, 1, QImage::Format_RGBA8888);
    flat.fill(QColor(128, 128, 255));
    flat_normal_ = make_texture(flat, true);
    atlas_.initialise();

    // Two triangles that make a unit square around the origin, six corners without indices. Every
    // label is an instance of this square.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &label_vao_);
    glBindVertexArray(label_vao_);
    glGenBuffers(1, &label_corner_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, label_corner_buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &label_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, label_buffer_);
    const GLsizei stride = FLOATS_PER_LABEL * sizeof(float);
    // Location, float count and offset in floats of each label attribute: 3 + 2 + 2 + 4 + 1 = 12,
    // which is FLOATS_PER_LABEL. The offsets must follow the order in which prepare_labels()
    // writes the values; note that location 5 comes third.
    const struct {
        unsigned location;
        int size;
        int offset;
    } attributes[] = {{1, 3, 0}, {2, 2, 3}, {5, 2, 5}, {3, 4, 7}, {4, 1, 11}};
    for (const auto &a : attributes) {
        glEnableVertexAttribArray(a.location);
        // The vertex array remembers label_buffer_ from this call. render() may therefore refill
        // that buffer later without setting the pointers again.
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void *>(size_t(a.offset) * sizeof(float)));
        // A divisor of 1 moves the attribute on once per label instead of once per corner.
        glVertexAttribDivisor(a.location, 1);
    }
    glBindVertexArray(0);
    return true;
}

// Returns the mesh's GL copy and uploads it on first use. The map is keyed by address, and a new
// mesh can get the address of a freed one, so the weak reference must also still lead to this very
// mesh. Vertices changed in place under the same object would not be noticed.
SceneRenderer::GpuMesh *SceneRenderer::gpu_mesh(const std::shared_ptr<const Mesh> &mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.source.lock() == mesh) {
        it->second.last_used = frame_;
        return &it->second;
    }
    // For a reused address the old entry's GL names are kept and filled with the new mesh, so they
    // are not leaked.
    GpuMesh gpu = it != meshes_.end() ? it->second : GpuMesh{};
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertex_buffer);
        glGenBuffers(1, &gpu.index_buffer);
    }
    gpu.source = mesh;
    gpu.lines = mesh->primitive == Mesh::Primitive::lines;
    // Lines are drawn straight from the vertices, triangles through the indices, so the count
    // means a different thing for each.
    gpu.count = gpu.lines ? int(mesh->vertices.size()) : int(mesh->indices.size());
    gpu.last_used = frame_;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    const auto attribute = [this](unsigned location, int size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void *>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
    attribute(3, 4, offsetof(MeshVertex, tangent));
    // The index buffer's binding belongs to the vertex array, so it must be bound while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(quint32)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Locations 4 to 7 take the four matrix columns, 8 the opacity and 9 the cross-fade share.
    // Only enabled here: several batches can share this mesh, so draw_batch() points them at the
    // right buffer before each draw.
    for (unsigned location = 4; location <= 9; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    stats_.uploaded_bytes += qint64(mesh->vertices.size() * sizeof(MeshVertex) + mesh->indices.size() * 4);
    return &(meshes_[mesh.get()] = gpu);
}

// The cache key changes when an image's pixels change, so an edited picture gets a new texture and
// the old one ages out in release_unused(). A null image gives the fallback, which is not in the
// cache.
QOpenGLTexture *SceneRenderer::texture_for(const QImage &image, QOpenGLTexture *fallback) {
    if (image.isNull())
        return fallback;
    GpuTexture &entry = textures_[image.cacheKey()];
    if (!entry.texture) {
        entry.texture = make_texture(image, true);
        // Counts the full-size level alone: a 256 x 256 picture adds 262144 bytes, its mip levels
        // nothing.
        stats_.uploaded_bytes += qint64(image.width()) * image.height() * 4;
    }
    entry.last_used = frame_;
    return entry.texture.get();
}

// The sphere is centred on the bounding box and reaches the farthest vertex, so it is never larger
// than the one around the box's corners. It is worked out once per mesh; as in gpu_mesh(), the
// weak reference catches a reused address.
const SceneRenderer::Bounds &SceneRenderer::bounds_of(const std::shared_ptr<const Mesh> &mesh) {
    Bounds &bounds = bounds_[mesh.get()];
    if (bounds.source.lock() != mesh) {
        bounds.source = mesh;
        bounds.centre = (mesh->bounds_min() + mesh->bounds_max()) / 2.0f;
        float radius = 0.0f;
        for (const MeshVertex &v : mesh->vertices)
            radius = std::max(radius, (v.position - bounds.centre).lengthSquared());
        bounds.radius = std::sqrt(radius);
    }
    return bounds;
}

// Tests the sphere against planes_, which is the whole view during collect() and a small rectangle
// during draw_in(). A copy is dropped when it lies wholly behind one plane. Near the volume's
// edges some outside copies pass, which costs a little drawing but loses nothing.
bool SceneRenderer::in_view(const std::shared_ptr<const Mesh> &mesh, const QMatrix4x4 &model) {
    const Bounds &bounds = bounds_of(mesh);
    const QVector3D centre = model.map(bounds.centre);
    const float radius = bounds.radius * largest_scale(model);
    for (const QVector4D &plane : planes_)
        if (QVector3D::dotProduct(plane.toVector3D(), centre) + plane.w() < -radius)
            return false;
    return true;
}

// Adds one copy to the batch of its mesh, material and blending. Blending is part of the key
// because blended copies are drawn later without writing depth: of two copies of one node with
// opacity 1 and 0.5, each lands in its own batch.
void SceneRenderer::add_copy(const SceneNode &node, const std::shared_ptr<const Mesh> &mesh,
                             const QMatrix4x4 &model, float alpha, float dither, bool stand_in) {
    if (!in_view(mesh, model))
        return;
    const std::shared_ptr<const Material> &material =
        node.material_override ? node.material_override : default_material();
    const bool blended = material->alpha_blend || alpha < 1.0f;
    Batch &batch = batches_[{mesh.get(), material.get(), blended}];
    // The frame number tells whether the batch was begun in this frame. Its sent data is left as
    // it is, since it still describes the GL buffer and what the last drawn frame showed.
    if (batch.last_used != frame_) {
        // First copy this frame: the batch starts over.
        batch.mesh = mesh;
        // The batch holds its mesh and material, so neither address in its key can be taken by
        // another object while the batch exists.
        batch.material = material;
        batch.blended = blended;
        batch.data.clear();
        batch.depth = 0.0f;
        batch.dithered = false;
        batch.stand_in = stand_in;
        batch.last_used = frame_;
        // The pointer is kept while further batches are added, and beyond this frame in
        // last_frame_ and layer_, so batches_ must be a container that does not move its elements.
        drawn_.push_back(&batch);
    }
    const float *columns = model.constData();
    batch.data.insert(batch.data.end(), columns, columns + 16);
    batch.data.push_back(alpha);
    batch.data.push_back(dither);
    // Negative shares count as well, so either half of a cross-fade selects the dithered program.
    batch.dithered = batch.dithered || dither < 1.0f;
    // A blended batch is sorted as one piece by its farthest copy. Within the batch the copies
    // stay in the order of the tree.
    if (blended)
        batch.depth = std::max(batch.depth, (model.map(QVector3D()) - eye_).length());
}

void SceneRenderer::add_with_stand_in(const SceneNode &node, const std::shared_ptr<const Mesh> &mesh,
                                      const QMatrix4x4 &model, float alpha) {
    if (!node.stand_in || node.stand_in->vertices.empty()) {
        add_copy(node, mesh, model, alpha, 1.0f);
        return;
    }
    // The share of the stand-in: 0 up to its distance, 1 past the margin.
    const float distance = (model.map(QVector3D()) - eye_).length() - node.stand_in_distance;
    const float share = node.stand_in_margin > 0.0f ? std::clamp(distance / node.stand_in_margin, 0.0f, 1.0f)
                                                    : (distance >= 0.0f ? 1.0f : 0.0f);
    if (share < 1.0f)
        add_copy(node, mesh, model, alpha, share > 0.0f ? 1.0f - share : 1.0f);
    if (share > 0.0f)
        add_copy(node, node.stand_in, model, alpha, share < 1.0f ? -share : 1.0f, true);
}

// Needs eye_ and planes_ set for this frame. Opacity multiplies down the tree: 0.5 under 0.5 gives
// 0.25. A hidden node, or one faded to nothing, takes its whole subtree with it, while a node with
// nothing to draw still passes on to its children.
void SceneRenderer::collect(const SceneNode &node, const QMatrix4x4 &parent, float parent_alpha) {
    if (!node.visible)
        return;
    const QMatrix4x4 world = parent * node.local_transform();
    float alpha = parent_alpha;
    if (node.visibility_range.active())
        alpha *= node.visibility_range.evaluate((world.map(QVector3D()) - eye_).length(), node.range_shown);
    if (alpha <= 0.0f)
        return;
    switch (node.kind) {
    case SceneNode::Kind::mesh:
        if (!node.mesh || node.mesh->vertices.empty())
            break;
        add_with_stand_in(node, node.mesh, world, alpha);
        break;
    case SceneNode::Kind::instances:
        if (node.mesh && !node.mesh->vertices.empty())
            for (const QMatrix4x4 &instance : node.instances)
                add_with_stand_in(node, node.mesh, world * instance, alpha);
        break;
    case SceneNode::Kind::label:
        if (!node.label.text.isEmpty()) {
            const QVector3D anchor = world.map(QVector3D());
            // Labels are not tested against the view. The item points at the node, so the tree
            // must stay as it is until prepare_labels() has run.
            labels_.push_back({&node, anchor, alpha, (anchor - eye_).length()});
        }
        break;
    case SceneNode::Kind::empty:
    case SceneNode::Kind::camera:
        break;
    }
    for (const auto &child : node.children())
        collect(*child, world, alpha);
}

// Brings a GL buffer in line with the data and keeps a copy in sent for later comparison. The
// buffer must already exist. It may or may not leave the buffer bound, so callers bind what they
// need afterwards.
void SceneRenderer::send(unsigned buffer, std::vector<float> &sent, const std::vector<float> &data) {
    if (sent == data)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Data of the same size goes into the storage already there; any other size allocates it anew.
    if (sent.size() == data.size())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(data.size() * sizeof(float)), data.data());
    else
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    sent = data;
    stats_.uploaded_bytes += qint64(data.size() * sizeof(float));
    changed_ = true;
}

// Draws all copies of a batch, or just those in subset. It expects render() to have set the view,
// and its caller to have set blending and the depth mask.
void SceneRenderer::draw_batch(Batch &batch, const std::vector<float> *subset) {
    // Must come before the vertex array is bound below: an upload in gpu_mesh() ends by binding
    // none.
    GpuMesh *mesh = gpu_mesh(batch.mesh);
    const Material &m = *batch.material;
    const bool terrain = m.shader == QLatin1String("FlatTerrain3D");
    // A stand-in's flat faces are a few pixels across: lit at the corners,
    // which costs the pixels of its many small faces next to nothing. Seen
    // from both sides, a face needs its pixels to know which side shows.
    const bool corner_lit = batch.stand_in && !m.two_sided && !mesh->lines;
    QOpenGLShaderProgram &program =
        terrain      ? terrain_
        : corner_lit ? (batch.dithered ? corner_lit_dithered_surface_ : corner_lit_surface_)
                     : (batch.dithered ? dithered_surface_ : surface_);
    program.bind();
    program.setUniformValue("u_view_projection", view_projection_);
    if (terrain) {
        int unit = 0;
        for (const char *name : {"map_layout_texture", "tex_grass", "tex_sand", "tex_rock", "tex_water"}) {
            const auto it = m.shader_parameters.find(QString::fromLatin1(name));
            // A parameter that is absent, holds another type or is a null image ends up as the
            // white texture, so each of the five samplers has something bound.
            const QImage *image =
                it != m.shader_parameters.end() ? std::get_if<QImage>(&it->second) : nullptr;
            QOpenGLTexture *texture = image ? texture_for(*image, white_.get()) : white_.get();
            texture->bind(unsigned(unit));
            program.setUniformValue(name, unit);
            ++unit;
        }
        const auto tiling = m.shader_parameters.find(QStringLiteral("uv_tiling"));
        // get_if gives null when the parameter holds something other than a float, and the tiling
        // then falls back to 1.
        const float *value =
            tiling != m.shader_parameters.end() ? std::get_if<float>(&tiling->second) : nullptr;
        program.setUniformValue("uv_tiling", value ? *value : 1.0f);
    } else {
        texture_for(m.albedo_texture, white_.get())->bind(0);
        texture_for(m.roughness_texture, white_.get())->bind(1);
        texture_for(m.normal_texture, flat_normal_.get())->bind(2);
        program.setUniformValue("u_albedo_texture", 0);
        program.setUniformValue("u_roughness_texture", 1);
        program.setUniformValue("u_normal_texture", 2);
        program.setUniformValue("u_albedo", m.albedo);
        program.setUniformValue("u_normal_enabled", m.normal_enabled && !mesh->lines && !batch.stand_in);
        program.setUniformValue("u_has_tangents", batch.mesh->has_tangents);
        program.setUniformValue("u_unshaded", m.unshaded || mesh->lines);
        program.setUniformValue("u_roughness", m.roughness);
        program.setUniformValue("u_metallic", m.metallic);
        program.setUniformValue("u_specular", m.specular);
        program.setUniformValue("u_emission", m.emissive() ? m.emission * m.emission_energy : QVector3D());
        program.setUniformValue("u_camera_position", eye_);
        program.setUniformValue("u_sun_direction", SUN_DIRECTION);
    }
    // Closed surfaces show only their fronts; a material that is seen from
    // both sides says so.
    if (m.two_sided || mesh->lines)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);

    glBindVertexArray(mesh->vao);
    if (!batch.buffer)
        glGenBuffers(1, &batch.buffer);
    // The whole batch is sent even when a subset is drawn. changed_rect() takes sent to be what
    // the screen shows, so it must cover all copies.
    send(batch.buffer, batch.sent, batch.data);
    if (subset) {
        if (!subset_buffer_)
            glGenBuffers(1, &subset_buffer_);
        // An attribute pointer takes the array buffer bound at the moment it is set, so this
        // binding has to come before the calls below.
        glBindBuffer(GL_ARRAY_BUFFER, subset_buffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(subset->size() * sizeof(float)), subset->data(),
                     GL_STREAM_DRAW);
        stats_.uploaded_bytes += qint64(subset->size() * sizeof(float));
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
    }
    const GLsizei stride = FLOATS_PER_INSTANCE * sizeof(float);
    // A matrix takes four locations of four floats each: column 2 goes to location 6 and starts at
    // byte 32. One copy is 18 floats, so the next begins 72 bytes on.
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void *>(size_t(column) * 4 * sizeof(float)));
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void *>(16 * sizeof(float)));
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void *>(17 * sizeof(float)));
    const GLsizei count = GLsizei(subset ? int(subset->size() / FLOATS_PER_INSTANCE) : batch.count());
    if (mesh->lines)
        glDrawArraysInstanced(GL_LINES, 0, mesh->count, count);
    else
        glDrawElementsInstanced(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
    ++stats_.draw_calls;
    stats_.instances += count;
    // Three indices make a triangle: 10 copies of a mesh with 36 indices count as 120.
    if (!mesh->lines)
        stats_.triangles += count * mesh->count / 3;
}

// Remembers each node's place in the atlas so that an unchanged label needs no key. If a new node
// gets the address of an old one, the comparison of the text and its style catches it. A place
// that was not valid is asked for again.
LabelAtlas::Place SceneRenderer::label_place(const SceneNode &node) {
    LabelMemo &memo = label_memos_[&node];
    memo.last_used = frame_;
    const LabelText &l = node.label;
    const LabelText &m = memo.label;
    // Texts that were not touched share their data, so this is cheap.
    const bool same = memo.place.valid && l.text == m.text && l.colour == m.colour &&
                      l.font_pixel_size == m.font_pixel_size && l.font_family == m.font_family &&
                      l.bold == m.bold && l.outline_size == m.outline_size &&
                      l.outline_colour == m.outline_colour;
    if (same)
        return memo.place;
    memo.label = l;
    memo.place = atlas_.place(LabelAtlas::key_of(l), l);
    return memo.place;
}

void SceneRenderer::prepare_labels() {
    // Labels write no depth, so their order decides which covers which. Higher priorities come
    // last and land on top; among equals the nearer label covers the farther.
    std::stable_sort(labels_.begin(), labels_.end(), [](const LabelItem &a, const LabelItem &b) {
        if (a.node->label.priority != b.node->label.priority)
            return a.node->label.priority < b.node->label.priority;
        return a.depth > b.depth;
    });
    // Fills label_data_ in at most two passes. If a label finds no room in the first, the atlas is
    // emptied and all labels are placed again. If one still does not fit, the second pass ends
    // there and keeps the labels placed before it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        label_data_.clear();
        bool full = false;
        for (const LabelItem &item : labels_) {
            const LabelAtlas::Place place = label_place(*item.node);
            if (!place.valid) {
                full = true;
                break;
            }
            label_data_.insert(label_data_.end(),
                               {item.anchor.x(), item.anchor.y(), item.anchor.z(), float(place.size.width()),
                                float(place.size.height()), float(place.offset.x()), float(place.offset.y()),
                                float(place.uv.x()), float(place.uv.y()), float(place.uv.width()),
                                float(place.uv.height()), item.alpha});
        }
        // All placed; or more labels than one atlas holds, and those that
        // fit are drawn.
        if (!full || attempt > 0)
            return;
        // No room left: the atlas starts again with this frame's labels.
        atlas_.clear();
        // Every memo is reset, including those of labels not seen in this frame, because their
        // rectangles pointed into the atlas that was just emptied.
        for (LabelMemo &memo : label_memos_)
            memo.place = {};
    }
}

// Draws the labels already in label_buffer_, and expects its caller to have turned blending on.
// The depth test stays on while depth writes are off, so a label does not cut a hole into the one
// behind it.
void SceneRenderer::draw_labels() {
    if (label_data_.empty())
        return;
    label_.bind();
    label_.setUniformValue("u_view_projection", view_projection_);
    label_.setUniformValue("u_viewport_pixels",
                           QVector2D(float(viewport_.width()), float(viewport_.height())));
    label_.setUniformValue("u_texture", 0);
    // Binding a material's textures leaves another unit active, so unit 0 is chosen again before
    // the atlas is bound.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(label_vao_);
    const GLsizei count = GLsizei(label_data_.size() / FLOATS_PER_LABEL);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.draw_calls;
    stats_.labels += count;
}

// Adds to the region the spheres of the copies in one run of floats. With other given, equal
// copies at the same index are skipped: if the second of three trees moved, only the floats from
// 18 to 35 count. Stops once the region has no bounds.
void SceneRenderer::add_copies(ScreenRegion &region, const Batch &batch, const std::vector<float> &copies,
                               const std::vector<float> *other) {
    const Bounds &bounds = bounds_of(batch.mesh);
    for (size_t at = 0; at + FLOATS_PER_INSTANCE <= copies.size(); at += FLOATS_PER_INSTANCE) {
        // Only copies that differ from the other frame's at the same place.
        if (other && at + FLOATS_PER_INSTANCE <= other->size() &&
            std::equal(copies.begin() + ptrdiff_t(at), copies.begin() + ptrdiff_t(at + FLOATS_PER_INSTANCE),
                       other->begin() + ptrdiff_t(at)))
            continue;
        const QMatrix4x4 model = copy_matrix(copies.data() + at);
        region.add_sphere(model.map(bounds.centre), bounds.radius * largest_scale(model));
        if (region.unbounded())
            return;
    }
}

// Finds the part of the screen that differs from the last frame. No value means that the frame
// cannot be drawn as a rectangle; an empty rectangle means that the change cannot be seen. It must
// run before the new data is sent, while sent still describes the old picture.
std::optional<QRect> SceneRenderer::changed_rect(unsigned framebuffer, QSize pixels, bool labels_changed) {
    const FrameRecord &last = last_frame_;
    if (!last.valid || labels_changed || last.framebuffer != framebuffer || last.pixels != pixels ||
        last.view_projection != view_projection_ || last.eye != eye_ || last.viewport != viewport_ ||
        last.atlas_version != atlas_.version())
        return std::nullopt;
    // The batches both frames draw must keep their order, or blended ones
    // would cross over anywhere on the screen.
    std::vector<const Batch *> kept_now;
    // Compares the order of the batches found in both frames. From A B C to A C D both lists are A
    // C, and the rectangle will do; from A B C to A C B they differ, and the whole view is drawn.
    for (const Batch *batch : drawn_)
        if (std::find(last.batches.begin(), last.batches.end(), batch) != last.batches.end())
            kept_now.push_back(batch);
    std::vector<const Batch *> kept_before;
    for (const Batch *batch : last.batches)
        if (std::find(drawn_.begin(), drawn_.end(), batch) != drawn_.end())
            kept_before.push_back(batch);
    if (kept_now != kept_before)
        return std::nullopt;

    ScreenRegion region(view_projection_);
    for (const Batch *batch : last.batches) {
        const bool kept = std::find(drawn_.begin(), drawn_.end(), batch) != drawn_.end();
        if (!kept) {
            // Gone: where it stood. Its buffer still holds what was drawn.
            add_copies(region, *batch, batch->sent, nullptr);
        } else if (batch->sent != batch->data) {
            // With equal counts the copies are compared index by index. A copy added or removed
            // shifts those after it, so with unequal counts all copies of both frames are taken.
            const bool same_count = batch->sent.size() == batch->data.size();
            // A moved copy touches two places: the old one has to be cleared and the new one
            // drawn.
            add_copies(region, *batch, batch->sent, same_count ? &batch->data : nullptr);
            add_copies(region, *batch, batch->data, same_count ? &batch->sent : nullptr);
        }
        if (region.unbounded())
            return std::nullopt;
    }
    // A batch that is new to the screen may still hold sent data from an earlier time, so its
    // present data alone counts.
    for (const Batch *batch : drawn_)
        if (std::find(last.batches.begin(), last.batches.end(), batch) == last.batches.end())
            add_copies(region, *batch, batch->data, nullptr);
    if (region.unbounded())
        return std::nullopt;
    const QRect rect = region.pixel_rect(pixels);
    // Past a third of the screen, picking the copies that touch it costs
    // more than it saves.
    if (qint64(rect.width()) * rect.height() * 3 > qint64(pixels.width()) * pixels.height())
        return std::nullopt;
    return rect;
}

// Redraws one rectangle and leaves the rest of the framebuffer as the last frame left it. The
// rectangle is cleared first, so everything that reaches into it is drawn again, changed or not.
// It goes to glScissor() as it is, so its y counts from the bottom.
void SceneRenderer::draw_in(const QRect &rect, QSize pixels) {
    const std::array<QVector4D, 6> whole = planes_;
    // in_view() now tests against the rectangle's own narrow volume. The planes of the whole view
    // are put back at the end.
    planes_ = ScreenRegion(view_projection_).planes(rect, pixels);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x(), rect.y(), rect.width(), rect.height());
    // Clearing obeys the scissor, so the pixels outside the rectangle keep their colour and depth.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bool blending = false;
    for (Batch *batch : drawn_) {
        if (batch->blended && !blending) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        // The copies that reach into the rectangle, in their order.
        subset_.clear();
        for (size_t at = 0; at + FLOATS_PER_INSTANCE <= batch->data.size(); at += FLOATS_PER_INSTANCE)
            if (in_view(batch->mesh, copy_matrix(batch->data.data() + at)))
                subset_.insert(subset_.end(), batch->data.begin() + ptrdiff_t(at),
                               batch->data.begin() + ptrdiff_t(at + FLOATS_PER_INSTANCE));
        if (subset_.empty()) {
            // Still brought up to date for the frames after this one.
            if (!batch->buffer)
                glGenBuffers(1, &batch->buffer);
            send(batch->buffer, batch->sent, batch->data);
            continue;
        }
        // When every copy is in the rectangle, the batch's own buffer serves and no second upload
        // is needed.
        draw_batch(*batch, subset_.size() == batch->data.size() ? nullptr : &subset_);
    }
    // Needed for the labels even when no batch was blended. They are drawn whole, and the scissor
    // cuts them to the rectangle.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw_labels();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    planes_ = whole;
    stats_.partial = true;
}

// Draws the batches from the first index up to, but not including, the second into the framebuffer
// now bound, without clearing it. The batches are sorted with blended ones last, so blending is
// switched on once and stays on to the end.
void SceneRenderer::draw_range(size_t from, size_t to, bool labels) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    bool blending = false;
    for (size_t at = from; at < to; ++at) {
        Batch *batch = drawn_[at];
        if (batch->blended && !blending) {
            glEnable(GL_BLEND);
            // Alpha gets its own factors so that the framebuffer stays opaque. Half-transparent
            // over an alpha of 1 gives 0.5 + 0.5 = 1; with the colour's factors it would be 0.25 +
            // 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        draw_batch(*batch);
    }
    if (labels) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        draw_labels();
    }
    // Depth writes must be back on before the next clear, as glClear() leaves the depth buffer
    // untouched while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Counts how many batches at the start of the order are the same as in the last frame, with
// nothing new to send. If C changed in A B C D, the answer is 2. A new camera, size or framebuffer
// gives 0. Labels are not looked at, because the layer holds none.
size_t SceneRenderer::unchanged_prefix(unsigned framebuffer, QSize pixels) const {
    const FrameRecord &last = last_frame_;
    if (!last.valid || last.framebuffer != framebuffer || last.pixels != pixels ||
        last.view_projection != view_projection_ || last.eye != eye_ || last.viewport != viewport_)
        return 0;
    size_t same = 0;
    while (same < drawn_.size() && same < last.batches.size() && drawn_[same] == last.batches[same] &&
           drawn_[same]->sent == drawn_[same]->data)
        ++same;
    return same;
}

// Copies a stored picture of the first batches, colour and depth, into the framebuffer and draws
// the remaining batches over it. The layer is made on first use and again after render() marks it
// invalid. On false the caller has to clear and draw everything itself.
bool SceneRenderer::draw_from_layer(size_t prefix, unsigned framebuffer, QSize pixels) {
    if (layer_.broken)
        return false;
    if (!layer_.valid) {
        if (!layer_.target || layer_.target->size() != pixels) {
            QOpenGLFramebufferObjectFormat format;
            format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
            layer_.target = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
        }
        if (!layer_.target->isValid()) {
            // Once set, later frames return at the top and do not try again.
            layer_.broken = true;
            layer_.target.reset();
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, layer_.target->handle());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        draw_range(0, prefix, false);
        layer_.batches.assign(drawn_.begin(), drawn_.begin() + ptrdiff_t(prefix));
        layer_.valid = true;
    }
    // Empties the queue of older GL errors, so that the check below speaks for the copy alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, layer_.target->handle());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Depth is copied too, so that what is drawn next is hidden behind the layer's surfaces. GL
    // allows depth and stencil to be copied only with GL_NEAREST.
    glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(), pixels.height(),
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    // Bound for both reading and drawing before the check, so that a failed copy still leaves the
    // caller's framebuffer in place.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (glGetError() != GL_NO_ERROR) {
        // Depth formats that do not match: every frame is drawn whole.
        layer_ = {};
        layer_.broken = true;
        return false;
    }
    // Starts from the layer's own count, not from prefix: an older layer may hold fewer batches
    // than are unchanged now, and those in between still have to be drawn.
    draw_range(layer_.batches.size(), drawn_.size(), true);
    stats_.layered = true;
    return true;
}

// True when the framebuffer already shows this frame. changed_ covers the copies, labels and
// atlas, so render() must have finished those checks first; what is left to compare is the view,
// the target and the batches in their order.
bool SceneRenderer::same_as_last_frame(unsigned framebuffer, QSize pixels) {
    const FrameRecord &last = last_frame_;
    if (!last.valid || changed_ || last.framebuffer != framebuffer || last.pixels != pixels ||
        last.view_projection != view_projection_ || last.eye != eye_ || last.viewport != viewport_ ||
        last.atlas_version != atlas_.version() || last.batches.size() != drawn_.size())
        return false;
    for (size_t i = 0; i < drawn_.size(); ++i)
        if (last.batches[i] != drawn_[i])
            return false;
    return true;
}

// Frees what has gone unused for more than KEEP_UNUSED_FRAMES: at frame 1000, something last used
// at 759 goes and at 760 stays. The context must be current. A mesh that is dropped here is
// uploaded again by gpu_mesh() when it is next drawn.
void SceneRenderer::release_unused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.last_used > KEEP_UNUSED_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertex_buffer);
            glDeleteBuffers(1, &it->second.index_buffer);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (frame_ - it->second.last_used > KEEP_UNUSED_FRAMES) {
            glDeleteBuffers(1, &it->second.buffer);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
    // Bounds hold no GL objects, so they go by the life of their mesh and not by age.
    std::erase_if(bounds_, [](const auto &entry) { return entry.second.source.expired(); });
    std::erase_if(textures_,
                  [this](const auto &entry) { return frame_ - entry.second.last_used > KEEP_UNUSED_FRAMES; });
    label_memos_.removeIf(
        [this](const auto &entry) { return frame_ - entry.value().last_used > KEEP_UNUSED_FRAMES; });
}

// Draws one frame into the framebuffer that is bound on entry. The steps build on each other: the
// camera's values come before collect(), and all comparisons with the last frame come before
// anything sends the batches' new data.
void SceneRenderer::render(const SceneNode &root, const SceneNode &camera, QSize pixels) {
    ++frame_;
    // Kept so that a reused frame can still report the counts of the picture on screen.
    const Stats shown = stats_;
    stats_ = {};
    if (!ready_) {
        glViewport(0, 0, pixels.width(), pixels.height());
        glClearColor(0.53f, 0.74f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    GLint framebuffer = 0;
    // A widget may draw into a framebuffer of its own instead of 0. The number is read here
    // because the layer has to bind another one and then come back.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    view_projection_ = projection::projection_matrix(camera.lens) * projection::view_matrix(camera);
    eye_ = camera.world_position();
    viewport_ = camera.lens.viewport;
    planes_ = view_planes(view_projection_);
    changed_ = false;

    drawn_.clear();
    labels_.clear();
    collect(root, QMatrix4x4(), 1.0f);
    // Opaque ones first, the ground last of them: what stands on it is
    // drawn before it, so the ground's many pixels hidden there fail the
    // depth test before they are shaded. Then the blended ones, farthest
    // first.
    const auto rank = [](const Batch *batch) {
        return batch->blended ? 2 : (batch->material->shader == QLatin1String("FlatTerrain3D") ? 1 : 0);
    };
    // The sort is stable, so opaque batches of equal rank keep the order of the tree. An unchanged
    // scene thus gives the same order each frame, which the comparisons with the last frame depend
    // on.
    std::stable_sort(drawn_.begin(), drawn_.end(), [&rank](const Batch *a, const Batch *b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return a->blended && a->depth > b->depth;
    });
    // Placing a label can change the atlas picture even when the label floats stay the same, so
    // its version is compared before and after.
    const quint64 atlas_before = atlas_.version();
    prepare_labels();
    const bool labels_changed = label_sent_ != label_data_;
    if (labels_changed) {
        glBindBuffer(GL_ARRAY_BUFFER, label_buffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(label_data_.size() * sizeof(float)), label_data_.data(),
                     GL_DYNAMIC_DRAW);
        label_sent_ = label_data_;
        stats_.uploaded_bytes += qint64(label_data_.size() * sizeof(float));
        changed_ = true;
    }
    if (atlas_.version() != atlas_before)
        changed_ = true;
    for (const Batch *batch : drawn_)
        if (batch->sent != batch->data)
            changed_ = true;

    // Returning without drawing relies on the framebuffer still holding the last picture. The
    // record of the last frame stays true and needs no update.
    if (same_as_last_frame(unsigned(framebuffer), pixels)) {
        stats_ = shown;
        stats_.uploaded_bytes = 0;
        stats_.reused = true;
        return;
    }

    // The kept first batches stay good while every frame since leaves them as
    // they were.
    const size_t prefix = unchanged_prefix(unsigned(framebuffer), pixels);
    // One of the layer's batches has changed, or the view has, since a new view makes the prefix
    // 0. The layer must then be made again before it is used.
    if (prefix < layer_.batches.size())
        layer_.valid = false;

    // The GL state is set afresh for each drawn frame, since other code may have used the context
    // in between.
    glViewport(0, 0, pixels.width(), pixels.height());
    glClearColor(0.53f, 0.74f, 0.9f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The ways to draw are tried from the cheapest up: one rectangle, then the rest over the
    // layer, then the whole view.
    if (const std::optional<QRect> rect = changed_rect(unsigned(framebuffer), pixels, labels_changed)) {
        if (!rect->isEmpty()) {
            draw_in(*rect, pixels);
        } else {
            // What changed lies off the framebuffer: nothing to draw, but
            // the buffers follow.
            for (Batch *batch : drawn_) {
                if (!batch->buffer)
                    glGenBuffers(1, &batch->buffer);
                send(batch->buffer, batch->sent, batch->data);
            }
        }
    } else if (prefix == 0 || !draw_from_layer(prefix, unsigned(framebuffer), pixels)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_range(0, drawn_.size(), true);
    }

    last_frame_.framebuffer = unsigned(framebuffer);
    last_frame_.pixels = pixels;
    last_frame_.view_projection = view_projection_;
    last_frame_.eye = eye_;
    last_frame_.viewport = viewport_;
    last_frame_.atlas_version = atlas_.version();
    // These pointers stay good until the next frame: the batches were all used just now, and
    // release_unused() drops none that young.
    last_frame_.batches.assign(drawn_.begin(), drawn_.end());
    last_frame_.valid = true;
    // Only after a drawn frame: all it used has just been marked.
    if (++drawn_frames_ % 60 == 0)
        release_unused();
}
