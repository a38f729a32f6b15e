// The frame, in the order the architecture gives.
#include "platform/core/Engine.h"

#include "platform/core/Assert.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine::Engine()
    : scene_(std::make_unique<Scene>()),
      sceneManager_(std::make_unique<SceneManager>(*scene_, resources_)),
      previous_(current) {
  current = this;
}

Engine::~Engine() {
  // The scene goes first: components may still read the clock or the resources while dying.
  scene_.reset();
  current = previous_;
}

Engine& Engine::Current() {
  SS_ASSERT(current != nullptr, "no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Step(float realDelta) {
  clock_.BeginFrame(realDelta);
  scene_->RunStarts();
  scene_->RunUpdates();
  scene_->RunLateUpdates();
  scene_->FlushDestroyed();
}

void Destroy(GameObject* object) { Engine::Current().GetScene().Destroy(object); }
void Destroy(Component* component) { Engine::Current().GetScene().Destroy(component); }
void DestroyImmediate(GameObject* object) { Engine::Current().GetScene().DestroyImmediate(object); }

}  // namespace engine
