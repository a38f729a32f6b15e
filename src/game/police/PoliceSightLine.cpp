// Police places moved out of the camera's sight line to the runner.
#include "game/police/PoliceSightLine.h"

#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Camera.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace game {

namespace {

// A transform as the line was worked out from it: named by its slot and generation (never
// named again after it is gone) and its world version (which changes whenever its world
// placement is worked out anew).
struct Placed {
  engine::ObjectRef transform;
  uint32_t version = 0;

  explicit Placed(const engine::Transform* t) : transform(t), version(t ? t->WorldVersion() : 0) {}
  bool operator==(const Placed&) const = default;
};

// The line from the camera at `camera` (none: straight back) to the runner at `runner`.
PoliceSightLine LineBetween(const engine::Transform& frame, const engine::Transform& runnerAt,
                            const engine::Transform* camera) {
  engine::Vec3 runner = frame.InverseTransformPoint(runnerAt.GetPosition());
  engine::Vec3 eye = camera ? frame.InverseTransformPoint(camera->GetPosition()) : runner + engine::Vec3::Back();
  // A view from ahead (the lobby, the finish) has no line behind the runner to keep clear.
  if (eye.z >= runner.z) eye = runner + engine::Vec3::Back();
  return {runner, eye};
}

}  // namespace

PoliceSightLine PoliceSightLine::Now() {
  const GameManager* game = GameManager::Instance;
  const PlayerUnit* player = game ? game->GetPlayerUnit() : nullptr;
  const engine::Transform* frame = player ? player->GetPathRoot() : nullptr;
  if (!frame) return {engine::Vec3::Zero(), engine::Vec3::Back()};
  const engine::Camera* camera = CameraManager::Instance ? CameraManager::Instance->GetMainCamera() : nullptr;
  const engine::Transform* eye = camera ? &camera->transform() : nullptr;
  // Every officer asks for the line every frame, and the vehicles twice more: it is worked out
  // again only when the path root, the runner or the camera has moved, or is another one.
  struct Kept {
    std::array<Placed, 3> from;
    PoliceSightLine line;
  };
  static std::optional<Kept> kept;
  std::array<Placed, 3> from{Placed(frame), Placed(&player->transform()), Placed(eye)};
  if (!kept || kept->from != from) kept = Kept{from, LineBetween(*frame, player->transform(), eye)};
  return kept->line;
}

float PoliceSightLine::LineX(engine::Vec3 place) const {
  float t = engine::Clamp01((runner_.z - place.z) / (runner_.z - eye_.z));
  return runner_.x + (eye_.x - runner_.x) * t;
}

bool PoliceSightLine::Blocks(engine::Vec3 place) const {
  return place.z < runner_.z + LEVEL_AHEAD && std::fabs(place.x - LineX(place)) < CLEARANCE;
}

bool PoliceSightLine::SameAs(const PoliceSightLine& other) const {
  auto same = [](engine::Vec3 a, engine::Vec3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
  };
  return same(runner_, other.runner_) && same(eye_, other.eye_);
}

engine::Vec3 PoliceSightLine::Clear(engine::Vec3 place) const { return Clear(place, place.x); }

engine::Vec3 PoliceSightLine::Clear(engine::Vec3 place, float towardX) const {
  if (!Blocks(place)) return place;
  float line = LineX(place);
  float side = towardX >= line ? 1.0f : -1.0f;
  // Its own side would put it off the street: the other side then.
  if (std::fabs(line + side * CLEARANCE) > STREET_HALF_WIDTH) side = -side;
  place.x = engine::Clamp(line + side * CLEARANCE, -STREET_HALF_WIDTH, STREET_HALF_WIDTH);
  return place;
}

}  // namespace game
