#include "map/3d/gl/SceneRenderer.h"

#include "map/3d/Projection.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>

#include <algorithm>

namespace {

constexpr int FLOATS_PER_INSTANCE = 17;
constexpr qint64 KEEP_UNUSED_FRAMES = 240;
const QVector3D SUN_DIRECTION = QVector3D(0.45f, 1.0f, 0.3f).normalized();

const Material &default_material() {
    static const Material material;
    return material;
}

std::unique_ptr<QOpenGLTexture> make_texture(const QImage &image, bool repeat) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    auto texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
    texture->setSize(rgba.width(), rgba.height());
    texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
    texture->setMipLevels(texture->maximumMipLevels());
    texture->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    // Rows go up top first: texture coordinate v = 0 is the picture's top,
    // as glTF and the label quads expect.
    texture->setData(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, rgba.constBits());
    texture->generateMipMaps();
    texture->setMinMagFilters(QOpenGLTexture::LinearMipMapLinear, QOpenGLTexture::Linear);
    texture->setWrapMode(repeat ? QOpenGLTexture::Repeat : QOpenGLTexture::ClampToEdge);
    return texture;
}

QString label_key(const LabelText &l) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(l.text, l.colour.name(QColor::HexArgb))
        .arg(l.font_pixel_size)
        .arg(l.font_family)
        .arg(l.bold)
        .arg(l.outline_size)
        .arg(l.outline_colour.name(QColor::HexArgb));
}

} // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    if (!QOpenGLContext::currentContext())
        return;
    for (auto &[key, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertex_buffer);
        glDeleteBuffers(1, &mesh.index_buffer);
    }
    if (instance_buffer_)
        glDeleteBuffers(1, &instance_buffer_);
    if (label_vao_)
        glDeleteVertexArrays(1, &label_vao_);
    if (label_buffer_)
        glDeleteBuffers(1, &label_buffer_);
}

bool SceneRenderer::build_program(QOpenGLShaderProgram &program, const QString &vertex,
                                  const QString &fragment) {
    // The shader files carry no #version line: GL 3.3 core or GLSL ES 3.00
    // is put in front here, as the context asks.
    const QByteArray header = es_ ? QByteArrayLiteral("#version 300 es\nprecision highp float;\n")
                                  : QByteArrayLiteral("#version 330 core\n");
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

bool SceneRenderer::initialise() {
    initializeOpenGLFunctions();
    es_ = QOpenGLContext::currentContext()->isOpenGLES();
    ready_ = build_program(surface_, QStringLiteral("Assets/Shaders/Surface3D.vert"),
                           QStringLiteral("Assets/Shaders/Surface3D.frag")) &&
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
    QImage flat(1, 1, QImage::Format_RGBA8888);
    flat.fill(QColor(128, 128, 255));
    flat_normal_ = make_texture(flat, true);
    glGenBuffers(1, &instance_buffer_);

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &label_vao_);
    glBindVertexArray(label_vao_);
    glGenBuffers(1, &label_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, label_buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

SceneRenderer::GpuMesh *SceneRenderer::gpu_mesh(const std::shared_ptr<const Mesh> &mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.source.lock() == mesh) {
        it->second.last_used = frame_;
        return &it->second;
    }
    GpuMesh gpu = it != meshes_.end() ? it->second : GpuMesh{};
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertex_buffer);
        glGenBuffers(1, &gpu.index_buffer);
    }
    gpu.source = mesh;
    gpu.lines = mesh->primitive == Mesh::Primitive::lines;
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(quint32)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    for (unsigned location = 4; location <= 8; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    return &(meshes_[mesh.get()] = gpu);
}

QOpenGLTexture *SceneRenderer::texture_for(const QImage &image, QOpenGLTexture *fallback) {
    if (image.isNull())
        return fallback;
    GpuTexture &entry = textures_[image.cacheKey()];
    if (!entry.texture)
        entry.texture = make_texture(image, true);
    entry.last_used = frame_;
    return entry.texture.get();
}

