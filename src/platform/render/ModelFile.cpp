/*
 * Converts between .glb files and Model, mirroring X and flipping triangle winding in both
 * directions. LoadModel parses the file with tinygltf, has LoadMesh flatten each glTF mesh into
 * one vertex and index list, then reorders the nodes so that parents come first. Element reads go
 * through BufferOf and ElementOffset, which check the file's indices and offsets before memory is
 * touched. SaveModel does the reverse, appending its arrays through AddAccessor to one shared
 * buffer. Both report failure by returning false and filling the optional error string.
 */
#include "platform/render/ModelFile.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace sky::render {
namespace {

// Mirroring is its own inverse, so the same two functions serve loading and saving.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A rotation seen in an X mirror keeps its angle and its axis x, while axis y and z change sign. A
// quarter turn about +Y takes +Z to +X; mirrored it must take +Z to -X, which is the quarter turn
// the other way that negating y gives.
glm::quat Mirror(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }

// Reads element `i` of an accessor as up to four floats (normalised integers become 0..1).
// The buffer behind an accessor, or null when the file's indices point nowhere (a damaged or hostile file).
const tinygltf::Buffer* BufferOf(const tinygltf::Model& m, const tinygltf::Accessor& a, const tinygltf::BufferView** view) {
  // glTF uses -1 for "no view", so the sign is tested before the cast to size_t would turn it into
  // a huge number.
  if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) return nullptr;
  *view = &m.bufferViews[size_t(a.bufferView)];
  if ((*view)->buffer < 0 || size_t((*view)->buffer) >= m.buffers.size()) return nullptr;
  return &m.buffers[size_t((*view)->buffer)];
}

// Where element `i` starts, when `width` bytes from there lie inside the buffer (checked without wrapping).
bool ElementOffset(const tinygltf::BufferView& view, const tinygltf::Accessor& a, const tinygltf::Buffer& buffer,
                   size_t i, size_t stride, size_t width, size_t& offset) {
  // Each subtraction below follows a test that it cannot go under zero, and the division stands in
  // for i * stride, which could wrap for a huge i. With a 100 byte buffer, start 52 and stride 12,
  // i = 3 gives offset 88 and 12 bytes just fit; i = 4 gives offset 100, where 0 bytes remain, so
  // the width test rejects it.
  const size_t limit = buffer.data.size();
  if (view.byteOffset > limit || a.byteOffset > limit - view.byteOffset) return false;
  const size_t start = view.byteOffset + a.byteOffset;
  if (stride != 0 && i > (limit - start) / stride) return false;
  offset = start + i * stride;
  return width <= limit - offset;
}

// Reads element `i` as up to four floats. Entries of `out` beyond the accessor's component count
// keep what the caller put there, which is how LoadMesh supplies defaults. False when the data
// lies outside the buffer or the component type is not one of the four handled below; nothing has
// been written then.
bool ReadElement(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i, float out[4]) {
  const tinygltf::BufferView* view = nullptr;
  const tinygltf::Buffer* buffer = BufferOf(m, a, &view);
  if (!buffer) return false;
  const int components = tinygltf::GetNumComponentsInType(a.type);
  const int size = tinygltf::GetComponentSizeInBytes(a.componentType);
  if (components <= 0 || size <= 0) return false;
  // A byteStride of 0 means tightly packed, so the step is the element's own size: 12 bytes for
  // three floats.
  const size_t stride = view->byteStride ? view->byteStride : size_t(components * size);
  size_t offset = 0;
  if (!ElementOffset(*view, a, *buffer, i, stride, size_t(components * size), offset)) return false;
  const tinygltf::Buffer& bufferRef = *buffer;
  const unsigned char* p = bufferRef.data.data() + offset;
  for (int c = 0; c < components && c < 4; ++c) {
    const unsigned char* q = p + c * size;
    switch (a.componentType) {
      // memcpy rather than a pointer cast, because the file's offsets need not be aligned for the
      // type.
      case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&out[c], q, 4); break;
      // A normalised byte of 51 becomes 0.2 and 255 becomes 1; without the flag they stay 51 and
      // 255.
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[c] = a.normalized ? *q / 255.0f : float(*q); break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v; std::memcpy(&v, q, 2);
        out[c] = a.normalized ? v / 65535.0f : float(v);
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v; std::memcpy(&v, q, 4);
        out[c] = float(v);
        break;
      }
      default: return false;
    }
  }
  return true;
}

