// One view of the game (the lobby, a chase view, a finish view). It does not draw: the
// CameraBrain on the main camera puts the live virtual camera's state on the main camera,
// blending when the live one changes. The live one is the active virtual camera of highest
// priority; of equal priorities the one activated last, so views switch by activation.
//
// Its position follows `follow` (if set) at `followOffset`, measured in the frame that
// `binding` names; with TARGET_HEADING (the default) the offset turns with the target's
// heading only, so a chase camera stays behind a runner along a winding path and never rolls
// or pitches with it. Its rotation is its transform's (game code may turn it every frame),
// unless `lookAt` is set: then it looks at that target. The brain updates it after all frame
// updates and writes the result to its transform, so a camera whose follow target is cleared
// stays where it was. Game code may add `framingOffset` (same frame as `followOffset`) every
// frame, for a framing of its own on top of the designer's placement.
//
// Its state carries a focus, the point the view is about (the look-at target, else the
// follow target), so that a blend between two views of the same subject can keep it in frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/EnumInfo.h"
#include "platform/render/CameraState.h"

#include <cstdint>

namespace engine {

// The frame a follow offset is measured in: world axes, the target's full rotation, or the
// target's heading (its rotation about the vertical axis) only.
enum class FollowBinding { WORLD, TARGET, TARGET_HEADING };
SS_ENUM(FollowBinding, WORLD, TARGET, TARGET_HEADING);

class VirtualCamera : public Component {
  SS_OBJECT(VirtualCamera, Component)

 public:
  VirtualCamera();

  void Fields(FieldVisitor& v) override;

  Transform* GetFollow() const { return follow.Get(); }
  void SetFollow(Transform* target) { follow = target; }
  Transform* GetLookAt() const { return lookAt.Get(); }
  void SetLookAt(Transform* target) { lookAt = target; }
  int GetPriority() const { return priority; }
  void SetPriority(int value) { priority = value; }

  // Moves and turns to follow and look at the targets, and gives the resulting state.
  CameraState UpdateState();
  // The state as of now, without moving.
  CameraState GetState() const;

  // Larger for later activations; 0 while inactive.
  uint64_t ActivationStamp() const { return activationStamp_; }
  // True while this is the live camera of the running engine.
  bool IsLive() const;

  // Designer data.
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vec3 followOffset{0.0f, 10.0f, -20.0f};
  FollowBinding binding = FollowBinding::TARGET_HEADING;
  float fieldOfView = 60.0f;

  // Set by game code, not saved with the scene.
  Vec3 framingOffset;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 FollowPosition(const Transform& target) const;

  uint64_t activationStamp_ = 0;
};

}  // namespace engine
