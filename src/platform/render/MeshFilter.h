// Says which mesh an object shows: a mesh asset by resource path (a mesh file, or a built-in
// primitive such as "Primitives/Cube"), or a mesh set by code. The renderer beside it draws it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/render/Mesh.h"

namespace engine {

enum class PrimitiveType;

class MeshFilter : public Component {
  SS_OBJECT(MeshFilter, Component)

 public:
  MeshFilter();

  void Fields(FieldVisitor& v) override;

  // The mesh shown, or none.
  Mesh* GetMesh() const;
  // Shows `mesh` (none: nothing) instead of the asset named in the data.
  void SetMesh(Mesh* mesh);
  // Shows a mesh asset by resource path.
  void SetMeshPath(std::string path);
  void SetPrimitive(PrimitiveType type);

  // The mesh asset named in the data ("mesh").
  Asset<Mesh> mesh;

 private:
  Ref<Mesh> override_;
  bool overridden_ = false;
};

}  // namespace engine
