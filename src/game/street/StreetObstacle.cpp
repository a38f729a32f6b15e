// The obstacle's spin and slide.
#include "game/street/StreetObstacle.h"

#include "game/flow/GameManager.h"
#include "game/services/Util.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/motion/Tweens.h"

namespace game {

namespace {
// Room kept behind the camera's plane on top of the obstacle's reach: the camera moves on a
// little between this frame's look and this frame's drawing.
constexpr float kBehindCameraMargin = 20.0f;
}  // namespace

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
  engine::Bounds models;
  if (GetModelBounds(models)) {
    reach_ = 2.0f * (engine::Distance(models.center, transform().GetPosition()) + engine::Length(models.Extents()));
  }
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

// A spin that nobody can see or touch writes nothing; it keeps its time, so once in sight again
// the obstacle stands just where it would have. Nothing is drawn behind the camera and nothing
// casts a shadow, and the runner is always in front of the camera, so an obstacle wholly behind
// the camera's plane is out of sight and out of reach. The camera looked at is the one last
// drawn: the cameras blend from view to view (they cut only to a new stage's lobby), so in one
// frame they never turn far enough to bring such an obstacle into view. The slide always goes
// on: the bot reads where moving parts are.
void StreetObstacle::OnUpdate() {
  bool muted = BehindCamera();
  if (muted == spinMuted_) return;
  spinMuted_ = muted;
  spinTween.SetMuted(muted);
}

// Measured from the obstacle's place under its parent, which its own spin leaves alone.
bool StreetObstacle::BehindCamera() {
  if (!camera_) {
    camera_ = engine::Camera::Main();
    if (!camera_) return false;
    cameraTransform_ = &camera_->transform();
  }
  if (self_ == nullptr) self_ = &transform();
  const engine::Mat4& eye = cameraTransform_->LocalToWorld();
  const engine::Transform& t = *self_;
  const engine::Transform* parent = t.GetParent();
  engine::Vec3 at = parent ? parent->TransformPoint(t.GetLocalPosition()) : t.GetLocalPosition();
  // Compared squared, so the camera's scale (the length of its forward axis) needs no root.
  engine::Vec3 forward = eye.MultiplyVector(engine::Vec3::Forward());
  float ahead = engine::Dot(at - eye.GetTranslation(), forward);
  float clear = reach_ + kBehindCameraMargin;
  return ahead < 0.0f && ahead * ahead > clear * clear * engine::SqrLength(forward);
}

void StreetObstacle::OnDrawGizmos() {
  if (obsType != ObstacleType::MOVE) return;
  Util::GizmoText(engine::Format("{0:F1}-{1:F1}", movePingpongTime, moveStartDelay), transform().GetPosition(),
                  engine::Color::Black(), 14);
}

}  // namespace game
