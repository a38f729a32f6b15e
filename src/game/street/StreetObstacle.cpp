// The obstacle's spin and slide.
#include "game/street/StreetObstacle.h"

#include "game/services/Util.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/motion/Tweens.h"

namespace game {

SS_DEFINE_TYPE(StreetObstacle);
SS_BIND_METHOD(StreetObstacle, OnDrawGizmos);

void StreetObstacle::Fields(engine::FieldVisitor& v) {
  StreetObject::Fields(v);
  v("obsType", obsType);
  v("moveObjRender", moveObjRender);
  v("moveAreaRender", moveAreaRender);
  v("movePingpongTime", movePingpongTime);
  v("moveStartDelay", moveStartDelay);
}

float StreetObstacle::WidthInLane(const engine::MeshRenderer& render) const {
  const engine::Transform& area = moveAreaRender->transform();
  float scaleX = area.GetLocalScale().x;
  if (scaleX == 0.0f) return 0.0f;
  return (engine::Inverse(area.GetRotation()) * render.GetBounds().size).x / scaleX;
}

float StreetObstacle::GetLaneWidth() const { return moveAreaRender ? WidthInLane(*moveAreaRender) : 0.0f; }

float StreetObstacle::GetPartWidth() const {
  return moveAreaRender && moveObjRender ? WidthInLane(*moveObjRender) : 0.0f;
}

void StreetObstacle::OnStart() {
  engine::Transform* spinning = &transform();
  if (obsType == ObstacleType::MOVE && moveObjRender && moveAreaRender) {
    spinning = &moveObjRender->transform();
    StartSlide(*spinning);
  }
  // A full turn on top of the object's own angles: an obstacle turned to face along the street
  // keeps its heading instead of swinging back to the world's axes every second.
  spinTween = engine::Tweens::LocalRotate(*spinning, engine::Vec3{0.0f, 0.0f, 360.0f}, 1.0f,
                                          engine::RotateMode::FAST_BEYOND_360)
                  .SetRelative()
                  .SetEase(engine::Ease::LINEAR)
                  .SetLoops(engine::kEndlessLoops, engine::LoopType::RESTART);
}

// Edge to edge: the part starts with its left edge on the lane's left edge. It slides only
// across the lane; the height and depth the designer gave it stay, so a raised part does not
// sink into its lane.
void StreetObstacle::StartSlide(engine::Transform& part) {
  float lane = GetLaneWidth();
  float width = GetPartWidth();
  engine::Vec3 from = part.GetLocalPosition();
  from.x = width * 0.5f - lane * 0.5f;
  engine::Vec3 to{lane * 0.5f - width * 0.5f, from.y, from.z};
  part.SetLocalPosition(from);
  slideTween = engine::Tweens::LocalMove(part, to, movePingpongTime * 0.5f)
                   .SetEase(engine::Ease::LINEAR)
                   .SetDelay(moveStartDelay)
                   .SetLoops(engine::kEndlessLoops, engine::LoopType::YOYO);
}

void StreetObstacle::OnDrawGizmos() {
  if (obsType != ObstacleType::MOVE) return;
  Util::GizmoText(engine::Format("{0:F1}-{1:F1}", movePingpongTime, moveStartDelay), transform().GetPosition(),
                  engine::Color::Black(), 14);
}

}  // namespace game
