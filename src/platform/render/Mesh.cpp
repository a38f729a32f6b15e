// Mesh data, the mesh file reader and the loader that also serves the built-in primitives.
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"
#include "platform/data/JsonValues.h"
#include "platform/data/Resources.h"
#include "platform/render/PrimitiveMesh.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace engine {

// Turns mesh assets into checked geometry and keeps the derived data in step with it. The loader
// registered below tries the path as a built-in primitive first; otherwise the file's text is read
// once and given to a quick simdjson reader, then, if that declines, to a tree reader that logs
// what is wrong. Both fill a MeshLists, which Mesh::SetData checks as a whole before moving it
// into the mesh and working out uvs, bounds and normals.
SS_DEFINE_TYPE(Mesh);

namespace {

// An absent key is a success that leaves `out` empty, which is how optional lists reach SetData.
// The first entry that does not convert stops the read and fills `error` for the caller to log.
template <class T>
bool ReadList(const nlohmann::json& data, const char* key, std::vector<T>& out, std::string& error) {
  auto it = data.find(key);
  if (it == data.end()) return true;
  if (!it->is_array()) {
    error = std::string("'") + key + "' is not a list";
    return false;
  }
  out.reserve(it->size());
  for (const nlohmann::json& item : *it) {
    T value{};
    if (!json::FromJson(item, value)) {
      error = std::string("'") + key + "' holds an entry that is not " +
              (sizeof(T) == sizeof(Vec2) ? "[u, v]" : "[x, y, z]");
      return false;
    }
    out.push_back(value);
  }
  return true;
}

// Unlike the lists above, triangles are required. Unsigned numbers too large for int64_t turn
// negative in the conversion, so the test below zero refuses them as well. Whether a number has a
// vertex is left to SetData, which knows the count.
bool ReadIndices(const nlohmann::json& data, std::vector<uint32_t>& out, std::string& error) {
  auto it = data.find("triangles");
  if (it == data.end() || !it->is_array()) {
    error = "'triangles' is missing or not a list";
    return false;
  }
  out.reserve(it->size());
  for (const nlohmann::json& item : *it) {
    if (!item.is_number_integer() || item.get<int64_t>() < 0 || item.get<int64_t>() > UINT32_MAX) {
      error = "'triangles' holds an entry that is not a vertex number";
      return false;
    }
    out.push_back(static_cast<uint32_t>(item.get<int64_t>()));
  }
  return true;
}

struct MeshLists {
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
};

// A list of [x, y, z] or [u, v] entries as the full reader takes them: finite numbers that fit
// a float, read through double.
template <class T, size_t N>
bool FastList(simdjson::dom::element list, std::vector<T>& out) {
  simdjson::dom::array items;
  if (list.get_array().get(items) != simdjson::SUCCESS) return false;
  // Starting over lets a repeated key replace the earlier list instead of adding to it.
  out.clear();
  out.reserve(items.size());
  for (simdjson::dom::element item : items) {
    simdjson::dom::array numbers;
    // The length must be known to equal N before the loop below writes into f[N].
    if (item.get_array().get(numbers) != simdjson::SUCCESS || numbers.size() != N) return false;
    float f[N];
    size_t i = 0;
    for (simdjson::dom::element number : numbers) {
      double v;
      if (number.get_double().get(v) != simdjson::SUCCESS || !json::FitsFloat(v)) return false;
      f[i++] = static_cast<float>(v);
    }
    if constexpr (N == 3) out.push_back({f[0], f[1], f[2]});
    if constexpr (N == 2) out.push_back({f[0], f[1]});
  }
  return true;
}

bool FastIndices(simdjson::dom::element list, std::vector<uint32_t>& out) {
  simdjson::dom::array items;
  if (list.get_array().get(items) != simdjson::SUCCESS) return false;
  out.clear();
  out.reserve(items.size());
  for (simdjson::dom::element item : items) {
    int64_t v;
    if (!item.is_int64() || item.get_int64().get(v) != simdjson::SUCCESS || v < 0 || v > UINT32_MAX) return false;
    out.push_back(static_cast<uint32_t>(v));
  }
  return true;
}

// The usual mesh file (strict JSON, only the mesh's own keys, every entry well formed) read
// straight from simdjson, without building a JSON tree first. None for anything else: the full
// reader below then reads it and reports what is wrong.
std::optional<MeshLists> ReadMeshFast(const std::string& text) {
  // Kept per thread so its buffers are reused from file to file. Parsed elements point into the
  // parser and last only until its next parse, so the values are copied into `lists`.
  thread_local simdjson::dom::parser parser;
  simdjson::dom::object root;
  if (parser.parse(text).get_object().get(root) != simdjson::SUCCESS) return std::nullopt;
  MeshLists lists;
  bool hasTriangles = false;
  for (simdjson::dom::key_value_pair field : root) {  // a later equal key wins, as in the tree
    // Stays false for an unknown key, which sends the file to the tree reader; that one ignores
    // extra keys.
    bool ok = false;
    if (field.key == "type") {
      std::string_view type;
      ok = field.value.get_string().get(type) == simdjson::SUCCESS && type == "Mesh";
    } else if (field.key == "vertices") {
      ok = FastList<Vec3, 3>(field.value, lists.vertices);
    } else if (field.key == "normals") {
      ok = FastList<Vec3, 3>(field.value, lists.normals);
    } else if (field.key == "uvs") {
      ok = FastList<Vec2, 2>(field.value, lists.uvs);
    } else if (field.key == "triangles") {
      ok = hasTriangles = FastIndices(field.value, lists.indices);
    }
    if (!ok) return std::nullopt;
  }
  if (!hasTriangles) return std::nullopt;
  return lists;
}

std::optional<MeshLists> ReadMeshTree(const std::string& text, const std::string& file) {
  std::optional<nlohmann::json> data = ParseJsonText(text, file);
  if (!data) return std::nullopt;
  if (!data->is_object() || data->value("type", std::string("Mesh")) != "Mesh") {
    Log::Error("[Render] " + file + ": not a mesh file");
    return std::nullopt;
  }
  MeshLists lists;
  std::string error;
  if (!ReadList(*data, "vertices", lists.vertices, error) || !ReadList(*data, "normals", lists.normals, error) ||
      !ReadList(*data, "uvs", lists.uvs, error) || !ReadIndices(*data, lists.indices, error)) {
    Log::Error("[Render] " + file + ": " + error);
    return std::nullopt;
  }
  return lists;
}

std::unique_ptr<Object> ReadMeshFile(const std::string& file, std::string_view path) {
  std::optional<std::string> text = ReadJsonText(file);
  if (!text) return nullptr;
  std::optional<MeshLists> lists = ReadMeshFast(*text);
  if (!lists) lists = ReadMeshTree(*text, file);
  if (!lists) return nullptr;
  auto mesh = std::make_unique<Mesh>(std::string(path));
  if (!mesh->SetData(std::move(lists->vertices), std::move(lists->normals), std::move(lists->uvs),
                     std::move(lists->indices))) {
    Log::Error("[Render] " + file + ": the mesh data is inconsistent");
    return nullptr;
  }
  return mesh;
}

// Primitive names are tested first, so "Primitives/Cube" is built in code, while an unknown name
// under that prefix is read as a file.
const LoaderRegistrar meshLoader(Mesh::StaticType(), ".json",
                                 [](const std::string& file, std::string_view path) -> std::unique_ptr<Object> {
                                   if (std::optional<PrimitiveType> type = PrimitiveMesh::FromPath(path)) {
                                     return PrimitiveMesh::Build(*type);
                                   }
                                   return ReadMeshFile(file, path);
                                 });

}  // namespace

