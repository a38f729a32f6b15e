// The base of everything drawn with a material. The shared material is the asset named in the
// data (or one set by code) and may be used by many renderers; GetMaterial() gives this
// renderer's own copy, made from the shared one the first time it is asked for, so a change
// to it (a hit flash, a texture tiling) touches this renderer alone. While enabled and active a
// renderer is listed in the RenderWorld, which is where the window's renderer finds it.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <memory>

namespace engine {

class Renderer : public Component {
  SS_OBJECT(Renderer, Component)

 public:
  Renderer();
  ~Renderer() override;

  void Fields(FieldVisitor& v) override;

  // The shared material: one set by code, else the asset from the data; may be none.
  Material* GetSharedMaterial() const;
  // Uses `shared` from now on and drops this renderer's own copy, if it had one.
  void SetSharedMaterial(Material* shared);
  // This renderer's own copy of the shared material (of the default material when there is
  // none), made on first use. Never none.
  Material* GetMaterial();
  bool HasOwnMaterial() const { return own_ != nullptr; }
  // Reads the shared material and makes the own copy's storage now, kept aside until
  // GetMaterial asks for it (which fills it with the shared values of that moment), so a
  // renderer whose look changes mid-run (a flash) reads and allocates nothing then.
  void PrepareOwnMaterial();
  // What draws: the own copy, else the shared material, else the default material.
  const Material& GetRenderMaterial() const;

  // The box around what is drawn, in world axes.
  virtual Bounds GetBounds() const = 0;
  // The same box in the object's own axes.
  virtual Bounds GetLocalBounds() const = 0;

  // The shared material asset by resource path ("Materials/Glass").
  Asset<Material> material;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;

  Ref<Material> sharedOverride_;
  bool overridden_ = false;
  std::unique_ptr<Material> own_;
  std::unique_ptr<Material> spare_;
  int32_t worldSlot_ = -1;
};

}  // namespace engine
