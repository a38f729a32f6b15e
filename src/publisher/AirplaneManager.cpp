// The offline screen and the frozen time scale.
#include "publisher/AirplaneManager.h"

#include "game/dev/RunTrace.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"
#include "platform/services/Network.h"
#include "platform/time/Time.h"

namespace publisher {

SS_DEFINE_TYPE(AirplaneManager);

AirplaneManager* AirplaneManager::Instance = nullptr;

AirplaneManager::AirplaneManager() { receivesFrameUpdates_ = false; }

void AirplaneManager::Fields(engine::FieldVisitor& v) {
  v("testMode", testMode);
  v("retryButton", retryButton);
  v("canvas", canvas);
}

void AirplaneManager::OnCreate() {
  Instance = this;
  engine::Engine::Current().GetScene().MarkSurvive(&gameObject());
}

void AirplaneManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Wired when first enabled, which is before any component of the scene starts (and so before
// the first stage load asks for a check).
void AirplaneManager::OnEnable() {
  if (wired_) return;
  wired_ = true;
  if (engine::Canvas* screen = canvas.Get()) screen->SetEnabled(false);
  if (engine::Button* retry = retryButton.Get()) retry->onClick.AddListener([this] { CheckNetworkReachability(); });
}

bool AirplaneManager::CheckNetworkReachability() {
  if (testMode) return false;
  if (engine::Network::IsReachable()) {
    if (IsShown()) {
      engine::Time::SetTimeScale(defaultTimeScale);
      Show(false);
    }
  } else if (!IsShown()) {
    defaultTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    Show(true);
  }
  return IsShown();
}

void AirplaneManager::Show(bool shown) {
  shown_ = shown;
  if (engine::Canvas* screen = canvas.Get()) screen->SetEnabled(shown);
  game::RunTrace::Write("offline", {{"what", shown ? "shown" : "hidden"}});
}

}  // namespace publisher
