// The rig on the main camera: after all frame updates it finds the live virtual camera and
// puts its state (position, rotation, field of view) on this object and its Camera. When a
// different virtual camera becomes live it blends from the view that was live to the new one
// over `defaultBlend`, both views going on following their targets; a cut when that is CUT or
// 0 seconds. A switch during a blend blends from where the camera is at that moment. Switching
// back to the camera a running blend came from takes only as long as the blend had run, so the
// camera returns at the pace it left. Blends run on game time unless `ignoreTimeScale` is set.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/CameraBlend.h"
#include "platform/render/CameraState.h"
#include "platform/render/VirtualCamera.h"

#include <functional>

namespace engine {

class Camera;

class CameraBrain : public Component {
  SS_OBJECT(CameraBrain, Component)

 public:
  CameraBrain() = default;

  void Fields(FieldVisitor& v) override;

  // The live virtual camera as of the last update, or none.
  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blending_; }
  // How far the running blend has come, 0 to 1 (1 when not blending).
  float BlendWeight() const;
  // What was put on the camera at the last update.
  const CameraState& CurrentState() const { return output_; }

  void SetDefaultBlend(BlendStyle style, float seconds) { defaultBlend = {style, seconds}; }

  // One update by `deltaTime` seconds; the frame loop calls it after all frame updates.
  void UpdateBrain(float deltaTime);

  // Called after each update has placed the camera, for game code that reads the final view.
  std::function<void()> onPlaced;

  // Designer data.
  CameraBlend defaultBlend;
  bool ignoreTimeScale = false;

 protected:
  void OnLateUpdate() override;

 private:
  void SwitchTo(VirtualCamera* next);
  void Apply(const CameraState& state);

  Ref<VirtualCamera> active_;
  Ref<VirtualCamera> blendFromCamera_;
  CameraState blendFrom_;
  CameraState output_;
  BlendStyle blendStyle_ = BlendStyle::LINEAR;
  float blendDuration_ = 0.0f;
  float blendElapsed_ = 0.0f;
  bool blending_ = false;
  // The blend starts from blendFromCamera_'s moving state rather than a fixed one.
  bool blendFromLive_ = false;
  bool hasOutput_ = false;
};

}  // namespace engine
