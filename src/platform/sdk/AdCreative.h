// The house network's creative on screen: a full-screen card for one of the publisher's other
// games (an interstitial, whose close button appears after a few seconds), a rewarded video
// that counts down and pays its reward only when watched to the end, or the banner strip at
// the bottom centre. The SDK stand-in places it from its template ("Prefabs/Ads/...") and is
// told through the callbacks below; a creative with `autoClose` closes by itself at its end
// (headless runs, where nobody presses close).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"

#include <functional>
#include <string>

namespace engine {

class AdCreative : public Component {
  SS_OBJECT(AdCreative, Component)

 public:
  // How a creative runs.
  struct Timing {
    // Seconds the creative runs; for a rewarded video the watch that earns the reward.
    float length = 0.0f;
    // Seconds until the close button shows (0: at once).
    float closeDelay = 0.0f;
    bool rewarded = false;
    bool autoClose = false;
  };
  struct Setup {
    Timing timing;
    std::string title;
    std::string tagline;
    Color color = Color::White();
  };

  void Fields(FieldVisitor& v) override;

  void Begin(const Setup& setup);
  // The close button's action: ends the creative (a rewarded video closed early pays nothing).
  void Close();
  // A press on the card itself.
  void Click();

  bool IsCloseShown() const;
  bool HasRewarded() const { return rewardPaid_; }

  std::function<void()> onReward;
  std::function<void()> onClose;
  std::function<void()> onClick;

  // Designer data.
  Ref<GameObject> closeButton;
  Ref<Text> countdownText;
  Ref<Text> titleText;
  Ref<Text> taglineText;
  Ref<Image> card;

 protected:
  void OnUpdate() override;

 private:
  void ShowCountdown();

  // The running creative's timing; its texts go straight to the card, so none is copied.
  Timing timing_;
  float elapsed_ = 0.0f;
  bool running_ = false;
  bool rewardPaid_ = false;
};

}  // namespace engine
