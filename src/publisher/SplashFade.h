// The splash's fade: the logo fades in, holds, and the whole splash fades out over the game
// scene. It raises `onFadeComplete` when the hold ends and `onFadeEnd` when the splash is
// transparent; the splash scene binds them (to QuorvaneSplash's OnFadeComplete and
// DestroyCanvas). It runs on real time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/CanvasGroup.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/UiEvent.h"

namespace publisher {

class SplashFade : public engine::Component {
  SS_OBJECT(SplashFade, engine::Component)

 public:
  void Fields(engine::FieldVisitor& v) override;

  // Designer data, in seconds.
  float fadeIn = 0.2f;
  float hold = 0.3f;
  float fadeOut = 0.4f;
  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Graphic> logo;
  engine::UiEvent onFadeComplete;
  engine::UiEvent onFadeEnd;

 protected:
  void OnUpdate() override;

 private:
  enum class Step { FADE_IN, HOLD, FADE_OUT, DONE };
  void SetAlpha(float logoAlpha, float groupAlpha);

  Step step_ = Step::FADE_IN;
  float time_ = 0.0f;
};

}  // namespace publisher
