// The frame clock.
#include "platform/time/Time.h"

#include "platform/core/Engine.h"

namespace engine {

void Clock::BeginFrame(float realDelta) {
  unscaledDeltaTime_ = realDelta < 0.0f ? 0.0f : realDelta;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  // Sums are kept in double so long runs do not lose small frame times.
  gameTimeExact_ += static_cast<double>(deltaTime_);
  realTimeExact_ += static_cast<double>(unscaledDeltaTime_);
  gameTime_ = static_cast<float>(gameTimeExact_);
  realTime_ = static_cast<float>(realTimeExact_);
  ++frameCount_;
}

float Time::DeltaTime() { return Engine::Current().GetClock().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().GetClock().UnscaledDeltaTime(); }
float Time::GameTime() { return Engine::Current().GetClock().GameTime(); }
float Time::RealTime() { return Engine::Current().GetClock().RealTime(); }
float Time::TimeScale() { return Engine::Current().GetClock().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().GetClock().SetTimeScale(scale); }
int Time::TargetFrameRate() { return Engine::Current().GetClock().TargetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Engine::Current().GetClock().SetTargetFrameRate(fps); }
int64_t Time::FrameCount() { return Engine::Current().GetClock().FrameCount(); }

}  // namespace engine