// The checks come before the first move, so a refusal leaves the old geometry whole. With 4
// vertices, {0, 1, 2, 0, 2, 3} passes and an index of 4 is refused. The recalculations read the
// member lists, so they must follow the moves. They raise the revision too, so one call can add
// more than one: compare revisions for difference, not for a step of one.
bool Mesh::SetData(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                   std::vector<uint32_t> indices) {
  size_t n = vertices.size();
  bool consistent =
      indices.size() % 3 == 0 && (normals.empty() || normals.size() == n) && (uvs.empty() || uvs.size() == n);
  for (uint32_t i : indices) consistent = consistent && i < n;
  if (!consistent) {
    Log::Error("[Render] mesh '" + name_ + "': triangles, normals or uvs do not match its vertices");
    return false;
  }
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  uvs_ = std::move(uvs);
  indices_ = std::move(indices);
  if (uvs_.empty()) uvs_.assign(n, Vec2{});
  RecalculateBounds();
  if (normals_.empty()) RecalculateNormals();
  ++revision_;
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  indices_.clear();
  bounds_ = {};
  ++revision_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Start from a real vertex, not from zero, or a mesh lying between x = 2 and x = 4 would get a
  // box reaching back to the origin.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (Vec3 v : vertices_) {
    lo = Min(lo, v);
    hi = Max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
  ++revision_;
}

// The cross product keeps its length, twice the triangle's area, so larger triangles weigh more in
// a shared vertex's normal. For (0, 0, 0), (0, 1, 0), (1, 1, 0) it is (0, 0, -1), towards a viewer
// looking along +z.
void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vec3{});
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // Clockwise from the front in left-handed axes: this cross product points out of the face.
    Vec3 face = Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += face;
    normals_[b] += face;
    normals_[c] += face;
  }
  for (Vec3& n : normals_) n = Normalize(n);
  ++revision_;
}

Mesh* Mesh::Primitive(PrimitiveType type) { return Resources::Get<Mesh>(PrimitiveMesh::PathOf(type)); }

}  // namespace engine