// Reads one index of 1, 2 or 4 bytes, widened to 32 bits. `ok` is cleared on failure and never set
// to true, so the caller starts it as true and can test it once after a whole loop; the 0 returned
// with a failure is not an index to use.
std::uint32_t ReadIndex(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i, bool& ok) {
  const tinygltf::BufferView* view = nullptr;
  const tinygltf::Buffer* bufferPtr = BufferOf(m, a, &view);
  const int size = tinygltf::GetComponentSizeInBytes(a.componentType);
  size_t offset = 0;
  if (!bufferPtr || size <= 0 ||
      !ElementOffset(*view, a, *bufferPtr, i, view->byteStride ? view->byteStride : size_t(size), size_t(size), offset)) {
    ok = false;
    return 0;
  }
  const tinygltf::Buffer& buffer = *bufferPtr;
  std::uint32_t v = 0;
  if (size == 1) v = buffer.data[offset];
  if (size == 2) { std::uint16_t s; std::memcpy(&s, &buffer.data[offset], 2); v = s; }
  if (size == 4) std::memcpy(&v, &buffer.data[offset], 4);
  return v;
}

// Appends every primitive of one glTF mesh to the same two lists, so the split by material
// disappears and the material's base colour survives as a factor on the vertex colours. On false,
// `why` holds the reason and the lists may be partly filled, so the caller has to drop them.
bool LoadMesh(const tinygltf::Model& m, const tinygltf::Mesh& gm, std::vector<Vertex>& vertices,
              std::vector<std::uint32_t>& indices, std::string& why) {
  for (const tinygltf::Primitive& prim : gm.primitives) {
    // A mode of -1 means the file gave none, and glTF's default is triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) { why = "a primitive is not triangles"; return false; }
    // Gives null both for an attribute the primitive lacks and for one whose accessor index is out
    // of range, so a bad optional attribute counts as absent.
    auto attribute = [&](const char* name) -> const tinygltf::Accessor* {
      auto it = prim.attributes.find(name);
      if (it == prim.attributes.end() || it->second < 0 || size_t(it->second) >= m.accessors.size()) return nullptr;
      return &m.accessors[it->second];
    };
    const tinygltf::Accessor* pos = attribute("POSITION");
    if (!pos) { why = "a primitive has no POSITION"; return false; }
    const tinygltf::Accessor* nrm = attribute("NORMAL");
    const tinygltf::Accessor* col = attribute("COLOR_0");
    const tinygltf::Accessor* uv = attribute("TEXCOORD_0");
    glm::vec4 tint(1.0f);
    if (prim.material >= 0 && size_t(prim.material) < m.materials.size()) {
      const auto& f = m.materials[prim.material].pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) tint = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
    }
    // Taken before this primitive's vertices are added: its indices count from its own first
    // vertex. After a first primitive of 24 vertices, index 5 of the second becomes 29.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (size_t i = 0; i < pos->count; ++i) {
      // Defaults for missing data: normal straight up, colour white, texture coordinate zero. A
      // failed read of these optional attributes keeps them, while a failed position ends the
      // load.
      float p[4] = {0, 0, 0, 0}, n[4] = {0, 1, 0, 0}, c[4] = {1, 1, 1, 1}, t[4] = {0, 0, 0, 0};
      if (!ReadElement(m, *pos, i, p)) { why = "POSITION data is out of range"; return false; }
      if (nrm) ReadElement(m, *nrm, i, n);
      if (col) ReadElement(m, *col, i, c);
      if (uv) ReadElement(m, *uv, i, t);
      Vertex v;
      v.position = Mirror(glm::vec3(p[0], p[1], p[2]));
      v.normal = Mirror(glm::vec3(n[0], n[1], n[2]));
      v.colour = glm::vec4(c[0], c[1], c[2], col && col->type == TINYGLTF_TYPE_VEC4 ? c[3] : 1.0f) * tint;
      v.uv = glm::vec2(t[0], t[1]);
      vertices.push_back(v);
    }
    // Indices stay relative to the primitive until they have been checked against its own vertex
    // count.
    std::vector<std::uint32_t> local;
    if (prim.indices >= 0) {
      if (size_t(prim.indices) >= m.accessors.size()) { why = "indices name no accessor"; return false; }
      const tinygltf::Accessor& ia = m.accessors[size_t(prim.indices)];
      if (ia.bufferView < 0) { why = "indices have no data"; return false; }
      bool ok = true;
      for (size_t i = 0; i < ia.count && ok; ++i) local.push_back(ReadIndex(m, ia, i, ok));
      if (!ok) { why = "index data is out of range"; return false; }
    } else {
      // Without an index accessor the vertices are used in file order, three to a triangle.
      for (size_t i = 0; i < pos->count; ++i) local.push_back(std::uint32_t(i));
    }
    // The bound i + 2 drops an incomplete last triangle: 7 indices give the triangles at 0 and 3,
    // and the seventh is ignored.
    for (size_t i = 0; i + 2 < local.size(); i += 3) {
      // Checked before `base` is added, since afterwards a bad index could land unnoticed on
      // another primitive's vertex.
      if (local[i] >= pos->count || local[i + 1] >= pos->count || local[i + 2] >= pos->count) {
        why = "an index points past the vertices";
        return false;
      }
      // Mirroring turns the winding over; swapping two corners turns it back.
      indices.insert(indices.end(), {base + local[i], base + local[i + 2], base + local[i + 1]});
    }
  }
  return true;
}

