// The chase cameras' sideways follow and pull-back, and the view trace.
#include "game/flow/CameraFraming.h"

#include "game/dev/RunTrace.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "game/runner/StuffRoot.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Screen.h"
#include "platform/render/VirtualCamera.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace game {

// Each late update expresses the runner's feet, head and stack top in the path root's frame, then
// works out a pull-back and a sideways shift for each chase camera and writes them to its
// framingOffset. Both values live on in framings_ between frames, which lets them settle
// gradually; the lobby resets them. The view trace runs apart from this, from the camera brain's
// onPlaced callback, because it measures the placed main camera. OnStart hooks that callback and
// OnDestroy unhooks it.
SS_DEFINE_TYPE(CameraFraming);

CameraFraming* CameraFraming::Instance = nullptr;

namespace {

// A view's position here is also its index in framings_ and lenses_, so the three arrays must keep
// the same length and order.
constexpr CameraType kChaseViews[] = {CameraType::CRIME0, CameraType::CRIME3, CameraType::CRIME5};

// The share of the way to `target` that a damped value covers in `dt` seconds.
float Settle(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

}  // namespace

engine::Vec3 CameraFraming::ScreenFraction(const engine::Camera& camera, engine::Vec3 world) {
  engine::Vec3 p = camera.WorldToScreenPoint(world);
  engine::Vec2 size = engine::Screen::Size();
  return {p.x / size.x, p.y / size.y, p.z};
}

void CameraFraming::OnCreate() { Instance = this; }

engine::Vec3 CameraFraming::ShakeOffset() const {
  if (shakeLeft_ <= 0.0f) return engine::Vec3::Zero();
  float t = SHAKE_TIME - shakeLeft_;
  // The size fades in a straight line: with 0.15 of the 0.3 seconds left it is 0.8 * 0.15 / 0.3 =
  // 0.4.
  float size = SHAKE_SIZE * shakeLeft_ / SHAKE_TIME;
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  return {size * std::sin(kTwoPi * 23.0f * t), 0.6f * size * std::sin(kTwoPi * 31.0f * t + 1.0f), 0.0f};
}

void CameraFraming::OnStart() {
  CameraManager* director = CameraManager::Instance;
  brain_ = director ? director->cameraBrain.Get() : nullptr;
  if (engine::CameraBrain* brain = brain_.Get()) brain->onPlaced = [this] { TraceView(); };
}

void CameraFraming::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  // The callback holds a raw this, so it must not outlive the component.
  if (engine::CameraBrain* brain = brain_.Get()) brain->onPlaced = nullptr;
}

bool CameraFraming::Subjects(Subject& out) const {
  const GameManager* game = GameManager::Instance;
  const PlayerUnit* player = game ? game->GetPlayerUnit() : nullptr;
  const engine::Transform* root = player ? player->GetPathRoot() : nullptr;
  if (!root) return false;
  // Subtracting the root's position and undoing its rotation leaves x as the sideways place and z
  // as the distance along the heading, whichever way the path turns.
  engine::Quat toLocal = engine::Inverse(root->GetRotation());
  engine::Vec3 origin = root->GetPosition();
  auto local = [&](engine::Vec3 world) { return toLocal * (world - origin); };
  engine::Vec3 feet = player->transform().GetPosition();
  out.feet = local(feet);
  out.head = local(feet + engine::Vec3::Up() * RUNNER_HEIGHT);
  const StuffRoot* stack = player->GetStuffRoot();
  // Without a stack the head stands in, so the third point asks for nothing extra.
  out.stackTop = stack ? local(stack->GetStackTop()) : out.head;
  return true;
}

void CameraFraming::OnLateUpdate() {
  const GameManager* game = GameManager::Instance;
  const CameraManager* director = CameraManager::Instance;
  if (!game || !director) return;
  bool lobby = game->GetState() == GameState::LOBBY;
  Subject subject;
  if (!Subjects(subject)) return;
  const engine::Camera* main = director->GetMainCamera();
  float aspect = main ? main->GetAspect() : 1.0f;
  shakeLeft_ = lobby ? 0.0f : std::max(0.0f, shakeLeft_ - engine::Time::DeltaTime());
  // Zero time in the lobby makes both settling shares zero, so there only the hard limits in Frame
  // can move a camera off its placement.
  float dt = lobby ? 0.0f : engine::Time::DeltaTime();
  // Settle computes 1 - exp(-rate * dt), which keeps the pace the same at any frame rate. At 60
  // frames a second the pull-back covers about 4.9% of its gap per frame and the follow about 8%.
  const Settling settling{Settle(PULL_RATE, dt), Settle(SIDE_RATE, dt)};
  const engine::Vec3 shake = ShakeOffset();
  for (size_t i = 0; i < framings_.size(); ++i) {
    engine::VirtualCamera* camera = director->GetVirtualCamera(kChaseViews[i]);
    if (!camera) continue;
    // A new stage starts from the designer's placement.
    if (lobby) framings_[i] = {};
    Frame(*camera, framings_[i], LensOf(lenses_[i], *camera), subject, aspect, settling, shake);
  }
}