QOpenGLTexture *SceneRenderer::label_texture(const LabelText &label, QSize &size) {
    GpuTexture &entry = label_textures_[label_key(label)];
    if (!entry.texture) {
        QFont font(label.font_family);
        font.setPixelSize(std::max(1, label.font_pixel_size));
        font.setBold(label.bold);
        const QFontMetricsF metrics(font);
        const int pad = label.outline_size + 2;
        const QSize picture_size(int(std::ceil(metrics.horizontalAdvance(label.text))) + 2 * pad,
                                 int(std::ceil(metrics.height())) + 2 * pad);
        QImage picture(picture_size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addText(QPointF(pad, pad + metrics.ascent()), font, label.text);
        if (label.outline_size > 0)
            painter.strokePath(path, QPen(label.outline_colour, 2.0 * label.outline_size, Qt::SolidLine,
                                          Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, label.colour);
        painter.end();
        entry.texture = make_texture(picture, false);
        entry.size = picture.size();
    }
    entry.last_used = frame_;
    size = entry.size;
    return entry.texture.get();
}

void SceneRenderer::collect(const SceneNode &node, const QMatrix4x4 &parent, float parent_alpha,
                            const QVector3D &eye) {
    if (!node.visible)
        return;
    const QMatrix4x4 world = parent * node.local_transform();
    float alpha = parent_alpha;
    if (node.visibility_range.active())
        alpha *= node.visibility_range.evaluate((world.map(QVector3D()) - eye).length(), node.range_shown);
    if (alpha <= 0.0f)
        return;
    const auto add = [&](const QMatrix4x4 &model) {
        const Material *material =
            node.material_override ? node.material_override.get() : &default_material();
        const bool blended = material->alpha_blend || alpha < 1.0f;
        Batch &batch = (blended ? blended_ : opaque_)[{node.mesh.get(), material}];
        if (!batch.mesh) {
            batch.mesh = node.mesh;
            batch.material = material;
            batch.node = &node;
        }
        batch.instances.push_back({model, alpha});
        if (blended)
            batch.depth = std::max(batch.depth, (model.map(QVector3D()) - eye).length());
    };
    switch (node.kind) {
    case SceneNode::Kind::mesh:
        if (node.mesh && !node.mesh->vertices.empty())
            add(world);
        break;
    case SceneNode::Kind::instances:
        if (node.mesh && !node.mesh->vertices.empty())
            for (const QMatrix4x4 &instance : node.instances)
                add(world * instance);
        break;
    case SceneNode::Kind::label:
        if (!node.label.text.isEmpty()) {
            const QVector3D anchor = world.map(QVector3D());
            labels_.push_back({&node, anchor, alpha, (anchor - eye).length()});
        }
        break;
    case SceneNode::Kind::empty:
    case SceneNode::Kind::camera:
        break;
    }
    for (const auto &child : node.children())
        collect(*child, world, alpha, eye);
}

void SceneRenderer::draw_batch(const Batch &batch, const QMatrix4x4 &view_projection, const QVector3D &eye) {
    GpuMesh *mesh = gpu_mesh(batch.mesh);
    const Material &m = *batch.material;
    const bool terrain = m.shader == QLatin1String("FlatTerrain3D");
    QOpenGLShaderProgram &program = terrain ? terrain_ : surface_;
    program.bind();
    program.setUniformValue("u_view_projection", view_projection);
    if (terrain) {
        int unit = 0;
        for (const char *name : {"map_layout_texture", "tex_grass", "tex_sand", "tex_rock", "tex_water"}) {
            const auto it = m.shader_parameters.find(QString::fromLatin1(name));
            const QImage *image =
                it != m.shader_parameters.end() ? std::get_if<QImage>(&it->second) : nullptr;
            QOpenGLTexture *texture = image ? texture_for(*image, white_.get()) : white_.get();
            texture->bind(unsigned(unit));
            program.setUniformValue(name, unit);
            ++unit;
        }
        const auto tiling = m.shader_parameters.find(QStringLiteral("uv_tiling"));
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
        program.setUniformValue("u_normal_enabled", m.normal_enabled && !mesh->lines);
        program.setUniformValue("u_has_tangents", batch.mesh->has_tangents);
        program.setUniformValue("u_unshaded", m.unshaded || mesh->lines);
        program.setUniformValue("u_roughness", m.roughness);
        program.setUniformValue("u_metallic", m.metallic);
        program.setUniformValue("u_specular", m.specular);
        program.setUniformValue("u_emission", m.emissive() ? m.emission * m.emission_energy : QVector3D());
        program.setUniformValue("u_camera_position", eye);
        program.setUniformValue("u_sun_direction", SUN_DIRECTION);
    }
    if (m.two_sided || mesh->lines)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);

    instance_data_.clear();
    instance_data_.reserve(batch.instances.size() * FLOATS_PER_INSTANCE);
    for (const Instance &instance : batch.instances) {
        const float *columns = instance.model.constData();
        instance_data_.insert(instance_data_.end(), columns, columns + 16);
        instance_data_.push_back(instance.alpha);
    }
    glBindVertexArray(mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance_data_.size() * sizeof(float)), instance_data_.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = FLOATS_PER_INSTANCE * sizeof(float);
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void *>(size_t(column) * 4 * sizeof(float)));
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void *>(16 * sizeof(float)));
    const GLsizei count = GLsizei(batch.instances.size());
    if (mesh->lines)
        glDrawArraysInstanced(GL_LINES, 0, mesh->count, count);
    else
        glDrawElementsInstanced(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
    ++stats_.draw_calls;
    stats_.instances += count;
}

