// The frame, in the order the architecture gives.
#include "platform/core/Engine.h"

#include "platform/core/Assert.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine::Engine()
    : resources_(std::make_unique<Resources>()),
      scene_(std::make_unique<Scene>()),
      sceneManager_(std::make_unique<SceneManager>(*scene_, *resources_)),
      previous_(current) {
  current = this;
}

Engine::~Engine() {
  // The scene goes first: components may still read the clock, the resources or a system
  // while dying.
  scene_.reset();
  systems_.clear();
  current = previous_;
}

Engine& Engine::Current() {
  SS_ASSERT(current != nullptr, "no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Step(float realDelta) {
  clock_.BeginFrame(realDelta);
  RunSystems(FramePhase::Input);
  RunSystems(FramePhase::Physics);
  scene_->RunStarts();
  scene_->RunUpdates();
  RunSystems(FramePhase::Routines);
  RunSystems(FramePhase::Tweens);
  scene_->RunLateUpdates();
  RunSystems(FramePhase::EndOfFrame);
  scene_->FlushDestroyed();
  sceneManager_->ActivateLoaded();
}

void Engine::RunSystems(FramePhase phase) {
  // Index walk: a system may make another system while it runs.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].system->Phase() == phase) systems_[i].system->RunPhase();
  }
}

void Destroy(GameObject* object) { Engine::Current().GetScene().Destroy(object); }
void Destroy(Component* component) { Engine::Current().GetScene().Destroy(component); }
void DestroyImmediate(GameObject* object) { Engine::Current().GetScene().DestroyImmediate(object); }

}  // namespace engine
