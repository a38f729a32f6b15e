// Frame time and game time. Game time is scaled (a time scale of 0 freezes it); real time is
// not. The clock advances once per frame by the frame time the backend measured (or, headless
// and in tests, by the frame time that was chosen).
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  // The running engine's clock; asserts that an engine is running.
  static Clock& Current();

  // Starts a new frame that took `realDelta` seconds of real time.
  void BeginFrame(float realDelta);

  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float GameTime() const { return gameTime_; }
  float RealTime() const { return realTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int64_t FrameCount() const { return frameCount_; }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double gameTimeExact_ = 0.0;
  double realTimeExact_ = 0.0;
  float gameTime_ = 0.0f;
  float realTime_ = 0.0f;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = -1;
  int64_t frameCount_ = 0;
};

// The running engine's clock, for game code.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float GameTime();
  static float RealTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int64_t FrameCount();
};

}  // namespace engine
