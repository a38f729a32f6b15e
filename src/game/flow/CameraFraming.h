// Keeps the runner and his tower readable in the chase views. Every frame, before the rig
// places the main camera, each chase camera gets a framing offset on top of its designer
// placement: it follows the runner's sideways place part of the way, damped, but never so
// little that his body leaves the frame's safe area; and it backs away along its view as the
// tower grows, so the top of the stack stays below the top edge. After the rig has placed the
// camera the framing writes the `view` trace line (the runner's feet and the stack's top as
// fractions of the screen) once a second during a run and at each camera change. A hit shakes
// the chase cameras for a moment (a fading sideways and up-down wobble, the same every time).
#pragma once

#include "game/flow/CameraType.h"
#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/render/CameraBrain.h"

#include <array>

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

namespace game {

class CameraFraming : public engine::Component {
  SS_OBJECT(CameraFraming, engine::Component)

 public:
  // The part of the runner's sideways place that the camera follows once settled.
  static constexpr float SIDE_FOLLOW = 0.6f;
  // How quickly the follow and the pull-back settle, per second.
  static constexpr float SIDE_RATE = 5.0f;
  static constexpr float PULL_RATE = 3.0f;
  // The safe area, as fractions of the screen: the runner's body stays this far inside the
  // side edges; the stack's top settles below SOFT_TOP and never goes above HARD_TOP (under the
  // HUD along the top edge); his feet stay above BOTTOM.
  static constexpr float SIDE_EDGE = 0.08f;
  static constexpr float SOFT_TOP = 0.74f;
  static constexpr float HARD_TOP = 0.84f;
  static constexpr float BOTTOM = 0.08f;
  // The runner's body: height and half width in world units.
  static constexpr float RUNNER_HEIGHT = 6.0f;
  static constexpr float RUNNER_HALF_WIDTH = 1.6f;

  static constexpr float SHAKE_TIME = 0.3f;
  static constexpr float SHAKE_SIZE = 0.8f;

  static CameraFraming* Instance;

  // Screen fractions of a world point (0 to 1, origin bottom left) in the main camera.
  static engine::Vec3 ScreenFraction(const engine::Camera& camera, engine::Vec3 world);

  // Starts a short shake of the chase cameras (a new one restarts it).
  void Shake() { shakeLeft_ = SHAKE_TIME; }
  // The shake's offset now, in the cameras' heading frame.
  engine::Vec3 ShakeOffset() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  // The framing of one chase camera, in the path root's heading frame.
  struct Framing {
    float side = 0.0f;
    float pull = 0.0f;
  };
  // A chase camera's view direction and width, worked out again only when it turns or zooms
  // (the chase cameras keep theirs for most of a run).
  struct Lens {
    bool known = false;
    engine::Quat rotation;
    float fieldOfView = 0.0f;
    engine::Vec3 forward;
    engine::Vec3 up;
    float tanHalf = 0.0f;
  };
  // The shares of the way to their targets that the pull-back and the follow cover this frame.
  struct Settling {
    float pull = 0.0f;
    float side = 0.0f;
  };
  // The points to keep in frame, in the path root's heading frame.
  struct Subject {
    engine::Vec3 feet;
    engine::Vec3 head;
    engine::Vec3 stackTop;
  };

  bool Subjects(Subject& out) const;
  static const Lens& LensOf(Lens& lens, const engine::VirtualCamera& camera);
  static void Frame(engine::VirtualCamera& camera, Framing& framing, const Lens& lens, const Subject& subject,
                    float aspect, Settling settling, engine::Vec3 shake);
  void TraceView();

  std::array<Framing, 3> framings_{};
  std::array<Lens, 3> lenses_{};
  engine::Ref<engine::CameraBrain> brain_;
  CameraType tracedCamera_ = CameraType::CRIME0;
  bool tracedAny_ = false;
  float nextTraceTime_ = 0.0f;
  float shakeLeft_ = 0.0f;
};

}  // namespace game