// Appends `data` to buffer 0 with a view and an accessor of its own, and returns the accessor's
// index. Buffer 0 must already exist, and T must be made of `components` packed 4-byte values.
template <class T>
int AddAccessor(tinygltf::Model& m, const std::vector<T>& data, int components, int componentType, int type,
                int target) {
  // The padding runs before byteOffset is taken, so each array starts on a multiple of 4, as glTF
  // asks for 4-byte components.
  tinygltf::Buffer& buffer = m.buffers[0];
  while (buffer.data.size() % 4) buffer.data.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.data.size();
  view.byteLength = data.size() * sizeof(T);
  view.target = target;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  buffer.data.insert(buffer.data.end(), bytes, bytes + view.byteLength);
  m.bufferViews.push_back(view);
  tinygltf::Accessor a;
  a.bufferView = int(m.bufferViews.size() - 1);
  a.componentType = componentType;
  a.type = type;
  // Ten positions of three floats fill 120 bytes, and 120 / (3 * 4) gives back 10.
  a.count = view.byteLength / (size_t(components) * 4);  // everything written here has 4-byte components
  m.accessors.push_back(a);
  return int(m.accessors.size() - 1);
}

}  // namespace

// The first match in node order wins when names repeat; after LoadModel that is the one nearest a
// root. -1 when there is none.
int Model::FindNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return int(i);
  return -1;
}

// Walks from the node up to its root, putting each parent's transform on the left, so a child of a
// root gets root * child. A negative index gives the identity; any other must lie within `nodes`.
// The walk ends because parents have smaller indices than their children.
glm::mat4 Model::NodeToModel(int node) const {
  glm::mat4 m(1.0f);
  for (int n = node; n >= 0; n = nodes[n].parent) {
    const ModelNode& mn = nodes[n];
    glm::mat4 local = glm::translate(glm::mat4(1.0f), mn.translation) * glm::mat4_cast(mn.rotation) *
                      glm::scale(glm::mat4(1.0f), mn.scale);
    m = local * m;
  }
  return m;
}

