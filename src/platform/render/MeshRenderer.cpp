// A mesh drawn with a material, and its world box.
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace engine {

// Finds the MeshFilter on the same object and derives the drawn mesh and its boxes from it on each
// call.
SS_DEFINE_TYPE(MeshRenderer);

// Only a found filter is remembered; after a miss the next call searches again, so one added later
// is picked up.
MeshFilter* MeshRenderer::GetMeshFilter() const {
  MeshFilter* filter = filter_.Get();
  if (!filter) {
    filter = gameObject().GetComponent<MeshFilter>();
    filter_ = filter;
  }
  return filter;
}

Mesh* MeshRenderer::GetMesh() const {
  MeshFilter* filter = GetMeshFilter();
  return filter ? filter->GetMesh() : nullptr;
}

Bounds MeshRenderer::GetLocalBounds() const {
  const Mesh* mesh = GetMesh();
  return mesh ? mesh->GetBounds() : Bounds{};
}

Bounds MeshRenderer::GetBounds() const { return GetLocalBounds().Transformed(transform().LocalToWorld()); }

}  // namespace engine
