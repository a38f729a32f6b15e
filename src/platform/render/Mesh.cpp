// Mesh data, the mesh file reader and the loader that also serves the built-in primitives.
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"
#include "platform/data/JsonValues.h"
#include "platform/data/Resources.h"
#include "platform/render/PrimitiveMesh.h"

#include <nlohmann/json.hpp>

namespace engine {

SS_DEFINE_TYPE(Mesh);

namespace {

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

std::unique_ptr<Object> ReadMeshFile(const std::string& file, std::string_view path) {
  std::optional<nlohmann::json> data = ReadJsonFile(file);
  if (!data) return nullptr;
  if (!data->is_object() || data->value("type", std::string("Mesh")) != "Mesh") {
    Log::Error("[Render] " + file + ": not a mesh file");
    return nullptr;
  }
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  std::string error;
  if (!ReadList(*data, "vertices", vertices, error) || !ReadList(*data, "normals", normals, error) ||
      !ReadList(*data, "uvs", uvs, error) || !ReadIndices(*data, indices, error)) {
    Log::Error("[Render] " + file + ": " + error);
    return nullptr;
  }
  auto mesh = std::make_unique<Mesh>(std::string(path));
  if (!mesh->SetData(std::move(vertices), std::move(normals), std::move(uvs), std::move(indices))) {
    Log::Error("[Render] " + file + ": the mesh data is inconsistent");
    return nullptr;
  }
  return mesh;
}

const LoaderRegistrar meshLoader(Mesh::StaticType(), ".json",
                                 [](const std::string& file, std::string_view path) -> std::unique_ptr<Object> {
                                   if (std::optional<PrimitiveType> type = PrimitiveMesh::FromPath(path)) {
                                     return PrimitiveMesh::Build(*type);
                                   }
                                   return ReadMeshFile(file, path);
                                 });

}  // namespace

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
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (Vec3 v : vertices_) {
    lo = Min(lo, v);
    hi = Max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
  ++revision_;
}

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
