#include "map/3d/GltfModel.h"

#include <tiny_gltf.h>

#include <QQuaternion>

#include <cstring>
#include <functional>
#include <optional>

namespace {

// Pictures inside a model are never decoded: the map's textures come from
// their own files.
bool skip_image(tinygltf::Image *, const int, std::string *, std::string *, int, int, const unsigned char *,
                int, void *) {
    // True tells tinygltf the picture was handled, so a model with pictures inside still loads.
    return true;
}

// A float accessor of `components` per element, checked against its buffer.
std::optional<std::vector<float>> read_floats(const tinygltf::Model &model, int accessor_index,
                                              int components, QString &error) {
    if (accessor_index < 0 || accessor_index >= int(model.accessors.size())) {
        error = QStringLiteral("accessor %1 does not exist").arg(accessor_index);
        return std::nullopt;
    }
    const tinygltf::Accessor &accessor = model.accessors[size_t(accessor_index)];
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(uint32_t(accessor.type)) != components) {
        error =
            QStringLiteral("accessor %1 is not %2 floats per element").arg(accessor_index).arg(components);
        return std::nullopt;
    }
    if (accessor.bufferView < 0 || accessor.bufferView >= int(model.bufferViews.size())) {
        error = QStringLiteral("accessor %1 has no buffer view").arg(accessor_index);
        return std::nullopt;
    }
    const tinygltf::BufferView &view = model.bufferViews[size_t(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= int(model.buffers.size())) {
        error = QStringLiteral("buffer view %1 has no buffer").arg(accessor.bufferView);
        return std::nullopt;
    }
    const std::vector<unsigned char> &data = model.buffers[size_t(view.buffer)].data;
    const size_t element = size_t(components) * sizeof(float);
    // A stride of 0 means that elements are tightly packed: three floats then step by 12 bytes.
    // Interleaved vertices give a larger stride, such as 32 for position, normal and texture
    // coordinates.
    const size_t stride = view.byteStride ? view.byteStride : element;
    const size_t start = view.byteOffset + accessor.byteOffset;
    const size_t count = accessor.count;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 32 need 2 x 32 + 12 = 76 bytes, not 96. Testing count first matters, because count -
    // 1 would wrap round for an empty accessor.
    if (stride < element || view.byteOffset + view.byteLength > data.size() ||
        (count > 0 && start + (count - 1) * stride + element > view.byteOffset + view.byteLength)) {
        error = QStringLiteral("accessor %1 reaches past its buffer").arg(accessor_index);
        return std::nullopt;
    }
    std::vector<float> values(count * size_t(components));
    // memcpy accepts any alignment, and copying element by element drops the gaps of interleaved
    // data, so the result is packed.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(values.data() + i * size_t(components), data.data() + start + i * stride, element);
    return values;
}

// Widens indices of 1, 2 or 4 bytes to 32 bits. Bounds follow the same rule as in read_floats();
// whether an index names a real vertex is checked later by read_primitive().
std::optional<std::vector<quint32>> read_indices(const tinygltf::Model &model, int accessor_index,
                                                 QString &error) {
    if (accessor_index < 0 || accessor_index >= int(model.accessors.size())) {
        error = QStringLiteral("index accessor %1 does not exist").arg(accessor_index);
        return std::nullopt;
    }
    const tinygltf::Accessor &accessor = model.accessors[size_t(accessor_index)];
    size_t size = 0;
    switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        size = 1;
        break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        size = 2;
        break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        size = 4;
        break;
    default:
        error = QStringLiteral("index accessor %1 is not unsigned").arg(accessor_index);
        return std::nullopt;
    }
    if (accessor.type != TINYGLTF_TYPE_SCALAR || accessor.bufferView < 0 ||
        accessor.bufferView >= int(model.bufferViews.size())) {
        error = QStringLiteral("index accessor %1 is malformed").arg(accessor_index);
        return std::nullopt;
    }
    const tinygltf::BufferView &view = model.bufferViews[size_t(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= int(model.buffers.size())) {
        error = QStringLiteral("buffer view %1 has no buffer").arg(accessor.bufferView);
        return std::nullopt;
    }
    const std::vector<unsigned char> &data = model.buffers[size_t(view.buffer)].data;
    const size_t stride = view.byteStride ? view.byteStride : size;
    const size_t start = view.byteOffset + accessor.byteOffset;
    const size_t count = accessor.count;
    if (stride < size || view.byteOffset + view.byteLength > data.size() ||
        (count > 0 && start + (count - 1) * stride + size > view.byteOffset + view.byteLength)) {
        error = QStringLiteral("index accessor %1 reaches past its buffer").arg(accessor_index);
        return std::nullopt;
    }
    std::vector<quint32> indices(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char *p = data.data() + start + i * stride;
        quint32 value = 0;
        if (size == 1)
            value = *p;
        else if (size == 2) {
            // The two bytes go through a quint16: copied straight into the wider value they would
            // land in the wrong half on a big-endian machine.
            quint16 v16;
            std::memcpy(&v16, p, 2);
            value = v16;
        } else
            std::memcpy(&value, p, 4);
        indices[i] = value;
    }
    return indices;
}

// Positions come first because they set the vertex count that the other attributes and the indices
// are checked against.
std::optional<std::shared_ptr<Mesh>> read_primitive(const tinygltf::Model &model,
                                                    const tinygltf::Primitive &primitive, QString &error) {
    const auto attribute = [&](const char *name) {
        const auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    const int position_index = attribute("POSITION");
    if (position_index < 0) {
        error = QStringLiteral("a mesh has no positions");
        return std::nullopt;
    }
    const auto positions = read_floats(model, position_index, 3, error);
    if (!positions)
        return std::nullopt;
    const size_t count = positions->size() / 3;
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.resize(count);
    for (size_t i = 0; i < count; ++i)
        mesh->vertices[i].position =
            QVector3D((*positions)[3 * i], (*positions)[3 * i + 1], (*positions)[3 * i + 2]);

    // Returns true for an absent attribute, which leaves the vertex defaults in place, and false
    // only for one that is present but unusable. The calls below are joined with ||, so the first
    // failure stops the chain and its error text survives.
    const auto optional_attribute = [&](const char *name, int components,
                                        const std::function<void(MeshVertex &, const float *)> &set) {
        const int index = attribute(name);
        if (index < 0)
            return true;
        const auto values = read_floats(model, index, components, error);
        if (!values)
            return false;
        if (values->size() / size_t(components) != count) {
            error = QStringLiteral("a mesh's %1 do not match its positions").arg(QString::fromLatin1(name));
            return false;
        }
        for (size_t i = 0; i < count; ++i)
            set(mesh->vertices[i], values->data() + i * size_t(components));
        return true;
    };
    if (!optional_attribute("NORMAL", 3,
                            [](MeshVertex &v, const float *f) {
                                v.normal = {f[0], f[1], f[2]};
                            }) ||
        !optional_attribute("TEXCOORD_0", 2,
                            [](MeshVertex &v, const float *f) {
                                v.uv = {f[0], f[1]};
                            }) ||
        !optional_attribute("TANGENT", 4, [](MeshVertex &v, const float *f) {
            v.tangent = {f[0], f[1], f[2], f[3]};
        }))
        return std::nullopt;
    mesh->has_tangents = attribute("TANGENT") >= 0;

    // -1 stands for a mesh without indices, whose vertices then form triangles in the order they
    // are stored: six vertices become 0 to 5, two triangles.
    if (primitive.indices >= 0) {
        auto indices = read_indices(model, primitive.indices, error);
        if (!indices)
            return std::nullopt;
        // One index out of range refuses the model, so an accepted mesh has none past its
        // vertices.
        for (quint32 index : *indices)
            if (index >= count) {
                error = QStringLiteral("a mesh's index %1 is past its %2 vertices").arg(index).arg(count);
                return std::nullopt;
            }
        mesh->indices = std::move(*indices);
    } else {
        mesh->indices.resize(count);
        for (size_t i = 0; i < count; ++i)
            mesh->indices[i] = quint32(i);
    }
    // Three indices make a triangle: 7 are refused, while 0 pass and give an empty mesh.
    if (mesh->indices.size() % 3 != 0) {
        error = QStringLiteral("a mesh's triangles are incomplete");
        return std::nullopt;
    }
    return mesh;
}

// A full matrix wins over separate parts. Otherwise the parts are multiplied as translation,
// rotation, scale, the order glTF sets, so a point is scaled first and moved last; a node with
// neither keeps the identity.
QMatrix4x4 node_transform(const tinygltf::Node &node) {
    QMatrix4x4 m;
    if (node.matrix.size() == 16) {
        // glTF matrices are column-major.
        float values[16];
        for (int i = 0; i < 16; ++i)
            values[i] = float(node.matrix[size_t(i)]);
        // QMatrix4x4 reads its array row by row, so the transpose restores the file's columns;
        // without it the translation in values 12 to 14 would end up in the bottom row.
        return QMatrix4x4(values).transposed();
    }
    if (node.translation.size() == 3)
        m.translate(float(node.translation[0]), float(node.translation[1]), float(node.translation[2]));
    // glTF stores a quaternion as x, y, z, w; QQuaternion takes the scalar w first.
    if (node.rotation.size() == 4)
        m.rotate(QQuaternion(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
                             float(node.rotation[2])));
    if (node.scale.size() == 3)
        m.scale(float(node.scale[0]), float(node.scale[1]), float(node.scale[2]));
    return m;
}

} // namespace

int GltfModel::mesh_count() const {
    int count = 0;
    for (const Node &node : nodes)
        count += int(node.meshes.size());
    return count;
}

std::unique_ptr<SceneNode> GltfModel::instantiate(const QString &root_name) const {
    auto root = std::make_unique<SceneNode>(root_name);
    // A std::function, because the lambda calls itself by name. The recursion ends because the
    // loader gives a node at most one parent and roots none.
    const std::function<void(SceneNode &, int)> add = [&](SceneNode &parent, int index) {
        const Node &source = nodes[size_t(index)];
        auto node = std::make_unique<SceneNode>(source.name);
        // Our nodes keep a position, rotation and scale; a model's matrix is
        // split into them (no shear in the models we make).
        const QMatrix4x4 &m = source.transform;
        // Each column is an axis after rotation and scaling: its length is the scale and the rest
        // is the direction. A third column of (0, 0, 2) gives a z scale of 2 and the axis (0, 0,
        // 1).
        const QVector3D column0 = m.column(0).toVector3D(), column1 = m.column(1).toVector3D(),
                        column2 = m.column(2).toVector3D();
        node->position = m.column(3).toVector3D();
        node->scale = QVector3D(column0.length(), column1.length(), column2.length());
        // An axis of length 0 has no direction and would divide by zero, so such a node keeps its
        // default rotation.
        if (!node->scale.isNull() && node->scale.x() > 0 && node->scale.y() > 0 && node->scale.z() > 0)
            node->rotation = QQuaternion::fromAxes(column0 / node->scale.x(), column1 / node->scale.y(),
                                                   column2 / node->scale.z());
        for (size_t i = 0; i < source.meshes.size(); ++i) {
            auto mesh_node = std::make_unique<SceneNode>(source.meshes.size() == 1
                                                             ? source.name + QStringLiteral("_mesh")
                                                             : source.name + QStringLiteral("_mesh%1").arg(i),
                                                         SceneNode::Kind::mesh);
            mesh_node->mesh = source.meshes[i];
            if (i < source.stand_ins.size())
                mesh_node->stand_in = source.stand_ins[i];
            node->add_child(std::move(mesh_node));
        }
        SceneNode &added = *parent.add_child(std::move(node));
        for (int child : source.children)
            add(added, child);
    };
    for (int index : roots)
        add(*root, index);
    return root;
}

GltfLoadResult load_gltf_binary(const QByteArray &bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("glTF"))
        return {nullptr, QStringLiteral("not a binary glTF file (no glTF header)")};
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&skip_image, nullptr);
    tinygltf::Model source;
    std::string error_text;
    std::string warning_text;
    if (!loader.LoadBinaryFromMemory(&source, &error_text, &warning_text,
                                     reinterpret_cast<const unsigned char *>(bytes.constData()),
                                     unsigned(bytes.size()))) {
        return {nullptr,
                QStringLiteral("unreadable glTF: %1").arg(QString::fromStdString(error_text).trimmed())};
    }

    auto model = std::make_shared<GltfModel>();
    QString error;
    // Indexed by the file's mesh number, with one part for each triangle primitive; skipped points
    // and lines leave no slot, so a mesh may have an empty list.
    std::vector<std::vector<std::shared_ptr<const Mesh>>> meshes;
    std::vector<bool> drawn_meshes(source.meshes.size(), false);
    for (const tinygltf::Mesh &mesh : source.meshes) {
        std::vector<std::shared_ptr<const Mesh>> parts;
        for (const tinygltf::Primitive &primitive : mesh.primitives) {
            // glTF takes a missing mode as triangles; -1 is tinygltf's unset value.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
                continue;
            auto part = read_primitive(source, primitive, error);
            if (!part)
                return {nullptr, error};
            parts.push_back(std::move(*part));
        }
        meshes.push_back(std::move(parts));
    }

    const int node_count = int(source.nodes.size());
    // The nodes that are stand-ins of others, and so out of the tree.
    std::vector<int> stand_in_of(size_t(node_count), -1);
    for (int i = 0; i < node_count; ++i) {
        const auto lod = source.nodes[size_t(i)].extensions.find("MSFT_lod");
        if (lod == source.nodes[size_t(i)].extensions.end())
            continue;
        const tinygltf::Value &ids = lod->second.Get("ids");
        if (!ids.IsArray() || ids.ArrayLen() == 0 || !ids.Get(0).IsNumber())
            return {nullptr, QStringLiteral("node %1 names its stand-in wrongly").arg(i)};
        const int stand_in = ids.Get(0).GetNumberAsInt();
        if (stand_in < 0 || stand_in >= node_count || stand_in == i || stand_in_of[size_t(stand_in)] >= 0)
            return {nullptr, QStringLiteral("node %1 names node %2 as its stand-in").arg(i).arg(stand_in)};
        stand_in_of[size_t(stand_in)] = i;
    }

    std::vector<int> parent_count(size_t(node_count), 0);
    for (int i = 0; i < node_count; ++i) {
        const tinygltf::Node &node = source.nodes[size_t(i)];
        GltfModel::Node ours;
        ours.name = QString::fromStdString(node.name);
        ours.transform = node_transform(node);
        if (node.mesh >= int(meshes.size()))
            return {nullptr, QStringLiteral("a node refers to mesh %1, which does not exist").arg(node.mesh)};
        if (node.mesh >= 0 && stand_in_of[size_t(i)] < 0) {
            ours.meshes = meshes[size_t(node.mesh)];
            drawn_meshes[size_t(node.mesh)] = true;
        }
        for (int child : node.children) {
            if (child < 0 || child >= node_count)
                return {nullptr, QStringLiteral("a node refers to node %1, which does not exist").arg(child)};
            // A node with two parents would make a loop or a shared subtree.
            if (++parent_count[size_t(child)] > 1)
                return {nullptr, QStringLiteral("node %1 has more than one parent").arg(child)};
            ours.children.push_back(child);
        }
        model->nodes.push_back(std::move(ours));
    }
    for (int i = 0; i < node_count; ++i) {
        const int owner = stand_in_of[size_t(i)];
        if (owner < 0)
            continue;
        const int mesh = source.nodes[size_t(i)].mesh;
        if (mesh < 0 || parent_count[size_t(i)] > 0 || !source.nodes[size_t(i)].children.empty() ||
            meshes[size_t(mesh)].size() != model->nodes[size_t(owner)].meshes.size())
            return {nullptr, QStringLiteral("stand-in node %1 does not match node %2").arg(i).arg(owner)};
        model->nodes[size_t(owner)].stand_ins = meshes[size_t(mesh)];
    }
    // Whether a surface is seen from both sides; one without a material is
    // single-sided, as glTF's default material is.
    for (size_t m = 0; m < source.meshes.size(); ++m)
        for (const tinygltf::Primitive &primitive : source.meshes[m].primitives)
            if (drawn_meshes[m] && primitive.material >= 0 &&
                primitive.material < int(source.materials.size()) &&
                source.materials[size_t(primitive.material)].doubleSided)
                model->double_sided = true;
    const int scene = source.defaultScene >= 0 ? source.defaultScene : 0;
    if (scene < int(source.scenes.size())) {
        for (int root : source.scenes[size_t(scene)].nodes) {
            if (root < 0 || root >= node_count || parent_count[size_t(root)] > 0 ||
                stand_in_of[size_t(root)] >= 0)
                return {nullptr, QStringLiteral("the scene's node %1 is not a root node").arg(root)};
            model->roots.push_back(root);
        }
    } else {
        for (int i = 0; i < node_count; ++i)
            if (parent_count[size_t(i)] == 0 && stand_in_of[size_t(i)] < 0)
                model->roots.push_back(i);
    }
    // A loop among the nodes would leave some of them unreachable from every
    // root; walking from the roots with a visit count catches it.
    std::vector<int> visits(size_t(node_count), 0);
    std::vector<int> stack = model->roots;
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        // Nodes have at most one parent and roots none, so a second visit means that the scene
        // lists a root twice.
        if (++visits[size_t(index)] > 1)
            return {nullptr, QStringLiteral("node %1 is reached twice").arg(index)};
        for (int child : model->nodes[size_t(index)].children)
            stack.push_back(child);
    }
    // A model with only points or lines has had its primitives skipped and ends here.
    if (model->mesh_count() == 0)
        return {nullptr, QStringLiteral("the model holds no triangles")};
    return {model, {}};
}
