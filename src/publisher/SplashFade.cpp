// The splash's fade steps.
#include "publisher/SplashFade.h"

#include "platform/data/FieldVisitor.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace publisher {

// Steps through fade in, hold and fade out on unscaled time, at most one step per frame, and
// raises an event after the hold and another after the fade out.
SS_DEFINE_TYPE(SplashFade);

void SplashFade::Fields(engine::FieldVisitor& v) {
  v("fadeIn", fadeIn);
  v("hold", hold);
  v("fadeOut", fadeOut);
  v("group", group);
  v("logo", logo);
  v("onFadeComplete", onFadeComplete.calls);
  v("onFadeEnd", onFadeEnd.calls);
}

void SplashFade::SetAlpha(float logoAlpha, float groupAlpha) {
  if (engine::Graphic* g = logo.Get()) g->color.a = logoAlpha;
  if (engine::CanvasGroup* c = group.Get()) c->alpha = groupAlpha;
}

void SplashFade::OnUpdate() {
  time_ += engine::Time::UnscaledDeltaTime();
  switch (step_) {
    case Step::FADE_IN:
      // With fadeIn 0.2 and 0.05 s passed, the logo's alpha is 0.25. The 1e-3 floor avoids a
      // division by zero when the duration is 0.
      SetAlpha(std::min(time_ / std::max(fadeIn, 1e-3f), 1.0f), 1.0f);
      if (time_ >= fadeIn) step_ = Step::HOLD, time_ = 0.0f;
      break;
    case Step::HOLD:
      if (time_ < hold) break;
      // The step moves on before the event is raised, so each event fires once.
      step_ = Step::FADE_OUT;
      time_ = 0.0f;
      onFadeComplete.Invoke();
      break;
    case Step::FADE_OUT:
      SetAlpha(1.0f, 1.0f - std::min(time_ / std::max(fadeOut, 1e-3f), 1.0f));
      if (time_ < fadeOut) break;
      step_ = Step::DONE;
      onFadeEnd.Invoke();
      break;
    case Step::DONE: break;
  }
}

}  // namespace publisher
