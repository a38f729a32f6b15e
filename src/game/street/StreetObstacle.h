// An obstacle on the street. Running into it knocks about a third of the carried goods off, or
// ends the run when nothing is carried (the runner's contact handling does that; it needs only
// the street type). Every obstacle spins about its local z axis once a second; a moving one
// also slides its moving part from edge to edge of its lane and back, once per ping-pong time.
// While the obstacle is wholly behind the camera the spin writes nothing (see OnUpdate).
#pragma once

#include "game/street/ObstacleType.h"
#include "game/street/StreetObject.h"
#include "platform/core/Ref.h"
#include "platform/motion/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <limits>

namespace game {

class StreetObstacle : public StreetObject {
  SS_OBJECT(StreetObstacle, StreetObject)

 public:
  StreetObstacle() : StreetObject(StreetType::OBSTACLE) { receivesFrameUpdates_ = true; }

  void Fields(engine::FieldVisitor& v) override;

  // Level guides: the ping-pong time and start delay of a moving obstacle.
  void OnDrawGizmos();

  // The lane width and the moving part's width, both in the lane's own axes and units.
  float GetLaneWidth() const;
  float GetPartWidth() const;

  ObstacleType obsType = ObstacleType::STATIC;
  engine::Ref<engine::MeshRenderer> moveObjRender;
  engine::Ref<engine::MeshRenderer> moveAreaRender;
  float movePingpongTime = 2.0f;
  float moveStartDelay = 0.0f;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  float WidthInLane(const engine::MeshRenderer& render) const;
  void StartSlide(engine::Transform& part);
  bool BehindCamera();

  engine::Tween slideTween;
  engine::Tween spinTween;
  // How far the models reach from the obstacle's position at most, whatever their turn and
  // slide (a sphere around the box they fill at the start, doubled); none known: everywhere.
  float reach_ = std::numeric_limits<float>::infinity();
  bool spinMuted_ = false;
  engine::Ref<engine::Camera> camera_;
  // The camera's transform and this object's, taken once: both live as long as their owner, and
  // asking for them is a call.
  const engine::Transform* cameraTransform_ = nullptr;
  const engine::Transform* self_ = nullptr;
};

}  // namespace game
