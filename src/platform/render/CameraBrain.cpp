// Putting the live virtual camera on the main camera, with blends between them.
#include "platform/render/CameraBrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/Time.h"

namespace engine {

SS_DEFINE_TYPE(CameraBrain);

void CameraBrain::Fields(FieldVisitor& v) {
  v("defaultBlend", defaultBlend);
  v("ignoreTimeScale", ignoreTimeScale);
}

float CameraBrain::BlendWeight() const {
  if (!blending_) return 1.0f;
  return EvaluateBlend(blendStyle_, blendElapsed_ / blendDuration_);
}

void CameraBrain::OnLateUpdate() { UpdateBrain(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void CameraBrain::UpdateBrain(float deltaTime) {
  VirtualCamera* live = RenderWorld::Current().LiveVirtualCamera();
  if (live != active_.Get() || (live && !hasOutput_)) {
    // The blend starts on this frame from the state the camera has now.
    SwitchTo(live);
  } else if (blending_) {
    blendElapsed_ += deltaTime;
    if (blendElapsed_ >= blendDuration_) blending_ = false;
  }
  if (!live) return;  // nothing live: the camera stays where it is
  if (VirtualCamera* from = blending_ && blendFromLive_ ? blendFromCamera_.Get() : nullptr) {
    // The view left behind keeps following its target, so a blend between two chase views
    // never falls behind the runner.
    blendFrom_ = from->UpdateState();
  }
  CameraState target = live->UpdateState();
  Apply(blending_ ? BlendStates(blendFrom_, target, BlendWeight()) : target);
  if (onPlaced) onPlaced();
}

void CameraBrain::SwitchTo(VirtualCamera* next) {
  VirtualCamera* previous = active_.Get();
  active_ = next;
  if (!next || !hasOutput_ || defaultBlend.IsCut()) {
    blending_ = false;
    return;
  }
  float duration = defaultBlend.time;
  if (blending_ && blendFromCamera_.Get() == next) {
    // Going back to where the running blend came from: as long as the blend has run so far.
    duration *= Clamp01(blendElapsed_ / blendDuration_);
  }
  // A switch in the middle of a blend starts from where the camera is; otherwise from the
  // view that was live, as it goes on moving.
  blendFromLive_ = !blending_ && previous != nullptr;
  blendFromCamera_ = previous;
  blendFrom_ = output_;
  blendStyle_ = defaultBlend.style;
  blendDuration_ = duration;
  blendElapsed_ = 0.0f;
  blending_ = duration > 0.0f;
}

void CameraBrain::Apply(const CameraState& state) {
  transform().SetPositionAndRotation(state.position, state.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
  output_ = state;
  hasOutput_ = true;
}

}  // namespace engine
