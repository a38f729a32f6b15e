// Draws the mesh of the MeshFilter on the same object with its material. Its bounds are the
// mesh's box carried into world axes by the object's transform (an empty box at the object's
// position when there is no mesh).
#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
  SS_OBJECT(MeshRenderer, Renderer)

 public:
  MeshRenderer() = default;

  // The mesh drawn (from the MeshFilter beside it), or none.
  Mesh* GetMesh() const;
  MeshFilter* GetMeshFilter() const;

  Bounds GetBounds() const override;
  Bounds GetLocalBounds() const override;

 private:
  mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
