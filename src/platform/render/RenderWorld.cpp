// The lists of drawable components and the live virtual camera.
#include "platform/render/RenderWorld.h"

#include "platform/core/Systems.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"

#include <algorithm>

namespace engine {

namespace {

// Keeps plain pointer lists of what can be drawn, and neither creates nor frees the listed
// components. Renderers carry their own slot number, so that leaving needs no search; the other
// lists are searched. Cameras and virtual cameras keep their order on removal, while renderers,
// particle systems and held poses fill the hole with the last entry. Virtual cameras also get a
// rising stamp on joining, which decides between equal priorities.
template <class T>
void EraseKeepingOrder(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

RenderWorld::RenderWorld() {
  renderers_.reserve(1024);
  particles_.reserve(64);
  heldPoses_.reserve(64);
}

RenderWorld::~RenderWorld() = default;

RenderWorld& RenderWorld::Current() { return Systems::Current().Get<RenderWorld>(); }

VirtualCamera* RenderWorld::LiveVirtualCamera() const {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* c : virtualCameras_) {
    // With priorities 10, 20, 20 and stamps 3, 1, 2 the third camera wins: priority counts first,
    // then the larger stamp.
    if (!live || c->GetPriority() > live->GetPriority() ||
        (c->GetPriority() == live->GetPriority() && c->ActivationStamp() > live->ActivationStamp())) {
      live = c;
    }
  }
  return live;
}

Material& RenderWorld::DefaultMaterial() {
  if (!defaultMaterial_) defaultMaterial_ = std::make_unique<Material>("Standard");
  return *defaultMaterial_;
}

void RenderWorld::Add(Renderer& r) {
  if (r.worldSlot_ >= 0) return;
  r.worldSlot_ = static_cast<int32_t>(renderers_.size());
  renderers_.push_back(&r);
}

void RenderWorld::Remove(Renderer& r) {
  if (r.worldSlot_ < 0) return;
  size_t slot = static_cast<size_t>(r.worldSlot_);
  Renderer* last = renderers_.back();
  // With A, B, C in slots 0 to 2, removing A moves C to slot 0 and rewrites its number. When r is
  // itself the last, it is stored onto itself, so its slot may be cleared only after these steps.
  renderers_[slot] = last;
  last->worldSlot_ = r.worldSlot_;
  renderers_.pop_back();
  r.worldSlot_ = -1;
}

void RenderWorld::Add(ParticleSystem& p) {
  if (std::find(particles_.begin(), particles_.end(), &p) == particles_.end()) particles_.push_back(&p);
}

void RenderWorld::Remove(ParticleSystem& p) {
  auto it = std::find(particles_.begin(), particles_.end(), &p);
  if (it == particles_.end()) return;
  *it = particles_.back();
  particles_.pop_back();
}

void RenderWorld::Add(Camera& c) {
  if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderWorld::Remove(Camera& c) { EraseKeepingOrder(cameras_, &c); }

uint64_t RenderWorld::Add(VirtualCamera& c) {
  if (std::find(virtualCameras_.begin(), virtualCameras_.end(), &c) == virtualCameras_.end()) {
    virtualCameras_.push_back(&c);
  }
  // A camera already listed keeps its place but still gets a new stamp. Stamps start at 1, which
  // leaves 0 for inactive cameras.
  return nextStamp_++;
}

void RenderWorld::Remove(VirtualCamera& c) { EraseKeepingOrder(virtualCameras_, &c); }

void RenderWorld::Hold(Animation& a) { heldPoses_.push_back(&a); }

void RenderWorld::Release(Animation& a) {
  // From the back: putting every held pose releases the players from there.
  auto it = std::find(heldPoses_.rbegin(), heldPoses_.rend(), &a);
  if (it == heldPoses_.rend()) return;
  *it = heldPoses_.back();
  heldPoses_.pop_back();
}

// The loop ends only because putting a pose takes its player off the list.
void RenderWorld::PutHeldPoses() {
  while (!heldPoses_.empty()) heldPoses_.back()->PutHeldPose();
}

void RenderWorld::PutHeldPoses(const Camera& camera) {
  Frustum view(camera);
  // From the back: a player putting its pose swaps the last one into its place, which has
  // been seen already.
  for (size_t i = heldPoses_.size(); i-- > 0;) {
    Animation* held = heldPoses_[i];
    // A player that cannot show in this view stays on the list, still holding its pose.
    if (!held->CannotShow(view)) held->PutHeldPose();
  }
}

}  // namespace engine
