// Which mesh an object shows.
#include "platform/render/MeshFilter.h"

#include "platform/data/FieldVisitor.h"
#include "platform/render/PrimitiveMesh.h"

namespace engine {

// Chooses between the mesh asset named in the data and one set by code; the latest setter called
// decides.
SS_DEFINE_TYPE(MeshFilter);

MeshFilter::MeshFilter() { receivesFrameUpdates_ = false; }

void MeshFilter::Fields(FieldVisitor& v) { v("mesh", mesh); }

// The flag decides, not the pointer, so SetMesh(nullptr) shows nothing instead of falling back to
// the asset.
Mesh* MeshFilter::GetMesh() const { return overridden_ ? override_.Get() : mesh.Get(); }

void MeshFilter::SetMesh(Mesh* newMesh) {
  override_ = newMesh;
  overridden_ = true;
}

void MeshFilter::SetMeshPath(std::string path) {
  mesh.SetPath(std::move(path));
  override_ = nullptr;
  overridden_ = false;
}

void MeshFilter::SetPrimitive(PrimitiveType type) { SetMeshPath(PrimitiveMesh::PathOf(type)); }

}  // namespace engine