// Builds into a local Model and moves it to `out` at the very end, so a failed load leaves `out`
// as it was. `error` may be null.
bool LoadModel(const std::filesystem::path& path, Model& out, std::string* error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model gm;
  std::string err, warn;
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot load model " + path.string() + ": " + why;
    return false;
  };
  if (!loader.LoadBinaryFromFile(&gm, &err, &warn, path.string())) return fail(err.empty() ? "unreadable" : err);
  Model model;
  for (const tinygltf::Mesh& mesh : gm.meshes) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::string why;
    if (!LoadMesh(gm, mesh, vertices, indices, why)) return fail("mesh \"" + mesh.name + "\": " + why);
    // One Mesh per glTF mesh, in file order, so the nodes' mesh indices can be carried over
    // unchanged.
    model.meshes.push_back(std::make_shared<Mesh>(mesh.name, std::move(vertices), std::move(indices)));
  }
  // glTF lists children by index; we want parents first, so walk the tree from the scene's roots.
  std::vector<int> parentOf(gm.nodes.size(), -1);
  // Turns the child lists into one parent per node. A second parent is refused, which also means
  // the walk below adds each node at most once and therefore ends.
  for (size_t i = 0; i < gm.nodes.size(); ++i)
    for (int c : gm.nodes[i].children) {
      if (c < 0 || size_t(c) >= gm.nodes.size() || parentOf[c] != -1) return fail("the node tree is malformed");
      parentOf[c] = int(i);
    }
  // `order` lists file indices in their new order, and newIndex maps a file index to its place in
  // model.nodes. Roots are the nodes that no child list names.
  std::vector<int> order;
  std::vector<int> newIndex(gm.nodes.size(), -1);
  for (size_t i = 0; i < gm.nodes.size(); ++i)
    if (parentOf[i] == -1) order.push_back(int(i));
  // `order` grows while it is walked, level by level, hence the index instead of iterators, which
  // push_back could invalidate.
  for (size_t k = 0; k < order.size(); ++k)
    for (int c : gm.nodes[order[k]].children) order.push_back(c);
  for (int gi : order) {
    const tinygltf::Node& gn = gm.nodes[gi];
    ModelNode n;
    n.name = gn.name;
    // The parent was placed earlier in `order`, so its new index is already known. If file node 2
    // is the root of 0 and 1, the order is 2, 0, 1 and both children get parent 0.
    n.parent = parentOf[gi] >= 0 ? newIndex[parentOf[gi]] : -1;
    // A mesh index out of range makes a node without a mesh; it does not fail the load.
    n.mesh = gn.mesh >= 0 && size_t(gn.mesh) < model.meshes.size() ? gn.mesh : -1;
    if (gn.translation.size() == 3)
      n.translation = Mirror(glm::vec3(float(gn.translation[0]), float(gn.translation[1]), float(gn.translation[2])));
    // glTF stores x, y, z, w, while the glm constructor takes w first.
    if (gn.rotation.size() == 4)
      n.rotation = Mirror(glm::quat(float(gn.rotation[3]), float(gn.rotation[0]), float(gn.rotation[1]),
                                    float(gn.rotation[2])));
    // Scale needs no mirroring: it acts along each axis separately, and a flip of X cancels out.
    if (gn.scale.size() == 3) n.scale = glm::vec3(float(gn.scale[0]), float(gn.scale[1]), float(gn.scale[2]));
    newIndex[gi] = int(model.nodes.size());
    model.nodes.push_back(std::move(n));
  }
  out = std::move(model);
  return true;
}

