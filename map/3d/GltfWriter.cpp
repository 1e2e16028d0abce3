#include "map/3d/GltfWriter.h"

#include <tiny_gltf.h>

#include <cstring>
#include <sstream>

namespace {

// Returns the byte offset at which the data starts, counted after the padding: a buffer of 10
// bytes is filled to 12, so three floats land at 12 and end at 24.
template <typename T> size_t append(std::vector<unsigned char> &buffer, const T *data, size_t count) {
    // Every view starts on a 4-byte boundary.
    while (buffer.size() % 4 != 0)
        buffer.push_back(0);
    const size_t offset = buffer.size();
    buffer.resize(offset + count * sizeof(T));
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0)
        std::memcpy(buffer.data() + offset, data, count * sizeof(T));
    return offset;
}

// No stride is set, so readers take the elements as tightly packed.
int add_view(tinygltf::Model &model, size_t offset, size_t length, int target) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = length;
    view.target = target;
    model.bufferViews.push_back(view);
    return int(model.bufferViews.size() - 1);
}

// The count is in elements, not in floats: 24 positions are 72 floats but a count of 24. The
// bounds may stay empty except for positions, where glTF requires them.
int add_accessor(tinygltf::Model &model, int view, int component, int type, size_t count,
                 std::vector<double> min = {}, std::vector<double> max = {}) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = component;
    accessor.type = type;
    accessor.count = count;
    accessor.minValues = std::move(min);
    accessor.maxValues = std::move(max);
    model.accessors.push_back(accessor);
    return int(model.accessors.size() - 1);
}

// The mesh's arrays into the buffer, as one primitive.
tinygltf::Primitive add_primitive(tinygltf::Model &model, tinygltf::Buffer &buffer, const Mesh &mesh) {
    // Each attribute is gathered into an array of its own, so its view can be tightly packed. A
    // vertex takes 3 + 3 + 2 floats, 32 bytes in all.
    std::vector<float> positions, normals, uvs;
    for (const MeshVertex &v : mesh.vertices) {
        positions.insert(positions.end(), {v.position.x(), v.position.y(), v.position.z()});
        normals.insert(normals.end(), {v.normal.x(), v.normal.y(), v.normal.z()});
        uvs.insert(uvs.end(), {v.uv.x(), v.uv.y()});
    }
    const QVector3D low = mesh.bounds_min(), high = mesh.bounds_max();
    const size_t count = mesh.vertices.size();
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    // The offset has to come from append, since padding may move the start past the old end of the
    // buffer.
    size_t offset = append(buffer.data, positions.data(), positions.size());
    primitive.attributes["POSITION"] =
        add_accessor(model, add_view(model, offset, positions.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count, {low.x(), low.y(), low.z()},
                     {high.x(), high.y(), high.z()});
    offset = append(buffer.data, normals.data(), normals.size());
    primitive.attributes["NORMAL"] =
        add_accessor(model, add_view(model, offset, normals.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
    offset = append(buffer.data, uvs.data(), uvs.size());
    primitive.attributes["TEXCOORD_0"] =
        add_accessor(model, add_view(model, offset, uvs.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, count);
    // The indices go in unchanged although all meshes share one buffer: they count from the first
    // vertex of this primitive's own accessors. The byte length relies on four bytes per index.
    offset = append(buffer.data, mesh.indices.data(), mesh.indices.size());
    primitive.indices = add_accessor(
        model, add_view(model, offset, mesh.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, mesh.indices.size());
    return primitive;
}

// A node holding the mesh; its index.
int add_mesh_node(tinygltf::Model &model, const std::string &name, tinygltf::Primitive primitive) {
    tinygltf::Mesh gltf_mesh;
    gltf_mesh.name = name;
    gltf_mesh.primitives.push_back(std::move(primitive));
    model.meshes.push_back(gltf_mesh);
    tinygltf::Node node;
    node.name = name;
    node.mesh = int(model.meshes.size() - 1);
    model.nodes.push_back(node);
    return int(model.nodes.size() - 1);
}

} // namespace

QByteArray write_gltf_binary(const std::vector<GltfMeshEntry> &meshes) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Kohandezh modelgen";
    tinygltf::Buffer buffer;
    tinygltf::Scene scene;
    // Minus one means not made yet. The first double-sided entry creates the material and later
    // ones share it.
    int double_sided_material = -1;
    for (const GltfMeshEntry &entry : meshes) {
        const std::string name = entry.name.toStdString();
        tinygltf::Primitive primitive = add_primitive(model, buffer, *entry.mesh);
        if (entry.double_sided) {
            if (double_sided_material < 0) {
                tinygltf::Material material;
                material.name = "double_sided";
                material.doubleSided = true;
                model.materials.push_back(material);
                double_sided_material = int(model.materials.size() - 1);
            }
            primitive.material = double_sided_material;
        }
        const int node = add_mesh_node(model, name, primitive);
        scene.nodes.push_back(node);
        if (entry.stand_in) {
            tinygltf::Primitive far = add_primitive(model, buffer, *entry.stand_in);
            // The primitive was handed to add_mesh_node as a copy, so its material can still be
            // read here.
            far.material = primitive.material;
            const int stand_in = add_mesh_node(model, name + "_far", std::move(far));
            tinygltf::Value::Array ids{tinygltf::Value(stand_in)};
            tinygltf::Value::Object lod{{"ids", tinygltf::Value(ids)}};
            model.nodes[size_t(node)].extensions["MSFT_lod"] = tinygltf::Value(lod);
            if (model.extensionsUsed.empty())
                model.extensionsUsed.push_back("MSFT_lod");
        }
    }
    while (buffer.data.size() % 4 != 0)
        buffer.data.push_back(0);
    model.buffers.push_back(buffer);
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    std::ostringstream stream;
    writer.WriteGltfSceneToStream(&model, stream, false, true);
    const std::string bytes = stream.str();
    // The length is passed explicitly, as binary data holds zero bytes that would end a plain C
    // string early.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}
