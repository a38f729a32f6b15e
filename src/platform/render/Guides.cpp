// The frame's guide list and the asking of components to draw theirs.
#include "platform/render/Guides.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Systems.h"
#include "platform/physics/Collider.h"
#include "platform/physics/VolumeShape.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
// Gathers one frame's guides in four lists, filled both by the static drawing calls and by the
// end-of-frame walk over the scene. Whichever comes first in a new frame empties the lists through
// BeginFrameIfNew, so the walk adds to what game code drew earlier in that frame. The lists then
// stay readable until the next frame's first guide or walk.
constexpr const char* kDrawMethod = "OnDrawGizmos";
constexpr Color kTriggerColor{0.25f, 1.0f, 0.45f, 0.9f};
constexpr Color kSolidColor{1.0f, 0.85f, 0.2f, 0.9f};
}  // namespace

Guides* Guides::Current() { return Systems::HasCurrent() ? &Systems::Current().Get<Guides>() : nullptr; }

void Guides::SetShown(bool shown) {
  // Hiding does not empty the lists; the next frame's RunPhase does.
  if (Guides* g = Current()) g->shown_ = shown;
}

bool Guides::IsShown() {
  Guides* g = Current();
  return g && g->shown_;
}

void Guides::DrawLine(Vec3 from, Vec3 to, Color color) {
  Guides* g = Current();
  if (!g || !g->shown_) return;
  g->BeginFrameIfNew();
  g->lines_.push_back({from, to, color});
}

void Guides::DrawWireBox(Vec3 center, Vec3 size, Color color) {
  Guides* g = Current();
  if (!g || !g->shown_) return;
  g->BeginFrameIfNew();
  g->boxes_.push_back({center, size, color});
}

void Guides::DrawWireSphere(Vec3 center, float radius, Color color) {
  Guides* g = Current();
  if (!g || !g->shown_) return;
  g->BeginFrameIfNew();
  g->spheres_.push_back({center, radius, color});
}

void Guides::DrawLabel(std::string_view text, Vec3 position, Color color, int fontSize) {
  Guides* g = Current();
  // Empty text returns before BeginFrameIfNew, so it cannot clear the previous frame's guides.
  if (!g || !g->shown_ || text.empty()) return;
  g->BeginFrameIfNew();
  g->labels_.push_back({std::string(text), position, color, fontSize});
}

void Guides::Clear() {
  lines_.clear();
  boxes_.clear();
  spheres_.clear();
  labels_.clear();
}

void Guides::BeginFrameIfNew() {
  int64_t frame = Time::FrameCount();
  if (frame == frame_) return;
  frame_ = frame;
  Clear();
}

void Guides::RunPhase() {
  // Comes before the shown check so that old guides also go while guides are hidden.
  BeginFrameIfNew();
  if (!shown_) return;
  for (const auto& root : Scene::Current().Roots()) AskComponents(*root);
}

void Guides::AskComponents(const GameObject& object) {
  // An inactive object ends the walk for everything below it.
  if (!object.GetActiveInHierarchy()) return;
  // Index walks: a guide method may add components or children (a level tool's fix-up).
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component& c = *object.Components()[i];
    if (!c.IsActiveAndEnabled()) continue;
    // This type check is what allows the static_cast in DrawCollider. A collider that also binds
    // the draw method gets both its volume and its own guides.
    if (c.GetType().IsA(Collider::StaticType())) DrawCollider(c);
    if (const MethodInfo* draw = c.GetType().FindMethod(kDrawMethod)) draw->call(c, nullptr);
  }
  for (size_t i = 0; i < object.Children().size(); ++i) AskComponents(*object.Children()[i]);
}

// Appends without checking shown_ or the frame, relying on RunPhase having done both.
void Guides::DrawCollider(const Component& component) {
  const auto& collider = static_cast<const Collider&>(component);
  VolumeShape shape = collider.GetWorldShape();
  Color color = collider.IsTrigger() ? kTriggerColor : kSolidColor;
  if (shape.kind == VolumeShape::Kind::SPHERE) {
    spheres_.push_back({shape.center, shape.radius, color});
  } else {
    // WireBox holds full sizes, so a half extent of 0.5 becomes 1; the axes carry the collider's
    // turn.
    boxes_.push_back({shape.center, shape.halfExtents * 2.0f, color, shape.axes});
  }
}

}  // namespace engine