// Writes a model that LoadModel reads back with the same node order and mesh indices, provided
// parents come before children. Each mesh becomes a single primitive with its colours in the
// vertices.
bool SaveModel(const std::filesystem::path& path, const Model& model, std::string* error) {
  tinygltf::Model gm;
  gm.asset.version = "2.0";
  gm.asset.generator = "skyhook mesh tool";
  // AddAccessor appends to buffer 0, so it has to exist before the first mesh.
  gm.buffers.resize(1);
  for (const auto& mesh : model.meshes) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec4> colours;
    std::vector<std::uint32_t> indices;
    for (const Vertex& v : mesh->Vertices()) {
      positions.push_back(Mirror(v.position));
      normals.push_back(Mirror(v.normal));
      colours.push_back(v.colour);
    }
    const auto& src = mesh->Indices();
    // The same swap of two corners as in LoadMesh, which undoes itself: 0, 1, 2 becomes 0, 2, 1
    // and back again.
    for (size_t i = 0; i + 2 < src.size(); i += 3) indices.insert(indices.end(), {src[i], src[i + 2], src[i + 1]});
    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    int p = AddAccessor(gm, positions, 3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                        TINYGLTF_TARGET_ARRAY_BUFFER);
    Bounds b = mesh->LocalBounds();
    // glTF requires the bounds of POSITION. For X from -1 to 3 the mirrored range is -3 to 1, so
    // lo.x comes from max and hi.x from min; Y and Z are then put back from the unmirrored box.
    glm::vec3 lo = Mirror(b.max), hi = Mirror(b.min);  // mirroring swaps which X is smaller
    lo.y = b.min.y, lo.z = b.min.z, hi.y = b.max.y, hi.z = b.max.z;
    gm.accessors[p].minValues = {lo.x, lo.y, lo.z};
    gm.accessors[p].maxValues = {hi.x, hi.y, hi.z};
    prim.attributes["POSITION"] = p;
    prim.attributes["NORMAL"] = AddAccessor(gm, normals, 3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                            TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.attributes["COLOR_0"] = AddAccessor(gm, colours, 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4,
                                             TINYGLTF_TARGET_ARRAY_BUFFER);
    prim.indices = AddAccessor(gm, indices, 1, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                               TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    tinygltf::Mesh gmesh;
    gmesh.name = mesh->Name();
    gmesh.primitives.push_back(prim);
    gm.meshes.push_back(gmesh);
  }
  tinygltf::Scene scene;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& n = model.nodes[i];
    // The parent must already be in gm.nodes, because its child list is extended below. The test
    // also catches a node that names itself, and it returns before the file is written.
    if (n.parent >= int(i)) {
      if (error) *error = "cannot write " + path.string() + ": node \"" + n.name + "\" comes before its parent";
      return false;
    }
    tinygltf::Node gn;
    gn.name = n.name;
    gn.mesh = n.mesh;
    glm::vec3 t = Mirror(n.translation);
    glm::quat r = Mirror(n.rotation);
    // Default values are left out, and LoadModel fills them in again. Mirroring turns 0 into -0,
    // which still compares equal, so an unmoved node writes nothing.
    if (t != glm::vec3(0.0f)) gn.translation = {t.x, t.y, t.z};
    if (r != glm::quat(1, 0, 0, 0)) gn.rotation = {r.x, r.y, r.z, r.w};
    if (n.scale != glm::vec3(1.0f)) gn.scale = {n.scale.x, n.scale.y, n.scale.z};
    gm.nodes.push_back(gn);
    if (n.parent >= 0) gm.nodes[n.parent].children.push_back(int(i));
    else scene.nodes.push_back(int(i));
  }
  gm.scenes.push_back(scene);
  gm.defaultScene = 0;
  std::error_code ec;
  // An error here is not reported by itself; a folder that could not be made shows up as a failed
  // write below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  tinygltf::TinyGLTF writer;
  // The flags are: embed images, embed buffers, pretty print, binary. The last one gives the .glb
  // form that LoadModel reads.
  if (!writer.WriteGltfSceneToFile(&gm, path.string(), false, false, false, true)) {
    if (error) *error = "cannot write model " + path.string();
    return false;
  }
  return true;
}

}  // namespace sky::render
