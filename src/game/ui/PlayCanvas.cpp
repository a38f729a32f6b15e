// The floating money icons and price labels.
#include "game/ui/PlayCanvas.h"

#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/services/ObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Screen.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

SS_DEFINE_TYPE(PlayCanvas);

PlayCanvas* PlayCanvas::Instance = nullptr;

namespace {

constexpr float kIconSpread = 5.0f;
constexpr float kIconRise = 2.0f;
constexpr float kIconLandLeft = 80.0f;
constexpr float kLabelRise = 100.0f;
// A big payment shows as a shower of icons, not one per two units: 200,000 money would
// otherwise make 100,000 animated objects and stall the game for many seconds.
constexpr int kMostIconsPerPayment = 40;
// Payments that come close together (a sale of many goods) share one shower: icons still in
// the air count against it, so the pool's copies always suffice and a sale allocates nothing.
constexpr int kMostIconsInFlight = 40;
// Price labels showing at once (each for half a second) at the busiest: a run through a
// crowd of goods.
constexpr size_t kLabelRoom = 64;
constexpr engine::Color kEarnedColor{0.486f, 1.0f, 0.42f, 1.0f};  // the label template's green
constexpr engine::Color kLostColor{1.0f, 0.294f, 0.243f, 1.0f};

// A world point in screen pixels, flat on the canvas.
engine::Vec3 ToScreen(engine::Vec3 world) {
  const engine::Camera* camera = CameraManager::Instance ? CameraManager::Instance->GetMainCamera() : nullptr;
  if (!camera) return {};
  engine::Vec3 p = camera->WorldToScreenPoint(world);
  return {p.x, p.y, 0.0f};
}

void ReturnToPool(const engine::Ref<engine::GameObject>& label) {
  if (ObjectPool::Instance) ObjectPool::Instance->AddPool(label.Get());
}

}  // namespace

void PlayCanvas::Fields(engine::FieldVisitor& v) { v("moneyTransform", moneyTransform); }

void PlayCanvas::OnCreate() {
  Instance = this;
  // The icons and labels fly under the canvas: room for them all, so showing one allocates
  // nothing.
  gameObject().ReserveChildren(gameObject().Children().size() + kMostIconsInFlight + kLabelRoom);
}

void PlayCanvas::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PlayCanvas::CreateMoney(int value) {
  int count = std::min(std::clamp(value / 2, 1, kMostIconsPerPayment), kMostIconsInFlight - iconsInFlight_);
  engine::Vec3 target = moneyTransform ? moneyTransform->GetPosition() : engine::Vec3::Zero();
  target.x -= kIconLandLeft;
  for (int i = 0; i < count; ++i) CreateMoneyIcon(target);
}

void PlayCanvas::CreateMoneyIcon(engine::Vec3 target) {
  engine::GameObject* icon = ObjectPool::Instance->GetPool(MONEY_PATH, &transform());
  if (!icon || !icon->GetComponent<engine::Image>()) {
    engine::Log::Error(std::string("[UI] '") + MONEY_PATH + "' has no image");
    return;
  }
  const GameManager* game = GameManager::Instance;
  const PlayerUnit* player = game ? game->GetPlayerUnit() : nullptr;
  engine::Vec3 runner = player ? player->transform().GetPosition() : engine::Vec3::Zero();
  float rx = engine::Random::Range(-kIconSpread, kIconSpread);
  float ry = engine::Random::Range(-kIconSpread, kIconSpread);
  engine::Transform& t = icon->transform();
  t.SetPosition(ToScreen(runner + engine::Vec3{rx, ry + kIconRise, 0.0f}));
  t.SetLocalScale(engine::Vec3::Zero());
  engine::Ref<engine::GameObject> copy(icon);
  engine::Ref<PlayCanvas> self(this);
  ++iconsInFlight_;
  engine::Sequence::Create()
      .Append(engine::Tweens::Scale(t, engine::Vec3::One(), 0.6f))
      .Join(engine::Tweens::Jump(t, target, 10.0f, 1, 0.6f))
      .Append(engine::Tweens::Scale(t, engine::Vec3::Zero(), 0.2f))
      .OnComplete([copy, self] {
        if (PlayCanvas* canvas = self.Get()) --canvas->iconsInFlight_;
        ReturnToPool(copy);
      });
}

void PlayCanvas::CreateStuffPrice(engine::Vec3 worldPos, float value) { ShowPriceLabel(worldPos, value, false); }

void PlayCanvas::CreateLostPrice(engine::Vec3 worldPos, float value) { ShowPriceLabel(worldPos, value, true); }

void PlayCanvas::ShowPriceLabel(engine::Vec3 worldPos, float value, bool lost) {
  engine::GameObject* label = ObjectPool::Instance->GetPool(PRICE_PATH, &transform());
  engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!text) {
    engine::Log::Error(std::string("[UI] '") + PRICE_PATH + "' has no text");
    return;
  }
  engine::Vec3 screen = PlacePriceLabel(ToScreen(worldPos));
  engine::Transform& t = label->transform();
  t.SetLocalScale(engine::Vec3::Zero());
  t.SetPosition(screen);
  engine::FormatInto(text->text, lost ? "-{0:F0}$" : "+{0:F0}$", {value});
  text->color = lost ? kLostColor : kEarnedColor;
  engine::Ref<engine::GameObject> copy(label);
  engine::Sequence::Create()
      .Append(engine::Tweens::Scale(t, engine::Vec3::One(), 0.3f))
      .Join(engine::Tweens::Move(t, screen + engine::Vec3{0.0f, kLabelRise, 0.0f}, 0.3f))
      .Append(engine::Tweens::Scale(t, engine::Vec3::Zero(), 0.2f))
      .OnComplete([copy] { ReturnToPool(copy); });
}

engine::Vec3 PlayCanvas::PlacePriceLabel(engine::Vec3 wanted) {
  constexpr float kShowing = 0.5f;
  const float now = engine::Time::GameTime();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  auto inside = [&](engine::Vec3 p) {
    p.x = std::clamp(p.x, LABEL_HALF_WIDTH, std::max(LABEL_HALF_WIDTH, width - LABEL_HALF_WIDTH));
    p.y = std::clamp(p.y, LABEL_HALF_HEIGHT, std::max(LABEL_HALF_HEIGHT, height - HUD_BAND - kLabelRise));
    return p;
  };
  auto covers = [&](engine::Vec3 p) {
    return std::any_of(labelSpots_.begin(), labelSpots_.end(), [&](const LabelSpot& s) {
      return s.until > now && std::fabs(s.place.x - p.x) < 2.0f * LABEL_HALF_WIDTH &&
             std::fabs(s.place.y - p.y) < 2.0f * LABEL_HALF_HEIGHT;
    });
  };
  // Step away from labels still showing, alternately above and below, a label height at a time.
  engine::Vec3 place = inside(wanted);
  for (int step = 1; step <= 6 && covers(place); ++step) {
    float shift = 2.0f * LABEL_HALF_HEIGHT * static_cast<float>((step + 1) / 2) * (step % 2 == 1 ? 1.0f : -1.0f);
    place = inside(wanted + engine::Vec3{0.0f, shift, 0.0f});
  }
  labelSpots_[nextLabelSpot_] = {place, now + kShowing};
  nextLabelSpot_ = (nextLabelSpot_ + 1) % labelSpots_.size();
  return place;
}

}  // namespace game