void SceneRenderer::draw_labels(const QMatrix4x4 &view_projection, QSizeF viewport) {
    std::stable_sort(labels_.begin(), labels_.end(), [](const LabelItem &a, const LabelItem &b) {
        if (a.node->label.priority != b.node->label.priority)
            return a.node->label.priority < b.node->label.priority;
        return a.depth > b.depth;
    });
    label_.bind();
    label_.setUniformValue("u_view_projection", view_projection);
    label_.setUniformValue("u_viewport_pixels", QVector2D(float(viewport.width()), float(viewport.height())));
    label_.setUniformValue("u_texture", 0);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(label_vao_);
    for (const LabelItem &item : labels_) {
        QSize size;
        label_texture(item.node->label, size)->bind(0);
        label_.setUniformValue("u_anchor", item.anchor);
        label_.setUniformValue("u_size_pixels", QVector2D(float(size.width()), float(size.height())));
        label_.setUniformValue("u_alpha", item.alpha);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats_.draw_calls;
        ++stats_.labels;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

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
    std::erase_if(textures_,
                  [this](const auto &entry) { return frame_ - entry.second.last_used > KEEP_UNUSED_FRAMES; });
    std::erase_if(label_textures_,
                  [this](const auto &entry) { return frame_ - entry.second.last_used > KEEP_UNUSED_FRAMES; });
}

void SceneRenderer::render(const SceneNode &root, const SceneNode &camera, QSize pixels) {
    ++frame_;
    stats_ = {};
    glViewport(0, 0, pixels.width(), pixels.height());
    glClearColor(0.53f, 0.74f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready_)
        return;
    const QMatrix4x4 view_projection =
        projection::projection_matrix(camera.lens) * projection::view_matrix(camera);
    const QVector3D eye = camera.world_position();

    opaque_.clear();
    blended_.clear();
    labels_.clear();
    collect(root, QMatrix4x4(), 1.0f, eye);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const auto &[key, batch] : opaque_)
        draw_batch(batch, view_projection, eye);

    std::vector<const Batch *> blended;
    for (const auto &[key, batch] : blended_)
        blended.push_back(&batch);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Batch *a, const Batch *b) { return a->depth > b->depth; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Batch *batch : blended)
        draw_batch(*batch, view_projection, eye);
    glDepthMask(GL_TRUE);

    draw_labels(view_projection, camera.lens.viewport);
    glDisable(GL_BLEND);
    if (frame_ % 60 == 0)
        release_unused();
}
