// Shared and own materials, and joining the render world.
#include "platform/render/Renderer.h"

#include "platform/data/FieldVisitor.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// Picks the material a renderer draws with, in the order own copy, shared material, default
// material. The own copy is cloned late, or filled into storage prepared earlier, and enabling and
// disabling move the renderer in and out of the render world.
SS_DEFINE_ABSTRACT_TYPE(Renderer);

Renderer::Renderer() { receivesFrameUpdates_ = false; }

Renderer::~Renderer() = default;

void Renderer::Fields(FieldVisitor& v) { v("material", material); }

Material* Renderer::GetSharedMaterial() const { return overridden_ ? sharedOverride_.Get() : material.Get(); }

void Renderer::SetSharedMaterial(Material* shared) {
  sharedOverride_ = shared;
  // Stays set even when `shared` is null, so the renderer then falls back to the default material
  // and not to the asset from the data.
  overridden_ = true;
  own_.reset();
}

Material* Renderer::GetMaterial() {
  if (own_) return own_.get();
  const Material* shared = GetSharedMaterial();
  const Material& source = shared ? *shared : RenderWorld::Current().DefaultMaterial();
  if (spare_) {
    own_ = std::move(spare_);
    // The shared material may have changed since the spare was cloned, so its values are copied
    // again.
    own_->CopyValuesFrom(source);
  } else {
    own_ = source.Clone();
  }
  return own_.get();
}

void Renderer::PrepareOwnMaterial() {
  if (own_ || spare_) return;
  const Material* shared = GetSharedMaterial();
  spare_ = shared ? shared->Clone() : RenderWorld::Current().DefaultMaterial().Clone();
}

const Material& Renderer::GetRenderMaterial() const {
  if (own_) return *own_;
  if (const Material* shared = GetSharedMaterial()) return *shared;
  return RenderWorld::Current().DefaultMaterial();
}

void Renderer::OnEnable() { RenderWorld::Current().Add(*this); }

void Renderer::OnDisable() { RenderWorld::Current().Remove(*this); }

}  // namespace engine
