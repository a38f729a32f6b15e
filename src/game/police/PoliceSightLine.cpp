// Police places moved out of the camera's sight line to the runner.
#include "game/police/PoliceSightLine.h"

#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Camera.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace game {

PoliceSightLine PoliceSightLine::Now() {
  const GameManager* game = GameManager::Instance;
  const PlayerUnit* player = game ? game->GetPlayerUnit() : nullptr;
  const engine::Transform* frame = player ? player->GetPathRoot() : nullptr;
  if (!frame) return {engine::Vec3::Zero(), engine::Vec3::Back()};
  engine::Vec3 runner = frame->InverseTransformPoint(player->transform().GetPosition());
  const engine::Camera* camera = CameraManager::Instance ? CameraManager::Instance->GetMainCamera() : nullptr;
  engine::Vec3 eye =
      camera ? frame->InverseTransformPoint(camera->transform().GetPosition()) : runner + engine::Vec3::Back();
  // A view from ahead (the lobby, the finish) has no line behind the runner to keep clear.
  if (eye.z >= runner.z) eye = runner + engine::Vec3::Back();
  return {runner, eye};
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
