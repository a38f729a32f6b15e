// The frame clock.
#include "platform/time/Time.h"

#include "platform/core/Running.h"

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

Clock& Clock::Current() { return Running<Clock>::Get(); }

float Time::DeltaTime() { return Clock::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Clock::Current().UnscaledDeltaTime(); }
float Time::GameTime() { return Clock::Current().GameTime(); }
float Time::RealTime() { return Clock::Current().RealTime(); }
float Time::TimeScale() { return Clock::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Clock::Current().SetTimeScale(scale); }
int Time::TargetFrameRate() { return Clock::Current().TargetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Clock::Current().SetTargetFrameRate(fps); }
int64_t Time::FrameCount() { return Clock::Current().FrameCount(); }

}  // namespace engine