const CameraFraming::Lens& CameraFraming::LensOf(Lens& lens, const engine::VirtualCamera& camera) {
  engine::Quat rotation = camera.transform().GetRotation();
  // Compares bits, not values; a needless mismatch such as 0 against -0 costs only one
  // recalculation.
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (lens.known && same(lens.rotation, rotation) && same(lens.fieldOfView, camera.fieldOfView)) return lens;
  // Only the pitch is used, since the subjects are already in the heading frame. A pitch of 30
  // degrees gives a forward of about (0, -0.5, 0.87), which looks down.
  float pitch = rotation.EulerAngles().x * engine::kDeg2Rad;
  lens = {true,
          rotation,
          camera.fieldOfView,
          {0.0f, -std::sin(pitch), std::cos(pitch)},
          {0.0f, std::cos(pitch), std::sin(pitch)},
          std::tan(0.5f * camera.fieldOfView * engine::kDeg2Rad)};
  return lens;
}

void CameraFraming::Frame(engine::VirtualCamera& camera, Framing& framing, const Lens& lens, const Subject& subject,
                          float aspect, Settling settling, engine::Vec3 shake) {
  const engine::Vec3 forward = lens.forward;
  const engine::Vec3 up = lens.up;
  const float tanHalf = lens.tanHalf;
  engine::Vec3 base = camera.followOffset;
  const engine::Vec3 points[] = {subject.feet, subject.head, subject.stackTop};

  // Backing away along the view leaves a point's height in the view unchanged and adds to its
  // depth, so the pull-back each point needs has a closed form.
  auto pullFor = [&](float top) {
    // Starting from zero means the camera never comes closer than the designer's placement.
    float pull = 0.0f;
    for (const engine::Vec3& p : points) {
      engine::Vec3 v = p - base;
      float depth = engine::Dot(v, forward);
      float height = engine::Dot(v, up);
      // Turns a screen fraction into a share of the half height: a top of 0.74 gives 0.48 above
      // the centre, and BOTTOM gives 0.84 below it.
      float reach = height > 0.0f ? (2.0f * top - 1.0f) : (1.0f - 2.0f * BOTTOM);
      // A point fits when its depth plus the pull is at least height / (reach * tanHalf). With
      // height 12, reach 0.48 and tanHalf 0.5 that is 50, so a point at depth 40 needs a pull of
      // 10.
      pull = std::max(pull, std::fabs(height) / (reach * tanHalf) - depth);
    }
    return pull;
  };
  framing.pull += (pullFor(SOFT_TOP) - framing.pull) * settling.pull;
  // The hard limit is applied undamped, so a tower that grows suddenly cannot pass it while the
  // soft target is still settling.
  framing.pull = std::max(framing.pull, pullFor(HARD_TOP));

  framing.side += (SIDE_FOLLOW * subject.feet.x - framing.side) * settling.side;
  float lowest = -std::numeric_limits<float>::max();
  float highest = std::numeric_limits<float>::max();
  for (const engine::Vec3& p : points) {
    float depth = engine::Dot(p - base, forward) + framing.pull;
    // Half the visible width at this depth, less the edge margin and the body. Depth 30, tanHalf
    // 0.5 and aspect 0.5 give 6.3 - 1.6 = 4.7, so a point at x = 6 needs a side of at least 1.3.
    // It uses the pull updated above.
    float reach = (1.0f - 2.0f * SIDE_EDGE) * depth * tanHalf * aspect - RUNNER_HALF_WIDTH;
    lowest = std::max(lowest, p.x - reach);
    highest = std::min(highest, p.x + reach);
  }
  // When no side satisfies all three points the bounds cross, which std::clamp does not allow, so
  // the middle is taken.
  framing.side = lowest <= highest ? std::clamp(framing.side, lowest, highest) : 0.5f * (lowest + highest);
  // The shake goes into the output only; stored in framing, it would carry over into the next
  // frame's settling.
  camera.framingOffset = engine::Vec3{framing.side, 0.0f, 0.0f} - forward * framing.pull + shake;
}

void CameraFraming::TraceView() {
  if (!RunTrace::IsOpen()) return;
  const GameManager* game = GameManager::Instance;
  const CameraManager* director = CameraManager::Instance;
  const PlayerUnit* player = game ? game->GetPlayerUnit() : nullptr;
  const engine::Camera* main = director ? director->GetMainCamera() : nullptr;
  if (!player || !main) return;
  CameraType type = director->GetCurrentType();
  float now = engine::Time::GameTime();
  // A camera change is traced in any state, the timed line only during GAME. Either one restarts
  // the second: a change at 4.2 makes the next timed line due at 5.2.
  bool changed = !tracedAny_ || type != tracedCamera_;
  bool due = game->GetState() == GameState::GAME && now >= nextTraceTime_;
  if (!changed && !due) return;
  tracedAny_ = true;
  tracedCamera_ = type;
  nextTraceTime_ = now + 1.0f;
  engine::Vec3 feet = ScreenFraction(*main, player->transform().GetPosition());
  const StuffRoot* stack = player->GetStuffRoot();
  engine::Vec3 top = ScreenFraction(*main, stack ? stack->GetStackTop() : player->transform().GetPosition());
  RunTrace::Write(
      "view",
      {{"camera", engine::EnumName(type)}, {"feetX", feet.x}, {"feetY", feet.y}, {"topX", top.x}, {"topY", top.y}});
}

}  // namespace game
