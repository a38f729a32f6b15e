// The loaded stage as the autoplay bot sees it: every thing the runner can take, use, sell at
// or hit, placed by its distance along the stage path and its sideways offset from the centre
// line (the runner's own steering coordinate), with the sideways and forward speed of those
// that move and the slide range of sliding obstacles. Read from the live stage, never from
// its file, so it sees exactly what a player sees.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/motion/BezierPath.h"
#include "platform/physics/Collider.h"
#include "platform/time/Random.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class StreetView {
 public:
  enum class Kind { GOOD, HUMAN, OBSTACLE, MAGNET, BOOST, JUMP, JUMP_BONUS, SELL, GATE };

  struct Target {
    Kind kind = Kind::GOOD;
    // The content's component (Stuff, StreetHuman, StreetObstacle, StreetItem, StreetSellArea,
    // or the StreetSelect of a gate pane).
    engine::Ref<engine::Component> owner;
    engine::Ref<engine::Collider> collider;
    float along = 0.0f;
    float across = 0.0f;
    float halfAlong = 0.0f;
    float halfAcross = 0.0f;
    // Observed motion, units a second.
    float alongSpeed = 0.0f;
    float acrossSpeed = 0.0f;
    // A sliding obstacle's range of centres; equal ends for anything that does not slide.
    float slideLo = 0.0f;
    float slideHi = 0.0f;
    // What taking it pays (goods, pedestrians, a gate pane's field) or the sell ratio.
    float value = 0.0f;
    bool moves = false;
    // Not noticed by a careless player; planned as if it were not there.
    bool overlooked = false;
    size_t pathHint = 0;
  };

  // Reads the stage's content. `missChance` of the goods and pedestrians are overlooked.
  void Build(engine::GameObject& stage, const engine::BezierPath& path, float missChance,
             engine::RandomGenerator& random);
  // Places the moving targets again after `dt` seconds.
  void Refresh(float dt);
  // Ordered by distance along the path; spent ones (taken, used, opened) are still listed.
  const std::vector<Target>& Targets() const { return targets_; }
  // False once the target has been taken or used, or its gate opened.
  static bool IsLive(const Target& target);
  // True when a gate has opened since the last build: it revealed goods to read in.
  bool GateOpenedSinceBuild() const;

  static std::string_view KindName(Kind kind);

 private:
  // (distance along, offset across) of a world point; `hint` is the vertex to search from.
  std::pair<float, float> Project(engine::Vec3 point, size_t& hint, bool everywhere) const;
  void AddCollider(Kind kind, engine::Component& owner, engine::Collider* collider, float value);
  void AddGoods(engine::GameObject& stage, float missChance, engine::RandomGenerator& random);
  void AddStreetObjects(engine::GameObject& stage, float missChance, engine::RandomGenerator& random);
  void Place(Target& target, bool everywhere);
  void ValueMagnets();

  const engine::BezierPath* path_ = nullptr;
  std::vector<Target> targets_;
  std::vector<engine::Ref<engine::Component>> gates_;
  size_t openGates_ = 0;
};

}  // namespace game
