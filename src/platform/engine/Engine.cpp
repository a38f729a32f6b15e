// The frame, in the order the architecture gives.
#include "platform/engine/Engine.h"

#include "platform/core/Assert.h"
#include "platform/core/Running.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"

namespace engine {

namespace {
Engine* current = nullptr;
// The asset cache an engine left for the process's exit, where a leak check still sees it
// (volatile: a store nothing reads would otherwise be optimised away).
Resources* volatile assetsLeftAtExit = nullptr;
}  // namespace

Engine::Engine()
    : resources_(std::make_unique<Resources>()),
      scene_(std::make_unique<Scene>()),
      sceneManager_(std::make_unique<SceneManager>(*scene_, *resources_)),
      previous_(current) {
  current = this;
  MakeRunning(this);
}

Engine::~Engine() {
  // The scene goes first: components may still read the clock, the resources or a system
  // while dying.
  Running<Scene>::Set(nullptr);
  scene_.reset();
  systems_.Clear();
  current = previous_;
  MakeRunning(previous_);
  if (leaveAssetsAtExit_) assetsLeftAtExit = resources_.release();
}

void Engine::MakeRunning(Engine* engine) {
  Running<Clock>::Set(engine ? &engine->clock_ : nullptr);
  Running<RandomGenerator>::Set(engine ? &engine->random_ : nullptr);
  Running<Resources>::Set(engine ? engine->resources_.get() : nullptr);
  Running<Scene>::Set(engine ? engine->scene_.get() : nullptr);
  Running<SceneManager>::Set(engine ? engine->sceneManager_.get() : nullptr);
  Running<Systems>::Set(engine ? &engine->systems_ : nullptr);
}

Engine& Engine::Current() {
  SS_ASSERT(current != nullptr, "no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Step(float realDelta) {
  clock_.BeginFrame(realDelta);
  systems_.Run(FramePhase::Input);
  systems_.Run(FramePhase::Physics);
  scene_->RunStarts();
  scene_->RunUpdates();
  systems_.Run(FramePhase::Routines);
  systems_.Run(FramePhase::Tweens);
  scene_->RunLateUpdates();
  systems_.Run(FramePhase::EndOfFrame);
  scene_->FlushDestroyed();
  sceneManager_->ActivateLoaded();
}

}  // namespace engine
