// A house creative's clock: the close button's delay, the rewarded countdown and the end.
#include "platform/sdk/AdCreative.h"

#include "platform/core/GameObject.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/time/Time.h"

#include <cmath>

namespace engine {

// Runs one creative from Begin until Close. OnUpdate advances the clock, reveals the close button,
// pays the reward and may close, while running_ turns updates, clicks and closing into no-ops
// outside a run. Begin resets the clock and the reward, so an object can be run again.
SS_DEFINE_TYPE(AdCreative);
SS_BIND_METHOD(AdCreative, Close);
SS_BIND_METHOD(AdCreative, Click);

void AdCreative::Fields(FieldVisitor& v) {
  v("closeButton", closeButton);
  v("countdownText", countdownText);
  v("titleText", titleText);
  v("taglineText", taglineText);
  v("card", card);
}

void AdCreative::Begin(const Setup& setup) {
  timing_ = setup.timing;
  elapsed_ = 0.0f;
  running_ = true;
  rewardPaid_ = false;
  if (Text* title = titleText.Get()) title->text = setup.title;
  if (Text* tagline = taglineText.Get()) tagline->text = setup.tagline;
  if (Image* image = card.Get()) image->color = setup.color;
  if (GameObject* close = closeButton.Get()) close->SetActive(setup.timing.closeDelay <= 0.0f);
  ShowCountdown();
}

bool AdCreative::IsCloseShown() const {
  GameObject* close = closeButton.Get();
  return close && close->GetActiveSelf();
}

void AdCreative::Close() {
  if (!running_) return;
  // Cleared before the callback, so a Close made from inside onClose does nothing and the callback
  // runs once per Begin.
  running_ = false;
  if (onClose) onClose();
}

void AdCreative::Click() {
  if (running_ && onClick) onClick();
}

// The creative's own clock runs on real time: an ad keeps playing while the game is frozen.
void AdCreative::OnUpdate() {
  if (!running_) return;
  elapsed_ += Time::UnscaledDeltaTime();
  if (GameObject* close = closeButton.Get(); close && elapsed_ >= timing_.closeDelay) close->SetActive(true);
  if (timing_.rewarded && !rewardPaid_ && elapsed_ >= timing_.length) {
    rewardPaid_ = true;
    if (onReward) onReward();
  }
  ShowCountdown();
  // Comes after the reward step: when both fall in the same update, onReward runs before onClose.
  if (timing_.autoClose && elapsed_ >= timing_.length) Close();
}

void AdCreative::ShowCountdown() {
  Text* countdown = countdownText.Get();
  if (!countdown) return;
  // Rounded up, so 4.2 seconds left shows 5 and 0 is reached only when the length has fully
  // passed.
  int left = static_cast<int>(std::ceil(timing_.length - elapsed_));
  if (!timing_.rewarded) {
    countdown->text = left > 0 ? Format("Ad · {0}", left) : "Ad";
  } else {
    countdown->text = rewardPaid_ ? "Reward earned!" : Format("Reward in {0} s", left);
  }
}

}  // namespace engine
