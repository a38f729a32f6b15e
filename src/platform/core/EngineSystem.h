// A subsystem that the engine runs at its place in the frame (physics, routines, tweens...).
// Systems are made on first use through Engine::System<T>() and live as long as the engine,
// so a test's engine gets fresh ones.
#pragma once

namespace engine {

// The frame's phases that systems run in, in frame order (the scene's own updates sit
// between Physics and Routines, its after-all-updates between Tweens and EndOfFrame).
enum class FramePhase { Input, Physics, Routines, Tweens, EndOfFrame };

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // The phase this system runs in.
  virtual FramePhase Phase() const = 0;
  virtual void RunPhase() = 0;
};

}  // namespace engine
