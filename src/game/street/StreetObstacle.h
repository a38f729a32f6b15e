// An obstacle on the street. Running into it knocks about a third of the carried goods off, or
// ends the run when nothing is carried (the runner's contact handling does that; it needs only
// the street type). Every obstacle spins about its local z axis once a second; a moving one
// also slides its moving part from edge to edge of its lane and back, once per ping-pong time.
#pragma once

#include "game/street/ObstacleType.h"
#include "game/street/StreetObject.h"
#include "platform/core/Ref.h"
#include "platform/motion/Tween.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class StreetObstacle : public StreetObject {
  SS_OBJECT(StreetObstacle, StreetObject)

 public:
  StreetObstacle() : StreetObject(StreetType::OBSTACLE) {}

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

 private:
  float WidthInLane(const engine::MeshRenderer& render) const;
  void StartSlide(engine::Transform& part);

  engine::Tween slideTween;
  engine::Tween spinTween;
};

}  // namespace game
